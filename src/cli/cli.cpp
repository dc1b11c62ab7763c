/*
 * Parses the command line into Options and acts on it: help, version and list write their text and
 * finish, while a run first refuses conflicting outputs and report or design files that cannot be
 * written, before anything is computed. Off-design runs go to runOperating and sensitivity runs to
 * writeSensitivity. Otherwise an optional search supplies the inputs, and up to two nested sweeps
 * run the engine at each point through one shared CalcState, with rows written by RunTable. Only
 * after standard output is flushed are the report and design of the last point saved, and the exit
 * status follows the codes in helpClosing.
 */
#include "cli/cli.h"

#include "cli/operate.h"
#include "cli/options.h"
#include "cli/optiontable.h"
#include "cli/outputfiles.h"
#include "cli/sensitivitytable.h"
#include "cli/solve.h"
#include "cli/table.h"
#include "cli/writer.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "outputs/designfile.h"
#include "outputs/numbertext.h"
#include "outputs/report.h"
#include "outputs/safefile.h"

#include <QSet>

#include <optional>

#ifndef PYRMOX_VERSION
// Printed by --version when the build does not define the version.
#define PYRMOX_VERSION "unknown"
#endif

namespace {

const char* const usageText =
    "Usage: pyrmox-cli ENGINE [NAME=VALUE ...] [options]\n"
    "       pyrmox-cli --design FILE [ENGINE] [NAME=VALUE ...] [options]\n"
    "       pyrmox-cli --list ENGINE\n"
    "\n"
    "Computes the design-point cycle of one engine and prints every result.\n";

// After "ENGINE is <the engines>."; the option list follows.
const char* const helpOpening =
    " Inputs are\n"
    "named as in --list; those not given take the window's default values.\n"
    "\n"
    "Options:\n";

// After the option list.
const char* const helpClosing =
    "\n"
    "Values out of their accepted ranges are reported on standard error and the\n"
    "calculation goes on with them. After every run a physical check names what\n"
    "has no physical meaning (error) or is questionable (warning), where, and what\n"
    "to change: on standard error in text format, as \"findings\" in JSON and as\n"
    "the status column in CSV. A sweep goes on and marks each row. A search prints\n"
    "the run at its answer, with a line, column or key \"solution\" that says so.\n"
    "Exit status: 0 done, 1 a file or standard output could not be written, 2 bad\n"
    "command line or a design that cannot be read, 3 the search failed or the\n"
    "operating point could not be matched (the reason on standard error), 4 a\n"
    "single run with an error finding (with --strict, also a warning).\n";

// "turbojet, turbojet-ab, ... or turboprop"
QString engineNames() {
    // The first name gets no separator, the last gets " or " and the rest ", ": with ids a, b and
    // c this gives "a, b or c", and with one engine just its id.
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
    // Each swept input adds "stem=value ", so a two-input sweep builds "H=3000 Tg=1200 " and the
    // trailing space becomes ": "; with no sweep the prefix stays empty and findings print bare.
    QString point;
    for (const Sweep& sweep : o.sweeps)
        point += QStringLiteral("%1=%2 ").arg(
            QLatin1String(o.engine->inputs[std::size_t(sweep.input)].stem),
            numberText(inputs.value(sweep.input)));
    if (!point.isEmpty())
        point.replace(point.size() - 1, 1, QStringLiteral(": "));
    for (const Finding& f : findings)
        std::fprintf(err, "%s%s\n", qPrintable(point), qPrintable(findingLine(f, o.units)));
}

} // namespace

int runCommandLine(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    // Prefixes the program name and returns the status, so every error path can end in a single
    // return fail(...).
    const auto fail = [err](const QString& message, int status) {
        std::fprintf(err, "pyrmox-cli: %s\n", qPrintable(message));
        return status;
    };
    Options o;
    try {
        // A Usage exception is a bad command line and always exits with 2, adding the hint to
        // --help where the parser asks for it.
        o = parseOptions(arguments);
    } catch (const Usage& usage) {
        return fail(usage.message + QLatin1String(usage.seeHelp ? " (see --help)" : ""), 2);
    }
    // Notes from reading the design go to standard error before any action, including help and
    // list.
    for (const QString& note : o.designNotes)
        std::fprintf(err, "pyrmox-cli: %s\n", qPrintable(note));

    Writer writer(out);
    // Everything out, or status 1 naming the reason (a closed pipe, a full disk).
    const auto finish = [&] {
        // Flushing comes first because a write error may only show up when buffered output reaches
        // the stream.
        writer.flush();
        if (!writer.failed())
            return 0;
        return fail(
            QStringLiteral("could not write to standard output: %1").arg(writer.errorString()), 1);
    };
    switch (o.action) {
    case Action::help:
        writer << usageText << "ENGINE is " << engineNames() << '.' << helpOpening << optionHelp()
               << helpClosing;
        return finish();
    case Action::version:
        writer << "pyrmox-cli " << PYRMOX_VERSION << '\n';
        return finish();
    case Action::list:
        listInputs(*o.engine, writer, o.units);
        return finish();
    case Action::run:
        break;
    }

    // Outputs onto what the run reads or onto each other: a bad command line.
    if (const QString conflict = outputFileConflict(o, out); !conflict.isEmpty())
        return fail(conflict, 2);

    // A report file that cannot be written stops the run before it starts.
    const auto reportFailed = [&](const QString& reason) {
        return fail(QStringLiteral("could not write the report %1: %2").arg(o.reportFile, reason),
                    1);
    };
    // The report is written only after the whole run, so a path that cannot be written is caught
    // here with status 1 before any output; the design file is checked the same way.
    if (!o.reportFile.isEmpty()) {
        const QString problem = SafeFile::problemWith(o.reportFile);
        if (!problem.isEmpty())
            return reportFailed(problem);
    }
    if (!o.saveDesignFile.isEmpty()) {
        const QString problem = SafeFile::problemWith(o.saveDesignFile);
        if (!problem.isEmpty())
            return fail(
                QStringLiteral("could not write the design %1: %2").arg(o.saveDesignFile, problem),
                1);
    }

    // runOperating flushes, writes its report and picks its own exit status, so finish is not
    // called here.
    if (o.offDesign())
        return runOperating(o, writer, err);
    // A sensitivity table ends with the write status only; findings never give it status 4.
    if (o.sensitivity) {
        writeSensitivity(o, writer, err);
        return finish();
    }

    // A search's answer is the point run.
    QList<double> inputs = o.inputs;
    std::optional<SolveAnswer> answer;
    if (o.searching) {
        // A search that does not converge exits with 3 and its reason; a converged answer is in SI
        // and goes back to the run's units because each point below converts inputs to SI again.
        answer = solve(o.search);
        if (!answer->converged())
            return fail(answer->reason, 3);
        inputs = inputsToUnits(*o.engine, answer->inputs, o.units);
    }

    // One state serves every point; after the loops it holds the last point, which the report
    // reads.
    CalcState state;
    setGasConstants(state);
    QSet<QString> reported; // a sweep reports each message once
    PointStatus status = PointStatus::ok;
    Findings lastFindings; // of the last point, for the report
    RunTable table(o, writer);
    if (answer)
        table.setSolution(QStringLiteral("converged"), answer->evaluations);
    table.begin();
    // Missing sweeps fall back to this value, so the outer and inner loops still make their single
    // pass; the assignments below are guarded by the sweep count and never use it.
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
            const QList<double> si = inputsToSi(*o.engine, inputs, o.units);
            RunOutcome outcome = runEngine(*o.engine, state, si, o.flags);
            // Outside SI the messages are replaced by those rangeMessagesOf gives for the options
            // and the SI inputs.
            if (o.units != UnitSystem::si)
                outcome.messages = rangeMessagesOf(o, si);
            // A message repeated across the points of a sweep is printed only the first time.
            for (const QString& m : outcome.messages)
                if (!reported.contains(m)) {
                    reported.insert(m);
                    std::fprintf(err, "%s\n", qPrintable(m));
                }
            // Under --strict every warning becomes an error, so it counts toward status 4 and the
            // row's status.
            if (o.strict)
                for (Finding& f : outcome.findings)
                    f.severity = Severity::error;
            // Both are overwritten at each point, so only the last point decides the report and
            // the exit status.
            status = pointStatus(outcome.findings);
            lastFindings = outcome.findings;
            if (o.format == Format::text)
                reportFindings(outcome.findings, o, inputs, err);
            table.row(state, inputs, outcome);
        }
    }
    if (answer && o.format == Format::text)
        writeSolution(o, *answer, writer);
    // A failed write returns 1 here and skips both the report and the design file.
    if (const int written = finish())
        return written;

    // The same report as the window's Save, of the last point run.
    QString reason;
    if (!o.reportFile.isEmpty() &&
        !writeFileSafely(o.reportFile,
                         (reportText(state, o.engine, o.units) +
                          gasModelReport(*o.engine, state, o.flags.gas, o.units) +
                          findingsReport(lastFindings, o.units))
                             .toUtf8(),
                         &reason))
        return reportFailed(reason);

    // The design of the run: the inputs as typed, those a search found as it
    // found them.
    if (!o.saveDesignFile.isEmpty()) {
        // Inputs the search varied take the answer's SI values as text; every other input keeps
        // its typed text.
        Design design = o.design;
        if (answer) {
            QStringList texts = design.texts(*o.engine);
            for (const SolveVariable& v : o.search.vary)
                texts[v.input] = inputText(answer->inputs[v.input]); // SI
            design.setTexts(*o.engine, texts);
        }
        if (!saveDesign(o.saveDesignFile, design, &reason))
            return fail(
                QStringLiteral("could not write the design %1: %2").arg(o.saveDesignFile, reason),
                1);
    }
    // Only a single run can end with 4; a sweep ends with 0 whatever its findings, since each row
    // carries its own status.
    return o.sweeps.isEmpty() && status == PointStatus::error ? 4 : 0;
}
