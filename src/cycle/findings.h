#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/units.h"

#include <QString>
#include <QVector>

#include <initializer_list>
#include <memory>

// The physical check after every cycle: what in a design point has no
// physical meaning (an error) or is questionable (a warning), where in the
// engine, and what to change. The results themselves are never changed.

enum class Severity { warning, error };

// What a front end says of a whole point: ok, or the gravest finding.
enum class PointStatus : unsigned char { ok, warning, error };

struct CheckedPoint; // the point a finding was found in

struct Finding {
    Severity severity;
    const char* where; // the station or component, untranslated: "inlet", "mixer"
    // The named values at fault: the fields a window marks.
    QVector<StateValue> atFault;
    // A consequence of an earlier error in flow order, not a cause of its own.
    bool consequence = false;

    // The values at fault, the cause and what to change, translated. Worded
    // only when asked for, so that a sweep or study that wants the status
    // alone does not pay for the words. Values in the units of the system.
    QString message(UnitSystem units = UnitSystem::si) const;

    // What message() words it from; physicalFindings() sets them.
    std::shared_ptr<const CheckedPoint> point;
    int row = -1; // in the engine's checks; -1: a result without a finite value
};

using Findings = QVector<Finding>;

// The thresholds of the checks.
namespace physical {

// The subsonic (pitot) inlet's recovery curve follows a normal shock's
// recovery up to about this flight Mach number and falls away below it
// above, to negative values from about M 1.95.
inline constexpr double subsonicInletMaxMach = 1.6;
// A total-pressure recovery is a share of the total pressure kept: above 0,
// at most 1.
inline constexpr double maxRecovery = 1.0;
// A compressor, fan or turbine pressure ratio below 1 turns the machine
// round: a compressor that expands, a turbine that compresses.
inline constexpr double minPressureRatio = 1.0;
// Excess-air coefficient of a stoichiometric mixture: below it there is more
// fuel than the air can burn.
inline constexpr double stoichiometricExcessAir = 1.0;
// A constant-static-pressure mixer takes both streams subsonic: the bypass
// stream's velocity coefficient at most 1.
inline constexpr double maxMixerLambda = 1.0;
// An efficiency is a share of the energy put in: from 0 to 1.
inline constexpr double maxEfficiency = 1.0;

} // namespace physical

// Errors first (the cause, then its consequences, in flow order), then the
// warnings in flow order.
Findings physicalFindings(const Engine& engine, const CalcState& s, EngineFlags flags);

PointStatus pointStatus(const Findings& findings, bool warningsAsErrors = false);
// "ok", "warning" or "error".
const char* statusName(PointStatus status);
// "error" or "warning".
const char* severityName(Severity severity);

// The station or component of a finding, translated.
QString findingPlace(const Finding& finding);
// One line: "error at the inlet: <message>", translated.
QString findingLine(const Finding& finding, UnitSystem units = UnitSystem::si);

// A text of the checks, translated in their context.
QString findingsTr(const char* text);

// What an engine-specific check (a row of kind custom) sees and says.
class CheckContext {
public:
    CheckContext(const Engine& engine, const CalcState& s, EngineFlags flags);

    const Engine& engine;
    const CalcState& s;
    const EngineFlags flags;
    UnitSystem units = UnitSystem::si; // of the values the words name

    // "p_c = 101325 Pa": a value by its field's symbol, in the field's form.
    QString named(StateValue value) const;
    // "101325 Pa": an SI value of a quantity with its unit, with `decimals`
    // in SI (more where the unit of the system is much larger).
    QString amount(double si, Quantity quantity, int decimals) const;
    // "p_c": the symbol of a value's field.
    QString symbol(StateValue value) const;
    // "raise T_g (Tg) or η_t (kpdt), or lower π_c (pik)", from blank-separated stems.
    QString advice(const char* raise, const char* lower) const;

    // An error where the fuel per kg of air is beyond stoichiometric: the
    // mixture check of a row, shared with the engines' own checks. shown: the
    // excess-air coefficient's field, or null.
    void richMixture(double fuelPerAir, StateValue shown);

    // What the running row found, at most one thing: its severity and the
    // values at fault, and (by `texts`, which calls say()) its statement and
    // remedy. The words are wanted only when a finding's message is asked
    // for; finding it runs no `texts`.
    template <class Texts> void error(std::initializer_list<StateValue> atFault, Texts texts) {
        found(Severity::error, atFault);
        if (wording)
            texts();
    }
    template <class Texts> void warning(std::initializer_list<StateValue> atFault, Texts texts) {
        found(Severity::warning, atFault);
        if (wording)
            texts();
    }
    void say(const QString& statement, const QString& remedy);
    // The advice of the running row's raise and lower lists.
    QString rowAdvice() const;

    // For the checks: the running row, and what it found.
    const PhysicalCheck* row = nullptr;
    bool wording = false;
    bool hasFound = false;
    Severity severity = Severity::error;
    QString statement, remedy;
    QVector<StateValue> values;

private:
    void found(Severity severity, std::initializer_list<StateValue> atFault);
    // The symbol and SI unit of a value's field, and the field's quantity.
    Quantity nameOf(StateValue value, QString& symbol, QString& unit) const;
};
