// Runs the published reference cases of the real-gas model and writes their
// tables: the inputs, then each published result beside this program's with
// the difference in per cent. "markdown" or "html" writes them; "--check
// FILE..." fails when a file does not hold the tables as they come out now,
// or when a result is outside its tolerance.
#include "enginetests.h"
#include "referencecases.h"

#include "cycle/gasinputs.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

struct Row {
    QString name, published, computed, difference, tolerance;
    bool within;
};

QString number(double v) {
    return QString::number(v, 'g', 6);
}

// Lists the fuel's title, then one "stem = value" pair for each entry of gasInputs(), in that
// order, reading each value from the settings through the entry's member pointer.
QString settingsText(const GasSettings& gas) {
    QStringList parts{QStringLiteral("fuel %1").arg(QLatin1String(fuelRow(gas.fuel).title))};
    for (const GasInput& input : gasInputs())
        parts << QStringLiteral("%1 = %2").arg(QLatin1String(input.field.stem),
                                               number(gas.*input.setting));
    return parts.join(QStringLiteral(", "));
}

// Runs the case's engine with the case's inputs applied as changes, then formats the inputs,
// options and one row per reference value. It only ever clears *allWithin, so the caller must
// start it as true.
QString table(const ReferenceCase& c, bool html, bool* allWithin) {
    const Engine& engine = engineOf(QString::fromLatin1(c.engine));
    Inputs changes;
    for (const auto& input : c.inputs)
        changes[input.first] = input.second;
    const CalcState s = runAt(engine, inputsWith(engine, changes), c.flags);

    QStringList inputs;
    for (const auto& input : c.inputs)
        inputs << QStringLiteral("%1 = %2").arg(input.first, number(input.second));
    const QString options =
        QStringLiteral("%1 inlet, %2 nozzle; real gas: %3")
            .arg(QLatin1String(c.flags.subsonicInlet ? "subsonic" : "supersonic"),
                 QLatin1String(c.flags.convergingNozzle ? "converging" : "converging-diverging"),
                 settingsText(c.flags.gas));

    QList<Row> rows;
    for (const ReferenceValue& v : c.values) {
        const double got = s.*(v.value);
        // Signed per cent of the published value: published 200 and computed 201 give 0.50 %. A
        // published zero makes this division infinite or not a number.
        const double difference = 100 * (got - v.published) / v.published;
        // The tolerance is a fraction of the published value. With tolerance 0.01 and published
        // 200, any result from 198 to 202 passes, and the table shows "1.0 %". With a published
        // zero, only an exact zero passes.
        const bool within = std::abs(got - v.published) <= v.tolerance * std::abs(v.published);
        *allWithin = *allWithin && within;
        // An empty unit string adds nothing, so unitless values carry no trailing space.
        const QString unit = *v.unit ? QStringLiteral(" ") + QString::fromUtf8(v.unit) : QString();
        rows << Row{QString::fromLatin1(v.name),
                    number(v.published) + unit,
                    number(got) + unit,
                    QStringLiteral("%1 %").arg(difference, 0, 'f', 2),
                    QStringLiteral("%1 %").arg(100 * v.tolerance, 0, 'f', 1),
                    within};
    }

    QString out;
    if (html) {
        out += QStringLiteral("<h3>%1</h3>\n<p>Source: %2.<br />\nEngine <code>%3</code>: %4; "
                              "%5.</p>\n")
                   .arg(QString::fromUtf8(c.title), QString::fromUtf8(c.source),
                        QString::fromLatin1(c.engine), inputs.join(QStringLiteral(", ")), options);
        out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
                              "<tr><th>Result</th><th>Published</th><th>Pyrmox</th>"
                              "<th>Difference</th><th>Tolerance</th></tr>\n");
        for (const Row& r : rows)
            out +=
                QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                    .arg(r.name, r.published, r.computed, r.difference, r.tolerance);
        out += QStringLiteral("</table>\n");
    } else {
        // This Markdown heading and the table below must match the checked files character for
        // character, since --check searches for this exact text.
        out += QStringLiteral("### %1\n\nSource: %2.\n\nEngine `%3`: %4; %5.\n\n")
                   .arg(QString::fromUtf8(c.title), QString::fromUtf8(c.source),
                        QString::fromLatin1(c.engine), inputs.join(QStringLiteral(", ")), options);
        out += QStringLiteral("| Result | Published | Pyrmox | Difference | Tolerance |\n"
                              "|---|---|---|---|---|\n");
        for (const Row& r : rows)
            out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                       .arg(r.name, r.published, r.computed, r.difference, r.tolerance);
    }
    return out;
}

QString tables(bool html, bool* allWithin) {
    QString out;
    for (const ReferenceCase& c : referenceCases())
        out += table(c, html, allWithin);
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool allWithin = true;
    // Each named file must contain the full current output in its format as one unbroken stretch
    // of text, so prose around it is allowed. With no files named, only the tolerance test is
    // done. On a mismatch the tables are built a second time for the message, which runs every
    // case again.
    if (args.value(0) == QLatin1String("--check")) {
        int status = 0;
        for (const QString& path : args.mid(1)) {
            QFile file(path);
            // An unreadable file ends the run at once with status 1, skipping the remaining files
            // and the tolerance message.
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            const QString text = QString::fromUtf8(file.readAll());
            // Only a name ending in ".htm" is compared with the HTML tables; any other name is
            // compared with the Markdown tables.
            const bool html = path.endsWith(QLatin1String(".htm"));
            if (!text.contains(tables(html, &allWithin))) {
                std::fprintf(stderr, "%s does not hold the tables as they come out now:\n%s",
                             qPrintable(path), qPrintable(tables(html, &allWithin)));
                status = 1;
            }
        }
        if (!allWithin) {
            std::fprintf(stderr, "a result is outside its tolerance\n");
            status = 1;
        }
        return status;
    }
    // Any first argument other than "html", or none, gives Markdown. The tables are written even
    // when a result fails, and the exit status of 1 reports that failure.
    const bool html = args.value(0) == QLatin1String("html");
    std::fputs(qPrintable(tables(html, &allWithin)), stdout);
    return allWithin ? 0 : 1;
}
