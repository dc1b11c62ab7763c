#include "cli/cli.h"

#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "outputs/csvtable.h"
#include "outputs/numbertext.h"
#include "outputs/report.h"
#include "outputs/safefile.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#ifndef PYRMOX_VERSION
#define PYRMOX_VERSION "unknown"
#endif

namespace {

constexpr const char* optionNames[] = {"--help",
                                       "--version",
                                       "--list",
                                       "--format",
                                       "--report",
                                       "--sweep",
                                       "--supersonic-inlet",
                                       "--converging-diverging"};

enum class Format { text, csv, json };

// One varied input: `points` values from `from` to `to`, both included.
struct Sweep {
    int input; // index in the engine's input table
    double from, to;
    qint64 points;
    double at(qint64 k) const {
        return points == 1 ? from : from + (to - from) * double(k) / double(points - 1);
    }
};

struct Options {
    const Engine* engine = nullptr;
    QList<double> inputs; // in the order of the engine's input table
    EngineFlags flags;
    Format format = Format::text;
    QString reportFile;
    QVector<Sweep> sweeps;
};

// A bad command line: the message and status 2.
struct Usage {
    QString message;
};

int editDistance(const QString& a, const QString& b) {
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            const bool same = a[i - 1].toLower() == b[j - 1].toLower();
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The candidate a mistyped name most likely meant: one it begins, else the
// one fewest edits away.
QString closest(const QString& name, const QStringList& candidates) {
    QString best;
    for (const QString& c : candidates)
        if (c.startsWith(name, Qt::CaseInsensitive) && (best.isNull() || c.size() < best.size()))
            best = c;
    if (!best.isNull())
        return best;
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

QString suggestion(const QString& name, const QStringList& candidates) {
    return QStringLiteral("; did you mean '%1'?").arg(closest(name, candidates));
}

QStringList commandNameList() {
    QStringList names;
    for (const Engine* engine : engines())
        names << QLatin1String(engine->id);
    return names;
}

const Engine* engineArgument(const QString& name) {
    if (const Engine* engine = engineNamed(name))
        return engine;
    throw Usage{QStringLiteral("unknown engine '%1'").arg(name) +
                suggestion(name, commandNameList())};
}

QStringList inputNames(const Engine& engine) {
    QStringList names;
    for (const InputField& f : engine.inputs)
        names << QLatin1String(f.stem);
    return names;
}

int inputArgument(const Engine& engine, const QString& name) {
    const QStringList names = inputNames(engine);
    const int i = names.indexOf(name);
    if (i < 0)
        throw Usage{
            QStringLiteral("%1 has no input '%2'").arg(QLatin1String(engine.engineType), name) +
            suggestion(name, names)};
    return i;
}

Sweep parseSweep(const Engine& engine, const QString& text) {
    const QString expected = QStringLiteral("--sweep %1: expected NAME=FROM:TO:STEPS").arg(text);
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        throw Usage{expected};
    const QStringList parts = text.mid(eq + 1).split(QLatin1Char(':'));
    if (parts.size() != 3)
        throw Usage{expected};
    Sweep sweep{inputArgument(engine, text.left(eq)), 0, 0, 0};
    bool ok = false;
    sweep.points = parts[2].trimmed().toLongLong(&ok);
    if (!parseNumber(parts[0], sweep.from) || !parseNumber(parts[1], sweep.to) || !ok ||
        sweep.points < 1)
        throw Usage{
            expected +
            QStringLiteral(" with finite numbers FROM and TO and a whole STEPS of 1 or more")};
    return sweep;
}

// Everything on the command line is checked before anything is written.
Options parse(const QStringList& arguments) {
    Options o;
    QStringList assignments, sweeps;
    QString engineName;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto value = [&](const QString& option) {
            if (a.startsWith(option + QLatin1Char('=')))
                return a.mid(option.size() + 1);
            if (i + 1 >= arguments.size())
                throw Usage{QStringLiteral("%1 needs a value").arg(option)};
            return arguments[++i];
        };
        const auto is = [&](const char* option) {
            const QString name = QLatin1String(option);
            return a == name || a.startsWith(name + QLatin1Char('='));
        };
        if (is("--format")) {
            const QString f = value(QStringLiteral("--format"));
            if (f == QLatin1String("text"))
                o.format = Format::text;
            else if (f == QLatin1String("csv"))
                o.format = Format::csv;
            else if (f == QLatin1String("json"))
                o.format = Format::json;
            else
                throw Usage{QStringLiteral("unknown format '%1'; use text, csv or json").arg(f)};
        } else if (is("--report")) {
            o.reportFile = value(QStringLiteral("--report"));
        } else if (is("--sweep")) {
            sweeps << value(QStringLiteral("--sweep"));
        } else if (a == QLatin1String("--supersonic-inlet")) {
            o.flags.subsonicInlet = false;
        } else if (a == QLatin1String("--converging-diverging")) {
            o.flags.convergingNozzle = false;
        } else if (a.startsWith(QLatin1String("--"))) {
            QStringList options;
            for (const char* name : optionNames)
                options << QLatin1String(name);
            throw Usage{QStringLiteral("unknown option '%1'").arg(a) +
                        suggestion(a.section(QLatin1Char('='), 0, 0), options)};
        } else if (engineName.isNull()) {
            engineName = a;
        } else {
            assignments << a;
        }
    }
    if (engineName.isNull())
        throw Usage{QStringLiteral("no engine given; one of %1")
                        .arg(commandNameList().join(QLatin1String(", ")))};
    o.engine = engineArgument(engineName);

    // Inputs not given take the tab's default texts.
    o.inputs = defaultInputs(*o.engine);
    for (const QString& a : assignments) {
        const int eq = a.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw Usage{QStringLiteral("'%1': expected NAME=VALUE").arg(a)};
        const int i = inputArgument(*o.engine, a.left(eq));
        if (!parseNumber(a.mid(eq + 1), o.inputs[i]))
            throw Usage{QStringLiteral("%1: not a finite number").arg(a)};
    }
    if (sweeps.size() > 2)
        throw Usage{QStringLiteral("at most two --sweep options")};
    for (const QString& s : sweeps)
        o.sweeps << parseSweep(*o.engine, s);
    if (o.sweeps.size() == 2 && o.sweeps[0].input == o.sweeps[1].input)
        throw Usage{QStringLiteral("the two sweeps vary the same input")};
    return o;
}

// Buffered writing, so that a large sweep streams without growing memory.
class Writer {
public:
    explicit Writer(std::FILE* file)
        : file(file) {
        buffer.reserve(1 << 16);
    }
    ~Writer() { flush(); }
    Writer& operator<<(const char* text) {
        buffer += text;
        return *this;
    }
    Writer& operator<<(const std::string& text) {
        buffer += text;
        return *this;
    }
    Writer& operator<<(const QString& text) {
        buffer += text.toStdString();
        return *this;
    }
    Writer& operator<<(char c) {
        buffer += c;
        return *this;
    }
    void number(double v) { appendNumber(buffer, v); }
    void endRecord() {
        buffer += '\n';
        if (buffer.size() > (1 << 15))
            flush();
    }
    void flush() {
        if (!buffer.empty())
            std::fwrite(buffer.data(), 1, buffer.size(), file);
        buffer.clear();
    }

private:
    std::FILE* file;
    std::string buffer;
};

std::string jsonString(const QString& text) {
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

class Table {
public:
    Table(const Options& o, Writer& out)
        : o(o)
        , out(out)
        , csv(*o.engine)
        , results(csv.results()) {}

    void begin() {
        if (o.format == Format::csv) {
            std::string line;
            csv.appendHeader(line);
            line.pop_back(); // the record's end is the writer's
            out << line;
            out.endRecord();
        } else if (o.format == Format::text && !o.sweeps.isEmpty()) {
            for (const InputField& f : o.engine->inputs)
                out << pad(columnName(f.stem, f.caption));
            for (const ResultField* r : results)
                out << pad(columnName(r->stem, r->caption));
            out.endRecord();
        }
    }

    void row(const CalcState& s, const QList<double>& inputs, const QStringList& messages) {
        switch (o.format) {
        case Format::csv:
            values.resize(results.size());
            for (int r = 0; r < results.size(); ++r)
                values[r] = s.*(results[r]->value);
            line.clear();
            csv.appendRow(line, inputs, values.constData(), messages);
            line.pop_back();
            out << line;
            out.endRecord();
            break;
        case Format::json:
            json(s, inputs, messages);
            break;
        case Format::text:
            if (o.sweeps.isEmpty())
                textBlock(s, inputs);
            else
                textRow(s, inputs);
            break;
        }
    }

private:
    static constexpr int width = 14;

    static std::string pad(const QString& cell) {
        std::string text = cell.toStdString();
        const int shown = cell.size(); // characters, not bytes
        return text.insert(0, std::string(std::max(1, width - shown), ' '));
    }

    void textRow(const CalcState& s, const QList<double>& inputs) {
        for (const double v : inputs)
            out << pad(numberText(v));
        for (const ResultField* r : results)
            out << pad(resultText(s.*(r->value), r->format, r->precision, 0));
        out.endRecord();
    }

    void textBlock(const CalcState& s, const QList<double>& inputs) {
        const auto line = [this](const QString& name, const QString& value, const QString& unit) {
            out << name.leftJustified(10) << ' ' << value.rightJustified(width) << "  " << unit;
            out.endRecord();
        };
        out << QLatin1String(o.engine->engineType);
        out.endRecord();
        out.endRecord();
        line(QStringLiteral("input"), QStringLiteral("value"), QStringLiteral("unit"));
        for (std::size_t i = 0; i < o.engine->inputs.size(); ++i) {
            const InputField& f = o.engine->inputs[i];
            line(QLatin1String(f.stem), numberText(inputs.value(int(i))), unitOfCaption(f.caption));
        }
        out.endRecord();
        line(QStringLiteral("result"), QStringLiteral("value"), QStringLiteral("unit"));
        for (const ResultField* r : results)
            line(QLatin1String(r->stem), resultText(s.*(r->value), r->format, r->precision, 0),
                 unitOfCaption(r->caption));
    }

    void json(const CalcState& s, const QList<double>& inputs, const QStringList& messages) {
        const auto value = [this](double v) {
            if (std::isfinite(v))
                out.number(v);
            else
                out << "null";
        };
        out << "{\"engine\":" << jsonString(QLatin1String(o.engine->engineType)) << ",\"inputs\":{";
        for (std::size_t i = 0; i < o.engine->inputs.size(); ++i) {
            out << (i ? "," : "") << jsonString(QLatin1String(o.engine->inputs[i].stem)) << ':';
            value(inputs.value(int(i)));
        }
        out << "},\"results\":{";
        for (int i = 0; i < results.size(); ++i) {
            out << (i ? "," : "") << jsonString(QLatin1String(results[i]->stem)) << ':';
            value(s.*(results[i]->value));
        }
        out << "},\"units\":{";
        bool first = true;
        for (const InputField& f : o.engine->inputs) {
            out << (first ? "" : ",") << jsonString(QLatin1String(f.stem)) << ':'
                << jsonString(unitOfCaption(f.caption));
            first = false;
        }
        for (const ResultField* r : results)
            out << ',' << jsonString(QLatin1String(r->stem)) << ':'
                << jsonString(unitOfCaption(r->caption));
        out << "},\"flags\":{\"subsonicInlet\":" << (o.flags.subsonicInlet ? "true" : "false")
            << ",\"convergingNozzle\":" << (o.flags.convergingNozzle ? "true" : "false")
            << "},\"messages\":[";
        for (int i = 0; i < messages.size(); ++i)
            out << (i ? "," : "") << jsonString(messages[i]);
        out << "]}";
        out.endRecord();
    }

    const Options& o;
    Writer& out;
    CsvTable csv;
    QVector<const ResultField*> results;
    QVector<double> values; // of the row being written
    std::string line;
};

void list(const Engine& engine, Writer& out) {
    const QString type = QLatin1String(engine.engineType);
    out << "inputs of " << type << " (NAME=VALUE; the default is used where none is given)";
    out.endRecord();
    out << QStringLiteral("%1 %2 %3 %4 %5")
               .arg(QStringLiteral("name"), -9)
               .arg(QStringLiteral("default"), -8)
               .arg(QStringLiteral("unit"), -6)
               .arg(QStringLiteral("accepted range"), -18)
               .arg(QStringLiteral("meaning"));
    out.endRecord();
    for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
        const InputField& f = engine.inputs[i];
        const InputRange& range = f.range;
        QString accepted = QStringLiteral("%1 to %2").arg(range.low).arg(range.high);
        if (std::isinf(range.low))
            accepted = QStringLiteral("up to %1").arg(range.high);
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(QLatin1String(f.stem), -9)
                   .arg(QLatin1String(f.defaultText), -8)
                   .arg(unitOfCaption(f.caption), -6)
                   .arg(accepted, -18)
                   .arg(QLatin1String(f.tooltip));
        out.endRecord();
    }
}

const char* const helpText =
    "Usage: pyrmox-cli ENGINE [NAME=VALUE ...] [options]\n"
    "       pyrmox-cli --list ENGINE\n"
    "\n"
    "Computes the design-point cycle of one engine and prints every result.\n"
    "ENGINE is turbojet, turbojet-ab, turbofan, turbofan-ab or turboprop. Inputs are\n"
    "named as in --list; those not given take the window's default values.\n"
    "\n"
    "Options:\n"
    "  --supersonic-inlet         the supersonic inlet model (default: subsonic)\n"
    "  --converging-diverging     a converging-diverging nozzle (default: converging)\n"
    "  --format text|csv|json     text: aligned columns (default); csv: one row per run\n"
    "                             with a header row; json: one object per run and line\n"
    "  --sweep NAME=FROM:TO:STEPS vary an input over STEPS values from FROM to TO, both\n"
    "                             included; given twice, every pair of values is run\n"
    "  --report FILE              write the report of the (last) run to FILE\n"
    "  --list ENGINE              list the inputs with defaults, units and ranges\n"
    "  --help, --version\n"
    "\n"
    "Values out of their accepted ranges are reported on standard error and the\n"
    "calculation goes on with them. Exit status: 0 done, 1 a file could not be\n"
    "written, 2 bad command line.\n";

} // namespace

int runCommandLine(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const auto fail = [err](const QString& message, int status) {
        std::fprintf(err, "pyrmox-cli: %s\n", qPrintable(message));
        return status;
    };
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        std::fputs(helpText, out);
        return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        std::fprintf(out, "pyrmox-cli %s\n", PYRMOX_VERSION);
        return 0;
    }
    const int listAt = arguments.indexOf(QLatin1String("--list"));
    if (listAt >= 0) {
        try {
            const Engine* engine = engineArgument(arguments.value(listAt + 1));
            Writer writer(out);
            list(*engine, writer);
            return 0;
        } catch (const Usage& usage) {
            return fail(usage.message, 2);
        }
    }

    Options o;
    try {
        o = parse(arguments);
    } catch (const Usage& usage) {
        return fail(usage.message + QStringLiteral(" (see --help)"), 2);
    }

    CalcState state;
    setGasConstants(state);
    QList<double> inputs = o.inputs;
    QSet<QString> reported; // a sweep reports each message once
    {
        Writer writer(out);
        Table table(o, writer);
        table.begin();
        const auto runPoint = [&] {
            const QStringList messages = runEngine(*o.engine, state, inputs, o.flags);
            for (const QString& m : messages)
                if (!reported.contains(m)) {
                    reported.insert(m);
                    std::fprintf(err, "%s\n", qPrintable(m));
                }
            table.row(state, inputs, messages);
        };
        const Sweep single{0, 0, 0, 1};
        const Sweep& outer = o.sweeps.value(0, single);
        const Sweep& inner = o.sweeps.value(1, single);
        for (qint64 i = 0; i < outer.points; ++i) {
            if (!o.sweeps.isEmpty())
                inputs[outer.input] = outer.at(i);
            for (qint64 j = 0; j < inner.points; ++j) {
                if (o.sweeps.size() > 1)
                    inputs[inner.input] = inner.at(j);
                runPoint();
            }
        }
    }
    std::fflush(out);
    if (std::ferror(out))
        return fail(QStringLiteral("could not write the results"), 1);

    // The same report as the window's Save, of the last point run.
    if (!o.reportFile.isEmpty()) {
        QString reason;
        if (!writeFileSafely(o.reportFile, reportText(state, o.engine).toUtf8(), &reason))
            return fail(
                QStringLiteral("could not write the report %1: %2").arg(o.reportFile, reason), 1);
    }
    return 0;
}
