#pragma once

#include "cycle/calcstate.h"
#include "cycle/gasmodel.h"
#include "cycle/gassettings.h"
#include "cycle/quantity.h"

#include <QString>

#include <cstddef>

// The model of an engine: its inputs with their accepted ranges, its results,
// stations, report lines and cycle. Every front end (window, command line,
// studies, report) loops over these rows; none of them carries a widget or a
// pixel.

// A read-only view of a constant table, so that one loop can walk any of them.
template <class T> class Rows {
public:
    constexpr Rows() = default;
    template <std::size_t N>
    constexpr Rows(const T (&rows)[N])
        : first(rows)
        , count(N) {}
    constexpr Rows(const T* first, std::size_t count)
        : first(first)
        , count(count) {}
    constexpr const T* begin() const { return first; }
    constexpr const T* end() const { return first + count; }
    constexpr std::size_t size() const { return count; }
    constexpr const T& operator[](std::size_t i) const { return first[i]; }

private:
    const T* first = nullptr;
    std::size_t count = 0;
};

using StateValue = double CalcState::*;

// The accepted range of an input: a value passes when low <= value <= high.
// The message is untranslated (context "MainWindow").
struct InputRange {
    double low;
    double high;
    const char* message;
};

// Captions are written as they read: Greek letters as themselves, "_" opens a
// subscript that runs to the unit, and the text after ", " is the unit.
struct InputField {
    const char* stem; // the input's name: command line, state, object names
    const char* caption;
    const char* tooltip; // what the value means, in a few words
    const char* defaultText;
    StateValue value;
    Quantity quantity;
    InputRange range;
    bool validated; // the window's field takes non-negative numbers only
};

struct ResultField {
    const char* stem;
    const char* caption; // nullptr: the value is written back into an input field
    const char* tooltip;
    StateValue value;
    Quantity quantity;
    char format; // 'f' or 'g', as QString::number
    int precision;
    int maxLength; // of the window's field; 0: no limit
};

// A point of the station chart, in flow order.
struct Station {
    const char* label;
    StateValue pressure;    // Pa
    StateValue temperature; // K
};

// A station of the temperature-entropy diagram, with the process that leads
// to it; in flow order, a bypass stream right after the station it branches
// off at. The core stations are those of the station chart.
struct TsStation {
    // The gas of the process leading to the station, and so its constants:
    // air (kAir, RAir), combustion gas (kGas, RGas), the afterburner's and the
    // mixer's gas (kAb or kMix, with RGas).
    using Gas = GasKind;
    enum class Stream { core, bypass };
    // Compressions and expansions have an isentropic companion; heating
    // (combustion), losses (ducts, nozzles) and mixing do not.
    enum class Process { start, compression, expansion, heating, loss, mixing };

    const char* label;      // the station chart's label for the core stations
    StateValue pressure;    // Pa, total (static for the ambient)
    StateValue temperature; // K
    Stream stream;
    Gas gas;
    Process process;
    const char* from = nullptr;  // label of the station the process starts at; null: the row before
    const char* joins = nullptr; // label of a stream that merges into this station (a mixer)
};

// One line of the plain-text report.
struct ReportLine {
    enum Form {
        Text,    // the text as it stands
        Heading, // the text, the engine type name, " ***"
        Item,    // indent, label, value, unit
        More,    // label, value and unit on the line of the item before
    };
    Form form;
    const char* text;
    StateValue value = nullptr;
    const char* unit = "";              // SI, after a blank: " kg/s"
    Quantity quantity = Quantity::none; // of the value; its SI unit is the unit's text
};

// The option flags of the window, read by the cycles.
struct EngineFlags {
    constexpr EngineFlags() = default;
    constexpr EngineFlags(bool subsonicInlet, bool convergingNozzle, const GasSettings& gas = {})
        : subsonicInlet(subsonicInlet)
        , convergingNozzle(convergingNozzle)
        , gas(gas) {}

    bool subsonicInlet = true;    // inlet model: subsonic, else supersonic
    bool convergingNozzle = true; // nozzle: converging, else converging-diverging
    GasSettings gas;              // the gas model and what only the real-gas model reads
};

// An engine's cycle: its elements in flow order, their properties from the
// gas model, their results kept in the state under the engine's names.
using CycleFunction = void (*)(CalcState&, GasModel&, EngineFlags);

// One physical check of a station or component after the cycle; an engine
// lists its checks in flow order (cycle/findings.h runs them).
enum class CheckKind {
    station,     // values: total pressure, total temperature; both finite and above 0
    recovery,    // values: total-pressure recovery, in (0, 1]; the inlet model's Mach range
    compression, // values: pressure ratio of a compressor or fan, at least 1
    expansion,   // values: pressure ratio of a turbine, finite and at least 1; [its exit
                 // total pressure, above ambient where a nozzle must follow]
    combustion,  // values: fuel per kg of air, exit and entry temperatures, efficiency
    mixture,     // values: fuel per kg of air, [more fuel per kg of air, shown α]
    outflow,     // values: total pressure entering a nozzle or duct, above ambient
    thrust,      // values: thrust or power, above 0
    efficiency,  // values: efficiencies, from 0 to 1 (a warning)
    custom,      // the engine's own check function
};

class CheckContext;
using CustomCheck = void (*)(CheckContext&);

struct PhysicalCheck {
    CheckKind kind;
    const char* where;      // the station or component, as a user names it
    StateValue values[4];   // what the kind reads, in the order above
    const char* raise = ""; // inputs that mend it when raised: blank-separated stems
    const char* lower = ""; // inputs that mend it when lowered
    CustomCheck custom = nullptr;
};

// An engine file fills its record by name, member by member, in a constexpr
// lambda, so that the record is constant-initialised (ready before any other
// file's static objects read it); a member left out stays empty.
struct Engine {
    const char* id = "";         // command-line name: "turbojet-ab"
    const char* engineType = ""; // type name sent first for validation and in the report
    const char* title = "";      // tab text: "Turbojet (ab)"
    const char* description = "";
    const char* picture = "";  // resource path of the engine's drawing
    const char* helpPage = ""; // file name of its help page
    Rows<InputField> inputs;   // in the order sent for validation
    Rows<ResultField> results; // in the order written
    Rows<Station> stations;
    Rows<ReportLine> report;
    CycleFunction cycle = nullptr;
    // Which option flags the cycle reads; the window's switches of those rows
    // show the flag's value.
    bool readsSubsonicInlet = false;
    bool readsConvergingNozzle = false;
    Rows<TsStation> tsStations; // the temperature-entropy diagram's stations
    Rows<PhysicalCheck> checks; // in flow order
};

// Unit of a field from its caption ("P, N" -> "N"); empty where it has none.
QString unitOfCaption(const char* caption);
