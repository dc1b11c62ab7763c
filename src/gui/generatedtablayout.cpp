#include "gui/tablayout.h"

#include <algorithm>
#include <cctype>

namespace {

// Sizes of the generated layout, px, in the manner of the tabled ones.
constexpr int lineHeight = 40;
constexpr int groupTop = 10;
constexpr int inputGroupWidth = 521, resultGroupWidth = 621;
constexpr int pictureHeight = 171;
constexpr int firstInputLine = 230;
constexpr int firstResultLine = 240;
constexpr int inputColumns = 3, resultColumns = 4;

} // namespace

GeneratedTabLayout::GeneratedTabLayout(const Engine& engine) {
    const std::string id = engine.id;
    std::string stem; // the id as an object-name stem: letters and digits
    // For example, an id "turbo-jet 2" gives the stem "turbojet2" and the suffix "_turbojet2".
    for (const char c : id)
        if (std::isalnum(static_cast<unsigned char>(c)))
            stem += c;
    // Copies the text into `names` and hands the layout that copy's characters rather than a
    // temporary's.
    const auto name = [this](const std::string& text) {
        names.push_back(text);
        return names.back().c_str();
    };
    const std::string suffix = "_" + stem;

    // Inputs three to a line, results four, in table order; the first line
    // holds the two flight inputs, whose rows are wider.
    int y = firstInputLine;
    // With 8 inputs: inputs 0–1 sit at y 230, 2–4 at 270 and 5–7 at 310. y ends at 350, so inletY
    // is 350, nozzleY is 390 and inputBottom is 430.
    for (std::size_t i = 0; i < engine.inputs.size(); y += lineHeight) {
        RowLine line{y, {"", "", "", ""}};
        const int columns = i == 0 ? 2 : inputColumns;
        for (int c = 0; c < columns && i < engine.inputs.size(); ++c, ++i)
            line.stems[c] = engine.inputs[i].stem;
        inputRows.push_back(line);
    }
    const int inletY = y, nozzleY = y + lineHeight;
    const int inputBottom = nozzleY + lineHeight;
    y = firstResultLine;
    // i moves past every result, but c counts only captioned ones, so four captioned results fill
    // a line even with uncaptioned ones between them. A line is kept, and y advances, only if
    // something was placed on it.
    for (std::size_t i = 0; i < engine.results.size();) {
        RowLine line{y, {"", "", "", ""}};
        bool placed = false;
        for (int c = 0; c < resultColumns && i < engine.results.size(); ++i)
            if (engine.results[i].caption) { // others are written into their inputs
                line.stems[c++] = engine.results[i].stem;
                placed = true;
            }
        if (placed) {
            resultRows.push_back(line);
            y += lineHeight;
        }
    }
    const int resultBottom = y + 10;
    // The groups cover the longer column. For example, 5 result lines end at y 440, so
    // resultBottom is 450 and 480 beats the inputs' 430. The buttons then sit at y 500 and the
    // link at 450.
    const int groupHeight = std::max(inputBottom, resultBottom + 30);

    TabLayout& t = table;
    t.engineId = engine.id;
    t.page = name(stem);
    t.inputSuffix = name(suffix);
    t.resultSuffix = t.inputSuffix;
    t.inputGroup = name("input" + suffix);
    t.resultGroup = name("result" + suffix);
    t.inputGroupGeometry = {20, groupTop, inputGroupWidth, groupHeight};
    t.resultGroupGeometry = {560, groupTop, resultGroupWidth, groupHeight};
    t.pictureName = name("image" + suffix);
    t.pictureGeometry = {40, 40, 451, pictureHeight};
    t.chartName = name("graph" + suffix);
    t.chartGeometry = {20, 40, 581, 181};
    t.linkName = name("support" + suffix);
    t.linkGeometry = {520, groupHeight - 30, 91, 20};
    const int buttonY = groupTop + groupHeight + 10;
    t.run = {name("QPushButton_run" + suffix), "&Run", "", 140, buttonY};
    t.clear = {name("QPushButton_clear" + suffix), "&Clear", "", 320, buttonY};
    t.inlet = {name("label_Inlet" + suffix),
               {{name("radioButton_subsonic" + suffix), "Subsonic"},
                {name("radioButton_supersonic" + suffix), "Supersonic"}},
               {90, inletY, 351, 25}};
    t.nozzle = {name("label_Nozzle" + suffix),
                {{name("radioButton_con" + suffix), "Converging"},
                 {name("radioButton_condiv" + suffix), "Converging/Diverging"}},
                {80, nozzleY, 381, 25}};
    // Only the switches of the flags that the engine reads.
    if (!engine.readsSubsonicInlet)
        t.inlet = {};
    if (!engine.readsConvergingNozzle)
        t.nozzle = {};
    t.inputRows = Rows<RowLine>(inputRows.data(), inputRows.size());
    t.resultRows = Rows<RowLine>(resultRows.data(), resultRows.size());
    t.pageChildRow = nullptr;
    t.pressureName = "Pressure";
    t.temperatureName = "Temperature";
}
