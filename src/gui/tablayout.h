#pragma once

#include "cycle/engine.h"

#include <deque>
#include <string>
#include <vector>

// Where the widgets of an engine tab stand and what they are called. The five
// engines of the program have their layouts as tables (tablayouts.cpp); an
// engine without one gets a layout generated from its rows.

struct Rect {
    int x, y, w, h;
};

// One line of rows in a group: its top edge and the stems of its columns from
// left to right; "" leaves a column empty.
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

struct TabLayout {
    const char* engineId;
    const char* page;         // object name of the tab page
    const char* inputSuffix;  // of input fields: lineEdit_<stem><suffix>
    const char* resultSuffix; // of result fields and all captions
    const char* inputGroup;
    const char* resultGroup;
    Rect inputGroupGeometry, resultGroupGeometry;
    const char* pictureName;
    Rect pictureGeometry;
    const char* chartName;
    Rect chartGeometry;
    const char* linkName;
    Rect linkGeometry;
    Button run, clear;
    OptionRow inlet, nozzle;
    Rows<RowLine> inputRows, resultRows;
    const char* pageChildRow; // stem of a result row placed on the page, or nullptr
    const char* pressureName; // chart graph names
    const char* temperatureName;
};

// The table of an engine's layout, or null if it has none.
const TabLayout* tabLayoutOf(const Engine& engine);

// A layout laid out from an engine's rows: inputs three to a line under the
// picture, the switches of the flags it reads, results four to a line under
// the chart; object names from the engine's id.
class GeneratedTabLayout {
public:
    explicit GeneratedTabLayout(const Engine& engine);
    GeneratedTabLayout(const GeneratedTabLayout&) = delete;
    GeneratedTabLayout& operator=(const GeneratedTabLayout&) = delete;
    const TabLayout& layout() const { return table; }

private:
    std::deque<std::string> names; // storage of the object names
    std::vector<RowLine> inputRows, resultRows;
    TabLayout table{};
};
