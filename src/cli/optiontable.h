#pragma once

#include "cycle/engine.h"

#include <QString>

// The command line's options, each declared once: the parser recognises them
// (and suggests the nearest for a mistyped one), --help lists them, and a test
// holds the manual page to them.

enum class Option {
    supersonicInlet,
    subsonicInlet,
    convergingDiverging,
    converging,
    format,
    sweep,
    operate,
    map,
    limit,
    report,
    solve,
    minimize,
    maximize,
    vary,
    require,
    design,
    saveDesign,
    stations,
    strict,
    sensitivity,
    units,
    gas,
    fuel,
    list,
    help,
    version
};

struct OptionRow {
    Option option;
    const char* name;      // "--sweep"
    const char* shortName; // another spelling ("-h"), or nullptr
    // The value's forms as --help shows them, after the name and a space,
    // several separated by ", " ("RESULT<=VALUE, RESULT>=VALUE"); nullptr for
    // a switch.
    const char* argument;
    // What the value must be, as the messages say it; nullptr for the engine
    // names.
    const char* needs;
    // The --help text, lines separated by '\n'; nullptr when the entry of the
    // row above covers this one too.
    const char* help;
    // Read each time it is given (later checks may still refuse two);
    // otherwise a second one is refused as given twice.
    bool repeatable;
    // Among names a mistyped one is equally near, the lowest is suggested.
    int suggestOrder;
};

// In the order --help lists them.
Rows<OptionRow> optionRows();

// The row of an argument: its name (or short name), or for an option with a
// value its name followed by '='; nullptr if none.
const OptionRow* optionOfArgument(const QString& argument);

// The option list of --help: one entry per row (or group of rows), the
// text from column 29.
QString optionHelp();
