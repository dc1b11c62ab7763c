/*
 * Turns one calculated CalcState into the plain-text performance report of a named engine type.
 * The reportLines table lists the report in order. Each row holds a mask of engine kinds, a layout
 * form, a label, and an optional pointer to a CalcState member with its unit. reportText maps the
 * type name to a single bit and writes only the rows whose mask holds it, joining More rows onto
 * the row before. The state is only read.
 */
#include "report.h"

#include <QLocale>
#include <QTextStream>

namespace {

using S = CalcState;
using StateValue = double CalcState::*;

// Which engines a line is written for. The lines of every engine are also
// written before the first Run, when no engine is named yet.
enum Engines : unsigned {
    // Each kind is one bit, so a row can name any set of kinds with a bitwise or.
    TJ = 1u << 0,  // turbojet
    TJA = 1u << 1, // turbojet with afterburner
    TF = 1u << 2,  // turbofan
    TFA = 1u << 3, // turbofan with afterburner
    TP = 1u << 4,  // turboprop
    // The bit of any unknown name, the empty one included; only rows marked Every carry it.
    NoEngine = 1u << 5,
    // All six bits, so these rows pass for any name.
    Every = TJ | TJA | TF | TFA | TP | NoEngine,
    // The four thrust engines, whose rows give thrust, specific thrust and consumption per newton.
    Thrust = TJ | TJA | TF | TFA,
    Fans = TF | TFA,
};

// Pairs a full type name with its bit; a name must match exactly to get that bit.
struct EngineName {
    const char* name;
    Engines engine;
};

constexpr EngineName engineNames[] = {
    {"turbojet", TJ},  {"turbojet with afterburner", TJA},
    {"turbofan", TF},  {"turbofan with afterburner", TFA},
    {"turboprop", TP},
};

// How a row is placed; only More continues the line before it.
enum class Form {
    Text,    // the text as it stands
    Heading, // the text, the engine type name, " ***"
    Item,    // indent, label, value, unit
    More,    // label, value and unit on the line of the item before
};

// One row of the report; the table order is the output order.
struct ReportLine {
    // A mask of Engines bits; the row is written when it shares a bit with the engine's.
    unsigned engines;
    Form form;
    const char* text;
    // Null for Text and Heading rows, which print no number.
    StateValue value = nullptr;
    // Written straight after the number, so it carries its own leading space.
    const char* unit = "";
};

// The CalcState members pt and Tt appear twice, labelled for the turboprop's free turbine and for
// the turbojets' turbine; the masks keep them from meeting.
constexpr ReportLine reportLines[] = {
    {Every, Form::Heading, "*** The performance calculation of "},
    {Every, Form::Text, ""},
    {Every, Form::Text, "                 Input data                        "},
    {Every, Form::Item, "Altitude: ", &S::H, " m"},
    {Every, Form::More, "  Speed (M): ", &S::Mp},
    {Every, Form::Item, "Air mass flow: ", &S::Gv, " kg/s"},
    {Fans, Form::Item, "Bypass ratio: ", &S::m},
    {Fans, Form::Item, "Pressure ratio of fan:", &S::piv},
    {Fans, Form::Item, "Efficiency of fan: ", &S::kpdv},
    {Every, Form::Item, "Pressure ratio of compressor:", &S::pik},
    {Every, Form::Item, "Efficiency of compressor: ", &S::kpdk},
    {Every, Form::Item, "Temperature in combustion chamber: ", &S::Tg, " K"},
    {Every, Form::Item, "Total pressure losses in combustion chamber: ", &S::sigmaks},
    {Every, Form::Item, "Combustion efficiency: ", &S::etaks},
    // The fans' compressor turbine stands where the others have their turbine.
    {Every & ~Fans, Form::Item, "Efficiency of turbine: ", &S::kpdt},
    {Fans, Form::Item, "Efficiency of turbine: ", &S::kpdtk},
    {Every & ~Fans, Form::Item, "Mechanical efficiency: ", &S::kpdm},
    {Fans, Form::Item, "Mechanical efficiency: ", &S::kpdmtk},
    {Fans, Form::Item, "Efficiency of fan's turbine: ", &S::kpdtv},
    {Fans, Form::Item, "Mechanical efficiency of turbo-fan: ", &S::kpdmtv},
    {TJA | TFA, Form::Item, "Temperature in afterburner: ", &S::Tf, " K"},
    {TJA | TFA, Form::Item, "Total pressure losses in afterburner: ", &S::sigmaf},
    {TJA | TFA, Form::Item, "Afterburner combustion efficiency: ", &S::etaf},
    {TP, Form::Item, "Efficiency of propeller: ", &S::kpdvin},
    {TP, Form::Item, "Efficiency of reductor: ", &S::kpdr},
    {TP, Form::Item, "Efficiency of free turbine: ", &S::kpdtsv},
    {Every, Form::Text, ""},
    {Every, Form::Text, "              Calculated data                      "},
    {Every, Form::Item, "Flying velocity: ", &S::Vp, " m/s"},
    {Every, Form::Item, "Ambient pressure: ", &S::pn, " Pa"},
    {Every, Form::Item, "Ambient temperature: ", &S::Tn, " K"},
    {Every, Form::Item, "Total pressure losses in inlet: ", &S::sigmavh},
    {Every, Form::Item, "Total pressure after inlet: ", &S::pv, " Pa"},
    {Every, Form::Item, "Total temperature after inlet: ", &S::Tv, " K"},
    {Fans, Form::Item, "Total pressure after fan: ", &S::pvn, " Pa"},
    {Fans, Form::Item, "Total temperature after fan: ", &S::Tvn, " K"},
    {Every, Form::Item, "Total pressure after compressor: ", &S::pk, " Pa"},
    {Every, Form::Item, "Total temperature after compressor: ", &S::Tk, " K"},
    {Every, Form::Item, "Air-fuel ratio: ", &S::alfa},
    {Every, Form::Item, "Total pressure after combustion chamber: ", &S::pg, " Pa"},
    {Fans | TP, Form::Item, "Pressure ratio of compressor's turbine: ", &S::pitk},
    {Fans | TP, Form::Item, "Total pressure after compressor's turbine: ", &S::ptk, " Pa"},
    {Fans | TP, Form::Item, "Total temperature after compressor's turbine: ", &S::Ttk, " K"},
    {Fans, Form::Item, "Pressure ratio of fan's turbine: ", &S::pitv},
    {Fans, Form::Item, "Total pressure after fan's turbine: ", &S::ptv, " Pa"},
    {Fans, Form::Item, "Total temperature after fan's turbine: ", &S::Ttv, " K"},
    {TP, Form::Item, "Pressure ratio of free turbine: ", &S::pitsv},
    {TP, Form::Item, "Total pressure after free turbine: ", &S::pt, " Pa"},
    {TP, Form::Item, "Total temperature after free turbine: ", &S::Tt, " K"},
    {TJ | TJA, Form::Item, "Pressure ratio of turbine: ", &S::pit},
    {TJ | TJA, Form::Item, "Total pressure after turbine: ", &S::pt, " Pa"},
    {TJ | TJA, Form::Item, "Total temperature after turbine: ", &S::Tt, " K"},
    {TJA | TFA, Form::Item, "Total pressure after afterburner: ", &S::pf, " Pa"},
    {TJ | TJA, Form::Item, "Thermal efficiency: ", &S::kpdter},
    {Thrust, Form::Item, "Effective efficiency: ", &S::kpde},
    {Thrust, Form::Item, "Flying efficiency: ", &S::kpdp},
    {Thrust, Form::Item, "Total efficiency: ", &S::kpdo},
    {TJ | TJA, Form::Item, "Speed at the nozzle: ", &S::Cs, " m/s"},
    {TF, Form::Item, "Speed at the internal nozzle: ", &S::Cs1, " m/s"},
    {TF, Form::Item, "Speed at the external nozzle: ", &S::Cs2, " m/s"},
    {Thrust, Form::Item, "Specific fuel consumption: ", &S::Cud, " kg/(N*h)"},
    {Thrust, Form::Item, "Specific thrust: ", &S::Pud, " N*s/kg"},
    {Thrust, Form::Item, "Thrust: ", &S::P, " N"},
    {Every, Form::Text, ""},
    {TP, Form::Item, "Specific fuel consumption: ", &S::Ceud, " kg/(kW*h)"},
    {TP, Form::Item, "Specific equivalent power: ", &S::Neud, " kW*s/kg"},
    {TP, Form::Item, "Equivalent power: ", &S::Ne, " kW"},
    {TP, Form::Text, ""},
    {Every, Form::Text, "*******************************************************"},
};

// Nine spaces before each Item label.
constexpr const char* itemIndent = "         ";

// Compares case-sensitively; "Turbojet" gets NoEngine.
Engines engineOf(const QString& engineType) {
    for (const EngineName& e : engineNames)
        if (engineType == QLatin1String(e.name))
            return e.engine;
    return NoEngine;
}

} // namespace

// Numbers in a text stream's default form in the C locale: six significant
// digits, trailing zeros dropped, exponent form from 1e6 up and below 1e-4.
QString reportText(const CalcState& state, const QString& engineType) {
    // Exactly one bit: a known kind's, or NoEngine.
    const Engines engine = engineOf(engineType);
    QString text;
    QTextStream out(&text);
    // The C locale keeps a decimal point in numbers whatever the system locale is.
    out.setLocale(QLocale::c());
    // Tells whether a line has been started, so the first row writes no leading newline.
    bool lineOpen = false;
    for (const ReportLine& line : reportLines) {
        // For a turboprop (TP), a Fans row (TF | TFA) shares no bit and is skipped.
        if (!(line.engines & engine))
            continue;
        // A newline closes the line before, except for More; an Altitude row with a More row after
        // it gives "         Altitude: 11000 m  Speed (M): 0.8" on one line.
        if (line.form != Form::More && lineOpen)
            out << '\n';
        if (line.form == Form::Item)
            out << itemIndent;
        out << line.text;
        // With an empty name the heading reads "*** The performance calculation of  ***".
        if (line.form == Form::Heading)
            out << engineType << " ***";
        // Reads the member through the pointer-to-member; rows without a value write only their
        // label.
        if (line.value)
            out << state.*(line.value) << line.unit;
        lineOpen = true;
    }
    // Ends the text with one newline after the last row; an empty Text row makes a blank line.
    if (lineOpen)
        out << '\n';
    // Flushing pushes the stream's buffered output into text before text is returned.
    out.flush();
    return text;
}
