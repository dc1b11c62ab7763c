#include "cycle/offdesign.h"

#include "cycle/matching.h"
#include "cycle/run.h"
#include "cycle/steps.h"
#include "physics/properties.h"
#include "physics/thermo.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

extern const MatchingModel turbojetMatching;
extern const MatchingModel turbofanMatching;

namespace {

// The engines whose off-design operation is computed, in tab order.
const MatchingModel* const models[] = {&turbojetMatching, &turbofanMatching};

const MatchingModel* modelOf(const Engine& engine) {
    for (const MatchingModel* m : models)
        if (m->engine == &engine)
            return m;
    return nullptr;
}

constexpr const char* names[operatingValueCount] = {"H", "Mp", "Tg"};

bool withinEnthalpyFit(double T, const GasSettings& gas) {
    if (gas.realGas())
        return T >= thermo::lowestT && T <= thermo::highestT;
    return T >= properties::enthalpyLowestT && T <= properties::enthalpyHighestT;
}

QString tr(const char* text) {
    return QCoreApplication::translate("OffDesign", text);
}

// "the turbine inlet temperature is outside the range of the enthalpy fit,
// 300 K to 2900 K".
QString outsideEnthalpyFit(const QString& what, const GasSettings& gas) {
    if (gas.realGas())
        return tr("the %1 is outside the range of the property polynomials, %2 K to %3 K")
            .arg(what)
            .arg(thermo::lowestT)
            .arg(thermo::highestT);
    return tr("the %1 is outside the range of the enthalpy fit, %2 K to %3 K, where the fuel-air "
              "ratio has no meaning")
        .arg(what)
        .arg(properties::enthalpyLowestT)
        .arg(properties::enthalpyHighestT);
}

} // namespace

const char* operatingName(int i) {
    return names[i];
}

double& operatingValue(OperatingPoint& p, int i) {
    return i == 0 ? p.H : i == 1 ? p.Mp : p.Tg;
}

double operatingValue(const OperatingPoint& p, int i) {
    return i == 0 ? p.H : i == 1 ? p.Mp : p.Tg;
}

double OperatingColumn::of(const OperatingState& s) const {
    switch (kind) {
    case stateValue:
        return s.cycle.*value;
    case correctedAirFlow:
        return s.Gvc;
    case nozzleChoked:
        return s.choked[nozzle] ? 1 : 0;
    }
    return 0;
}

bool hasOffDesign(const Engine& engine) {
    return modelOf(engine) != nullptr;
}

QString offDesignEngineNames() {
    QString text;
    const int count = int(std::size(models));
    for (int i = 0; i < count; ++i)
        text += QLatin1String(i == 0           ? ""
                              : i + 1 == count ? " and "
                                               : ", ") +
                QLatin1String(models[i]->engine->id);
    return text;
}

namespace matching {

QString belowOne(const char* what) {
    return tr("the %1 pressure ratio would fall below 1").arg(tr(what));
}

QString cannotDrive(const char* what) {
    return tr("the turbine cannot drive the %1 at this point").arg(tr(what));
}

QString belowIdle(const char* what) {
    return tr("no %1 pressure ratio matches the throats at this point: the engine would run "
              "below idle")
        .arg(tr(what));
}

QString belowAmbient() {
    return tr("the pressure before a nozzle would fall below ambient pressure");
}

QString notConverged() {
    return tr("no operating point matches the throats here: the search does not converge");
}

QString notMatchedAt(const CalcState& s, Rows<MatchedNozzle> nozzles) {
    for (const MatchedNozzle& n : nozzles)
        if (std::abs(s.*(n.pressureRatio) / cycle::criticalPressureRatio - 1) < 0.01)
            return tr("no operating point matches the throats here: the %1 switches between "
                      "choked and unchoked, where its flow jumps")
                .arg(tr(n.name));
    return notConverged();
}

QString notFiniteText() {
    return tr("a result is not a finite number");
}

QString searchFailure(const Root& root, const char* what) {
    switch (root.outcome) {
    case Root::found:
        return QString();
    case Root::below:
        return belowOne(what);
    case Root::turnedBack:
        return belowIdle(what);
    case Root::beyond:
        return root.downwards ? belowAmbient() : cannotDrive(what);
    case Root::notFinite:
        return cannotDrive(what);
    case Root::noConverging:
        break;
    }
    return notConverged();
}

} // namespace matching

OffDesign::OffDesign(const Engine& engine, const QList<double>& designInputs, EngineFlags flags)
    : designed(engine)
    , inputs(designInputs)
    , designFlags(flags)
    , model(modelOf(engine)) {
    setGasConstants(designState.cycle);
    designState.findings = runEngine(engine, designState.cycle, inputs, flags).findings;

    for (const ResultField& r : engine.results)
        if (r.caption)
            allColumns << OperatingColumn{r.stem,   r.caption,   r.tooltip,
                                          r.format, r.precision, OperatingColumn::stateValue,
                                          r.value,  0,           r.quantity};
    if (!model) {
        designState.reason = tr("off-design is available for %1").arg(offDesignEngineNames());
        return;
    }
    for (const ResultField& r : model->extraResults)
        allColumns << OperatingColumn{r.stem,   r.caption,   r.tooltip,
                                      r.format, r.precision, OperatingColumn::stateValue,
                                      r.value,  0,           r.quantity};
    allColumns << OperatingColumn{"Gvc",
                                  "G_a,corr, kg/s",
                                  QT_TRANSLATE_NOOP("OffDesign", "corrected air flow"),
                                  'f',
                                  2,
                                  OperatingColumn::correctedAirFlow,
                                  nullptr,
                                  0,
                                  Quantity::massFlow};
    for (std::size_t n = 0; n < model->nozzles.size(); ++n)
        allColumns << OperatingColumn{model->nozzles[n].stem,
                                      nullptr,
                                      model->nozzles[n].tooltip,
                                      'f',
                                      0,
                                      OperatingColumn::nozzleChoked,
                                      nullptr,
                                      int(n)};
    designState.matched = true;
    describe(designState);
}

OperatingPoint OffDesign::designPoint() const {
    const CalcState& d = designState.cycle;
    return {d.H, d.Mp, d.Tg};
}

// The corrected air flow, the nozzles' flags, and every column finite.
void OffDesign::describe(OperatingState& s) const {
    // The engine is the design's: its mass stays (where the design point
    // gives one), and its specific mass is that over the operating thrust or
    // power, not a mass rebuilt from the operating pressure ratio and flow.
    const CalcState& d = designState.cycle;
    if (&s != &designState && cycle::staticSeaLevel(d)) {
        s.cycle.pikEq = d.pikEq;
        s.cycle.Meng = d.Meng;
        const bool perPower =
            std::any_of(designed.results.begin(), designed.results.end(), [](const ResultField& r) {
                return r.value == &CalcState::Mud && r.quantity == Quantity::powerSpecificMass;
            });
        s.cycle.Mud = d.Meng / (perPower ? s.cycle.Ne : s.cycle.P);
    }
    const CalcState& c = s.cycle;
    s.Gvc = c.Gv * std::sqrt(c.Tv / 288.15) / (c.pv / 101325.0);
    for (std::size_t n = 0; n < model->nozzles.size() && n < 2; ++n)
        s.choked[n] = c.*(model->nozzles[n].pressureRatio) > cycle::criticalPressureRatio;
    for (const OperatingColumn& column : allColumns)
        if (!std::isfinite(column.of(s))) {
            s.matched = false;
            s.reason = tr("%1 (%2)").arg(matching::notFiniteText(), QLatin1String(column.stem));
            return;
        }
}

OperatingState OffDesign::operate(const OperatingPoint& point) const {
    OperatingState s;
    if (!designState.matched) {
        s.reason = model ? tr("the design point has no finite results: %1").arg(designState.reason)
                         : designState.reason;
        return s;
    }
    if (!std::isfinite(point.H) || !std::isfinite(point.Mp) || !std::isfinite(point.Tg)) {
        s.reason = tr("the operating point needs finite H, Mp and Tg");
        return s;
    }
    // The subsonic inlet's recovery turns negative above Mach 1.9 or so.
    const bool fixedRecovery = designFlags.gas.realGas() && designFlags.gas.sigmain > 0;
    if (!fixedRecovery && !(properties::inletRecovery(point.Mp, designFlags.subsonicInlet) > 0)) {
        s.reason = tr("the inlet model gives no positive pressure recovery at this Mach number");
        return s;
    }
    // The chamber's fuel-air ratio comes from the enthalpies at Tg and Tk:
    // outside the fit's nodes the polynomial runs away, and what fails then
    // is the fit, not the engine.
    if (!withinEnthalpyFit(point.Tg, designFlags.gas)) {
        s.reason = outsideEnthalpyFit(tr("turbine inlet temperature"), designFlags.gas);
        return s;
    }
    model->solve(MatchContext{designed, designFlags, designState.cycle}, point, s);
    if (s.matched && !withinEnthalpyFit(s.cycle.Tk, designFlags.gas)) {
        s.matched = false;
        s.reason = outsideEnthalpyFit(tr("compressor exit temperature"), designFlags.gas);
        return s;
    }
    if (s.matched)
        describe(s);
    // No fuel burns where the chamber would have to cool the air.
    if (s.matched && !(s.cycle.gT > 0)) {
        s.matched = false;
        s.reason = tr("the turbine inlet temperature is not above the compressor exit temperature");
    }
    // What has no physical meaning at a matched point, as at a design point.
    if (s.matched)
        s.findings = physicalFindings(designed, s.cycle, designFlags);
    return s;
}
