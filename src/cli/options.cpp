/*
 * Turns the command-line words into an Options for one run, throwing Usage with a message at the
 * first problem found. readWords sorts the words into options with their values and plain words,
 * and parseOptions then works through them in order: help and version, units, --list, the design
 * file, the engine, the flags, the format, the inputs and gas settings, the sweeps, and then
 * parseSearch and parseOperate. It ends with checks on which options may go together. A misspelled
 * name gets a "did you mean" hint from closest. The order is needed: units are read before any
 * value is converted, the design before the engine it may name, and the sweeps before the search
 * and off-design checks that look at them.
 */
#include "cli/options.h"

#include "cli/optiontable.h"
#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "outputs/csvtable.h"
#include "outputs/designfile.h"
#include "outputs/numbertext.h"
#include "outputs/study.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <optional>
#include <variant>

namespace {

// Levenshtein distance that ignores case, kept in one row of b.size()+1 cells; diagonal holds the
// previous row's cell j-1 before it is overwritten. Example: "Mq" against "mp" gives 0 for M/m and
// 1 for q/p, so 1.
int editDistance(const QString& a, const QString& b) {
    QVector<int> row(b.size() + 1);
    // Row zero: turning an empty prefix of a into the first j characters of b takes j insertions.
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        // Saved before row[0] is overwritten, since it is the diagonal for j = 1.
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            const bool same = a[i - 1].toLower() == b[j - 1].toLower();
            // Deletion from the cell above, insertion from the cell to the left, or substitution
            // along the diagonal, which costs nothing when the characters match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            // The old value above becomes the diagonal of the next column.
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The candidate a mistyped name most likely meant: one it begins, else the
// one fewest edits away.
QString closest(const QString& name, const QStringList& candidates) {
    // First pass: among candidates that begin with the name, ignoring case, the shortest wins, and
    // on a tie the earliest.
    QString best;
    for (const QString& c : candidates)
        if (c.startsWith(name, Qt::CaseInsensitive) && (best.isNull() || c.size() < best.size()))
            best = c;
    if (!best.isNull())
        return best;
    // Larger than any distance. The strict < keeps the earliest of equally near candidates, so the
    // order of the list settles ties. With no candidates, best stays a null string.
    int bestDistance = 1 << 30;
    for (const QString& c : candidates) {
        const int d = editDistance(name, c);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// Appended to a message that has already named the bad word, hence the leading "; ".
QString suggestion(const QString& name, const QStringList& candidates) {
    return QStringLiteral("; did you mean '%1'?").arg(closest(name, candidates));
}

// The engine ids in the order engines() gives them. They are used for suggestions and for lists in
// messages.
QStringList commandNameList() {
    QStringList names;
    for (const Engine* engine : engines())
        names << QLatin1String(engine->id);
    return names;
}

} // namespace

// Resolves an engine by engineNamed; an unknown name becomes a usage error with the nearest id
// suggested.
const Engine* engineArgument(const QString& name) {
    if (const Engine* engine = engineNamed(name))
        return engine;
    throw Usage{QStringLiteral("unknown engine '%1'").arg(name) +
                suggestion(name, commandNameList())};
}

namespace {

// The stems in the order of engine.inputs, so an index in this list is an input index, which
// inputArgument relies on.
QStringList inputNames(const Engine& engine) {
    QStringList names;
    for (const InputField& f : engine.inputs)
        names << QLatin1String(f.stem);
    return names;
}

// Exact, case-sensitive match, returning the index into engine.inputs. A miss throws with the
// engine type and a suggestion.
int inputArgument(const Engine& engine, const QString& name) {
    const QStringList names = inputNames(engine);
    const int i = names.indexOf(name);
    if (i < 0)
        throw Usage{
            QStringLiteral("%1 has no input '%2'").arg(QLatin1String(engine.engineType), name) +
            suggestion(name, names)};
    return i;
}

// NAME=FROM:TO:STEPS. FROM and TO are stored as typed, with no unit conversion here. Example:
// "M=0.5:2:4" gives M's input index, from 0.5, to 2 and 4 points.
Sweep parseSweep(const Engine& engine, const QString& text) {
    const QString expected = QStringLiteral("--sweep %1: expected NAME=FROM:TO:STEPS").arg(text);
    const int eq = text.indexOf(QLatin1Char('='));
    // eq <= 0 rejects both a missing '=' and an empty name.
    if (eq <= 0)
        throw Usage{expected};
    const QStringList parts = text.mid(eq + 1).split(QLatin1Char(':'));
    if (parts.size() != 3)
        throw Usage{expected};
    // The name is checked before the numbers, so an unknown name is reported first.
    Sweep sweep{inputArgument(engine, text.left(eq)), 0, 0, 0};
    const char* const ends[] = {"FROM", "TO"};
    // Each end is checked with numberProblem before parsing, so the message can say whether FROM
    // or TO is wrong.
    for (int end = 0; end < 2; ++end) {
        const QString problem = numberProblem(parts[end]);
        if (!problem.isEmpty())
            throw Usage{
                expected +
                QStringLiteral("; %1 '%2': %3").arg(QLatin1String(ends[end]), parts[end], problem)};
    }
    parseNumber(parts[0], sweep.from);
    parseNumber(parts[1], sweep.to);
    bool ok = false;
    // Trimmed, so spaces around STEPS are allowed. toLongLong fails on "2.5", and the check below
    // also rejects 0 and negative counts.
    sweep.points = parts[2].trimmed().toLongLong(&ok);
    if (!ok || sweep.points < 1)
        throw Usage{expected + QStringLiteral("; STEPS must be a whole number of 1 or more")};
    return sweep;
}

// The command line read word by word: options with their values, and the
// other words (the engine, then NAME=VALUE) in order.
struct Words {
    bool help = false, version = false;
    QString list, format, report, design, saveDesign, units, gas, fuel;
    // The *Given flags record that the option appeared; the string fields hold only its value.
    bool listGiven = false, formatGiven = false, unitsGiven = false, designGiven = false;
    bool gasGiven = false, fuelGiven = false;
    QStringList sweeps;
    QStringList goals, vary, require; // a search: "--solve R=V", "--minimize R", ...
    QStringList operates;             // --operate NAME=VALUE
    QStringList maps;                 // --map NAME=FILE
    QStringList limits;               // --limit NAME=VALUE
    // Unset means neither flag of the pair was given, so the design's flag stands. Each flag
    // overwrites, so the last one given wins.
    std::optional<bool> subsonicInlet, convergingNozzle; // flags given
    bool stations = false;
    bool strict = false;
    bool sensitivity = false;
    QStringList plain;  // neither options nor their values
    // Checked by --list, which allows nothing else but --units.
    QStringList others; // every word but --list, --help and --version
};

// What an option that takes a value needs, as its messages say it.
QString valueNeeded(const OptionRow& row) {
    // A row with no needs text takes an engine, so the message lists the engine ids.
    if (row.needs)
        return QLatin1String(row.needs);
    return QStringLiteral("an engine: %1").arg(commandNameList().join(QLatin1String(", ")));
}

// Each word is looked up as an option. An unknown word starting with "--" is an error, with the
// option names ordered by suggestOrder so that ties in closest go to the earlier row. Every other
// word, including one with a single dash, is kept as a plain word.
Words readWords(const QStringList& arguments) {
    Words w;
    // The non-repeatable options already seen. A second one fails even when it carries the same
    // value.
    QVector<Option> given; // options with a value that may come once
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const OptionRow* row = optionOfArgument(a);
        if (!row) {
            if (a.startsWith(QLatin1String("--"))) {
                QVector<const OptionRow*> near;
                for (const OptionRow& r : optionRows())
                    near << &r;
                std::sort(near.begin(), near.end(), [](const OptionRow* x, const OptionRow* y) {
                    return x->suggestOrder < y->suggestOrder;
                });
                QStringList options;
                for (const OptionRow* r : near)
                    options << QLatin1String(r->name);
                throw Usage{QStringLiteral("unknown option '%1'").arg(a) +
                            suggestion(a.section(QLatin1Char('='), 0, 0), options)};
            }
            w.plain << a;
            w.others << a;
            continue;
        }
        // The value of an option: after "=", or the next word unless that is
        // an option itself ("--report --help" is a mistake, not a file).
        QString v;
        if (row->argument) {
            const QString option = QLatin1String(row->name);
            if (!row->repeatable) {
                if (given.contains(row->option))
                    throw Usage{QStringLiteral("%1 is given twice").arg(option)};
                given << row->option;
            }
            // The "--option=value" form. It is the only way to pass a value that starts with '-'.
            if (a.startsWith(option + QLatin1Char('='))) {
                v = a.mid(option.size() + 1);
            } else if (i + 1 < arguments.size()) {
                v = arguments[++i];
                if (v.startsWith(QLatin1Char('-')))
                    throw Usage{QStringLiteral("%1 needs %2, not the option '%3' (write %1=%3 "
                                               "if that is meant)")
                                    .arg(option, valueNeeded(*row), v)};
            }
            // Also catches an empty value after "=", as in "--format=".
            if (v.isEmpty())
                throw Usage{QStringLiteral("%1 needs %2").arg(option, valueNeeded(*row))};
        }
        // --help, --version, --list and --units stand apart from a run.
        const Option o = row->option;
        // Leaving these out of others lets "--list NAME --units us" pass the --list check.
        if (o != Option::help && o != Option::version && o != Option::list && o != Option::units)
            w.others << a;
        switch (o) {
        case Option::help:
            w.help = true;
            break;
        case Option::version:
            w.version = true;
            break;
        case Option::list:
            w.list = v;
            w.listGiven = true;
            break;
        case Option::units:
            w.units = v;
            w.unitsGiven = true;
            break;
        case Option::gas:
            w.gas = v;
            w.gasGiven = true;
            break;
        case Option::fuel:
            w.fuel = v;
            w.fuelGiven = true;
            break;
        case Option::format:
            w.format = v;
            w.formatGiven = true;
            break;
        case Option::report:
            w.report = v;
            break;
        case Option::sweep:
            w.sweeps << v;
            break;
        case Option::solve:
        case Option::minimize:
        case Option::maximize:
            // The option name is kept with its value, as in "--solve R=V", so parseSearch can tell
            // the three goals apart by prefix.
            w.goals << QLatin1String(row->name) + QLatin1Char(' ') + v;
            break;
        case Option::vary:
            w.vary << v;
            break;
        case Option::require:
            w.require << v;
            break;
        case Option::operate:
            w.operates << v;
            break;
        case Option::map:
            w.maps << v;
            break;
        case Option::limit:
            w.limits << v;
            break;
        case Option::design:
            w.design = v;
            w.designGiven = true;
            break;
        case Option::saveDesign:
            w.saveDesign = v;
            break;
        case Option::supersonicInlet:
            // The supersonic option stores false in subsonicInlet; the converging-diverging option
            // below likewise stores false in convergingNozzle.
            w.subsonicInlet = false;
            break;
        case Option::subsonicInlet:
            w.subsonicInlet = true;
            break;
        case Option::convergingDiverging:
            w.convergingNozzle = false;
            break;
        case Option::converging:
            w.convergingNozzle = true;
            break;
        case Option::stations:
            w.stations = true;
            break;
        case Option::strict:
            w.strict = true;
            break;
        case Option::sensitivity:
            w.sensitivity = true;
            break;
        }
    }
    return w;
}

// Used only to suggest a name; the lookup itself goes through solveResultIndex.
QStringList resultNames(const Engine& engine) {
    QStringList names;
    for (const ResultField* r : resultColumns(engine))
        names << QLatin1String(r->stem);
    return names;
}

int resultArgument(const Engine& engine, const QString& name) {
    // Trimmed, so spaces around RESULT, as in "R <= 5", are allowed.
    const int r = solveResultIndex(engine, name.trimmed());
    if (r < 0)
        throw Usage{QStringLiteral("%1 has no result '%2'")
                        .arg(QLatin1String(engine.engineType), name.trimmed()) +
                    suggestion(name.trimmed(), resultNames(engine))};
    return r;
}

// Validates with numberProblem so the message names the option. It returns the number as typed,
// and callers convert it from the run's units.
double numberArgument(const QString& text, const QString& option) {
    const QString problem = numberProblem(text);
    if (!problem.isEmpty())
        throw Usage{QStringLiteral("%1: '%2': %3").arg(option, text, problem)};
    double v = 0;
    parseNumber(text, v);
    return v;
}

// The search of --solve RESULT=VALUE, --minimize RESULT or --maximize RESULT,
// each --vary INPUT[=FROM:TO] and each --require RESULT<=VALUE or >=VALUE.
void parseSearch(Options& o, const QStringList& goals, const QStringList& vary,
                 const QStringList& require) {
    // No goal means no search, but --vary or --require on their own are errors.
    if (goals.isEmpty()) {
        if (!vary.isEmpty() || !require.isEmpty())
            throw Usage{
                QStringLiteral("--vary and --require need --solve, --minimize or --maximize")};
        return;
    }
    // goals collects all three options, so any two of them, alike or not, fail here.
    if (goals.size() > 1)
        throw Usage{QStringLiteral("one of --solve, --minimize and --maximize, once")};
    // parseOptions fills o.sweeps before calling this, which is why the check can be made here.
    if (!o.sweeps.isEmpty())
        throw Usage{QStringLiteral("--sweep cannot be combined with a search")};
    const Engine& engine = *o.engine;
    SolveSpec& s = o.search;
    // Everything after the first space is the typed value, even if it holds spaces itself.
    const QString goal = goals[0].section(QLatin1Char(' '), 1);
    if (goals[0].startsWith(QLatin1String("--solve"))) {
        const int eq = goal.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw Usage{QStringLiteral("--solve %1: expected RESULT=VALUE").arg(goal)};
        s.kind = SolveKind::goal;
        s.result = resultArgument(engine, goal.left(eq));
        // The target is converted from the run's units into SI for the result's quantity.
        s.target = fromUnits(engine.results[std::size_t(s.result)].quantity, o.units,
                             numberArgument(goal.mid(eq + 1), QStringLiteral("--solve")));
    } else {
        s.kind = goals[0].startsWith(QLatin1String("--minimize")) ? SolveKind::minimum
                                                                  : SolveKind::maximum;
        s.result = resultArgument(engine, goal);
    }
    // A search needs at least one --vary.
    if (vary.isEmpty())
        throw Usage{QStringLiteral("a search needs an input to vary (--vary INPUT[=FROM:TO])")};
    for (const QString& v : vary) {
        const int eq = v.indexOf(QLatin1Char('='));
        SolveVariable variable;
        variable.input = inputArgument(engine, eq < 0 ? v : v.left(eq));
        const InputField& field = engine.inputs[std::size_t(variable.input)];
        // Without "=FROM:TO", defaultSolveRange must supply a range for the input, or the user has
        // to give one.
        if (eq < 0) {
            if (!defaultSolveRange(field, variable.from, variable.to))
                throw Usage{QStringLiteral("--vary %1: give a range, FROM:TO").arg(v)};
        } else {
            // Example: "--vary Tg=1200:1600" splits into "1200" and "1600", and each is converted
            // from the run's units to SI.
            const QStringList ends = v.mid(eq + 1).split(QLatin1Char(':'));
            if (ends.size() != 2)
                throw Usage{QStringLiteral("--vary %1: expected INPUT or INPUT=FROM:TO").arg(v)};
            // In the run's units, searched in SI.
            variable.from = fromUnits(field.quantity, o.units,
                                      numberArgument(ends[0], QStringLiteral("--vary")));
            variable.to = fromUnits(field.quantity, o.units,
                                    numberArgument(ends[1], QStringLiteral("--vary")));
        }
        s.vary << variable;
    }
    for (const QString& r : require) {
        // The presence of "<=" decides the kind, and ">=" is assumed otherwise. Example: "R>=5"
        // gives atMost false, at = 1, result "R" and value "5" from mid(at + 2).
        const bool atMost = r.contains(QLatin1String("<="));
        const QString sign = atMost ? QStringLiteral("<=") : QStringLiteral(">=");
        const int at = r.indexOf(sign);
        // Rejects a missing sign, an empty result, and a text holding both signs.
        if (at <= 0 || (atMost && r.contains(QLatin1String(">="))))
            throw Usage{
                QStringLiteral("--require %1: expected RESULT<=VALUE or RESULT>=VALUE").arg(r)};
        const int result = resultArgument(engine, r.left(at));
        s.constraints << SolveConstraint{
            result, atMost,
            fromUnits(engine.results[std::size_t(result)].quantity, o.units,
                      numberArgument(r.mid(at + 2), QStringLiteral("--require")))};
    }
    // Completes the spec with the engine, the base inputs in SI, the flags and the units, then
    // lets solveSpecProblems report whatever the checks above cannot. All its problems go into one
    // message.
    s.engine = o.engine;
    s.base = inputsToSi(engine, o.inputs, o.units);
    s.flags = o.flags;
    s.units = o.units; // of the reasons
    const QStringList problems = solveSpecProblems(s);
    if (!problems.isEmpty())
        throw Usage{problems.join(QLatin1String("; "))};
    // Set only once every check has passed.
    o.searching = true;
}

// "H, Mp, Tg, N, P, Ne or Tf"
template <class Row> QString nameList(Rows<Row> rows) {
    QString text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += QLatin1String(i == 0                 ? ""
                              : i + 1 == rows.size() ? " or "
                                                     : ", ") +
                QLatin1String(rows[i].name);
    return text;
}

// An exact, case-sensitive match on the row name; -1 when no row has it.
template <class Row> int rowNamed(Rows<Row> rows, const QString& name) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (name == QLatin1String(rows[i].name))
            return int(i);
    return -1;
}

bool givesShaftPower(const Engine& engine) {
    // An engine counts as giving shaft power when one of its results reads CalcState::Ne.
    return std::any_of(engine.results.begin(), engine.results.end(),
                       [](const ResultField& r) { return r.value == &CalcState::Ne; });
}

// Indexed by position: OperateValue stores a row index, the fourth column marks Tg, N, P and Ne as
// the throttle, and a swept input must map to a row below operatingValueCount.
constexpr OperateName operateRows[] = {
    {"H", &OperatingPoint::H, Quantity::length, false, 0},
    {"Mp", &OperatingPoint::Mp, Quantity::none, false, 2},
    {"Tg", &OperatingPoint::Tg, Quantity::temperature, true, 1},
    {"N", &OperatingPoint::N, Quantity::none, true, 4},
    {"P", &OperatingPoint::P, Quantity::force, true, 0},
    {"Ne", &OperatingPoint::Ne, Quantity::power, true, 1},
    {"Tf", &OperatingPoint::Tf, Quantity::temperature, false, 1},
};

// readLimitOption multiplies the unit-converted value by the fourth column, siPerTyped. Tg and N
// use 1, and SM uses 0.01.
constexpr LimitName limitRows[] = {
    {"Tg", &OperatingLimits::Tg, Quantity::temperature, 1, "Tg"},
    {"N", &OperatingLimits::N, Quantity::none, 1, "N"},
    {"SM", &OperatingLimits::surgeMargin, Quantity::none, 0.01, "surgeMargin"},
};

// A value of --operate or --limit that would need a spool: a usage error for
// an engine without one.
void needSpool(const OffDesign& engine, const QString& option, const QString& text) {
    // With no spool there is no speed N to set or limit. The message quotes the option and the
    // text as typed.
    if (engine.spools().size() == 0)
        throw Usage{QStringLiteral("%1 %2: the %3 has no spool whose speed N could be set")
                        .arg(option, text, QLatin1String(engine.engine().engineType))};
}

// --map NAME=FILE: the component's map, read and of the component's kind.
void readMapOption(Options& o, const OffDesign& engine, const QString& text) {
    // In the order of maps(), so an index in stems is an index into maps().
    QStringList stems;
    for (const ScaledMap& m : engine.maps())
        stems << QLatin1String(m.row.stem);
    // A ramjet has neither compressor nor turbine: nothing runs on a map.
    if (stems.isEmpty() && engine.design().matched)
        throw Usage{QStringLiteral("--map %1: the %2 has no component on a map")
                        .arg(text, QLatin1String(engine.engine().engineType))};
    // When '=' is missing, left(-1) is the whole text, but name is used only after the check
    // below.
    const int eq = text.indexOf(QLatin1Char('='));
    const QString name = text.left(eq), file = text.mid(eq + 1);
    if (eq <= 0 || file.isEmpty())
        throw Usage{QStringLiteral("--map %1: expected NAME=FILE with NAME a component (%2)")
                        .arg(text, stems.join(QLatin1String(", ")))};
    // No stems with an unmatched design means the maps could not be scaled. That reason is
    // reported only once the text itself has the right form.
    if (stems.isEmpty())
        throw Usage{QStringLiteral("--map %1: no map scales to this design: %2")
                        .arg(text, engine.design().reason),
                    false};
    const int component = stems.indexOf(name);
    if (component < 0)
        throw Usage{QStringLiteral("--map %1: the %2 has no component '%3' on a map")
                        .arg(text, QLatin1String(engine.engine().engineType), name) +
                    suggestion(name, stems)};
    // Each component takes at most one map.
    if (o.userMaps.contains(name))
        throw Usage{QStringLiteral("--map %1: the %2 is given a map twice").arg(text, name)};
    // The path is shown with native separators in messages but opened as typed.
    const QString shown = QDir::toNativeSeparators(file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Usage{QStringLiteral("cannot read the map %1: %2").arg(shown, f.errorString()),
                    false};
    maps::MapError error;
    const std::optional<maps::ComponentMap> map =
        maps::readMap(QString::fromUtf8(f.readAll()), &error);
    if (!map)
        throw Usage{QStringLiteral("cannot read the map %1: %2").arg(shown, error.text()), false};
    const MapComponentRow& row = engine.maps()[component].row;
    // The variant's kind must match the component's: a compressor map for a compressor, and
    // otherwise a turbine map.
    const bool compressor = std::holds_alternative<maps::CompressorMap>(*map);
    if (compressor != (row.kind == MapComponentRow::compressor))
        throw Usage{QStringLiteral("the map %1 is a %2 map; the %3 needs a %4 map")
                        .arg(shown, QLatin1String(compressor ? "compressor" : "turbine"),
                             QLatin1String(row.name),
                             QLatin1String(compressor ? "turbine" : "compressor")),
                    false};
    // Stored under the component's stem.
    o.userMaps.insert(name, *map);
}

// --limit NAME=VALUE, into the limits in SI.
void readLimitOption(Options& o, const OffDesign& engine, const QString& text, QStringList& given) {
    const Rows<LimitName> rows = limitRows;
    const int eq = text.indexOf(QLatin1Char('='));
    // eq > 0 requires both a '=' and a name before it.
    const int i = eq > 0 ? rowNamed(rows, text.left(eq)) : -1;
    if (i < 0)
        throw Usage{QStringLiteral("--limit %1: expected NAME=VALUE with NAME %2")
                        .arg(text, nameList(rows))};
    // Texts are compared up to and including '=', so "N=1" and "N=0.9" count as the same limit.
    for (const QString& earlier : given)
        if (earlier.left(eq + 1) == text.left(eq + 1))
            throw Usage{QStringLiteral("%1 is given twice (--limit %2 and --limit %3)")
                            .arg(text.left(eq), earlier, text)};
    given << text;
    const LimitName& row = limitRows[i];
    const double typed = numberArgument(text.mid(eq + 1), QStringLiteral("--limit"));
    // Tg and N must be above zero, and !(typed > 0) also rejects NaN. A surge margin may be zero
    // or negative.
    if (row.value != &OperatingLimits::surgeMargin && !(typed > 0))
        throw Usage{QStringLiteral("--limit %1: the limit must be above 0").arg(text)};
    if (row.value == &OperatingLimits::N)
        needSpool(engine, QStringLiteral("--limit"), text);
    // Stored through the member pointer: converted from the run's units, then scaled by
    // siPerTyped.
    o.limits.*row.value = fromUnits(row.quantity, o.units, typed) * row.siPerTyped;
}

// --operate NAME=VALUE, --map NAME=FILE and --limit NAME=VALUE, for an engine
// with off-design; sweeps then vary the operating point. Each value of the
// point is given once: by one --operate or by one --sweep, and one of Tg, N,
// P and Ne sets the throttle. With limits, the throttle is the maximum
// rating's. What the engine cannot be set by is refused here, before the run.
void parseOperate(Options& o, const Words& w) {
    // With none of the three options, nothing is checked here and sweeps stay design sweeps.
    if (w.operates.isEmpty() && w.maps.isEmpty() && w.limits.isEmpty())
        return;
    if (!hasOffDesign(*o.engine))
        throw Usage{QStringLiteral("off-design is available for %1").arg(offDesignEngineNames())};
    const Rows<OperateName> names = operateNames();
    // given[i] holds the typed text for operate row i and stays null when that row is not given.
    QVector<QString> given(int(names.size()));
    for (const QString& text : w.operates) {
        const int eq = text.indexOf(QLatin1Char('='));
        const int i = eq > 0 ? rowNamed(names, text.left(eq)) : -1;
        if (i < 0)
            throw Usage{QStringLiteral("--operate %1: expected NAME=VALUE with NAME %2")
                            .arg(text, nameList(names))};
        if (!given[i].isNull())
            throw Usage{QStringLiteral("%1 is given twice (--operate %2 and --operate %3)")
                            .arg(text.left(eq), given[i], text)};
        given[i] = text;
        // The row index and the number as typed; nothing is converted here.
        o.operate << OperateValue{i, numberArgument(text.mid(eq + 1), QStringLiteral("--operate"))};
    }
    QStringList throttles; // as typed
    for (int i = 0; i < given.size(); ++i)
        if (names[std::size_t(i)].throttle && !given[i].isNull())
            throttles << QStringLiteral("--operate ") + given[i];
    // At most one throttle among the --operate values; a swept throttle is checked further down.
    if (throttles.size() > 1)
        throw Usage{QStringLiteral("one of Tg, N, P and Ne sets the throttle, not two (%1)")
                        .arg(throttles.join(QLatin1String(", ")))};

    // What the engine can be set by: its spools, thrust or shaft power, its
    // afterburner; and the maps its components run on.
    const OffDesign engine(*o.engine, inputsToSi(*o.engine, o.inputs, o.units), o.flags);
    const QString type = QLatin1String(o.engine->engineType);
    const auto givenOf = [&](const char* name) {
        return given[rowNamed(names, QLatin1String(name))];
    };
    // N needs a spool, P is allowed only for a thrust engine and Ne only for a shaft-power one,
    // and Tf needs an input named Tf.
    if (!givenOf("N").isNull())
        needSpool(engine, QStringLiteral("--operate"), givenOf("N"));
    const bool shaftPower = givesShaftPower(*o.engine);
    if (!givenOf("P").isNull() && shaftPower)
        throw Usage{QStringLiteral("--operate %1: the %2 gives shaft power, not thrust: set Ne")
                        .arg(givenOf("P"), type)};
    if (!givenOf("Ne").isNull() && !shaftPower)
        throw Usage{QStringLiteral("--operate %1: the %2 gives thrust, not shaft power: set P")
                        .arg(givenOf("Ne"), type)};
    if (!givenOf("Tf").isNull() && inputIndex(*o.engine, QStringLiteral("Tf")) < 0)
        throw Usage{
            QStringLiteral("--operate %1: the %2 has no afterburner").arg(givenOf("Tf"), type)};
    QStringList limitsGiven;
    // Limits go into o before the --map check below, and maps are read after it.
    for (const QString& text : w.limits)
        readLimitOption(o, engine, text, limitsGiven);
    if (!w.maps.isEmpty() && !o.offDesign())
        throw Usage{QStringLiteral("--map goes with --operate or --limit")};
    for (const QString& text : w.maps)
        readMapOption(o, engine, text);

    // Each swept input is matched by stem to an operate row. Example: sweeping Tg together with
    // --operate N=... is two throttles and fails, and with --limit only H or Mp may be swept.
    for (int k = 0; k < o.sweeps.size(); ++k) {
        const QString name = QLatin1String(o.engine->inputs[std::size_t(o.sweeps[k].input)].stem);
        const int i = rowNamed(names, name);
        if (i < 0 || i >= operatingValueCount)
            throw Usage{QStringLiteral("with --operate, --sweep varies H, Mp or Tg")};
        if (!given[i].isNull())
            throw Usage{QStringLiteral("%1 is both given (--operate %2) and swept (--sweep %3); "
                                       "give one")
                            .arg(name, given[i], w.sweeps.value(k))};
        if (names[std::size_t(i)].throttle && o.rated())
            throw Usage{QStringLiteral("with --limit, --sweep varies H or Mp")};
        if (names[std::size_t(i)].throttle && !throttles.isEmpty())
            throw Usage{QStringLiteral("one of Tg, N, P and Ne sets the throttle, not two "
                                       "(--sweep %1, %2)")
                            .arg(w.sweeps.value(k), throttles.join(QLatin1String(", ")))};
    }
}

// --sensitivity is of one design point: nothing that makes several points or
// other output goes with it.
void checkSensitivity(const Options& o) {
    // Every conflicting option is collected, so one message names them all.
    if (!o.sensitivity)
        return;
    QStringList others;
    if (!o.sweeps.isEmpty())
        others << QStringLiteral("--sweep");
    if (!o.operate.isEmpty())
        others << QStringLiteral("--operate");
    if (o.rated())
        others << QStringLiteral("--limit");
    if (o.searching)
        others << QStringLiteral("a search");
    if (!o.reportFile.isEmpty())
        others << QStringLiteral("--report");
    if (!o.saveDesignFile.isEmpty())
        others << QStringLiteral("--save-design");
    if (o.stations)
        others << QStringLiteral("--stations");
    if (o.strict)
        others << QStringLiteral("--strict");
    if (!others.isEmpty())
        throw Usage{QStringLiteral("--sensitivity cannot go with %1")
                        .arg(others.join(QLatin1String(", ")))};
}

// --gas and --fuel over the gas settings of the design (or the defaults).
void readGasOptions(const Words& w, GasSettings& gas) {
    // The model changes only when --gas is given, and --fuel is checked against the model as it
    // stands after that. So "--fuel" alone works on a design already on real gas.
    if (w.gasGiven && !gasModelNamed(w.gas, gas.model))
        throw Usage{QStringLiteral("unknown gas model '%1'; use textbook or real").arg(w.gas)};
    if (!w.fuelGiven)
        return;
    if (!gas.realGas())
        throw Usage{QStringLiteral("--fuel %1 is a setting of the real-gas model; give --gas real")
                        .arg(w.fuel)};
    if (!fuelNamed(w.fuel, gas.fuel))
        throw Usage{
            QStringLiteral("unknown fuel '%1'; use jet-a, methane or hydrogen").arg(w.fuel)};
}

// A real-gas setting NAME=VALUE, in the run's units, into the flags in SI.
void gasSetting(Options& o, const GasInput& input, const QString& text, QStringList& given) {
    // Used for a NAME=VALUE word that names no engine input. The order of checks is: real gas, an
    // engine that takes the setting, once only, a valid number.
    const QString name = QLatin1String(input.field.stem);
    if (!o.flags.gas.realGas())
        throw Usage{
            QStringLiteral("%1 is a setting of the real-gas model; give --gas real").arg(text)};
    if (!takesGasInput(*o.engine, input))
        throw Usage{QStringLiteral("%1 has no compressor, so no setting %2")
                        .arg(QLatin1String(o.engine->engineType), name)};
    for (const QString& earlier : given)
        if (earlier.section(QLatin1Char('='), 0, 0) == name)
            throw Usage{QStringLiteral("%1 is given twice (%2 and %3)").arg(name, earlier, text)};
    given << text;
    // The value is everything after the first '='.
    const QString value = text.section(QLatin1Char('='), 1);
    const QString problem = numberProblem(value);
    if (!problem.isEmpty())
        throw Usage{QStringLiteral("%1: %2").arg(text, problem)};
    double number = 0;
    parseNumber(value, number);
    // Converted to SI and stored in the gas settings through the member pointer.
    o.flags.gas.*input.setting = fromUnits(input.field.quantity, o.units, number);
}

} // namespace

QStringList rangeMessagesOf(const Options& o, const QList<double>& si) {
    // Range messages for the engine's inputs, followed by those for the gas settings, both in the
    // run's units.
    return rangeMessages(*o.engine, si, o.units) +
           gasRangeMessages(*o.engine, o.flags.gas, o.units);
}

// The design of --design, read before the engine is known, since it may name it.
void readDesignOption(const QString& fileName, Options& o) {
    // Members of the file that are not known become notes for the run rather than errors. A file
    // that cannot be read is a usage error.
    QString reason;
    QStringList unknown;
    const QString name = QDir::toNativeSeparators(fileName);
    if (!loadDesign(fileName, &o.design, &unknown, &reason))
        throw Usage{QStringLiteral("cannot read the design %1: %2").arg(name, reason), false};
    for (const QString& member : unknown)
        o.designNotes << QStringLiteral("the design %1 has '%2', which this version does not "
                                        "know; it is left out")
                             .arg(name, member);
}

Rows<OperateName> operateNames() {
    // The same table that parseOperate indexes, so OperateValue indexes refer to these rows.
    return operateRows;
}

Rows<LimitName> limitNames() {
    return limitRows;
}

double Sweep::at(qint64 k) const {
    // The k-th value of a grid of points values between from and to, as gridValue computes it.
    return gridValue(from, to, k, points);
}

// Everything on the command line is checked before anything is computed or
// written: first the words, then --help, --version and --list, then the run.
Options parseOptions(const QStringList& arguments) {
    // All words are read first, so an unknown or repeated option fails even alongside --help. Help
    // takes precedence over version.
    const Words w = readWords(arguments);
    Options o;
    if (w.help || w.version) {
        o.action = w.help ? Action::help : Action::version;
        return o;
    }
    // Units are read before --list and before any value, since both use them.
    if (w.unitsGiven && !unitSystemNamed(w.units, o.units))
        throw Usage{QStringLiteral("unknown units '%1'; use si or us").arg(w.units)};
    if (w.listGiven) {
        // Only --units may go with --list.
        if (!w.others.isEmpty())
            throw Usage{QStringLiteral("--list %1 takes nothing else; '%2' is left over")
                            .arg(w.list, w.others.first())};
        o.action = Action::list;
        o.engine = engineArgument(w.list);
        return o;
    }

    // The engine is the first word; with a design it may be left out, the
    // design's own tab then being the engine.
    if (w.designGiven) {
        // Read before the engine is chosen, because the design's tab may be the engine.
        readDesignOption(w.design, o);
        o.designFile = w.design;
    }
    QStringList words = w.plain;
    // The first plain word is the engine, unless a design is given and the word holds '='.
    // Example: "--design d M=2" takes the engine from the design's tab, while "turbojet M=2" names
    // it.
    if (!words.isEmpty() && (!w.designGiven || !words[0].contains(QLatin1Char('='))))
        o.engine = engineArgument(words.takeFirst());
    else if (w.designGiven)
        o.engine = engines()[std::size_t(o.design.tab)];
    else
        throw Usage{QStringLiteral("no engine given; one of %1")
                        .arg(commandNameList().join(QLatin1String(", ")))};
    // The flags of the design (or the defaults), then those given.
    o.flags = o.design.flags;
    if (w.subsonicInlet)
        o.flags.subsonicInlet = *w.subsonicInlet;
    if (w.convergingNozzle)
        o.flags.convergingNozzle = *w.convergingNozzle;
    readGasOptions(w, o.flags.gas);
    o.reportFile = w.report;
    o.saveDesignFile = w.saveDesign;
    o.stations = w.stations;
    o.strict = w.strict;
    o.sensitivity = w.sensitivity;
    if (w.formatGiven) {
        if (w.format == QLatin1String("text"))
            o.format = Format::text;
        else if (w.format == QLatin1String("csv"))
            o.format = Format::csv;
        else if (w.format == QLatin1String("json"))
            o.format = Format::json;
        else
            throw Usage{QStringLiteral("unknown format '%1'; use text, csv or json").arg(w.format)};
    }

    // Inputs not given take the design's texts (or the tab's defaults); each
    // is given once. Designs hold SI; the inputs are in the run's units, a
    // converted value to the twelve digits a person would type.
    QStringList texts = o.design.texts(*o.engine);
    for (int i = 0; i < texts.size(); ++i) {
        const InputField& field = o.engine->inputs[std::size_t(i)];
        const double si = inputNumber(texts[i]);
        o.inputs << (o.units == UnitSystem::si || field.quantity == Quantity::none
                         ? si
                         : inputNumber(inputTextInUnits(field, si, o.units, 12)));
    }
    QVector<QString> given(o.inputs.size());
    QStringList gasGiven; // the settings given, as typed
    // Every remaining word must be NAME=VALUE. A gas setting is tried only when no engine input
    // has that name, so an input of the same name takes precedence.
    for (const QString& a : words) {
        const int eq = a.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw Usage{QStringLiteral("'%1': expected NAME=VALUE").arg(a)};
        if (inputIndex(*o.engine, a.left(eq)) < 0) {
            if (const GasInput* input = gasInputNamed(a.left(eq))) {
                gasSetting(o, *input, a, gasGiven);
                continue;
            }
        }
        // If the name is neither an input nor a gas setting, this throws with a suggestion.
        const int i = inputArgument(*o.engine, a.left(eq));
        if (!given[i].isNull())
            throw Usage{
                QStringLiteral("%1 is given twice (%2 and %3)").arg(a.left(eq), given[i], a)};
        given[i] = a;
        const QString problem = numberProblem(a.mid(eq + 1));
        if (!problem.isEmpty())
            throw Usage{QStringLiteral("%1: %2").arg(a, problem)};
        // o.inputs[i] keeps the typed number in the run's units. texts[i] stays SI for the design:
        // the typed text itself in SI or when dimensionless, otherwise the converted value to 12
        // digits.
        parseNumber(a.mid(eq + 1), o.inputs[i]);
        const InputField& field = o.engine->inputs[std::size_t(i)];
        texts[i] = o.units == UnitSystem::si || field.quantity == Quantity::none
                       ? a.mid(eq + 1).trimmed()
                       : inputTextInUnits(field, fromUnits(field.quantity, o.units, o.inputs[i]),
                                          UnitSystem::si, 12);
    }
    // The design now holds this run's inputs, flags and engine tab.
    o.design.setTexts(*o.engine, texts);
    o.design.flags = o.flags;
    o.design.tab = engineIndex(*o.engine);
    if (w.sweeps.size() > 2)
        throw Usage{QStringLiteral("at most two --sweep options")};
    for (const QString& s : w.sweeps) {
        const Sweep sweep = parseSweep(*o.engine, s);
        // A swept input may not also be given a value.
        if (!given[sweep.input].isNull())
            throw Usage{QStringLiteral("%1 is both given (%2) and swept (--sweep %3); give one")
                            .arg(QLatin1String(o.engine->inputs[std::size_t(sweep.input)].stem),
                                 given[sweep.input], s)};
        o.sweeps << sweep;
    }
    if (o.sweeps.size() == 2 && o.sweeps[0].input == o.sweeps[1].input)
        throw Usage{QStringLiteral("the two sweeps vary the same input")};
    // The search comes before off-design, and both see the sweeps already parsed.
    parseSearch(o, w.goals, w.vary, w.require);
    parseOperate(o, w);
    // The combinations a single design point needs are checked only after both parsers have set
    // searching and the off-design options.
    if (!o.saveDesignFile.isEmpty() && (!o.sweeps.isEmpty() || o.offDesign()))
        throw Usage{QStringLiteral("--save-design saves a single design point; it cannot go "
                                   "with --sweep, --operate or --limit")};
    if (o.offDesign() && o.stations)
        throw Usage{QStringLiteral("--stations cannot go with --operate or --limit")};
    if (o.offDesign() && o.searching)
        throw Usage{QStringLiteral("--operate and --limit cannot be combined with a search")};
    checkSensitivity(o);
    return o;
}
