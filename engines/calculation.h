#pragma once

#include "calcstate.h"
#include "engine.h"

#include <QList>
#include <QString>
#include <QStringList>

// A Run without a window: the same engine tables, input ranges and cycles
// that the main window uses, with the property models called in process.

// The fixed gas constants, stored in this order by every calculation context.
void setGasConstants(CalcState& s);

// The request interface answered at once by the property formulas; each
// answer lands in the state as the window's receiving slots would store it.
class DirectProperties : public PropertyRequests {
public:
    explicit DirectProperties(CalcState& state)
        : s(state) {}
    void atmosphere(double H) override;
    void inletRecovery(double Mp, bool subsonic) override;
    void enthalpies(double T) override;
    void gasDynamics(double lambda, double k) override;

private:
    CalcState& s;
};

// The engine whose type name (as sent for validation) is given, or null.
const EngineTab* engineOfType(const QString& engineType);

// Unit of a field from its caption ("P, N" -> "N"); empty where it has none.
QString unitOfCaption(const char* caption);

// The option flags of the window.
struct EngineFlags {
    bool subsonicInlet = true;
    bool convergingNozzle = true;
};

// One Run frame: the numbers into the engine's named inputs, the range
// messages, and the cycle. Returns the messages of the values out of range;
// the calculation goes on with the values as given.
QStringList runEngine(const EngineTab& engine, CalcState& s, const QList<double>& inputs,
                      EngineFlags flags);
