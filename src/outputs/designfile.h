#pragma once

#include "cycle/engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// A design: what a person typed into the window, kept as a small, readable,
// versioned JSON text (a ".pyrmox" file). It holds the inputs of every engine
// as typed (texts, so that "1e3" comes back as "1e3"), the two option flags and
// the engine of the tab on screen:
//
//   {
//       "format": "pyrmox-design",
//       "version": 1,
//       "tab": "turbofan",
//       "flags": { "subsonicInlet": true, "convergingNozzle": false },
//       "inputs": { "turbojet": { "H": "0.0", "Mp": "0.0", ... }, ... }
//   }
//
// Flags whose gas settings differ from the defaults (the textbook model) also
// hold them, on one line, the numbers in SI (MJ/kg, K, kW; 0 where the
// model's own value is meant):
//
//       "flags": { ..., "gas": { "model": "real", "fuel": "jet-a", "LHV": 0,
//                  "dTisa": 10, "humidity": 0.6, "sigmain": 0, "bleed": 0, "Pto": 0 } }
//
// A member of "gas" left out keeps its default; an unknown model or fuel
// name makes the file unreadable.
//
// Values are in the SI units the engines compute in; this layer knows nothing
// of the units a front end shows. Only "format" and "version" must be there: an
// engine or input left out takes its default text, a flag its default value,
// the tab the first engine. Later additions (the kept reference points of a
// compare panel, say) come as optional members of their own, so a file without
// them stays a version-1 file. Members that a reader does not know are reported
// and left out; a value of the wrong type, an input text that is not a number
// (an empty one, a field left empty, aside), an unknown engine, another format
// or a newer version make the whole file unreadable.

constexpr const char designFormatName[] = "pyrmox-design";
constexpr int designFormatVersion = 1;
constexpr const char designSuffix[] = "pyrmox";

// A point kept for comparison: a name, its engine, inputs as typed and flags
// (with their gas settings, as above).
// In the file, an optional list after "inputs", left out when empty:
//   "keptPoints": [ { "name": "cruise", "engine": "turbofan",
//                     "flags": { ... }, "inputs": { "H": "11000", ... } }, ... ]
struct DesignReference {
    QString name;
    int engine = 0;    // index in engines()
    QStringList texts; // in the engine's input table's order
    EngineFlags flags;
};
bool operator==(const DesignReference& a, const DesignReference& b);

struct Design {
    QVector<QStringList> inputs; // per engine of engines(), in its input table's order
    EngineFlags flags;
    int tab = 0;                         // index in engines()
    QVector<DesignReference> references; // kept points, in the order kept

    // The texts of an engine of the registry (empty for any other).
    QStringList texts(const Engine& engine) const;
    void setTexts(const Engine& engine, const QStringList& texts);
};

// The same inputs, flags (gas settings included) and kept points, whichever
// tab is on screen.
bool sameInputs(const Design& a, const Design& b);

// Every engine at its default texts, the default flags, the first tab.
Design defaultDesign();

// The file's text: members in a fixed order, one to a line.
QByteArray designText(const Design& design);

// Reads a design from its text. On success *ignored lists the members that
// were left out, by their path ("inputs.turbojet.Hx"); on failure *error says
// what is wrong and *design is untouched.
bool readDesign(const QByteArray& text, Design* design, QStringList* ignored, QString* error);

// The same from a file; the error does not repeat the file's name. Only a
// regular file is read, or a pipe this process holds open already (a shell's
// <(...) given as /dev/fd/N); anything else (a named pipe, which may never
// be written, a device, a socket, a directory) is refused at once with the
// writers' wording, without waiting on it.
bool loadDesign(const QString& fileName, Design* design, QStringList* ignored, QString* error);

// Through the safe writer: a failed write leaves the earlier file whole.
bool saveDesign(const QString& fileName, const Design& design, QString* error);
