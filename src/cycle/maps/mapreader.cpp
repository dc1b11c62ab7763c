/*
 * Parses the line-based map text into a compressor or turbine map, or refuses it with the line and
 * reason of the first fault. readMap runs a fresh Reader, whose read strips comments and blank
 * lines and hands each line's tokens to readLine. Keyword lines set the kind, design point, axes
 * and surge R-line, and a "table" line opens a table that takes each following non-keyword line as
 * a row. Every fault throws a Refusal, which readMap turns into an empty result; after the last
 * line build checks that all required parts arrived and fit, then fills the map's Tables.
 */
#include "cycle/maps/mapreader.h"

#include "cycle/inputs.h"

#include <QCoreApplication>
#include <QStringList>

#include <map>
#include <vector>

namespace maps {

QString MapError::text() const {
    return QCoreApplication::translate("maps", "line %1: %2").arg(line).arg(reason);
}

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("maps", text);
}

// A refusal on its way out of the reader.
struct Refusal {
    int line;
    QString reason;
};

// One table's values in reading order, row by row with one row per speed, so the value at speed i
// and column j sits at index i times the column count plus j.
struct Table {
    int line = 0; // of its "table" line
    int rows = 0;
    std::vector<double> values;
};

struct Axis {
    int line = 0; // 0: not given
    std::vector<double> values;
};

// Holds the parse state across lines; one Reader reads one text, since the kind, the seen lines
// and the open table it records are never reset.
class Reader {
public:
    ComponentMap read(const QString& text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        // The last line that holds text, for what is missing at the end.
        lastLine_ = static_cast<int>(lines.size()) - (text.endsWith(QLatin1Char('\n')) ? 1 : 0);
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            // A '#' anywhere ends the line's content, even after the numbers of a row.
            const int hash = line.indexOf(QLatin1Char('#'));
            if (hash >= 0)
                line.truncate(hash);
            // Collapsing whitespace runs to single spaces and trimming makes the split below yield
            // no empty tokens, so readLine always has a first token.
            line = line.simplified();
            if (!line.isEmpty())
                readLine(i + 1, line.split(QLatin1Char(' ')));
        }
        finishTable();
        return build();
    }

private:
    bool compressor() const { return kind_ == QLatin1String("compressor"); }
    QString secondAxisName() const {
        return compressor() ? QStringLiteral("rlines") : QStringLiteral("pressureratios");
    }

    double number(int line, const QString& token) const {
        double v = 0;
        if (!parseNumber(token, v))
            throw Refusal{line, tr("\"%1\" is not a number (%2)").arg(token, numberProblem(token))};
        return v;
    }

    std::vector<double> numbers(int line, const QStringList& tokens, int from) const {
        std::vector<double> v;
        for (int k = from; k < tokens.size(); ++k)
            v.push_back(number(line, tokens[k]));
        return v;
    }

    // Dispatches one non-empty line in a fixed order: inside an open table non-keywords are rows;
    // outside one a leading digit, sign or dot is refused; the kind must come before anything
    // else; only then do the keywords apply. "surge" for a turbine falls through to the
    // unknown-keyword refusal.
    void readLine(int line, const QStringList& tokens) {
        const QString key = tokens.first();
        static const QStringList keywords{
            QStringLiteral("kind"),   QStringLiteral("design"),         QStringLiteral("speeds"),
            QStringLiteral("rlines"), QStringLiteral("pressureratios"), QStringLiteral("surge"),
            QStringLiteral("table")};
        // In a table every line but a keyword's is a row.
        if (table_ && !keywords.contains(key)) {
            readRow(line, tokens);
            return;
        }
        const QChar c = key.front();
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.'))
            throw Refusal{line, tr("numbers outside a table")};
        // Any keyword ends an open table, a "table" line opening the next one included, so a table
        // short of rows is refused before the next keyword is read.
        finishTable();
        if (kind_.isEmpty()) {
            if (key != QLatin1String("kind"))
                throw Refusal{line, tr("the map must begin with its kind (compressor or turbine)")};
            if (tokens.size() != 2 ||
                (tokens[1] != QLatin1String("compressor") && tokens[1] != QLatin1String("turbine")))
                throw Refusal{line, tr("the kind is compressor or turbine")};
            kind_ = tokens[1];
            return;
        }
        if (key == QLatin1String("kind"))
            throw Refusal{line, tr("kind given twice")};
        if (key == QLatin1String("design")) {
            // once records the line, so build can tell that the design was given and can point at
            // it when the design lies off the map.
            once(line, designLine_, key);
            const std::vector<double> v = numbers(line, tokens, 1);
            if (v.size() != 2)
                throw Refusal{line, tr("design takes two numbers: the speed and the %1")
                                        .arg(compressor() ? tr("R-line") : tr("pressure ratio"))};
            design_[0] = v[0];
            design_[1] = v[1];
            return;
        }
        if (key == QLatin1String("speeds")) {
            readAxis(line, tokens, speeds_, tr("speeds"));
            return;
        }
        if (key == secondAxisName()) {
            readAxis(line, tokens, second_, compressor() ? tr("R-lines") : tr("pressure ratios"));
            // The axis has already been checked to rise, so its first value is its smallest and
            // this bounds them all: 1.2 1.5 3 passes, 1 1.5 fails.
            if (!compressor() && second_.values.front() <= 1)
                throw Refusal{line, tr("a turbine's pressure ratios lie above 1")};
            return;
        }
        if (key == QLatin1String("surge") && compressor()) {
            once(line, surgeLine_, key);
            const std::vector<double> v = numbers(line, tokens, 1);
            if (v.size() != 1)
                throw Refusal{line, tr("surge takes one number: the R-line of the surge line")};
            surge_ = v[0];
            return;
        }
        if (key == QLatin1String("table")) {
            readTableHeader(line, tokens);
            return;
        }
        throw Refusal{line, tr("unknown keyword \"%1\"").arg(key)};
    }

    void once(int line, int& seen, const QString& key) {
        if (seen)
            throw Refusal{line, tr("%1 given twice").arg(key)};
        seen = line;
    }

    void readAxis(int line, const QStringList& tokens, Axis& axis, const QString& name) {
        once(line, axis.line, tokens.first());
        axis.values = numbers(line, tokens, 1);
        if (axis.values.size() < 2)
            throw Refusal{line, tr("at least two %1").arg(name)};
        // The negated comparison refuses equal neighbours as well as falling ones: 1 2 2 fails at
        // the second 2.
        for (size_t k = 1; k < axis.values.size(); ++k)
            if (!(axis.values[k] > axis.values[k - 1]))
                throw Refusal{line, tr("the %1 do not rise: %2 follows %3")
                                        .arg(name)
                                        .arg(axis.values[k])
                                        .arg(axis.values[k - 1])};
    }

    QStringList tableNames() const {
        return compressor()
                   ? QStringList{QStringLiteral("wc"), QStringLiteral("pr"), QStringLiteral("eff")}
                   : QStringList{QStringLiteral("wc"), QStringLiteral("eff")};
    }

    // Both axes must come first, as readRow checks each row's length against the second axis and
    // the number of rows against the speeds.
    void readTableHeader(int line, const QStringList& tokens) {
        if (!speeds_.line || !second_.line)
            throw Refusal{line, tr("a table before the speeds and the %1").arg(secondAxisName())};
        const QStringList names = tableNames();
        if (tokens.size() != 2 || !names.contains(tokens[1]))
            throw Refusal{line,
                          tr("a table is named one of: %1").arg(names.join(QStringLiteral(", ")))};
        if (tables_.count(tokens[1]))
            throw Refusal{line, tr("table %1 given twice").arg(tokens[1])};
        tableName_ = tokens[1];
        // The pointer stays valid while further tables are added, as std::map does not move its
        // elements on insertion.
        table_ = &tables_[tableName_];
        table_->line = line;
    }

    // Checks a row's length and its number against the axes, then each value by table: wc and pr
    // above 0, eff in (0, 1], except a compressor's eff of exactly 0, whose check waits for build.
    void readRow(int line, const QStringList& tokens) {
        const std::vector<double> v = numbers(line, tokens, 0);
        if (v.size() != second_.values.size())
            throw Refusal{line, tr("wrong count: %1 values in a row for %2 %3")
                                    .arg(v.size())
                                    .arg(second_.values.size())
                                    .arg(compressor() ? tr("R-lines") : tr("pressure ratios"))};
        // rows counts the rows already stored, so with 3 speeds a fourth row finds rows == 3 and
        // is refused.
        if (table_->rows == static_cast<int>(speeds_.values.size()))
            throw Refusal{line, tr("wrong count: more rows in table %1 than the %2 speeds")
                                    .arg(tableName_)
                                    .arg(speeds_.values.size())};
        for (size_t k = 0; k < v.size(); ++k) {
            const double x = v[k];
            // A node without pressure rise does no work: its efficiency, 0,
            // stands only where the pressure ratio is 1 (checked at the end).
            if (tableName_ == QLatin1String("eff") && x == 0 && compressor()) {
                // The value's place in the flat table: with 4 R-lines, row 2 column 1 (from 0)
                // gives 2*4 + 1 = 9, the same place in the pr table, which may only be read later.
                idleNodes_.push_back({table_->values.size() + k, line});
                continue;
            }
            if (tableName_ == QLatin1String("eff") && !(x > 0 && x <= 1))
                throw Refusal{line, tr("efficiency %1 outside (0, 1]").arg(x)};
            if (tableName_ != QLatin1String("eff") && !(x > 0))
                throw Refusal{line,
                              tr("%1 %2 is not positive")
                                  .arg(tableName_ == QLatin1String("wc") ? tr("corrected flow")
                                                                         : tr("pressure ratio"))
                                  .arg(x)};
        }
        table_->values.insert(table_->values.end(), v.begin(), v.end());
        ++table_->rows;
    }

    // A table ended with too few rows is refused at its "table" line; too many are caught row by
    // row in readRow.
    void finishTable() {
        if (table_ && table_->rows != static_cast<int>(speeds_.values.size()))
            throw Refusal{table_->line, tr("wrong count: table %1 has %2 rows for %3 speeds")
                                            .arg(tableName_)
                                            .arg(table_->rows)
                                            .arg(speeds_.values.size())};
        table_ = nullptr;
    }

    // A missing item has no line of its own, so it is reported at the last line that holds text.
    void require(int seen, const QString& what) const {
        if (!seen)
            throw Refusal{lastLine_, tr("missing %1").arg(what)};
    }

    static bool within(const std::vector<double>& axis, double x) {
        return x >= axis.front() && x <= axis.back();
    }

    // Checks run in order: kind, design, both axes, each table by name, the design point on the
    // map, then for a compressor the zero-efficiency nodes and the surge R-line; the first to fail
    // is reported.
    ComponentMap build() {
        if (kind_.isEmpty())
            throw Refusal{lastLine_,
                          tr("the map must begin with its kind (compressor or turbine)")};
        require(designLine_, QStringLiteral("design"));
        require(speeds_.line, QStringLiteral("speeds"));
        require(second_.line, secondAxisName());
        for (const QString& name : tableNames())
            require(static_cast<int>(tables_.count(name)), tr("table %1").arg(name));
        if (!within(speeds_.values, design_[0]) || !within(second_.values, design_[1]))
            throw Refusal{designLine_, tr("the design point lies off the map")};
        if (compressor()) {
            CompressorMap::Tables t;
            t.speeds = speeds_.values;
            t.rlines = second_.values;
            t.wc = tables_["wc"].values;
            t.pr = tables_["pr"].values;
            t.eff = tables_["eff"].values;
            t.designSpeed = design_[0];
            t.designRline = design_[1];
            for (const IdleNode& node : idleNodes_)
                if (t.pr[node.index] != 1)
                    throw Refusal{node.line,
                                  tr("efficiency 0 outside (0, 1] where the pressure ratio is %1")
                                      .arg(t.pr[node.index])};
            // Without a surge keyword the lowest R-line is used, which always lies within the
            // axis, so the check below fails only for a given surge R-line and reports its line.
            t.surgeRline = surgeLine_ ? surge_ : t.rlines.front();
            if (!within(t.rlines, t.surgeRline))
                throw Refusal{surgeLine_, tr("the surge line lies off the map")};
            return CompressorMap(std::move(t));
        }
        TurbineMap::Tables t;
        t.speeds = speeds_.values;
        t.pressureRatios = second_.values;
        t.wc = tables_["wc"].values;
        t.eff = tables_["eff"].values;
        t.designSpeed = design_[0];
        t.designPR = design_[1];
        return TurbineMap(std::move(t));
    }

    int lastLine_ = 0;
    QString kind_;
    int designLine_ = 0, surgeLine_ = 0;
    double design_[2] = {};
    double surge_ = 0;
    Axis speeds_, second_;
    std::map<QString, Table> tables_;
    // The table rows currently go into, null when none is open; tableName_ names it.
    Table* table_ = nullptr;
    struct IdleNode {
        size_t index; // in the efficiency table
        int line;
    };
    std::vector<IdleNode> idleNodes_;
    QString tableName_;
};

} // namespace

// Any Refusal from reading or building yields nothing, with error filled only when a pointer is
// given.
std::optional<ComponentMap> readMap(const QString& text, MapError* error) {
    try {
        return Reader().read(text);
    } catch (const Refusal& r) {
        if (error)
            *error = {r.line, r.reason};
        return std::nullopt;
    }
}

} // namespace maps
