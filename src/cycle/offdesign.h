#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/findings.h"

#include "cycle/maps/mapreader.h"
#include "cycle/maps/mapscaling.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <limits>
#include <memory>

// Off-design operation of a fixed-geometry engine on component maps. The
// design point (an engine's inputs through its cycle) scales a map to each
// compressor and turbine, and fixes the exhaust nozzles' throat (and, of a
// converging-diverging nozzle, exit) areas. At another altitude H and flight
// Mach number Mp, with a throttle setting, the engine runs where every
// compressor and turbine sits on its map at its spool's speed, every nozzle
// passes the flow that reaches it and every shaft's work balances. Widget-free
// and safe to share between threads: every operating point is computed on a
// state of its own.

inline constexpr double notSet = std::numeric_limits<double>::quiet_NaN();

struct OperatingPoint {
    double H = 0;  // m
    double Mp = 0; // flight Mach number
    double Tg = 0; // K, turbine inlet temperature: the throttle unless one below is set
    // Set instead of Tg (at most one; NaN: not set): the gas generator's
    // relative speed (1 at design), the thrust (N) or the shaft power (kW).
    double N = notSet;
    double P = notSet;
    double Ne = notSet;
    // Of an engine with an afterburner: its temperature, K; NaN: the design's,
    // 0: unlit.
    double Tf = notSet;
};

// Limits that give an engine's maximum rating at a flight condition; NaN: none.
struct OperatingLimits {
    double Tg = notSet;          // K, highest turbine inlet temperature
    double N = notSet;           // highest relative speed of any spool
    double surgeMargin = notSet; // lowest surge margin of any compressor (0.15 = 15 %)
};

// The three values of an operating point by their input names "H", "Mp" and
// "Tg", in that order.
constexpr int operatingValueCount = 3;
const char* operatingName(int i);
double& operatingValue(OperatingPoint& p, int i);
double operatingValue(const OperatingPoint& p, int i);

// Where a compressor or turbine runs on its scaled map.
struct ComponentOperation {
    const char* stem = ""; // "compressor", "fan", "turbine", ...
    double speed = 0;      // relative corrected speed, 1 at design
    double coordinate = 0; // a compressor's R-line, a turbine's pressure ratio
    double flow = 0;       // corrected flow of the scaled map, kg/s (a turbine's: kg K^0.5/(s kPa))
    double pressureRatio = 0;    // total, of the scaled map
    double efficiency = 0;       // isentropic, of the scaled map
    double surgeMargin = notSet; // a compressor's, at constant corrected speed
};

// An operating point, solved or not.
struct OperatingState {
    bool matched = false;
    QString reason;              // why the point could not be matched (translated)
    CalcState cycle;             // every value of the design cycle at the operating point
    Findings findings;           // the physical check of a matched point, as of a design point
    double Gvc = 0;              // kg/s, air flow corrected to 288.15 K and 101325 Pa
    bool choked[2] = {};         // each nozzle's pressure ratio is supercritical for its stream's k
    QVector<double> spoolSpeeds; // relative mechanical speed of each spool, 1 at design
    QVector<ComponentOperation> components; // each compressor and turbine on its map
    // Of a maximum rating: the limit that binds ("Tg", "N", "surgeMargin"), or
    // what ends the matching above it ("surge", "Nc": the corrected speed past
    // the map's fastest line, "choke", "idle", "nozzle", "unmatched").
    QString limiter;
    // Of an unmatched point, what stops it, by the same names; empty else.
    QString stop;
    QVector<double> unknowns; // the matching's solution, to start a neighbouring point from
};

// A spool of an engine, named for the window and the command line.
struct SpoolRow {
    const char* stem;    // "N", "NL", "Nft": the relative speed's name
    const char* caption; // "n_HP"
    const char* tooltip; // "relative speed of the high-pressure spool"
};

// A compressor or turbine that runs on a map.
struct MapComponentRow {
    enum Kind { compressor, turbine };
    Kind kind;
    const char* stem;       // "compressor", "fan", "turbine", "fanTurbine", "freeTurbine"
    const char* name;       // in words: "fan turbine"
    const char* defaultMap; // the shipped map scaled to it
    int spool;              // its spool, an index into the engine's spools
};

// A map as laid over one engine's component: the map, its scaling and the
// design point on it.
struct ScaledMap {
    MapComponentRow row;
    maps::ComponentMap map;
    maps::MapScaling scaling;
    QString source; // the shipped map's name or the file a user gave
};

// Maps a user gives for components, by the component's stem.
using UserMaps = QMap<QString, maps::ComponentMap>;

// One column of the operating results: a value of the cycle, the corrected
// air flow, a nozzle's choked flag, a spool's relative speed or a
// compressor's surge margin (%).
struct OperatingColumn {
    enum Kind { stateValue, correctedAirFlow, nozzleChoked, spoolSpeed, surgeMargin };
    const char* stem;
    const char* caption; // with its unit after ", "
    const char* tooltip;
    char format; // 'f' or 'g', as QString::number
    int precision;
    Kind kind;
    StateValue value;                   // of a stateValue column
    int index;                          // the nozzle, spool or component of its kind
    Quantity quantity = Quantity::none; // for the units it is shown in

    bool isFlag() const { return kind == nozzleChoked; }
    // The column's value at a point; a flag as 1 or 0.
    double of(const OperatingState& s) const;
};

struct MatchingModel;
namespace matching {
struct Setup;
}

// Whether the engine's off-design operation can be computed.
bool hasOffDesign(const Engine& engine);
// The command-line names of those engines: "turbojet and turbofan".
QString offDesignEngineNames();

class OffDesign {
public:
    // Runs the design point. An engine without off-design gives a design
    // state that is not matched.
    OffDesign(const Engine& engine, const QList<double>& designInputs, EngineFlags flags,
              const UserMaps& userMaps = {});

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
    // A neighbouring point's state, when given, starts the matching.
    OperatingState operate(const OperatingPoint& point, const OperatingState* near = nullptr) const;

    // The highest throttle at a flight condition that keeps every limit: the
    // lowest of the points at each limit, its limiter named. Not matched when
    // no limit is set or no point at a limit matches.
    OperatingState maximumRating(double H, double Mp, const OperatingLimits& limits) const;

    // The engine's spools and its compressors' and turbines' scaled maps, in
    // the order of OperatingState's spoolSpeeds and components.
    Rows<SpoolRow> spools() const;
    const QVector<ScaledMap>& maps() const { return scaledMaps; }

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
    QVector<ScaledMap> scaledMaps;
    std::shared_ptr<const matching::Setup> setup;
};
