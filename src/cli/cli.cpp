#include "cli/cli.h"

#include "cli/options.h"
#include "cli/table.h"
#include "cli/writer.h"
#include "cycle/registry.h"
#include "cycle/run.h"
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
    "  --stations                 also the stations of the temperature-entropy\n"
    "                             diagram in flow order: name, stream (core or\n"
    "                             bypass), total pressure p, temperature T and\n"
    "                             entropy s from the ambient state (0 there)\n"
    "  --list ENGINE              list the inputs with defaults, units and ranges\n"
    "  --help, --version\n"
    "\n"
    "Values out of their accepted ranges are reported on standard error and the\n"
    "calculation goes on with them. Exit status: 0 done, 1 a file could not be\n"
    "written, 2 bad command line.\n";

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
    {
        Writer writer(out);
        RunTable table(o, writer);
        table.begin();
        const auto runPoint = [&] {
            const QStringList messages = runEngine(*o.engine, state, inputs, o.flags).messages;
            for (const QString& m : messages)
                if (!reported.contains(m)) {
                    reported.insert(m);
                    std::fprintf(err, "%s\n", qPrintable(m));
                }
            table.row(state, inputs, messages);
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
        if (!writeFileSafely(o.reportFile, reportText(state, o.engine).toUtf8(), &reason))
            return fail(
                QStringLiteral("could not write the report %1: %2").arg(o.reportFile, reason), 1);
    }
    return 0;
}
