#include "cli/options.h"

#include "cycle/inputs.h"
#include "cycle/registry.h"

#include <algorithm>

namespace {

constexpr const char* optionNames[] = {"--help",
                                       "--version",
                                       "--list",
                                       "--format",
                                       "--report",
                                       "--sweep",
                                       "--supersonic-inlet",
                                       "--converging-diverging",
                                       "--strict"};

int editDistance(const QString& a, const QString& b) {
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            const bool same = a[i - 1].toLower() == b[j - 1].toLower();
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The candidate a mistyped name most likely meant: one it begins, else the
// one fewest edits away.
QString closest(const QString& name, const QStringList& candidates) {
    QString best;
    for (const QString& c : candidates)
        if (c.startsWith(name, Qt::CaseInsensitive) && (best.isNull() || c.size() < best.size()))
            best = c;
    if (!best.isNull())
        return best;
    int bestDistance = 1 << 30;
    for (const QString& c : candidates) {
        const int d = editDistance(name, c);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

QString suggestion(const QString& name, const QStringList& candidates) {
    return QStringLiteral("; did you mean '%1'?").arg(closest(name, candidates));
}

QStringList commandNameList() {
    QStringList names;
    for (const Engine* engine : engines())
        names << QLatin1String(engine->id);
    return names;
}

} // namespace

const Engine* engineArgument(const QString& name) {
    if (const Engine* engine = engineNamed(name))
        return engine;
    throw Usage{QStringLiteral("unknown engine '%1'").arg(name) +
                suggestion(name, commandNameList())};
}

namespace {

QStringList inputNames(const Engine& engine) {
    QStringList names;
    for (const InputField& f : engine.inputs)
        names << QLatin1String(f.stem);
    return names;
}

int inputArgument(const Engine& engine, const QString& name) {
    const QStringList names = inputNames(engine);
    const int i = names.indexOf(name);
    if (i < 0)
        throw Usage{
            QStringLiteral("%1 has no input '%2'").arg(QLatin1String(engine.engineType), name) +
            suggestion(name, names)};
    return i;
}

Sweep parseSweep(const Engine& engine, const QString& text) {
    const QString expected = QStringLiteral("--sweep %1: expected NAME=FROM:TO:STEPS").arg(text);
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        throw Usage{expected};
    const QStringList parts = text.mid(eq + 1).split(QLatin1Char(':'));
    if (parts.size() != 3)
        throw Usage{expected};
    Sweep sweep{inputArgument(engine, text.left(eq)), 0, 0, 0};
    bool ok = false;
    sweep.points = parts[2].trimmed().toLongLong(&ok);
    if (!parseNumber(parts[0], sweep.from) || !parseNumber(parts[1], sweep.to) || !ok ||
        sweep.points < 1)
        throw Usage{
            expected +
            QStringLiteral(" with finite numbers FROM and TO and a whole STEPS of 1 or more")};
    return sweep;
}

} // namespace

// Everything on the command line is checked before anything is written.
Options parseOptions(const QStringList& arguments) {
    Options o;
    QStringList assignments, sweeps;
    QString engineName;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto value = [&](const QString& option) {
            if (a.startsWith(option + QLatin1Char('=')))
                return a.mid(option.size() + 1);
            if (i + 1 >= arguments.size())
                throw Usage{QStringLiteral("%1 needs a value").arg(option)};
            return arguments[++i];
        };
        const auto is = [&](const char* option) {
            const QString name = QLatin1String(option);
            return a == name || a.startsWith(name + QLatin1Char('='));
        };
        if (is("--format")) {
            const QString f = value(QStringLiteral("--format"));
            if (f == QLatin1String("text"))
                o.format = Format::text;
            else if (f == QLatin1String("csv"))
                o.format = Format::csv;
            else if (f == QLatin1String("json"))
                o.format = Format::json;
            else
                throw Usage{QStringLiteral("unknown format '%1'; use text, csv or json").arg(f)};
        } else if (is("--report")) {
            o.reportFile = value(QStringLiteral("--report"));
        } else if (is("--sweep")) {
            sweeps << value(QStringLiteral("--sweep"));
        } else if (a == QLatin1String("--supersonic-inlet")) {
            o.flags.subsonicInlet = false;
        } else if (a == QLatin1String("--converging-diverging")) {
            o.flags.convergingNozzle = false;
        } else if (a == QLatin1String("--strict")) {
            o.strict = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            QStringList options;
            for (const char* name : optionNames)
                options << QLatin1String(name);
            throw Usage{QStringLiteral("unknown option '%1'").arg(a) +
                        suggestion(a.section(QLatin1Char('='), 0, 0), options)};
        } else if (engineName.isNull()) {
            engineName = a;
        } else {
            assignments << a;
        }
    }
    if (engineName.isNull())
        throw Usage{QStringLiteral("no engine given; one of %1")
                        .arg(commandNameList().join(QLatin1String(", ")))};
    o.engine = engineArgument(engineName);

    // Inputs not given take the tab's default texts.
    o.inputs = defaultInputs(*o.engine);
    for (const QString& a : assignments) {
        const int eq = a.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw Usage{QStringLiteral("'%1': expected NAME=VALUE").arg(a)};
        const int i = inputArgument(*o.engine, a.left(eq));
        if (!parseNumber(a.mid(eq + 1), o.inputs[i]))
            throw Usage{QStringLiteral("%1: not a finite number").arg(a)};
    }
    if (sweeps.size() > 2)
        throw Usage{QStringLiteral("at most two --sweep options")};
    for (const QString& s : sweeps)
        o.sweeps << parseSweep(*o.engine, s);
    if (o.sweeps.size() == 2 && o.sweeps[0].input == o.sweeps[1].input)
        throw Usage{QStringLiteral("the two sweeps vary the same input")};
    return o;
}

// Buffered writing, so that a large sweep streams without growing memory.
