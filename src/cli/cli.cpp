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
    "  --report FILE              write the report of the (last) run to FILE, a new\n"
    "                             or a regular file\n"
    "  --list ENGINE              list the inputs with defaults, units and ranges\n"
    "  --help, --version\n"
    "\n"
    "Values out of their accepted ranges are reported on standard error and the\n"
    "calculation goes on with them. Exit status: 0 done, 1 a file or standard\n"
    "output could not be written, 2 bad command line.\n";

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
    Options o;
    try {
        o = parseOptions(arguments);
    } catch (const Usage& usage) {
        return fail(usage.message + QStringLiteral(" (see --help)"), 2);
    }

    Writer writer(out);
    // Everything out, or status 1 naming the reason (a closed pipe, a full disk).
    const auto finish = [&] {
        writer.flush();
        if (!writer.failed())
            return 0;
        return fail(
            QStringLiteral("could not write to standard output: %1").arg(writer.errorString()), 1);
    };
    switch (o.action) {
    case Action::help:
        writer << usageText << "ENGINE is " << engineNames() << '.' << helpText;
        return finish();
    case Action::version:
        writer << "pyrmox-cli " << PYRMOX_VERSION << '\n';
        return finish();
    case Action::list:
        listInputs(*o.engine, writer);
        return finish();
    case Action::run:
        break;
    }

    // A report file that cannot be written stops the run before it starts.
    const auto reportFailed = [&](const QString& reason) {
        return fail(QStringLiteral("could not write the report %1: %2").arg(o.reportFile, reason),
                    1);
    };
    if (!o.reportFile.isEmpty()) {
        const QString problem = SafeFile::problemWith(o.reportFile);
        if (!problem.isEmpty())
            return reportFailed(problem);
    }

    CalcState state;
    setGasConstants(state);
    QList<double> inputs = o.inputs;
    QSet<QString> reported; // a sweep reports each message once
    RunTable table(o, writer);
    table.begin();
    const Sweep single{0, 0, 0, 1};
    const Sweep& outer = o.sweeps.value(0, single);
    const Sweep& inner = o.sweeps.value(1, single);
    // A sweep stops at the first write that fails.
    for (qint64 i = 0; i < outer.points && !writer.failed(); ++i) {
        if (!o.sweeps.isEmpty())
            inputs[outer.input] = outer.at(i);
        for (qint64 j = 0; j < inner.points && !writer.failed(); ++j) {
            if (o.sweeps.size() > 1)
                inputs[inner.input] = inner.at(j);
            const QStringList messages = runEngine(*o.engine, state, inputs, o.flags).messages;
            for (const QString& m : messages)
                if (!reported.contains(m)) {
                    reported.insert(m);
                    std::fprintf(err, "%s\n", qPrintable(m));
                }
            table.row(state, inputs, messages);
        }
    }
    if (const int status = finish())
        return status;

    // The same report as the window's Save, of the last point run.
    QString reason;
    if (!o.reportFile.isEmpty() &&
        !writeFileSafely(o.reportFile, reportText(state, o.engine).toUtf8(), &reason))
        return reportFailed(reason);
    return 0;
}
