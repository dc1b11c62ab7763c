#include "cli/cli.h"

#include "cli/options.h"
#include "cli/table.h"
#include "cli/writer.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "outputs/numbertext.h"
#include "outputs/report.h"
#include "outputs/safefile.h"

#include <QSet>

#ifndef PYRMOX_VERSION
#define PYRMOX_VERSION "unknown"
#endif

namespace {

const char* const usageText = "Usage: pyrmox-cli ENGINE [NAME=VALUE ...] [options]\n"
                              "       pyrmox-cli --list ENGINE\n"
                              "\n"
                              "Computes the design-point cycle of one engine and prints every "
                              "result.\n";

// After "ENGINE is <the engines>."
const char* const helpText =
    " Inputs are\n"
    "named as in --list; those not given take the window's default values.\n"
    "\n"
    "Options:\n"
    "  --supersonic-inlet         the supersonic inlet model (default: subsonic)\n"
    "  --converging-diverging     a converging-diverging nozzle (default: converging)\n"
    "  --format text|csv|json     text: aligned columns (default); csv: one row per run\n"
    "                             with a header row; json: one object per run and line\n"
    "  --sweep NAME=FROM:TO:STEPS vary an input over STEPS values from FROM to TO, both\n"
    "                             included; given twice, every pair of values is run\n"
    "  --report FILE              write the report of the (last) run to FILE\n"
    "  --strict                   warnings of the physical check count as errors\n"
    "  --list ENGINE              list the inputs with defaults, units and ranges\n"
    "  --help, --version\n"
    "\n"
    "Values out of their accepted ranges are reported on standard error and the\n"
    "calculation goes on with them. After every run a physical check names what\n"
    "has no physical meaning (error) or is questionable (warning), where, and what\n"
    "to change: on standard error in text format, as \"findings\" in JSON and as\n"
    "the status column in CSV. A sweep goes on and marks each row.\n"
    "Exit status: 0 done, 1 a file could not be written, 2 bad command line,\n"
    "4 a single run with an error finding (with --strict, also a warning).\n";

// "turbojet, turbojet-ab, ... or turboprop"
QString engineNames() {
    QString names;
    const Rows<const Engine*> all = engines();
    for (std::size_t i = 0; i < all.size(); ++i)
        names += QLatin1String(i == 0                ? ""
                               : i + 1 == all.size() ? " or "
                                                     : ", ") +
                 QLatin1String(all[i]->id);
    return names;
}

// The findings of a run, one line each; in a sweep each headed by the values
// of the swept inputs.
void reportFindings(const Findings& findings, const Options& o, const QList<double>& inputs,
                    std::FILE* err) {
    QString point;
    for (const Sweep& sweep : o.sweeps)
        point += QStringLiteral("%1=%2 ").arg(
            QLatin1String(o.engine->inputs[std::size_t(sweep.input)].stem),
            numberText(inputs.value(sweep.input)));
    if (!point.isEmpty())
        point.replace(point.size() - 1, 1, QStringLiteral(": "));
    for (const Finding& f : findings)
        std::fprintf(err, "%s%s\n", qPrintable(point), qPrintable(findingLine(f)));
}

} // namespace

int runCommandLine(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const auto fail = [err](const QString& message, int status) {
        std::fprintf(err, "pyrmox-cli: %s\n", qPrintable(message));
        return status;
    };
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fprintf(out, "%sENGINE is %s.%s", usageText, qPrintable(engineNames()), helpText);
        return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        std::fprintf(out, "pyrmox-cli %s\n", PYRMOX_VERSION);
        return 0;
    }
    const int listAt = arguments.indexOf(QLatin1String("--list"));
    if (listAt >= 0) {
        try {
            const Engine* engine = engineArgument(arguments.value(listAt + 1));
            Writer writer(out);
            listInputs(*engine, writer);
            return 0;
        } catch (const Usage& usage) {
            return fail(usage.message, 2);
        }
    }

    Options o;
    try {
        o = parseOptions(arguments);
    } catch (const Usage& usage) {
        return fail(usage.message + QStringLiteral(" (see --help)"), 2);
    }

    CalcState state;
    setGasConstants(state);
    QList<double> inputs = o.inputs;
    QSet<QString> reported; // a sweep reports each message once
    PointStatus status = PointStatus::ok;
    Findings lastFindings; // of the last point, for the report
    {
        Writer writer(out);
        RunTable table(o, writer);
        table.begin();
        const auto runPoint = [&] {
            RunOutcome outcome = runEngine(*o.engine, state, inputs, o.flags);
            for (const QString& m : outcome.messages)
                if (!reported.contains(m)) {
                    reported.insert(m);
                    std::fprintf(err, "%s\n", qPrintable(m));
                }
            if (o.strict)
                for (Finding& f : outcome.findings)
                    f.severity = Severity::error;
            status = pointStatus(outcome.findings);
            lastFindings = outcome.findings;
            if (o.format == Format::text)
                reportFindings(outcome.findings, o, inputs, err);
            table.row(state, inputs, outcome);
        };
        const Sweep single{0, 0, 0, 1};
        const Sweep& outer = o.sweeps.value(0, single);
        const Sweep& inner = o.sweeps.value(1, single);
        for (qint64 i = 0; i < outer.points; ++i) {
            if (!o.sweeps.isEmpty())
                inputs[outer.input] = outer.at(i);
            for (qint64 j = 0; j < inner.points; ++j) {
                if (o.sweeps.size() > 1)
                    inputs[inner.input] = inner.at(j);
                runPoint();
            }
        }
    }
    std::fflush(out);
    if (std::ferror(out))
        return fail(QStringLiteral("could not write the results"), 1);

    // The same report as the window's Save, of the last point run.
    if (!o.reportFile.isEmpty()) {
        QString reason;
        if (!writeFileSafely(o.reportFile,
                             (reportText(state, o.engine) + findingsReport(lastFindings)).toUtf8(),
                             &reason))
            return fail(
                QStringLiteral("could not write the report %1: %2").arg(o.reportFile, reason), 1);
    }
    return o.sweeps.isEmpty() && status == PointStatus::error ? 4 : 0;
}
