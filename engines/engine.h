#pragma once

#include "calcstate.h"

#include <cstddef>

// A read-only view of a constant table, so that one loop can walk any of them.
template <class T> class Rows {
public:
    constexpr Rows() = default;
    template <std::size_t N>
    constexpr Rows(const T (&rows)[N])
        : first(rows)
        , count(N) {}
    constexpr const T* begin() const { return first; }
    constexpr const T* end() const { return first + count; }
    constexpr std::size_t size() const { return count; }
    constexpr const T& operator[](std::size_t i) const { return first[i]; }

private:
    const T* first = nullptr;
    std::size_t count = 0;
};

using StateValue = double CalcState::*;

// Captions are written as they read: Greek letters as themselves, "_" opens a
// subscript that runs to the unit, and the text after ", " is the unit.
struct InputField {
    const char* stem; // quantity stem of the object names, lineEdit_<stem>_<tab>
    const char* caption;
    const char* tooltip;
    const char* defaultText;
    StateValue value;
    bool validated; // carries the non-negative number validator
};

struct ResultField {
    const char* stem;
    const char* caption; // nullptr: the value is written into an input field
    const char* tooltip;
    StateValue value;
    char format; // 'f' or 'g', as QString::number
    int precision;
    int maxLength; // 0: no limit
};

struct Station {
    const char* label;
    StateValue pressure;    // Pa
    StateValue temperature; // K
};

struct Rect {
    int x, y, w, h;
};

// One line of rows in a group: its top edge and the stems of its columns from
// left to right; "" leaves a column empty, "[inlet]" and "[nozzle]" are the
// option rows, which keep their own positions.
struct RowLine {
    int y;
    const char* stems[4];
};

struct Switch {
    const char* name; // object name of the radio button
    const char* text;
};

struct OptionRow {
    const char* captionName; // object name of the caption label
    Switch buttons[2];       // a lone button leaves the second name null
    Rect geometry;           // in the input group
};

struct Button {
    const char* name;
    const char* text;
    const char* shortcut; // "" for none
    int x, y;             // on the page; 80 x 25
};

using CycleFunction = void (*)(CalcState&, PropertyRequests&, bool subsonicInlet,
                               bool convergingNozzle);

// Everything one engine tab is made of: its widgets, fields, layout, chart and
// the cycle that its Run button computes.
struct EngineTab {
    const char* engineType; // name sent first for validation
    const char* page;       // object name of the tab page
    const char* tabText;
    const char* pageTooltip;
    const char* inputSuffix;  // object-name suffix of input fields: "_tj", "_tjab", ...
    const char* resultSuffix; // of result fields and all captions: "", "_tjab", ...
    const char* inputGroup;
    const char* resultGroup;
    Rect inputGroupGeometry, resultGroupGeometry;
    const char* pictureName;
    const char* image; // resource path
    Rect pictureGeometry;
    const char* chartName;
    Rect chartGeometry;
    const char* linkName;
    Rect linkGeometry;
    Button run, clear;
    OptionRow inlet, nozzle;
    Rows<InputField> inputs;   // in the order sent for validation
    Rows<ResultField> results; // in the order written
    Rows<RowLine> inputRows, resultRows;
    const char* pageChildRow; // stem of a result row placed on the page, or nullptr
    const char* pressureName;
    const char* temperatureName;
    Rows<Station> stations;
    CycleFunction cycle; // nullptr: not computed yet
    // Which of the window's two option flags the cycle reads; the switches of
    // those rows show the flag's current value on every such tab.
    bool readsSubsonicInlet;
    bool readsConvergingNozzle;
};
