/*
 * The command line's options as one constant table in --help order, with lookups over it.
 * optionOfArgument scans the rows in order and returns the first whose name, short name or "name="
 * prefix matches an argument. optionHelp walks the same rows to build the --help list, folding
 * each row whose help is nullptr into the entry of the row above it. The rows' order therefore
 * decides both the listing and which rows share an entry. No state is kept beyond the array.
 */
#include "cli/optiontable.h"

#include <QStringList>

namespace {

// In the order of --help. Switches may be repeated (the last of two opposites
// wins); a value option given twice is a mistake unless it adds to a list.
constexpr OptionRow rows[] = {
    {Option::supersonicInlet, "--supersonic-inlet", nullptr, nullptr, nullptr,
     "the supersonic inlet model (default: subsonic)", true, 14},
    {Option::subsonicInlet, "--subsonic-inlet", nullptr, nullptr, nullptr,
     "the subsonic inlet model", true, 15},
    {Option::convergingDiverging, "--converging-diverging", nullptr, nullptr, nullptr,
     "a converging-diverging nozzle (default: converging)", true, 16},
    {Option::converging, "--converging", nullptr, nullptr, nullptr, "a converging nozzle", true,
     17},
    {Option::format, "--format", nullptr, "text|csv|json", "text, csv or json",
     "text: aligned columns (default); csv: one row per run\n"
     "with a header row; json: one object per run and line",
     false, 3},
    {Option::sweep, "--sweep", nullptr, "NAME=FROM:TO:STEPS", "NAME=FROM:TO:STEPS",
     "vary an input over STEPS values from FROM to TO, both\n"
     "included; given twice, every pair of values is run",
     true, 5},
    {Option::operate, "--operate", nullptr, "NAME=VALUE",
     "NAME=VALUE with NAME H, Mp, Tg, N, P, Ne or Tf",
     "off-design on component maps: the engine designed by\n"
     "the inputs runs at H, Mp or Tg = VALUE, the others\n"
     "at their design values; instead of Tg one of N\n"
     "(relative spool speed), P (thrust) or Ne (shaft\n"
     "power) may set the throttle, and Tf the afterburner\n"
     "(0: unlit); repeatable; --sweep then varies H, Mp or\n"
     "Tg of the operating point",
     true, 11},
    {Option::map, "--map", nullptr, "NAME=FILE", "NAME=FILE with NAME a component",
     "off-design: the map in FILE for the component NAME\n"
     "(compressor, fan, turbine, ...) instead of the shipped\n"
     "one; repeatable",
     true, 24},
    {Option::limit, "--limit", nullptr, "NAME=VALUE", "NAME=VALUE with NAME Tg, N or SM",
     "off-design: each point is the engine's maximum rating\n"
     "at its H and Mp within the limits Tg (highest\n"
     "turbine inlet temperature), N (highest relative\n"
     "spool speed) and SM (lowest surge margin, %); the\n"
     "limit that binds is named \"limiter\"; repeatable",
     true, 25},
    {Option::report, "--report", nullptr, "FILE", "a file name",
     "write the report of the (last) run to FILE, a new\n"
     "or a regular file",
     false, 4},
    {Option::solve, "--solve", nullptr, "RESULT=VALUE", "RESULT=VALUE",
     "find the value of the --vary input that gives RESULT\n"
     "the VALUE",
     true, 6},
    {Option::minimize, "--minimize", nullptr, "RESULT", "a result's name",
     "find the values of the --vary inputs that make RESULT\n"
     "least or greatest",
     true, 7},
    {Option::maximize, "--maximize", nullptr, "RESULT", "a result's name", nullptr, true, 8},
    {Option::vary, "--vary", nullptr, "INPUT[=FROM:TO]", "INPUT or INPUT=FROM:TO",
     "an input that the search varies, within FROM to TO or\n"
     "its accepted range",
     true, 9},
    {Option::require, "--require", nullptr, "RESULT<=VALUE, RESULT>=VALUE",
     "RESULT<=VALUE or RESULT>=VALUE",
     "a limit that the answer of a search must meet;\n"
     "repeatable",
     true, 10},
    {Option::design, "--design", nullptr, "FILE", "a file name",
     "start from the inputs and flags of a design saved by\n"
     "the window (ENGINE may then be left out: the design's\n"
     "tab); NAME=VALUE, the flags and --sweep override it",
     false, 12},
    {Option::saveDesign, "--save-design", nullptr, "FILE", "a file name",
     "write the inputs and flags of the run as a design\n"
     "that the window opens (not with --sweep)",
     false, 13},
    {Option::stations, "--stations", nullptr, nullptr, nullptr,
     "also the stations of the temperature-entropy\n"
     "diagram in flow order: name, stream (core or\n"
     "bypass), total pressure p, temperature T and\n"
     "entropy s from the ambient state (0 there)",
     true, 18},
    {Option::strict, "--strict", nullptr, nullptr, nullptr,
     "warnings of the physical check count as errors", true, 19},
    {Option::sensitivity, "--sensitivity", nullptr, nullptr, nullptr,
     "instead of the results, the change in % of each\n"
     "result for +1 % of each input that is not 0:\n"
     "100*(R(1.005x) - R(0.995x))/R(x), the other inputs\n"
     "as given; empty (CSV), - (text) or null (JSON) where\n"
     "a value is not finite or R(x) is 0",
     true, 20},
    {Option::units, "--units", nullptr, "si|us", "si or us",
     "inputs, results, units and ranges in SI (default) or\n"
     "US customary units (ft, lbm, lbf, psia, \u00b0R, hp);\n"
     "designs are read and saved in SI either way",
     false, 21},
    {Option::gas, "--gas", nullptr, "textbook|real", "textbook or real",
     "the gas model: textbook (default) or real (properties\n"
     "varying with temperature and composition); with real,\n"
     "the settings LHV, dTisa, humidity, sigmain, bleed and\n"
     "Pto as NAME=VALUE, the fuel-air ratios among the\n"
     "results and each station's gas with --stations",
     false, 22},
    {Option::fuel, "--fuel", nullptr, "jet-a|methane|hydrogen", "jet-a, methane or hydrogen",
     "the fuel of the real-gas model (default: jet-a)", false, 23},
    {Option::list, "--list", nullptr, "ENGINE", nullptr,
     "list the inputs with defaults, units and ranges\n"
     "(in the units of --units)",
     false, 2},
    {Option::help, "--help", "-h", nullptr, nullptr, "", true, 0},
    {Option::version, "--version", nullptr, nullptr, nullptr, nullptr, true, 1},
};

// The entry's name and value, in each of its forms: "--require RESULT<=VALUE,
// --require RESULT>=VALUE".
QString usageOf(const OptionRow& row) {
    // Each form of the argument gets the name in front. For --require, "RESULT<=VALUE,
    // RESULT>=VALUE" splits on ", " into two forms and becomes "--require RESULT<=VALUE, --require
    // RESULT>=VALUE".
    const QString name = QLatin1String(row.name);
    // A switch such as --strict has no argument, so its usage is the name alone.
    if (!row.argument)
        return name;
    QStringList forms;
    for (const QString& form : QString::fromUtf8(row.argument).split(QLatin1String(", ")))
        forms << name + QLatin1Char(' ') + form;
    return forms.join(QLatin1String(", "));
}

} // namespace

// The whole table, in its declared order, which is also the order of --help.
Rows<OptionRow> optionRows() {
    return rows;
}

// This is a linear scan in which the first matching row wins.
const OptionRow* optionOfArgument(const QString& argument) {
    for (const OptionRow& row : rows) {
        const QString name = QLatin1String(row.name);
        // Names must match exactly, so "--converging-diverging" never matches the --converging
        // row. The "name=" prefix is accepted only for rows that take a value, so "--format=csv"
        // finds --format, while "--strict=1" finds no row and returns nullptr.
        if (argument == name || (row.shortName && argument == QLatin1String(row.shortName)) ||
            (row.argument && argument.startsWith(name + QLatin1Char('='))))
            return &row;
    }
    return nullptr;
}

QString optionHelp() {
    // An entry is two spaces plus the usage. If it is shorter than 29 characters, the first help
    // line is written after it, padded to column 29. Otherwise the usage stands on its own line
    // and every help line is indented by 29 spaces.
    constexpr int textColumn = 29; // a name longer than fits stands on a line of its own
    const QString indent(textColumn, QLatin1Char(' '));
    QString text;
    const std::size_t count = optionRows().size();
    for (std::size_t i = 0; i < count; ++i) {
        const OptionRow& row = rows[i];
        QString usage = usageOf(row);
        // Rows following this one with no help join its entry and are skipped by the outer loop
        // through ++i. For example, --maximize joins --minimize as "  --minimize RESULT,
        // --maximize RESULT" under the help of --minimize, and --version joins --help.
        while (i + 1 < count && !rows[i + 1].help)
            usage += QLatin1String(", ") + usageOf(rows[++i]);
        // split always yields at least one element, so lines[0] exists even for the empty help of
        // --help.
        const QStringList lines = QString::fromUtf8(row.help).split(QLatin1Char('\n'));
        QString entry = QLatin1String("  ") + usage;
        int first = 0;
        // An empty first line, as for --help, leaves only the names on the entry's line.
        if (lines[0].isEmpty()) {
            first = 1; // nothing to say but the names
        } else if (entry.size() < textColumn) {
            entry = entry.leftJustified(textColumn) + lines[0];
            first = 1;
        }
        text += entry + QLatin1Char('\n');
        // The lines not yet written are indented to the text column, so each wrapped help line
        // aligns under the first.
        for (int l = first; l < lines.size(); ++l)
            text += indent + lines[l] + QLatin1Char('\n');
    }
    // Each entry, and each of its help lines, ends with a newline.
    return text;
}
