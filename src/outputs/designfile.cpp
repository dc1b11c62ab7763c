/*
 * Reads and writes design files as JSON text. readDesign parses the text with Qt's JSON reader and
 * checks "format" and "version". It then starts from defaultDesign() and lays the tab, flags,
 * inputs and kept points over it, collecting the paths of unknown members as it goes. Any bad
 * value throws BadDesign from deep inside the helpers; readDesign catches it into *error and
 * leaves *design as it was. loadDesign first gets the bytes through readDesignFile, which uses
 * POSIX calls so that pipes and devices are never waited on. designText writes the members by hand
 * in a fixed order, and saveDesign hands that text to writeFileSafely.
 */
#include "outputs/designfile.h"

#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "outputs/numbertext.h"
#include "outputs/safefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <cmath>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A design is a few kilobytes; anything much larger is another kind of file.
constexpr qint64 largestDesign = 1 << 20;

// Messages are looked up under the "DesignFile" translation context.
QString tr(const char* text) {
    return QCoreApplication::translate("DesignFile", text);
}

// Thrown by the reader with what is wrong; caught at its top.
struct BadDesign {
    QString reason;
};

// Names the kind of JSON value that was found, for error messages. Undefined, which is what a
// missing member reads as, falls through to "nothing".
QString typeName(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return tr("null");
    case QJsonValue::Bool:
        return tr("true/false");
    case QJsonValue::Double:
        return tr("a number");
    case QJsonValue::String:
        return tr("a text");
    case QJsonValue::Array:
        return tr("a list");
    case QJsonValue::Object:
        return tr("an object");
    case QJsonValue::Undefined:
        break;
    }
    return tr("nothing");
}

// Never returns. For example, path "flags.subsonicInlet", expected "true or false" and a number
// found give: "flags.subsonicInlet" should be true or false, not a number.
[[noreturn]] void wrongType(const QString& path, const QString& expected, const QJsonValue& v) {
    throw BadDesign{tr("\"%1\" should be %2, not %3").arg(path, expected, typeName(v))};
}

// The ids of the registry's engines, in registry order and joined with ", ", so a message can list
// the choices.
QString engineList() {
    QStringList names;
    for (const Engine* engine : engines())
        names << QLatin1String(engine->id);
    return names.join(QLatin1String(", "));
}

// path is where the name stood in the file, so the message can point there. An unknown name throws
// rather than falling back to a default.
const Engine& engineAt(const QString& path, const QString& name) {
    if (const Engine* engine = engineNamed(name))
        return *engine;
    throw BadDesign{tr("\"%1\" names an engine this program does not have: \"%2\" (it has %3)")
                        .arg(path, name, engineList())};
}

QJsonObject objectAt(const QString& path, const QJsonValue& v) {
    if (!v.isObject())
        wrongType(path, tr("an object"), v);
    return v.toObject();
}

// The members of an object that the reader leaves out, by their path.
void noteUnknown(const QJsonObject& object, const QString& path,
                 std::initializer_list<const char*> known, QStringList& ignored) {
    // Each member is checked against the whole known list. At the top level (an empty path) the
    // key is reported alone; elsewhere it is reported as "path.key".
    for (auto i = object.begin(); i != object.end(); ++i) {
        bool isKnown = false;
        for (const char* k : known)
            isKnown = isKnown || i.key() == QLatin1String(k);
        if (!isKnown)
            ignored << (path.isEmpty() ? i.key() : path + QLatin1Char('.') + i.key());
    }
}

// Checked in order: format present, a text, and equal to designFormatName; then version present, a
// whole number, no newer than designFormatVersion, and at least 1.
void checkFormat(const QJsonObject& top) {
    const QJsonValue format = top.value(QLatin1String("format"));
    if (format.isUndefined())
        throw BadDesign{tr("it is not a Pyrmox design: it names no format")};
    if (!format.isString())
        wrongType(QStringLiteral("format"), tr("a text"), format);
    if (format.toString() != QLatin1String(designFormatName))
        throw BadDesign{
            tr("it is not a Pyrmox design: its format is \"%1\"").arg(format.toString())};

    const QJsonValue version = top.value(QLatin1String("version"));
    if (version.isUndefined())
        throw BadDesign{tr("it has no format version")};
    // A whole number equals its floor. Version 1.5 fails here as the wrong type, 2 is refused as
    // newer below, and 0 is refused as a version that does not exist.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()))
        wrongType(QStringLiteral("version"), tr("a whole number"), version);
    const double number = version.toDouble();
    if (number > designFormatVersion)
        throw BadDesign{tr("it was written by a newer Pyrmox (design format version %1; this "
                           "program reads version %2)")
                            .arg(number, 0, 'g', 15)
                            .arg(designFormatVersion)};
    if (number < 1)
        throw BadDesign{tr("its format version %1 does not exist").arg(number, 0, 'g', 15)};
}

// A missing tab means index 0, the first engine. A tab naming no known engine throws from
// engineAt.
int readTab(const QJsonObject& top) {
    const QJsonValue tab = top.value(QLatin1String("tab"));
    if (tab.isUndefined())
        return 0;
    if (!tab.isString())
        wrongType(QStringLiteral("tab"), tr("a text naming an engine"), tab);
    return engineIndex(engineAt(QStringLiteral("tab"), tab.toString()));
}

// The gas settings of a "gas" object: a member left out keeps its default.
GasSettings readGas(const QJsonValue& value, const QString& path, QStringList& ignored) {
    // Starts from the default GasSettings, so each member left out keeps its default.
    GasSettings gas;
    const QJsonObject object = objectAt(path, value);
    const QJsonValue model = object.value(QLatin1String("model"));
    if (!model.isUndefined()) {
        if (!model.isString())
            wrongType(path + QStringLiteral(".model"), tr("\"textbook\" or \"real\""), model);
        // gasModelNamed fills gas.model only when the name matches one of its models.
        if (!gasModelNamed(model.toString(), gas.model))
            throw BadDesign{tr("\"%1.model\" names a gas model this program does not have: "
                               "\"%2\" (it has textbook, real)")
                                .arg(path, model.toString())};
    }
    const QJsonValue fuel = object.value(QLatin1String("fuel"));
    if (!fuel.isUndefined()) {
        QStringList names;
        // The fuel names are gathered only for the message below.
        for (const FuelRow& row : fuels())
            names << QLatin1String(row.name);
        if (!fuel.isString())
            wrongType(path + QStringLiteral(".fuel"), tr("a text naming a fuel"), fuel);
        if (!fuelNamed(fuel.toString(), gas.fuel))
            throw BadDesign{
                tr("\"%1.fuel\" names a fuel this program does not have: \"%2\" (it has %3)")
                    .arg(path, fuel.toString(), names.join(QLatin1String(", ")))};
    }
    // known grows by each gas input's stem in the loop below, so the unknown-member check after it
    // covers those members too.
    QStringList known{QStringLiteral("model"), QStringLiteral("fuel")};
    for (const GasInput& input : gasInputs()) {
        const QString name = QLatin1String(input.field.stem);
        known << name;
        const QJsonValue v = object.value(name);
        if (v.isUndefined())
            continue;
        if (!v.isDouble())
            wrongType(path + QLatin1Char('.') + name, tr("a number"), v);
        // The pointer to member picks the GasSettings field that belongs to this input.
        gas.*input.setting = v.toDouble();
    }
    for (auto i = object.begin(); i != object.end(); ++i)
        if (!known.contains(i.key()))
            ignored << path + QLatin1Char('.') + i.key();
    return gas;
}

EngineFlags readFlags(const QJsonObject& top, QStringList& ignored,
                      const QString& path = QStringLiteral("flags")) {
    // The default path suits the top level. Kept points pass their own path, such as
    // "keptPoints[0].flags", so messages and ignored entries name where the value was; the member
    // read is always "flags" of the object given.
    EngineFlags flags;
    const QJsonValue value = top.value(QLatin1String("flags"));
    if (value.isUndefined())
        return flags;
    const QJsonObject object = objectAt(path, value);
    // Each row pairs a member name with the bool it sets. A new flag needs a row here, an entry in
    // the noteUnknown list below, and its own lines in designText.
    const std::pair<const char*, bool*> members[] = {
        {"subsonicInlet", &flags.subsonicInlet},
        {"convergingNozzle", &flags.convergingNozzle},
    };
    for (const auto& [name, flag] : members) {
        const QJsonValue v = object.value(QLatin1String(name));
        if (v.isUndefined())
            continue;
        if (!v.isBool())
            wrongType(path + QLatin1Char('.') + QLatin1String(name), tr("true or false"), v);
        *flag = v.toBool();
    }
    const QJsonValue gas = object.value(QLatin1String("gas"));
    if (!gas.isUndefined())
        flags.gas = readGas(gas, path + QStringLiteral(".gas"), ignored);
    noteUnknown(object, path, {"subsonicInlet", "convergingNozzle", "gas"}, ignored);
    return flags;
}

// The texts of one engine's inputs from an object of NAME: "text" members.
void readTexts(const Engine& engine, const QJsonObject& fields, const QString& enginePath,
               QStringList& texts, QStringList& ignored) {
    // Walks the file's members rather than the engine's inputs, so an input left out keeps
    // whatever texts already held. texts must already hold an entry for every input, because it is
    // written by index.
    for (auto f = fields.begin(); f != fields.end(); ++f) {
        const int i = inputIndex(engine, f.key());
        const QString path = enginePath + QLatin1Char('.') + f.key();
        if (i < 0) {
            ignored << path;
            continue;
        }
        if (!f.value().isString())
            wrongType(path, tr("a text such as \"0.85\""), f.value());
        // A text that is not a number would run as 0 without a word; a field
        // left empty in the window is saved empty and comes back so.
        const QString text = f.value().toString();
        double value = 0;
        // An empty text is kept as it is; any other text must parse as a number. For example,
        // "0.85" is accepted, while "abc" throws with numberProblem's account of why.
        if (!text.isEmpty() && !parseNumber(text, value))
            throw BadDesign{tr("\"%1\" should be a number such as \"0.85\", not \"%2\" (%3)")
                                .arg(path, text, numberProblem(text))};
        texts[i] = text;
    }
}

// Unlike an unknown input, an unknown engine name throws. Each engine starts from the design's
// current texts, which readDesign sets to the defaults.
void readInputs(const QJsonObject& top, Design& design, QStringList& ignored) {
    const QJsonValue value = top.value(QLatin1String("inputs"));
    if (value.isUndefined())
        return;
    const QJsonObject all = objectAt(QStringLiteral("inputs"), value);
    for (auto e = all.begin(); e != all.end(); ++e) {
        const QString enginePath = QStringLiteral("inputs.") + e.key();
        const Engine& engine = engineAt(QStringLiteral("inputs"), e.key());
        QStringList texts = design.texts(engine);
        readTexts(engine, objectAt(enginePath, e.value()), enginePath, texts, ignored);
        design.setTexts(engine, texts);
    }
}

// The optional list of kept points; an input left out takes its default text.
void readReferences(const QJsonObject& top, Design& design, QStringList& ignored) {
    const QJsonValue value = top.value(QLatin1String("keptPoints"));
    if (value.isUndefined())
        return;
    if (!value.isArray())
        wrongType(QStringLiteral("keptPoints"), tr("a list"), value);
    const QJsonArray list = value.toArray();
    // Computed once, because every point starts from its engine's default texts.
    const Design defaults = defaultDesign();
    for (int k = 0; k < list.size(); ++k) {
        const QString path = QStringLiteral("keptPoints[%1]").arg(k);
        const QJsonObject point = objectAt(path, list[k]);
        DesignReference r;
        const QJsonValue name = point.value(QLatin1String("name"));
        // name and engine are required. A missing one reads as Undefined, fails the isString test
        // and is reported as "nothing".
        if (!name.isString())
            wrongType(path + QStringLiteral(".name"), tr("a text"), name);
        r.name = name.toString();
        const QJsonValue engineName = point.value(QLatin1String("engine"));
        if (!engineName.isString())
            wrongType(path + QStringLiteral(".engine"), tr("a text naming an engine"), engineName);
        const Engine& engine = engineAt(path + QStringLiteral(".engine"), engineName.toString());
        r.engine = engineIndex(engine);
        // point stands in for the top object here, so its own "flags" member is read.
        r.flags = readFlags(point, ignored, path + QStringLiteral(".flags"));
        r.texts = defaults.texts(engine);
        const QJsonValue inputs = point.value(QLatin1String("inputs"));
        if (!inputs.isUndefined())
            readTexts(engine, objectAt(path + QStringLiteral(".inputs"), inputs),
                      path + QStringLiteral(".inputs"), r.texts, ignored);
        noteUnknown(point, path, {"name", "engine", "flags", "inputs"}, ignored);
        // Points are kept in the order they appear in the file.
        design.references << r;
    }
}

// Whether the pipe `opened` is one that this process holds open already: a
// pipe handed over by whoever started it (a shell's <(...) given as
// /dev/fd/63) has its writer, while a named pipe that nothing has opened has
// none and would be read for ever. Told apart by identity, not by name or by
// waiting.
bool heldOpenAlready(int opened, const struct stat& pipe) {
    // A descriptor matches when it refers to the same device and inode as the pipe. opened itself
    // is skipped, since it always matches.
    const auto same = [&](int descriptor) {
        struct stat other {};
        return descriptor != opened && ::fstat(descriptor, &other) == 0 &&
               other.st_dev == pipe.st_dev && other.st_ino == pipe.st_ino;
    };
    // Listing /dev/fd gives the descriptors this process holds open.
    if (DIR* list = ::opendir("/dev/fd")) { // the descriptors of this process
        bool found = false;
        while (const dirent* entry = ::readdir(list)) {
            bool number = false;
            // "." and ".." fail the number parse. The listing's own descriptor, dirfd, is left out
            // because it would be checked against the pipe.
            const int descriptor = QByteArray(entry->d_name).toInt(&number);
            found = found || (number && descriptor != ::dirfd(list) && same(descriptor));
        }
        ::closedir(list);
        return found;
    }
    // When /dev/fd cannot be listed, descriptors 0 to 1023 are probed; a descriptor that is not
    // open fails fstat and does not match.
    for (int descriptor = 0; descriptor < 1024; ++descriptor)
        if (same(descriptor))
            return true;
    return false;
}

// The bytes of a design file, or why they cannot be read. Opened without
// waiting (a named pipe with no writer would block the open and every read)
// and read only if it is a regular file or a pipe handed to this process;
// a device is refused before it is opened, since opening may act on it.
QString readDesignFile(const QString& fileName, QByteArray& text) {
    if (fileName.isEmpty())
        return tr("No file name was given");
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info {};
    // stat follows symbolic links, so a link is judged by what it points to.
    if (::stat(path.constData(), &info) != 0)
        return qt_error_string(errno); // missing, a loop of links, ...
    // Directories, devices, sockets and the like are refused here, with the same wording the
    // writers use, before anything is opened.
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
        return fileKindProblem(info.st_mode, FileUse::read);
    // With O_NONBLOCK, opening a FIFO for reading returns at once even when it has no writer.
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
    // descriptor out of child programs.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return qt_error_string(errno);
    // Every return after the open goes through closed, so the descriptor is released on each
    // failure path.
    const auto closed = [descriptor](const QString& reason) {
        ::close(descriptor);
        return reason;
    };
    // What was opened, which may differ from what was looked at.
    if (::fstat(descriptor, &info) != 0)
        return closed(qt_error_string(errno));
    // A FIFO passes only when this process already holds the same pipe open; a named pipe that
    // nothing has opened is refused here.
    if (!S_ISREG(info.st_mode) && !(S_ISFIFO(info.st_mode) && heldOpenAlready(descriptor, info)))
        return closed(fileKindProblem(info.st_mode, FileUse::read));
    // A handed-over pipe's writer may still be at work: wait for its end.
    const int flags = ::fcntl(descriptor, F_GETFL);
    // With O_NONBLOCK cleared, each read waits for the writer instead of failing with EAGAIN, so
    // the loop below ends only at the writer's end of file.
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return closed(qt_error_string(errno));
    // Read with a limit: a pipe given by mistake may never end.
    text.clear();
    char chunk[16384];
    // The limit is tested before each read, so text can reach up to one chunk past largestDesign
    // before the loop stops and the size check below reports it.
    while (text.size() <= largestDesign) {
        const ssize_t n = ::read(descriptor, chunk, sizeof chunk);
        // A read cut short by a signal is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return closed(qt_error_string(errno));
        if (n == 0)
            break;
        text.append(chunk, int(n));
    }
    ::close(descriptor);
    if (text.size() > largestDesign)
        return tr("it is too large for a design (more than %1 bytes)").arg(largestDesign);
    // An empty string means success; loadDesign relies on this.
    return QString();
}

// Escaped by Qt's own JSON writer.
QByteArray jsonString(const QString& text) {
    // Writes a one-element array and keeps what lies between the brackets. For example, the text
    // a"b becomes ["a\"b"], which leaves the quoted, escaped "a\"b".
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

QByteArray jsonBool(bool value) {
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

// Whether flags have gas settings to save: only those that differ from the
// defaults, so that other designs stay as they were.
bool savesGas(const EngineFlags& flags) {
    // Compared with a default-constructed GasSettings, so textbook-model defaults write no "gas"
    // member at all.
    return flags.gas != GasSettings{};
}

// The gas settings as an object on one line, the numbers in SI.
QByteArray gasObject(const GasSettings& gas) {
    // model and fuel are always written, followed by each gas input under its stem, with
    // appendNumber's text for the number.
    QByteArray out = "{ \"model\": " + jsonString(QLatin1String(gasModelName(gas.model))) +
                     ", \"fuel\": " + jsonString(QLatin1String(fuelRow(gas.fuel).name));
    for (const GasInput& input : gasInputs()) {
        std::string number;
        appendNumber(number, gas.*input.setting);
        out += ", " + jsonString(QLatin1String(input.field.stem)) + ": " +
               QByteArray::fromStdString(number);
    }
    return out + " }";
}

} // namespace

// QVector::value gives an empty list for any index out of range, including -1 for an engine
// outside the registry.
QStringList Design::texts(const Engine& engine) const {
    return inputs.value(engineIndex(engine));
}

// A Design that holds no list for this engine, such as a default-constructed one, is left as it
// was.
void Design::setTexts(const Engine& engine, const QStringList& texts) {
    const int i = engineIndex(engine);
    if (i >= 0 && i < inputs.size())
        inputs[i] = texts;
}

// The flags are compared member by member.
bool operator==(const DesignReference& a, const DesignReference& b) {
    return a.name == b.name && a.engine == b.engine && a.texts == b.texts &&
           a.flags.subsonicInlet == b.flags.subsonicInlet &&
           a.flags.convergingNozzle == b.flags.convergingNozzle && a.flags.gas == b.flags.gas;
}

// tab is not compared, so two designs that differ only in the tab on screen count as the same.
bool sameInputs(const Design& a, const Design& b) {
    return a.inputs == b.inputs && a.flags.subsonicInlet == b.flags.subsonicInlet &&
           a.flags.convergingNozzle == b.flags.convergingNozzle && a.flags.gas == b.flags.gas &&
           a.references == b.references;
}

// One list per engine in engines() order, each holding its inputs' default texts; flags and tab
// keep their member defaults.
Design defaultDesign() {
    Design design;
    for (const Engine* engine : engines()) {
        QStringList texts;
        for (const InputField& f : engine->inputs)
            texts << QString::fromUtf8(f.defaultText);
        design.inputs << texts;
    }
    return design;
}

QByteArray designText(const Design& design) {
    const Rows<const Engine*> all = engines();
    // A tab index out of range is written as the first engine.
    const int tab = design.tab >= 0 && std::size_t(design.tab) < all.size() ? design.tab : 0;
    QByteArray out;
    out += "{\n";
    out += "    \"format\": " + jsonString(QLatin1String(designFormatName)) + ",\n";
    out += "    \"version\": " + QByteArray::number(designFormatVersion) + ",\n";
    out += "    \"tab\": " + jsonString(QLatin1String(all[std::size_t(tab)]->id)) + ",\n";
    out += "    \"flags\": {\n";
    out += "        \"subsonicInlet\": " + jsonBool(design.flags.subsonicInlet) + ",\n";
    out += "        \"convergingNozzle\": " + jsonBool(design.flags.convergingNozzle);
    // The gas object is written only when it differs from the defaults.
    if (savesGas(design.flags))
        out += ",\n        \"gas\": " + gasObject(design.flags.gas);
    out += "\n";
    out += "    },\n";
    out += "    \"inputs\": {";
    // Each entry after the first is preceded by a comma, so no trailing comma is written.
    for (std::size_t e = 0; e < all.size(); ++e) {
        const Engine& engine = *all[e];
        const QStringList texts = design.texts(engine);
        out += e == 0 ? "\n" : ",\n";
        out += "        " + jsonString(QLatin1String(engine.id)) + ": {";
        for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
            out += i == 0 ? "\n" : ",\n";
            out += "            " + jsonString(QLatin1String(engine.inputs[i].stem)) + ": " +
                   jsonString(texts.value(int(i)));
        }
        out += "\n        }";
    }
    out += "\n    }";
    // Only a design with kept points has the list, so others stay as they were.
    QVector<DesignReference> references;
    // Points whose engine index is out of range are dropped from the text.
    for (const DesignReference& r : design.references)
        if (r.engine >= 0 && std::size_t(r.engine) < all.size())
            references << r;
    for (int k = 0; k < references.size(); ++k) {
        const DesignReference& r = references[k];
        const Engine& engine = *all[std::size_t(r.engine)];
        // The list's opening is written with the first point and its closing after the last, so no
        // list appears when nothing is kept.
        out += k == 0 ? ",\n    \"keptPoints\": [\n" : ",\n";
        out += "        {\n";
        out += "            \"name\": " + jsonString(r.name) + ",\n";
        out += "            \"engine\": " + jsonString(QLatin1String(engine.id)) + ",\n";
        out += "            \"flags\": { \"subsonicInlet\": " + jsonBool(r.flags.subsonicInlet) +
               ", \"convergingNozzle\": " + jsonBool(r.flags.convergingNozzle);
        if (savesGas(r.flags))
            out += ", \"gas\": " + gasObject(r.flags.gas);
        out += " },\n";
        out += "            \"inputs\": {";
        // A kept point's inputs go on one line.
        for (std::size_t i = 0; i < engine.inputs.size(); ++i)
            out += QByteArray(i == 0 ? " " : ", ") +
                   jsonString(QLatin1String(engine.inputs[i].stem)) + ": " +
                   jsonString(r.texts.value(int(i)));
        out += " }\n        }";
        if (k + 1 == references.size())
            out += "\n    ]";
    }
    out += "\n}\n";
    return out;
}

bool readDesign(const QByteArray& text, Design* design, QStringList* ignored, QString* error) {
    try {
        // A file holding only whitespace is reported as empty, not as a JSON error.
        if (text.trimmed().isEmpty())
            throw BadDesign{tr("the file is empty")};
        QJsonParseError parse;
        const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
        if (parse.error != QJsonParseError::NoError) {
            // A parser that runs out of text was given a file cut short.
            if (parse.offset >= text.trimmed().size())
                throw BadDesign{tr("the text ends too early (%1); the file may have been cut "
                                   "short")
                                    .arg(parse.errorString())};
            throw BadDesign{tr("it is not a JSON text (%1 at character %2)")
                                .arg(parse.errorString())
                                .arg(parse.offset)};
        }
        if (!document.isObject())
            throw BadDesign{tr("it is not a Pyrmox design: a design is a JSON object")};
        const QJsonObject top = document.object();
        checkFormat(top);

        // The design is read into a local copy and assigned only at the end, so a throw leaves
        // *design untouched.
        Design read = defaultDesign();
        QStringList unknown;
        read.tab = readTab(top);
        read.flags = readFlags(top, unknown);
        readInputs(top, read, unknown);
        readReferences(top, read, unknown);
        // Unknown top-level members are reported by their bare names.
        noteUnknown(top, QString(), {"format", "version", "tab", "flags", "inputs", "keptPoints"},
                    unknown);
        *design = read;
        // ignored and error may be null; each is filled only when given.
        if (ignored)
            *ignored = unknown;
        return true;
    } catch (const BadDesign& bad) {
        if (error)
            *error = bad.reason;
        return false;
    }
}

bool loadDesign(const QString& fileName, Design* design, QStringList* ignored, QString* error) {
    QByteArray text;
    QString reason = readDesignFile(fileName, text);
    // readDesign runs only when the bytes were read, and its error takes the place of the empty
    // reason.
    if (reason.isEmpty() && readDesign(text, design, ignored, &reason))
        return true;
    if (error)
        *error = reason;
    return false;
}

bool saveDesign(const QString& fileName, const Design& design, QString* error) {
    // The text is built in full before the writer is called.
    return writeFileSafely(fileName, designText(design), error);
}
