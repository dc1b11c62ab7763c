/*
 * Judges a computed engine state against the engine's own list of physical checks and turns the
 * failures into findings that can be worded later. physicalFindings runs each check row through
 * one CheckContext in flow order. The first error becomes the cause, later errors only add their
 * values to a single consequence finding, and warnings count only before the cause. Results left
 * non-finite by every row are swept up at the end. Every finding shares one copy of the engine,
 * state and flags, so message can rerun its row with wording on, in any unit system, and read back
 * the statement and remedy that say stored.
 */
#include "cycle/findings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// All finding texts use the context "Findings", including the rows' station and component names.
QString tr(const char* text) {
    return QCoreApplication::translate("Findings", text);
}

// Named values that no engine shows in a field of its own.
struct HiddenName {
    StateValue value;
    const char* symbol;
    Quantity quantity;
};

using S = CalcState;

using Q = Quantity;

// nameOf falls back to these after captioned results and inputs. Their unit is the SI text of
// their quantity.
constexpr HiddenName hiddenNames[] = {
    {&S::ptk, "p_tc", Q::pressure},    {&S::ptv, "p_tf", Q::pressure},
    {&S::Ttk, "T_tc", Q::temperature}, {&S::gT, "g_f", Q::none},
    {&S::gTf, "g_ab", Q::none},        {&S::lambda2, "λ_2", Q::none},
    {&S::psiopt, "ψ", Q::none},        {&S::alfa, "α", Q::none},
};

// The symbol of a caption ("p_c, Pa" -> "p_c") and its unit.
void splitCaption(const char* caption, QString& symbol, QString& unit) {
    // Splits at the last ", ", so "a, b, Pa" gives "a, b" and "Pa". Without one, the whole caption
    // is the symbol and the unit is empty.
    const QString text = QString::fromUtf8(caption);
    const int comma = text.lastIndexOf(QLatin1String(", "));
    symbol = comma < 0 ? text : text.left(comma);
    unit = comma < 0 ? QString() : text.mid(comma + 2);
}

const InputField* inputOf(const Engine& engine, StateValue value) {
    for (const InputField& f : engine.inputs)
        if (f.value == value)
            return &f;
    return nullptr;
}

// Results without a caption are skipped, so values written back into inputs are named by their
// input field.
const ResultField* resultOf(const Engine& engine, StateValue value) {
    for (const ResultField& r : engine.results)
        if (r.value == value && r.caption)
            return &r;
    return nullptr;
}

bool isFinite(double v) {
    return std::isfinite(v);
}

// Positive and finite: false for NaN.
bool positive(double v) {
    return v > 0 && isFinite(v);
}

using Check = void (*)(CheckContext&);

// Each check tests first and words its finding only where it is shown: past
// the cause, the values at fault are all that count.

void station(CheckContext& c) {
    // Either value may be null. Pressure is judged first and temperature only when pressure
    // passes, so a row gives at most one finding.
    const StateValue p = c.row->values[0], T = c.row->values[1];
    if (p && !positive(c.s.*p))
        c.error({p}, [&] {
            c.say(tr("total pressure %1 is not a positive number").arg(c.named(p)), c.rowAdvice());
        });
    else if (T && !positive(c.s.*T))
        c.error({T}, [&] {
            c.say(tr("total temperature %1 is not a positive number").arg(c.named(T)),
                  c.rowAdvice());
        });
}

void recovery(CheckContext& c) {
    const StateValue sigma = c.row->values[0];
    const double value = c.s.*sigma;
    // The subsonic curve's Mach limit matters only if the engine reads that flag and the flag is
    // set.
    const bool subsonicModel = c.engine.readsSubsonicInlet && c.flags.subsonicInlet;
    const bool pastModel = subsonicModel && c.s.Mp > physical::subsonicInletMaxMach;
    const auto beyond = [&] {
        return tr("it holds up to M %1 and falls away above it (here M %2): choose the supersonic "
                  "inlet or a lower flying speed Mp")
            .arg(physical::subsonicInletMaxMach)
            .arg(c.s.Mp);
    };
    // The test is negated so that NaN fails too. An in-range value past the Mach limit is only a
    // warning.
    if (!(value > 0 && value <= physical::maxRecovery))
        c.error({sigma}, [&] {
            if (pastModel)
                c.say(tr("the subsonic inlet's recovery curve gives %1, outside (0, 1]")
                          .arg(c.named(sigma)),
                      beyond());
            else
                c.say(tr("total-pressure recovery %1 is outside (0, 1]").arg(c.named(sigma)),
                      tr("the inlet recovery curves hold for flying speeds from M 0 to 3: keep "
                         "Mp in that range"));
        });
    else if (pastModel)
        c.warning({sigma}, [&] {
            c.say(tr("the subsonic inlet's recovery curve gives %1, past its Mach range")
                      .arg(c.named(sigma)),
                  beyond());
        });
}

void compression(CheckContext& c) {
    const StateValue ratio = c.row->values[0];
    // Because the comparison is negated, NaN and anything below the minimum ratio are errors.
    if (!(c.s.*ratio >= physical::minPressureRatio))
        c.error({ratio}, [&] {
            c.say(tr("pressure ratio %1 is below 1: the %2 would expand the air")
                      .arg(c.named(ratio), tr(c.row->where)),
                  c.rowAdvice());
        });
}

void expansion(CheckContext& c) {
    const StateValue ratio = c.row->values[0], exit = c.row->values[1];
    const double value = c.s.*ratio;
    // The order matters: first a non-finite or non-positive ratio, then one below the minimum.
    // Only a sound ratio reaches the exit-pressure test, which runs when that value is given and
    // finite.
    if (!isFinite(value) || value <= 0)
        c.error({ratio}, [&] {
            c.say(tr("pressure ratio %1: the %2 is asked for more work than its gas can give")
                      .arg(c.named(ratio), tr(c.row->where)),
                  c.rowAdvice());
        });
    else if (value < physical::minPressureRatio)
        c.error({ratio}, [&] {
            c.say(tr("pressure ratio %1 is below 1: the %2 would compress its gas")
                      .arg(c.named(ratio), tr(c.row->where)),
                  c.rowAdvice());
        });
    else if (exit && isFinite(c.s.*exit) && !(c.s.*exit > c.s.pn))
        c.error({exit}, [&] {
            c.say(tr("the gas leaves the %1 at %2, not above the ambient pressure %3: after the "
                     "work asked of it (%4) and the losses, no pressure is left to drive it out")
                      .arg(tr(c.row->where), c.named(exit), c.named(&S::pn), c.named(ratio)),
                  c.rowAdvice());
        });
}

// The stem of an input, for advice; empty if the value is none.
const char* stemOf(const Engine& engine, StateValue value) {
    const InputField* f = inputOf(engine, value);
    return f ? f->stem : "";
}

void combustion(CheckContext& c) {
    const StateValue fuel = c.row->values[0], exit = c.row->values[1], entry = c.row->values[2],
                     efficiency = c.row->values[3];
    const double g = c.s.*fuel;
    // An afterburner unlit off the design: no fuel, the gas leaves at its
    // entry temperature.
    if (c.s.afterburnerUnlit != 0 && g == 0 && c.s.*exit == c.s.*entry)
        return;
    // This needs a finite entry temperature; an exit at or below it, or NaN, is an error. Next
    // comes a non-finite fuel-air ratio, with no values at fault. Last is a ratio not above zero,
    // whose advice raises the efficiency's input and lowers the exit temperature's, each only if
    // it is an input.
    if (isFinite(c.s.*entry) && !(c.s.*exit > c.s.*entry))
        c.error({exit, entry}, [&] {
            c.say(tr("%1 is at or below the entry temperature %2: the fuel flow would be negative")
                      .arg(c.named(exit), c.named(entry)),
                  c.rowAdvice());
        });
    else if (!isFinite(g))
        c.error({}, [&] {
            c.say(tr("fuel-air ratio %1 has no finite value").arg(QString::number(g)),
                  c.rowAdvice());
        });
    else if (!(g > 0))
        c.error({exit, efficiency}, [&] {
            c.say(tr("the fuel, burnt at %1, cannot heat its gas to %2 (fuel-air ratio %3)")
                      .arg(c.named(efficiency), c.named(exit), QString::number(g, 'g', 4)),
                  c.advice(stemOf(c.engine, efficiency), stemOf(c.engine, exit)));
        });
}

void mixture(CheckContext& c) {
    const StateValue fuel = c.row->values[0], more = c.row->values[1];
    // The two fuels are summed. values[2] is the shown α field and may be null.
    c.richMixture(c.s.*fuel + (more ? c.s.*more : 0.0), c.row->values[2]);
}

void outflow(CheckContext& c) {
    const StateValue p = c.row->values[0];
    // NaN fails as well, since the test is negated.
    if (!(c.s.*p > c.s.pn))
        c.error({p}, [&] {
            c.say(tr("total pressure %1 is not above the ambient pressure %2: the stream cannot "
                     "flow out")
                      .arg(c.named(p), c.named(&S::pn)),
                  c.rowAdvice());
        });
}

void thrust(CheckContext& c) {
    const StateValue value = c.row->values[0];
    if (!(c.s.*value > 0))
        c.error({value}, [&] {
            c.say(tr("the engine gives no thrust or power: %1").arg(c.named(value)), c.rowAdvice());
        });
}

void efficiency(CheckContext& c) {
    QVector<StateValue> outside;
    // All four slots are scanned, and null and non-finite values are passed over. Only finite
    // values outside 0 to the maximum are warned about.
    for (const StateValue v : c.row->values)
        if (v && isFinite(c.s.*v) && (c.s.*v < 0 || c.s.*v > physical::maxEfficiency))
            outside << v;
    if (outside.isEmpty())
        return;
    // The wording depends on a converging nozzle, which counts only when the engine reads that
    // flag.
    const bool converging = c.engine.readsConvergingNozzle && c.flags.convergingNozzle;
    c.warning({}, [&] {
        QStringList named;
        for (const StateValue v : outside)
            named << c.named(v);
        c.say(tr("efficiencies outside 0 to 1: %1").arg(named.join(QLatin1String(", "))),
              converging ? tr("they count only the jet's kinetic energy, not the thrust of a "
                              "choked nozzle's surplus pressure. Thrust and fuel consumption "
                              "still hold. For efficiencies that do, choose the "
                              "converging-diverging nozzle")
                         : tr("they count only the jet's kinetic energy, and with a jet hardly "
                              "faster than the flight the fuel's own mass moves them. Thrust and "
                              "fuel consumption still hold. For efficiencies that do, %1")
                               .arg(c.rowAdvice()));
    });
    // The at-fault list becomes the values found, replacing the empty list given to warning.
    c.values = outside;
}

Check checkOf(CheckKind kind) {
    switch (kind) {
    case CheckKind::station:
        return station;
    case CheckKind::recovery:
        return recovery;
    case CheckKind::compression:
        return compression;
    case CheckKind::expansion:
        return expansion;
    case CheckKind::combustion:
        return combustion;
    case CheckKind::mixture:
        return mixture;
    case CheckKind::outflow:
        return outflow;
    case CheckKind::thrust:
        return thrust;
    case CheckKind::efficiency:
        return efficiency;
    // Custom rows get null here. runRow calls their own function instead and never calls this
    // result.
    case CheckKind::custom:
        break;
    }
    return nullptr;
}

// Capitalized first letter, for a message standing on its own.
QString sentence(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// "Statement. Remedy."
QString twoSentences(const QString& statement, const QString& remedy) {
    // For example, "total pressure … positive number" and "raise x" give "Total pressure …
    // positive number. Raise x.".
    return sentence(statement) + QStringLiteral(". ") + sentence(remedy) + QLatin1Char('.');
}

} // namespace

CheckContext::CheckContext(const Engine& engine, const CalcState& s, EngineFlags flags)
    : engine(engine)
    , s(s)
    , flags(flags) {}

// The lookup tries the captioned result, then the input, then the hidden names. With no match,
// symbol and unit stay as passed and the quantity is none.
Quantity CheckContext::nameOf(StateValue value, QString& symbol, QString& unit) const {
    if (const ResultField* r = resultOf(engine, value)) {
        splitCaption(r->caption, symbol, unit);
        return r->quantity;
    }
    if (const InputField* f = inputOf(engine, value)) {
        splitCaption(f->caption, symbol, unit);
        return f->quantity;
    }
    for (const HiddenName& h : hiddenNames)
        if (h.value == value) {
            symbol = QString::fromUtf8(h.symbol);
            unit = unitText(h.quantity, UnitSystem::si);
            return h.quantity;
        }
    return Quantity::none;
}

QString CheckContext::symbol(StateValue value) const {
    QString symbol, unit;
    nameOf(value, symbol, unit);
    return symbol;
}

QString CheckContext::named(StateValue value) const {
    QString symbol, unit, number;
    const Quantity quantity = nameOf(value, symbol, unit);
    // A caption's unit is the SI unit of its field's quantity.
    if (units != UnitSystem::si && quantity != Quantity::none)
        unit = unitText(quantity, units);
    const double v = toUnits(quantity, units, s.*value);
    // resultOf is asked again. Inputs and hidden names, which it does not find, get 'g' with six
    // digits unless the value is huge.
    const ResultField* r = resultOf(engine, value);
    // Ratios with four digits, so that 0.999 does not read as 1.00; other
    // results as their fields show them, huge ones in exponent form.
    if (r && r->quantity != Quantity::none && std::abs(v) < 1e7)
        number = QString::number(v, r->format,
                                 precisionInUnits(r->quantity, units, r->format, r->precision));
    else
        number = QString::number(v, 'g', r || std::abs(v) >= 1e7 ? 4 : 6);
    // Non-finite values get fixed spellings, whatever QString::number gave. A result reads like
    // "p_c = 101325 Pa".
    if (!isFinite(v))
        number = std::isnan(v) ? QStringLiteral("nan")
                 : v > 0       ? QStringLiteral("inf")
                               : QStringLiteral("-inf");
    QString text = symbol + QStringLiteral(" = ") + number;
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit;
    return text;
}

QString CheckContext::amount(double si, Quantity quantity, int decimals) const {
    // Gives fixed decimals, with the precision adjusted to the unit system, then the unit after a
    // blank.
    return QStringLiteral("%1 %2").arg(
        QString::number(toUnits(quantity, units, si), 'f',
                        precisionInUnits(quantity, units, 'f', decimals)),
        unitText(quantity, units));
}

QString CheckContext::advice(const char* raise, const char* lower) const {
    // Each blank-separated stem is named by the caption symbol of the input with that stem, the
    // last such input if there are several. The form is "symbol (stem)", or the bare stem when no
    // input matches or the caption is in words.
    const auto names = [this](const char* stems) {
        QStringList out;
        for (const QString& stem :
             QString::fromLatin1(stems).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString symbol = stem, unit;
            for (const InputField& f : engine.inputs)
                if (stem == QLatin1String(f.stem))
                    splitCaption(f.caption, symbol, unit);
            // Captions in words ("Altitude") are named by their stem alone.
            const bool word = symbol == stem || symbol.contains(QLatin1Char(' '));
            out << (word ? stem : QStringLiteral("%1 (%2)").arg(symbol, stem));
        }
        // A single name stands alone; three read "a, b or c".
        if (out.size() < 2)
            return out.join(QString());
        const QString last = out.takeLast();
        return tr("%1 or %2").arg(out.join(QLatin1String(", ")), last);
    };
    const QString up = names(raise), down = names(lower);
    // With neither list filled, the advice points to the earlier stages.
    if (up.isEmpty() && down.isEmpty())
        return tr("change the inputs of the stages before it");
    if (down.isEmpty())
        return tr("raise %1").arg(up);
    if (up.isEmpty())
        return tr("lower %1").arg(down);
    return tr("raise %1, or lower %2").arg(up, down);
}

void CheckContext::richMixture(double g, StateValue shown) {
    if (!(g > 0) || !isFinite(g))
        return; // negative fuel is the combustion check's
    // α = 1/(L0·g): L0 14.7 and g 0.08 give α ≈ 0.85, reported when below
    // physical::stoichiometricExcessAir.
    const double alfa = 1 / (s.L0 * g);
    if (alfa >= physical::stoichiometricExcessAir)
        return;
    const auto texts = [&] {
        const QString value =
            shown ? named(shown) : QStringLiteral("α = %1").arg(QString::number(alfa, 'f', 2));
        say(tr("excess-air coefficient %1 is below 1: more fuel than the air can burn").arg(value),
            rowAdvice());
    };
    // When there is a shown α field, it is the value at fault. Otherwise the error has no values
    // at fault and the text prints α itself.
    if (shown)
        error({shown}, texts);
    else
        error({}, texts);
}

QString CheckContext::rowAdvice() const {
    return advice(row->raise, row->lower);
}

void CheckContext::say(const QString& what, const QString& why) {
    statement = what;
    remedy = why;
}

// Each call replaces the severity and the at-fault values; runRow clears hasFound before every
// row.
void CheckContext::found(Severity s, std::initializer_list<StateValue> atFault) {
    hasFound = true;
    severity = s;
    values = atFault;
}

// The point a finding was found in: enough to word it again.
struct CheckedPoint {
    // The engine is held by pointer and must outlive the findings. The state is a copy, so later
    // wording sees the numbers the checks saw.
    const Engine* engine;
    CalcState state;
    EngineFlags flags;
    const char* cause; // where the first error is, or null
};

namespace {

void runRow(CheckContext& c, const PhysicalCheck& row) {
    c.row = &row;
    // hasFound is reset per row so that a finding stays with the row that made it. A custom row
    // with no function finds nothing.
    c.hasFound = false;
    if (row.kind == CheckKind::custom) {
        if (row.custom)
            row.custom(c);
    } else {
        checkOf(row.kind)(c);
    }
}

} // namespace

Findings physicalFindings(const Engine& engine, const CalcState& s, EngineFlags flags) {
    CheckContext c(engine, s, flags);
    Findings findings, warnings;
    const char* cause = nullptr;
    // Past the cause: the values that follow from it, and where they begin.
    const char* firstConsequence = nullptr;
    QVector<StateValue> reported, consequences;
    for (std::size_t i = 0; i < engine.checks.size(); ++i) {
        const PhysicalCheck& row = engine.checks[i];
        runRow(c, row);
        if (!c.hasFound)
            continue;
        // Every row's values are kept, errors and warnings alike and past the cause too, so the
        // results sweep below does not report them again.
        reported += c.values;
        if (c.severity == Severity::warning) {
            if (!cause) // past the cause, a warning is moot
                warnings << Finding{Severity::warning, row.where, c.values, false, {}, int(i)};
        } else if (!cause) {
            // The first error is the cause; its own values are later left out of the consequences.
            cause = row.where;
            findings << Finding{Severity::error, row.where, c.values, false, {}, int(i)};
        } else {
            if (!firstConsequence)
                firstConsequence = row.where;
            for (const StateValue v : c.values)
                if (!consequences.contains(v) && !findings.first().atFault.contains(v))
                    consequences << v;
        }
    }
    // Whatever the rows do not cover: every shown result has a number.
    for (const ResultField& r : engine.results) {
        // Only captioned results that are not finite and that no row reported count here. With no
        // error yet, the first one becomes the cause under "engine" with row -1, and any further
        // ones are consequences.
        if (!r.caption || isFinite(s.*r.value) || reported.contains(r.value))
            continue;
        if (findings.isEmpty()) {
            cause = "engine";
            findings << Finding{Severity::error, "engine", {r.value}, false, {}, -1};
            continue;
        }
        if (!firstConsequence)
            firstConsequence = "engine";
        consequences << r.value;
    }
    // All consequences form one finding, marked as such, after the cause; warnings come last.
    if (!consequences.isEmpty())
        findings << Finding{Severity::error, firstConsequence, consequences, true, {}, -1};
    findings += warnings;
    if (!findings.isEmpty()) {
        // One shared point serves all findings of this run.
        const auto point =
            std::make_shared<const CheckedPoint>(CheckedPoint{&engine, s, flags, cause});
        for (Finding& f : findings)
            f.point = point;
    }
    return findings;
}

QString Finding::message(UnitSystem units) const {
    if (!point)
        return QString();
    CheckContext c(*point->engine, point->state, point->flags);
    c.units = units;
    // A consequence lists only symbols, after the cause's translated name.
    if (consequence) {
        QStringList names;
        for (const StateValue v : atFault)
            names << c.symbol(v);
        return tr("Following from the %1, these are not physical either: %2.")
            .arg(tr(point->cause), names.join(QLatin1String(", ")));
    }
    // A results-sweep finding has no row to rerun; with no value at fault, P is named.
    if (row < 0)
        return twoSentences(
            tr("the result %1 has no finite value").arg(c.named(atFault.value(0, &CalcState::P))),
            tr("change the inputs toward the defaults"));
    // A fresh context on the same state reruns the row with wording on, in the requested units,
    // and the check fills statement and remedy through say.
    c.wording = true;
    runRow(c, point->engine->checks[std::size_t(row)]);
    return twoSentences(c.statement, c.remedy);
}

PointStatus pointStatus(const Findings& findings, bool warningsAsErrors) {
    PointStatus status = PointStatus::ok;
    // The first error decides at once, as does any finding when warnings count as errors.
    // Otherwise any finding makes a warning, and no findings leave ok.
    for (const Finding& f : findings) {
        if (f.severity == Severity::error || warningsAsErrors)
            return PointStatus::error;
        status = PointStatus::warning;
    }
    return status;
}

const char* statusName(PointStatus status) {
    switch (status) {
    case PointStatus::ok:
        return "ok";
    case PointStatus::warning:
        return "warning";
    case PointStatus::error:
        // Error, and any value outside the enum, both give "error".
        break;
    }
    return "error";
}

const char* severityName(Severity severity) {
    return severity == Severity::error ? "error" : "warning";
}

QString findingsTr(const char* text) {
    return tr(text);
}

QString findingPlace(const Finding& finding) {
    return tr(finding.where);
}

QString findingLine(const Finding& finding, UnitSystem units) {
    // The line reads like "error at the compressor: Pressure ratio … Raise …".
    return (finding.severity == Severity::error ? tr("error at the %1: %2")
                                                : tr("warning at the %1: %2"))
        .arg(findingPlace(finding), finding.message(units));
}
