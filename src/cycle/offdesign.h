#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/findings.h"

#include <QList>
#include <QString>
#include <QVector>

// Off-design operation of a fixed-geometry engine. The design point (an
// engine's inputs through its cycle) fixes the throats: the turbine nozzle
// guide vanes and the exhaust nozzles. At another altitude H, flight Mach
// number Mp and turbine inlet temperature Tg (the throttle) the engine runs
// where the design cycle, with the same component efficiencies and losses,
// passes the same corrected flows through those throats and balances the
// work of every shaft. Widget-free and safe to share between threads: every
// operating point is computed on a state of its own.

struct OperatingPoint {
    double H = 0;  // m
    double Mp = 0; // flight Mach number
    double Tg = 0; // K, turbine inlet temperature
};

// The three values of an operating point by their input names "H", "Mp" and
// "Tg", in that order.
constexpr int operatingValueCount = 3;
const char* operatingName(int i);
double& operatingValue(OperatingPoint& p, int i);
double operatingValue(const OperatingPoint& p, int i);

// An operating point, solved or not.
struct OperatingState {
    bool matched = false;
    QString reason;      // why the point could not be matched (translated)
    CalcState cycle;     // every value of the design cycle at the operating point
    Findings findings;   // the physical check of a matched point, as of a design point
    double Gvc = 0;      // kg/s, air flow corrected to 288.15 K and 101325 Pa
    bool choked[2] = {}; // each nozzle's pressure ratio is supercritical
};

// One column of the operating results: a value of the cycle, the corrected
// air flow or a nozzle's choked flag.
struct OperatingColumn {
    enum Kind { stateValue, correctedAirFlow, nozzleChoked };
    const char* stem;
    const char* caption; // with its unit after ", "
    const char* tooltip;
    char format; // 'f' or 'g', as QString::number
    int precision;
    Kind kind;
    StateValue value;                   // of a stateValue column
    int nozzle;                         // of a nozzleChoked column
    Quantity quantity = Quantity::none; // for the units it is shown in

    bool isFlag() const { return kind == nozzleChoked; }
    // The column's value at a point; a flag as 1 or 0.
    double of(const OperatingState& s) const;
};

struct MatchingModel;

// Whether the engine's off-design operation can be computed.
bool hasOffDesign(const Engine& engine);
// The command-line names of those engines: "turbojet and turbofan".
QString offDesignEngineNames();

class OffDesign {
public:
    // Runs the design point. An engine without off-design gives a design
    // state that is not matched.
    OffDesign(const Engine& engine, const QList<double>& designInputs, EngineFlags flags);

    const Engine& engine() const { return designed; }
    const QList<double>& designInputs() const { return inputs; }
    EngineFlags flags() const { return designFlags; }
    bool available() const { return model != nullptr; }

    // The design's operating point, and its state: the design cycle's results
    // with the corrected air flow and the nozzles' flags. Not matched when a
    // result of the design is not finite: then no point can be matched.
    OperatingPoint designPoint() const;
    const OperatingState& design() const { return designState; }

    // The engine at another operating point. At the design point it gives the
    // design's results bit for bit.
    OperatingState operate(const OperatingPoint& point) const;

    // The tab's results, then the matching's own: the unknowns, the fuel-air
    // ratio, the nozzle exit velocity coefficients, the corrected air flow and
    // the nozzles' flags.
    const QVector<OperatingColumn>& columns() const { return allColumns; }

private:
    void describe(OperatingState& s) const;

    const Engine& designed;
    QList<double> inputs;
    EngineFlags designFlags;
    const MatchingModel* model = nullptr;
    OperatingState designState;
    QVector<OperatingColumn> allColumns;
};
