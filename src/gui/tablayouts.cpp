/*
 * Holds the fixed pixel layouts of five engine tabs as static constexpr tables and finds one by
 * engine id. Each layout gives the geometry of its groups, picture, chart and link, the Run and
 * Clear buttons, two option rows, and its input and result rows. Each RowLine gives a top edge and
 * up to four column stems, which become object names once the layout's suffixes are added.
 * tabLayoutOf searches the tables in order by string comparison and returns null for any other id.
 * Because the tables have static storage, the pointers it returns stay valid for the whole run.
 */
#include "gui/tablayout.h"

#include "cycle/registry.h"

#include <cstring>

// The pixel layouts of the five engine tabs: the places and object names of
// every group, field, switch, button, picture and chart.
namespace {

namespace turbojet {

// Each y is a top edge inside the input group. A stem joins inputSuffix, so "H" here names
// lineEdit_H_tj. Columns left out at the end of a line are null pointers, unlike "", which keeps
// an empty slot.
constexpr RowLine inputRows[] = {
    {240, {"H", "Mp"}},          {360, {"pik", "Tg", "Gv"}}, {410, {"kpdk", "kpdt", "kpdm"}},
    {460, {"etaks", "sigmaks"}}, {510, {"fis", "deltaotb"}},
};

// The "" in the last two lines keeps kpdp and kpdo in the third column and leaves the second one
// empty. With resultSuffix "" these result names take no suffix.
constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "alfa"}},     {290, {"pv", "Tv", "Cs", "Mud"}},
    {340, {"pk", "Tk", "sigmavh", "Cud"}}, {390, {"pg", "Tt", "kpdter", "Pud"}},
    {440, {"pt", "pit", "kpde", "P"}},     {490, {"ps", "", "kpdp"}},
    {540, {"deltaps", "", "kpdo"}},
};

// Fields are filled in TabLayout order. Each Rect reads x, y, width, height; for example, the
// input group starts at (21, 21) and is 521 by 621 pixels. A Button's numbers are its x and y on
// the page.
constexpr TabLayout layout = {
    "turbojet",
    "trd",
    "_tj",
    "",
    "turbojet_in",
    "turbojet_out",
    {21, 21, 521, 621},
    {559, 21, 621, 661},
    "turbojet_image",
    {40, 50, 451, 171},
    "graph",
    {20, 40, 581, 181},
    "support_tj",
    {520, 630, 91, 20},
    {"QPushButton_run", "&Run", "Ctrl+R", 140, 660},
    {"QPushButton_clear", "&Clear", "Ctrl+C", 320, 660},
    {"label_Inlet",
     {{"radioButton_subsonic", "Subsonic"}, {"radioButton_supersonic", "Supersonic"}},
     {90, 300, 351, 25}},
    {"label_Nozzle",
     {{"radioButton_con", "Converging"}, {"radioButton_condiv", "Converging/Diverging"}},
     {80, 570, 381, 25}},
    inputRows,
    resultRows,
    nullptr,
    "Pressure",
    "Temperature",
};

} // namespace turbojet

namespace turbojetAb {

// The last line lists only Tg, so its other three columns are null.
constexpr RowLine inputRows[] = {
    {220, {"H", "Mp"}},
    {310, {"pik", "Tf", "sigmaks"}},
    {360, {"kpdk", "kpdt", "sigmaf"}},
    {410, {"etaks", "deltaotb", "Gv"}},
    {460, {"fis", "etaf", "kpdm"}},
    {510, {"Tg"}},
};

constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "alfa"}},
    {290, {"pv", "Tv", "Cs", "Mud"}},
    {340, {"pk", "Tk", "sigmavh", "Cud"}},
    {390, {"pg", "Tt", "kpdter", "Pud"}},
    {440, {"pt", "pit", "kpde", "P"}},
    {490, {"pf", "", "kpdp"}},
    {540, {"ps", "", "kpdo"}},
    {590, {"deltaps"}},
};

// Both suffixes are "_tjab" here, so inputs and results share it. The nozzle row has one switch,
// and a null second name marks it as a lone button.
constexpr TabLayout layout = {
    "turbojet-ab",
    "trdf",
    "_tjab",
    "_tjab",
    "turbojet_in_tjab",
    "turbojet_out_2",
    {22, 20, 521, 611},
    {560, 20, 621, 661},
    "turbojet_ab_image",
    {30, 30, 451, 171},
    "graph_tjab",
    {20, 40, 581, 181},
    "support_tjab",
    {520, 630, 91, 20},
    {"QPushButton_run_tjab", "&Run", "Ctrl+R", 130, 650},
    {"QPushButton_clear_tjab", "&Clear", "Ctrl+C", 350, 650},
    {"label_6",
     {{"radioButton_subsonic_tjab", "Subsonic"}, {"radioButton_supersonic_tjab", "Supersonic"}},
     {90, 270, 351, 25}},
    {"label_5",
     {{"radioButton_condiv_tjab", "Converging/Diverging"}, {nullptr, nullptr}},
     {100, 560, 331, 25}},
    inputRows,
    resultRows,
    nullptr,
    "Pressure",
    "Temperature",
};

} // namespace turbojetAb

namespace turbofan {

// Seven lines spaced 40 px apart from y 370, after a wider gap below the H and Mp line at 290.
constexpr RowLine inputRows[] = {
    {290, {"H", "Mp"}},
    {370, {"m", "Tg", "kpdmtk"}},
    {410, {"piv", "Gv", "kpdmtv"}},
    {450, {"pik", "kpdtk", "fis1"}},
    {490, {"kpdv", "kpdtv", "fis2"}},
    {530, {"kpdk", "sigma2", "deltaotb"}},
    {570, {"etaks", "sigmaks"}},
};

// Ten result lines, also 40 px apart, from 240 down to 600.
constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "alfa"}},
    {280, {"pv", "Tv", "Cs1", "Mud"}},
    {320, {"pvn", "Tvn", "Cs2", "Cud"}},
    {360, {"pk", "Tk", "sigmavh", "Pud"}},
    {400, {"pg", "Ttk", "kpde", "P"}},
    {440, {"ptk", "Ttv", "kpdp"}},
    {480, {"p2", "deltaps1", "kpdo"}},
    {520, {"ptv", "deltaps2"}},
    {560, {"ps1", "pitk"}},
    {600, {"ps2", "pitv"}},
};

// These buttons have texts without an & mnemonic and the shortcut "", meaning none. pageChildRow
// "p2" puts that result row on the page rather than in the result group, and the chart's graphs
// are named Internal Pressure and Internal Temperature.
constexpr TabLayout layout = {
    "turbofan",
    "trdd",
    "_tf",
    "_tf",
    "turbojet_in_tf",
    "turbojet_out_3",
    {20, 10, 521, 641},
    {560, 10, 621, 671},
    "turbofan_image",
    {50, 30, 421, 241},
    "graph_tf",
    {10, 40, 601, 181},
    "support_tf",
    {520, 640, 91, 20},
    {"QPushButton_run_tf", "Run", "", 120, 660},
    {"QPushButton_clear_tf", "Clear", "", 360, 660},
    {"label_8",
     {{"radioButton_subsonic_tf", "Subsonic"}, {"radioButton_supersonic_tf", "Supersonic"}},
     {90, 330, 351, 25}},
    {"label_7",
     {{"radioButton_con_tf", "Converging"}, {"radioButton_condiv_tf", "Converging/Diverging"}},
     {80, 610, 381, 25}},
    inputRows,
    resultRows,
    "p2",
    "Internal Pressure",
    "Internal Temperature",
};

} // namespace turbofan

namespace turbofanAb {

// Eight lines; the one at 490 fills only two columns.
constexpr RowLine inputRows[] = {
    {260, {"H", "Mp"}},
    {330, {"m", "Tg", "Gv"}},
    {370, {"piv", "kpdtk", "kpdmtk"}},
    {410, {"pik", "kpdtv", "kpdmtv"}},
    {450, {"kpdv", "sigma2", "fis"}},
    {490, {"kpdk", "sigmaks"}},
    {530, {"etaks", "Tf", "deltaotb"}},
    {570, {"lambda1", "etaf", "sigmaf"}},
};

// The last line keeps lambda2 in the third column with an empty slot before it.
constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "alfa"}},    {280, {"pv", "Tv", "Cs", "Mud"}},
    {320, {"pvn", "Tvn", "pitv", "Cud"}}, {360, {"pk", "Tk", "pitk", "Pud"}},
    {400, {"pg", "Ttk", "sigmavh", "P"}}, {440, {"p1", "Ttv", "kpde"}},
    {480, {"p2", "Tsm", "kpdp"}},         {520, {"psm", "ps", "kpdo"}},
    {560, {"pf", "", "lambda2"}},
};

// As with turbofan, no button shortcuts; only the converging/diverging nozzle switch is offered.
constexpr TabLayout layout = {
    "turbofan-ab",
    "trddf",
    "_tfab",
    "_tfab",
    "turbojet_in_tf_3",
    "turbojet_out_7",
    {20, 10, 511, 641},
    {548, 10, 631, 671},
    "turbofan_ab_image",
    {30, 30, 451, 221},
    "graph_tfab",
    {10, 40, 611, 181},
    "support_tfab",
    {530, 640, 91, 20},
    {"QPushButton_run_tfab", "Run", "", 130, 660},
    {"QPushButton_clear_tf_3", "Clear", "", 350, 660},
    {"label_16",
     {{"radioButton_subsonic_tfab", "Subsonic"}, {"radioButton_supersonic_tfab", "Supersonic"}},
     {90, 300, 351, 25}},
    {"label_15",
     {{"radioButton_condiv_tfab", "Converging/Diverging"}, {nullptr, nullptr}},
     {140, 610, 241, 25}},
    inputRows,
    resultRows,
    nullptr,
    "Internal Pressure",
    "Internal Temperature",
};

} // namespace turbofanAb

namespace turboprop {

// The last line holds only fis.
constexpr RowLine inputRows[] = {
    {290, {"H", "Mp"}},
    {370, {"pik", "Tg", "Gv"}},
    {420, {"kpdk", "kpdm", "kpdtsv"}},
    {470, {"etaks", "sigmaks", "kpdvin"}},
    {520, {"kpdt", "deltaotb", "kpdr"}},
    {570, {"fis"}},
};

// From y 490 down, each line holds a single stem in the first column.
constexpr RowLine resultRows[] = {
    {240, {"pn", "Tn", "Vp", "psiopt"}},
    {290, {"pv", "Tv", "Cs", "Mud"}},
    {340, {"pk", "Tk", "sigmavh", "Ceud"}},
    {390, {"pg", "Ttk", "pitk", "Neud"}},
    {440, {"ptk", "Tt", "pitsv", "Ne"}},
    {490, {"pt"}},
    {540, {"ps"}},
    {590, {"deltaps"}},
};

// Both option rows hold a lone button and sit side by side at y 330: the inlet at x 80, the nozzle
// at x 260.
constexpr TabLayout layout = {
    "turboprop",
    "tvd",
    "_tp",
    "_tp",
    "turbojet_in_2",
    "turbojet_out_4",
    {21, 11, 521, 611},
    {559, 11, 621, 671},
    "turboprop_image",
    {30, 30, 441, 241},
    "graph_tp",
    {20, 40, 581, 181},
    "support_tp",
    {520, 640, 91, 20},
    {"QPushButton_run_tp", "&Run", "Ctrl+R", 120, 640},
    {"QPushButton_clear_tp", "&Clear", "Ctrl+C", 390, 640},
    {"label_Inlet_tp",
     {{"radioButton_subsonic_tp", "Subsonic"}, {nullptr, nullptr}},
     {80, 330, 151, 25}},
    {"label_nozzle_tp",
     {{"radioButton_con_tp", "Converging"}, {nullptr, nullptr}},
     {260, 330, 173, 25}},
    inputRows,
    resultRows,
    nullptr,
    "Pressure",
    "Temperature",
};

} // namespace turboprop

// Search order; since the five ids differ, the order does not change which table is found.
constexpr const TabLayout* layouts[] = {&turbojet::layout, &turbojetAb::layout, &turbofan::layout,
                                        &turbofanAb::layout, &turboprop::layout};

} // namespace

// engine.id must be a non-null, null-terminated string for strcmp.
const TabLayout* tabLayoutOf(const Engine& engine) {
    for (const TabLayout* layout : layouts)
        if (std::strcmp(layout->engineId, engine.id) == 0)
            return layout;
    // A null result tells the caller to fall back on a generated layout.
    return nullptr;
}
