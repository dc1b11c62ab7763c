/*
 * Builds an engine's off-design model from its design point, then solves operating points and
 * maximum ratings on it. The constructor runs the design cycle, lists the result columns, scales
 * each compressor's and turbine's map (the user's or the shipped one) to the design, prepares the
 * matching setup and places the design point on the maps. After that, `designState`, `allColumns`,
 * `scaledMaps` and `setup` are only read: `operate` checks a point, hands it to `matching::solve`,
 * rejects temperatures outside the property fit and fills the derived columns through `describe`.
 * `maximumRating` searches the turbine inlet temperature between a point inside every limit and
 * the highest allowed, calling `operate` at each trial.
 */
#include "cycle/offdesign.h"

#include "cycle/mapmatching.h"
#include "cycle/maps/shippedmaps.h"
#include "cycle/run.h"
#include "cycle/steps.h"
#include "physics/properties.h"
#include "physics/thermo.h"

#include <QCoreApplication>

#include <boost/math/tools/toms748_solve.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

extern const MatchingModel turbojetMatching;
extern const MatchingModel turbofanMatching;
extern const MatchingModel turbojetAbMatching;
extern const MatchingModel turbofanAbMatching;
extern const MatchingModel turbopropMatching;
extern const MatchingModel ramjetMatching;

namespace {

// The engines whose off-design operation is computed, in tab order.
const MatchingModel* const models[] = {
    &turbojetMatching,   &turbojetAbMatching, &turbofanMatching,
    &turbofanAbMatching, &turbopropMatching,  &ramjetMatching,
};

// Matches by the engine's address, not its id, so only the engine objects the models point to are
// found; any other gives nullptr.
const MatchingModel* modelOf(const Engine& engine) {
    for (const MatchingModel* m : models)
        if (m->engine == &engine)
            return m;
    return nullptr;
}

// Indexed as `operatingValue` reads a point: 0 is H, 1 is Mp and any other index is Tg.
constexpr const char* names[operatingValueCount] = {"H", "Mp", "Tg"};

// Both bounds are inclusive; a NaN temperature fails both comparisons and counts as outside the
// fit.
bool withinEnthalpyFit(double T, const GasSettings& gas) {
    if (gas.realGas())
        return T >= thermo::lowestT && T <= thermo::highestT;
    return T >= properties::enthalpyLowestT && T <= properties::enthalpyHighestT;
}

// The context matches the QT_TRANSLATE_NOOP marks below, so the column tooltips are translated
// under the same name.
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

namespace {

// The surge margin's column of each compressor, by the compressor's stem.
struct SurgeMarginColumn {
    const char* component;
    const char* stem;
    const char* caption;
    const char* tooltip;
};

// Only stems "compressor" and "fan" get a surge-margin column; turbines and any other stem get
// none.
constexpr SurgeMarginColumn surgeMarginColumns[] = {
    {"compressor", "SMc", "SM_c, %", QT_TRANSLATE_NOOP("OffDesign", "surge margin of compressor")},
    {"fan", "SMf", "SM_f, %", QT_TRANSLATE_NOOP("OffDesign", "surge margin of fan")},
};

const SurgeMarginColumn* surgeMarginColumn(const char* component) {
    for (const SurgeMarginColumn& c : surgeMarginColumns)
        if (qstrcmp(c.component, component) == 0)
            return &c;
    return nullptr;
}

} // namespace

const char* operatingName(int i) {
    return names[i];
}

// Returns a reference so a caller can write a point's value by index; any index but 0 or 1 selects
// Tg.
double& operatingValue(OperatingPoint& p, int i) {
    return i == 0 ? p.H : i == 1 ? p.Mp : p.Tg;
}

double operatingValue(const OperatingPoint& p, int i) {
    return i == 0 ? p.H : i == 1 ? p.Mp : p.Tg;
}

// Spool speeds and surge margins read NaN when the index is past the state's vectors, as in an
// unmatched state whose vectors are empty. A surge margin of 0.15 is shown as 15.
double OperatingColumn::of(const OperatingState& s) const {
    switch (kind) {
    case stateValue:
        return s.cycle.*value;
    case correctedAirFlow:
        return s.Gvc;
    case nozzleChoked:
        return s.choked[index] ? 1 : 0;
    case spoolSpeed:
        return index < s.spoolSpeeds.size() ? s.spoolSpeeds[index] : std::nan("");
    case surgeMargin:
        return index < s.components.size() ? 100 * s.components[index].surgeMargin : std::nan("");
    }
    // Reached only for a kind outside the enum.
    return 0;
}

bool hasOffDesign(const Engine& engine) {
    return modelOf(engine) != nullptr;
}

// Joins the ids in tab order: three models would give "a, b and c", one gives its id alone.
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

OffDesign::OffDesign(const Engine& engine, const QList<double>& designInputs, EngineFlags flags,
                     const UserMaps& userMaps)
    : designed(engine)
    , inputs(designInputs)
    , designFlags(flags)
    , model(modelOf(engine)) {
    // Gas constants must be set before the cycle runs, since the run starts from this state.
    setGasConstants(designState.cycle);
    // Off the design every nozzle chokes at its own stream's critical ratio,
    // the design point's own results too, so that the point runs on from it.
    designState.cycle.nozzleOwnCritical = 1;
    // Only the findings are taken from the run's result; the run fills designState.cycle itself.
    designState.findings = runEngine(engine, designState.cycle, inputs, flags).findings;

    // Results without a caption get no column; index 0 means nothing for a stateValue column.
    for (const ResultField& r : engine.results)
        if (r.caption)
            allColumns << OperatingColumn{r.stem,   r.caption,   r.tooltip,
                                          r.format, r.precision, OperatingColumn::stateValue,
                                          r.value,  0,           r.quantity};
    // Without a model, designState stays unmatched and no maps or setup exist; `operate` returns
    // on that before it touches the model.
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
    // Nozzle columns have no caption and show the choked flag as 0 or 1 with no decimals;
    // `describe` sets the flag for only the first two nozzles.
    for (std::size_t n = 0; n < model->nozzles.size(); ++n)
        allColumns << OperatingColumn{model->nozzles[n].stem,
                                      nullptr,
                                      model->nozzles[n].tooltip,
                                      'f',
                                      0,
                                      OperatingColumn::nozzleChoked,
                                      nullptr,
                                      int(n)};
    // The column index is the spool's position, the same order as OperatingState::spoolSpeeds.
    for (std::size_t i = 0; i < model->spools.size(); ++i) {
        const SpoolRow& spool = model->spools[i];
        allColumns << OperatingColumn{
            spool.stem, spool.caption, spool.tooltip, 'f', 4, OperatingColumn::spoolSpeed,
            nullptr,    int(i)};
    }
    // The index is the component's position in the model, the same order as
    // OperatingState::components.
    for (std::size_t i = 0; i < model->components.size(); ++i)
        if (const SurgeMarginColumn* column = surgeMarginColumn(model->components[i].row.stem))
            allColumns << OperatingColumn{column->stem,
                                          column->caption,
                                          column->tooltip,
                                          'f',
                                          1,
                                          OperatingColumn::surgeMargin,
                                          nullptr,
                                          int(i)};
    // No map scales to a design without finite results.
    for (const OperatingColumn& column : allColumns)
        if (column.kind == OperatingColumn::stateValue && !std::isfinite(column.of(designState))) {
            // Only stateValue columns are checked here: the corrected flow, spool speeds and surge
            // margins are not filled until the design point is on the maps, and would read 0 or
            // NaN.
            designState.reason = tr("%1 (%2)").arg(tr("a result is not a finite number"),
                                                   QLatin1String(column.stem));
            return;
        }
    // Each component's map: the user's for it, else the shipped one, scaled
    // to the design point.
    const MatchContext c{designed, designFlags, designState.cycle};
    for (const MatchedComponent& mc : model->components) {
        // The source defaults to the shipped map's name and is replaced when the user gives a map.
        ScaledMap scaled{mc.row, {}, {}, QLatin1String(mc.row.defaultMap)};
        // User maps are keyed by the component's stem, not its name in words.
        const auto user = userMaps.constFind(QLatin1String(mc.row.stem));
        if (user != userMaps.constEnd()) {
            scaled.map = *user;
            scaled.source = tr("user map");
        } else {
            scaled.map = *maps::shippedMap(QLatin1String(mc.row.defaultMap));
        }
        // The map is scaled so that its design point lands on these design values and on the
        // design's corrected flow.
        const double pr = designState.cycle.*(mc.pressureRatio);
        const double eff = designState.cycle.*(mc.efficiency);
        if (mc.row.kind == MapComponentRow::compressor) {
            const auto* map = std::get_if<maps::CompressorMap>(&scaled.map);
            // A user map of the other kind stops the constructor with no setup built; since
            // matched is false, `operate` never reaches the solver.
            if (!map) {
                designState.matched = false;
                designState.reason =
                    tr("the map given for the %1 is not a compressor map").arg(tr(mc.row.name));
                return;
            }
            scaled.scaling = maps::MapScaling::forCompressor(
                *map, matching::correctedFlow(mc, c, designState.cycle), pr, eff);
        } else {
            const auto* map = std::get_if<maps::TurbineMap>(&scaled.map);
            if (!map) {
                designState.matched = false;
                designState.reason =
                    tr("the map given for the %1 is not a turbine map").arg(tr(mc.row.name));
                return;
            }
            scaled.scaling = maps::MapScaling::forTurbine(
                *map, matching::correctedFlow(mc, c, designState.cycle), pr, eff);
        }
        scaledMaps << scaled;
    }
    // Built once; copies of this object share the same const setup.
    setup = std::make_shared<const matching::Setup>(matching::setUp(*model, c, scaledMaps));
    // The design point on the maps: its spools and components.
    OperatingState onMaps;
    // No starting unknowns are given. Only the spools, components, unknowns and outcome are
    // copied: the cycle stays the design run's own, so the design's results are unchanged by the
    // matching.
    matching::solve(*model, c, scaledMaps, *setup, designPoint(), {}, onMaps);
    designState.spoolSpeeds = onMaps.spoolSpeeds;
    designState.components = onMaps.components;
    designState.unknowns = onMaps.unknowns;
    designState.matched = onMaps.matched;
    designState.reason = onMaps.reason;
    if (designState.matched)
        describe(designState);
}

Rows<SpoolRow> OffDesign::spools() const {
    return model ? model->spools : Rows<SpoolRow>();
}

// N, P, Ne and Tf keep their NaN defaults, so Tg is the throttle of this point.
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
    // The design state keeps its own values; an operating point takes the design's mass only where
    // `cycle::staticSeaLevel` holds for the design cycle.
    if (&s != &designState && cycle::staticSeaLevel(d)) {
        s.cycle.pikEq = d.pikEq;
        s.cycle.Meng = d.Meng;
        // Engines that report Mud as power-specific mass divide by shaft power, the rest by
        // thrust: a mass of 1000 kg at P = 50000 N gives Mud = 0.02.
        const bool perPower =
            std::any_of(designed.results.begin(), designed.results.end(), [](const ResultField& r) {
                return r.value == &CalcState::Mud && r.quantity == Quantity::powerSpecificMass;
            });
        s.cycle.Mud = d.Meng / (perPower ? s.cycle.Ne : s.cycle.P);
    }
    const CalcState& c = s.cycle;
    // Example: Gv = 50 kg/s at Tv = 288.15 K and pv = 50662.5 Pa gives 50 · 1 / 0.5 = 100 kg/s.
    s.Gvc = c.Gv * std::sqrt(c.Tv / 288.15) / (c.pv / 101325.0);
    const MatchContext context{designed, designFlags, designState.cycle};
    // `choked` holds two flags, so later nozzles get none.
    for (std::size_t n = 0; n < model->nozzles.size() && n < 2; ++n) {
        const MatchedNozzle& nozzle = model->nozzles[n];
        const double k = matching::nozzleGas(nozzle, context, c).k;
        // Choked when the nozzle's pressure ratio is above the critical ratio for its own stream's
        // k.
        s.choked[n] = c.*(nozzle.pressureRatio) > matching::criticalPressureRatio(k);
    }
    // The first non-finite column in column order names the reason and unmatches the point.
    for (const OperatingColumn& column : allColumns)
        if (!std::isfinite(column.of(s))) {
            s.matched = false;
            s.reason = tr("%1 (%2)").arg(tr("a result is not a finite number"),
                                         QLatin1String(column.stem));
            return;
        }
}

OperatingState OffDesign::operate(const OperatingPoint& point, const OperatingState* near) const {
    OperatingState s;
    // An unmatched design unmatches every point; with a model the design's reason is wrapped.
    if (!designState.matched) {
        s.reason = model ? tr("the design point has no finite results: %1").arg(designState.reason)
                         : designState.reason;
        return s;
    }
    // Counts which of N, P and Ne are set; Tg is required only when none is, so N = 0.9 with Tg
    // NaN is accepted.
    const int throttles =
        int(std::isfinite(point.N)) + int(std::isfinite(point.P)) + int(std::isfinite(point.Ne));
    if (!std::isfinite(point.H) || !std::isfinite(point.Mp) ||
        (throttles == 0 && !std::isfinite(point.Tg))) {
        s.reason = tr("the operating point needs finite H, Mp and Tg");
        return s;
    }
    // Tg is ignored when one of the others is set, so only N, P and Ne compete here.
    if (throttles > 1) {
        s.reason = tr("the operating point is set by one of Tg, N, P and Ne");
        return s;
    }
    if (std::isfinite(point.N) && model->spools.size() == 0) {
        s.reason = tr("the %1 has no spool whose speed could set it").arg(tr(designed.description));
        return s;
    }
    // An engine that lists Ne among its results is driven by shaft power: P is rejected for it,
    // and Ne for the others.
    const bool perPower =
        std::any_of(designed.results.begin(), designed.results.end(),
                    [](const ResultField& r) { return r.value == &CalcState::Ne; });
    if (std::isfinite(point.P) && perPower) {
        s.reason =
            tr("the %1 is set by its shaft power Ne, not its thrust").arg(tr(designed.description));
        return s;
    }
    if (std::isfinite(point.Ne) && !perPower) {
        s.reason = tr("the %1 gives thrust, not shaft power: set P").arg(tr(designed.description));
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
    if (throttles == 0 && !withinEnthalpyFit(point.Tg, designFlags.gas)) {
        s.reason = outsideEnthalpyFit(tr("turbine inlet temperature"), designFlags.gas);
        return s;
    }
    // A neighbouring state's unknowns start the solver; without one, an empty vector is passed.
    matching::solve(*model, MatchContext{designed, designFlags, designState.cycle}, scaledMaps,
                    *setup, point, near ? near->unknowns : QVector<double>(), s);
    if (s.matched && !withinEnthalpyFit(s.cycle.Tg, designFlags.gas)) {
        s.matched = false;
        s.reason = outsideEnthalpyFit(tr("turbine inlet temperature"), designFlags.gas);
        return s;
    }
    // The chamber's entry: behind the compressor, or a ramjet's inlet.
    const bool compressed = model->components.size() > 0;
    if (s.matched && !withinEnthalpyFit(s.cycle.Tk, designFlags.gas)) {
        s.matched = false;
        s.reason = outsideEnthalpyFit(compressed ? tr("compressor exit temperature")
                                                 : tr("chamber entry temperature"),
                                      designFlags.gas);
        return s;
    }
    // `describe` can still unmatch the point when a column is not finite.
    if (s.matched)
        describe(s);
    // No fuel burns where the chamber would have to cool the air.
    if (s.matched && !(s.cycle.gT > 0)) {
        s.matched = false;
        s.reason =
            compressed
                ? tr("the turbine inlet temperature is not above the compressor exit temperature")
                : tr("the chamber exit temperature is not above its entry temperature");
    }
    // What has no physical meaning at a matched point, as at a design point.
    if (s.matched)
        s.findings = physicalFindings(designed, s.cycle, designFlags);
    return s;
}

OperatingState OffDesign::maximumRating(double H, double Mp, const OperatingLimits& limits) const {
    OperatingState none;
    if (!designState.matched || !model) {
        none.reason = designState.reason;
        return none;
    }
    // At least one of the three limits must be finite.
    if (!std::isfinite(limits.Tg) && !std::isfinite(limits.N) &&
        !std::isfinite(limits.surgeMargin)) {
        none.reason = tr("a maximum rating needs a limit on Tg, N or the surge margin");
        return none;
    }
    // How far a point oversteps the limits, the largest overstep, relative;
    // the limiter's name with it. An unmatched point oversteps them.
    struct Overstep {
        double by = 0;
        const char* limiter = "";
    };
    // Tg and N overstep as relative excesses, the surge margin as an absolute difference: Tg 1500
    // against 1600 is -0.0625, N 1.0 against 1.05 is -0.048, a margin 0.20 against 0.15 is -0.05;
    // the largest, here N, wins. Starting at -1 means steps below -1 leave by = -1 with no name.
    const auto overstep = [&](const OperatingState& s) {
        Overstep o{-1, ""};
        if (!s.matched)
            return Overstep{1, "unmatched"};
        const auto take = [&](double by, const char* name) {
            if (by > o.by)
                o = {by, name};
        };
        if (std::isfinite(limits.Tg))
            take(s.cycle.Tg / limits.Tg - 1, "Tg");
        // A governed spool's speed is not the throttle's to limit.
        if (std::isfinite(limits.N))
            for (int i = 0; i < s.spoolSpeeds.size(); ++i)
                if (i != model->governedSpool)
                    take(s.spoolSpeeds[i] / limits.N - 1, "N");
        if (std::isfinite(limits.surgeMargin))
            for (const ComponentOperation& c : s.components)
                if (std::isfinite(c.surgeMargin))
                    take(limits.surgeMargin - c.surgeMargin, "surgeMargin");
        return o;
    };
    const double highest =
        designFlags.gas.realGas() ? thermo::highestT : properties::enthalpyHighestT;
    // The top is the Tg limit capped at the fit's highest temperature.
    const double top = std::isfinite(limits.Tg) ? std::min(limits.Tg, highest) : highest;
    const auto at = [&](double Tg, const OperatingState* near) {
        OperatingPoint p;
        p.H = H;
        p.Mp = Mp;
        p.Tg = Tg;
        return operate(p, near);
    };
    OperatingState upper = at(top, nullptr);
    // When the top keeps every limit it is the rating; Tg is named only when the Tg limit, not the
    // fit, set the top.
    if (upper.matched && overstep(upper).by <= 0) {
        upper.limiter =
            std::isfinite(limits.Tg) && top == limits.Tg ? QStringLiteral("Tg") : QString();
        return upper;
    }
    // A throttle below every limit: from the design's Tg down.
    double low = std::min(designState.cycle.Tg, top);
    OperatingState lower = at(low, nullptr);
    while (!(lower.matched && overstep(lower).by < 0) && low > 0.3 * designState.cycle.Tg) {
        low *= 0.95;
        lower = at(low, nullptr);
    }
    if (!(lower.matched && overstep(lower).by < 0)) {
        none.reason = tr("no matched point keeps the limits at this flight condition");
        return none;
    }
    // `best` holds the latest evaluated point that matched within the limits, and each trial
    // starts from its unknowns.
    OperatingState best = lower;
    const auto residual = [&](double Tg) {
        OperatingState s = at(Tg, &best);
        const double by = overstep(s).by;
        if (s.matched && by <= 0)
            best = std::move(s);
        return by;
    };
    // The bracket changes sign: `lower` is below 0, and `upper` either oversteps or is unmatched
    // at +1. The solver's interval is discarded and a failure is swallowed; `best` carries the
    // result either way.
    std::uintmax_t iterations = 60;
    try {
        boost::math::tools::toms748_solve(
            residual, low, top, overstep(lower).by, overstep(upper).by,
            boost::math::tools::eps_tolerance<double>(30), iterations);
    } catch (const std::exception&) {
    }
    // The limit that binds, or what stops the matching just above.
    const OperatingState above = at(best.cycle.Tg * (1 + 1e-6), &best);
    const Overstep binding = overstep(above);
    best.limiter =
        !above.matched && !above.stop.isEmpty() ? above.stop : QLatin1String(binding.limiter);
    return best;
}
