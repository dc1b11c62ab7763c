#pragma once

#include "cycle/engine.h"
#include "cycle/offdesign.h"
#include "cycle/units.h"
#include "outputs/designfile.h"
#include "outputs/solve.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

// The command line as the runner reads it: every argument is checked before
// anything is computed or written.

enum class Format { text, csv, json };

// What the command line asks for: a run (or sweep), the help text, the
// version, or the inputs of an engine.
enum class Action { run, help, version, list };

// One varied input: `points` values from `from` to `to`, both included.
struct Sweep {
    int input;       // index in the engine's input table
    double from, to; // in the units of the run
    qint64 points;
    double at(qint64 k) const;
};

// A value of an operating point that --operate sets, in the units of its
// quantity: H, Mp and Tg first (as operatingName()), then the throttles that
// may stand instead of Tg and the afterburner's temperature.
struct OperateName {
    const char* name;
    double OperatingPoint::*value;
    Quantity quantity;
    bool throttle; // Tg, N, P, Ne: one of them sets the point
    int decimals;  // of the value in text where it comes from the matched point
};
Rows<OperateName> operateNames();

// A limit of --limit NAME=VALUE: the value typed in the units of its quantity
// (SM in %) and its SI value in OperatingLimits; `limiter` is how
// OperatingState names it when it binds.
struct LimitName {
    const char* name;
    double OperatingLimits::*value;
    Quantity quantity;
    double siPerTyped;
    const char* limiter;
};
Rows<LimitName> limitNames();

// A value of the operating point given with --operate NAME=VALUE.
struct OperateValue {
    int value;     // its row in operateNames()
    double number; // in the units of the run
};

struct Options {
    Action action = Action::run;
    const Engine* engine = nullptr; // of a run, or of --list
    // In the order of the engine's input table, in the units of `units`
    // (as typed); the Run converts them to SI.
    QList<double> inputs;
    UnitSystem units = UnitSystem::si; // of inputs, results, ranges and headers
    EngineFlags flags;
    Format format = Format::text;
    QString reportFile;
    QVector<Sweep> sweeps;
    // --solve, --minimize or --maximize with --vary and --require: the run is
    // the one at the search's answer (engine, inputs and flags as above).
    bool searching = false;
    SolveSpec search;
    // Off-design: the inputs are the design point, these the operating
    // point's values that differ from it (one of Tg, N, P and Ne its
    // throttle); sweeps then vary H, Mp or Tg.
    QVector<OperateValue> operate;
    // --map: the components' maps given, by the component's stem; --limit:
    // the limits of a maximum rating (SI, the surge margin a fraction).
    UserMaps userMaps;
    OperatingLimits limits;
    bool rated() const {
        return std::isfinite(limits.Tg) || std::isfinite(limits.N) ||
               std::isfinite(limits.surgeMargin);
    }
    // An off-design run: an operating point given or a maximum rating.
    bool offDesign() const { return !operate.isEmpty() || rated(); }
    // Designs: the one read with --design (or the defaults), with the run's
    // inputs as typed, and its file; notes on what of it was left out; where
    // --save-design writes.
    Design design = defaultDesign();
    QString designFile;
    QStringList designNotes;
    QString saveDesignFile;
    bool stations = false; // the temperature-entropy diagram's stations too
    bool strict = false;   // warnings of the physical check count as errors
    // The sensitivity table of the design point instead of its results.
    bool sensitivity = false;
};

// A bad command line, or a design file that cannot be read: the message and
// status 2.
struct Usage {
    QString message;
    bool seeHelp = true; // the message ends with a pointer to --help
};

// Reads the arguments; throws Usage for a bad command line.
Options parseOptions(const QStringList& arguments);

// The messages of the inputs (in SI) and the gas settings out of range, in
// the run's units.
QStringList rangeMessagesOf(const Options& o, const QList<double>& si);

// The engine of a command-line name; throws Usage (with the nearest name) if
// there is none.
const Engine* engineArgument(const QString& name);
