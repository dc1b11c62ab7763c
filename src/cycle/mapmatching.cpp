/*
 * Solves an engine's off-design operating point by matching its components on their scaled maps. A
 * Problem lays the unknowns out in one vector (each compressor's speed and R-line, each turbine's
 * efficiency, then Gv, Tg and the engine's own), builds the cycle state from them, runs the cycle
 * and returns one residual per condition. solveFrom hands this square system to Eigen's hybrid
 * solver. solve tries a direct start first, then walks to the target in 4, 16 and 64 steps, first
 * from the start and then from the design. physicalReason and describe turn a solved vector into
 * spool speeds, component operating points and a reason why the engine cannot run there.
 */
#include "cycle/mapmatching.h"

#include "cycle/run.h"
#include "cycle/steps.h"

#include <QCoreApplication>

#include <Eigen/Core>
#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <cmath>
#include <variant>

namespace matching {

namespace {

// The standard day that compressor flows are corrected to in correctedFlow; turbine flow
// parameters use no reference state.
constexpr double standardT = 288.15;   // K
constexpr double standardP = 101325.0; // Pa

QString tr(const char* text) {
    return QCoreApplication::translate("OffDesign", text);
}

bool isCompressor(const MatchedComponent& m) {
    return m.row.kind == MapComponentRow::compressor;
}

// The most compressors and turbines an engine has on maps.
constexpr std::size_t maxComponents = 8;

// Where the unknowns lie in their vector.
struct Layout {
    int components = 0; // each compressor two (speed, R-line), each turbine one (efficiency)
    int Gv = 0, Tg = 0, own = 0, size = 0;
    std::vector<int> first; // of each component

    // Example: a compressor, then a turbine, then two own unknowns: the compressor takes 0 and 1,
    // the turbine 2, Gv 3, Tg 4, the own unknowns 5 and 6, so size is 7.
    explicit Layout(const MatchingModel& m) {
        int i = 0;
        for (const MatchedComponent& c : m.components) {
            first.push_back(i);
            i += isCompressor(c) ? 2 : 1;
        }
        Gv = i++;
        Tg = i++;
        own = i;
        size = i + int(m.unknowns.size());
    }
};

// The conditions: 1 per compressor, 2 per turbine, 1 per nozzle, the
// throttle and the engine's own.
int conditionCount(const MatchingModel& m) {
    // For the layout example, with one nozzle and two own conditions: 1 + 2 + 1 + 1 + 2 = 7. setUp
    // asserts that this equals the layout's size, so the solver gets a square system.
    int n = 0;
    for (const MatchedComponent& c : m.components)
        n += isCompressor(c) ? 1 : 2;
    return n + int(m.nozzles.size()) + 1 + m.conditionCount;
}

const maps::CompressorMap& compressorMap(const ScaledMap& s) {
    // std::get throws if the variant holds the other map kind; callers choose by the row's kind.
    return std::get<maps::CompressorMap>(s.map);
}

const maps::TurbineMap& turbineMap(const ScaledMap& s) {
    return std::get<maps::TurbineMap>(s.map);
}

// One operating point's problem: the unknowns into the state, the cycle, and
// the conditions' residuals.
class Problem {
public:
    // Only references are kept, so the model, context, maps, setup and point must outlive the
    // Problem.
    Problem(const MatchingModel& model, const MatchContext& c, const QVector<ScaledMap>& maps,
            const Setup& setup, const OperatingPoint& p)
        : m(model)
        , c(c)
        , maps(maps)
        , setup(setup)
        , p(p)
        , layout(model) {
        // A nozzle's throat at the point, once: it may take a cycle of its own.
        for (std::size_t n = 0; n < model.nozzles.size(); ++n)
            throatScales.push_back(model.throatScale ? model.throatScale(c, p, int(n)) : 1.0);
    }

    int size() const { return layout.size; }

    // The unknowns of the design.
    Eigen::VectorXd designUnknowns() const {
        // All unknowns are relative, so 1 at design, except a compressor's R-line, which is in the
        // map's own units and starts at the map's design R-line.
        Eigen::VectorXd x(layout.size);
        for (std::size_t i = 0; i < m.components.size(); ++i) {
            const int f = layout.first[i];
            if (isCompressor(m.components[i])) {
                x[f] = 1;
                x[f + 1] = setup.components[i].designCoordinate;
            } else {
                x[f] = 1;
            }
        }
        x[layout.Gv] = 1;
        x[layout.Tg] = 1;
        for (std::size_t i = 0; i < m.unknowns.size(); ++i)
            x[layout.own + int(i)] = 1;
        return x;
    }

    // The state at x, and the residuals (when f is given); false where a
    // residual is not finite.
    bool evaluate(const Eigen::VectorXd& x, CalcState& s, double* f = nullptr) const {
        const CalcState& d = c.design;
        // Each evaluation starts again from the design state, so nothing carries over from an
        // earlier x.
        s = d;
        s.H = p.H;
        s.Mp = p.Mp;
        s.nozzleOwnCritical = 1;
        s.Gv = d.Gv * x[layout.Gv];
        s.Tg = d.Tg * x[layout.Tg];
        for (std::size_t i = 0; i < m.unknowns.size(); ++i)
            s.*(m.unknowns[i].value) = setup.unknownDesign[i] * x[layout.own + int(i)];
        // This runs after Gv, Tg and the own unknowns are set and before the maps are read, so the
        // hook sees this x.
        if (m.prepare)
            m.prepare(c, p, s);
        // Each compressor's map point, read once for the cycle and its flow.
        maps::CompressorPoint onMap[maxComponents];
        for (std::size_t i = 0; i < m.components.size(); ++i) {
            const MatchedComponent& mc = m.components[i];
            const int first = layout.first[i];
            if (isCompressor(mc)) {
                // The map point is kept in onMap so the flow residual below reuses it rather than
                // reading the map a second time.
                const maps::CompressorPoint& point = onMap[i] =
                    maps_(i).scaling.at(compressorMap(maps_(i)), x[first], x[first + 1]);
                s.*(mc.pressureRatio) = point.pr;
                s.*(mc.efficiency) = point.eff;
            } else {
                // A turbine's efficiency is itself an unknown; its map efficiency is matched later
                // as a condition.
                s.*(mc.efficiency) = setup.components[i].efficiency * x[first];
            }
        }
        for (std::size_t n = 0; n < m.nozzles.size(); ++n)
            if (m.nozzles[n].exitAreaRatio)
                s.*(m.nozzles[n].exitAreaRatio) = setup.nozzles[n].exitOverThroat;
        DirectProperties direct;
        // The cycle fills the rest of the state, including the inlet temperatures and pressure
        // ratios that the residuals read.
        runCycle(c.engine, s, direct, c.flags);
        // Without f only the state is wanted, as in solve and describe.
        if (!f)
            return true;

        int r = 0;
        // Spool speeds are taken after the cycle, because they need the compressors' inlet
        // temperatures from it.
        const std::vector<double> speeds = spoolSpeeds(x, s);
        for (std::size_t i = 0; i < m.components.size(); ++i) {
            const MatchedComponent& mc = m.components[i];
            const Setup::Component& design = setup.components[i];
            const double flow = correctedFlow(mc, c, s);
            if (isCompressor(mc)) {
                // Example: the cycle puts 10.5 through the compressor, its map gives 10 and the
                // design flow is 10, so the residual is 0.05.
                f[r++] = (flow - onMap[i].wc) / design.flow;
            } else {
                const maps::TurbinePoint point = maps_(i).scaling.at(
                    turbineMap(maps_(i)), turbineSpeed(i, speeds, s), s.*(mc.pressureRatio));
                // The turbine is read at its corrected speed and at the pressure ratio the cycle
                // gave. Its unknown efficiency must equal the map's, written as a ratio less 1.
                f[r++] = s.*(mc.efficiency) / point.eff - 1;
                f[r++] = (flow - point.wc) / design.flow;
            }
        }
        for (std::size_t n = 0; n < m.nozzles.size(); ++n)
            f[r++] = nozzleResidual(int(n), s);
        f[r++] = throttleResidual(s, speeds);
        // The engine's own conditions fill the last conditionCount entries, starting at f + r.
        if (m.conditions)
            m.conditions(c, p, s, f + r);
        r += m.conditionCount;
        // A false return makes the Functor return -1, which stops the solver.
        for (int i = 0; i < r; ++i)
            if (!std::isfinite(f[i]))
                return false;
        return true;
    }

    // The relative mechanical speed of each spool: its compressor's corrected
    // speed at its inlet temperature; a governed spool's is the design's.
    std::vector<double> spoolSpeeds(const Eigen::VectorXd& x, const CalcState& s) const {
        // A spool with no compressor keeps a relative speed of 1.
        std::vector<double> speeds(m.spools.size(), 1.0);
        for (std::size_t i = 0; i < m.components.size(); ++i) {
            const MatchedComponent& mc = m.components[i];
            if (isCompressor(mc))
                speeds[std::size_t(mc.row.spool)] =
                    x[layout.first[i]] * std::sqrt(s.*(mc.inletT) / setup.components[i].inletT);
        }
        return speeds;
    }

    double turbineSpeed(std::size_t i, const std::vector<double>& speeds,
                        const CalcState& s) const {
        const MatchedComponent& mc = m.components[i];
        // This undoes the spool's correction at the turbine's own inlet temperature, giving the
        // relative corrected speed its map is read at.
        return speeds[std::size_t(mc.row.spool)] /
               std::sqrt(s.*(mc.inletT) / setup.components[i].inletT);
    }

    double throatScale(int n) const { return throatScales[std::size_t(n)]; }

    // The flow reaching the nozzle less the flow its throat passes, over the
    // design's flow.
    double nozzleResidual(int n, const CalcState& s) const {
        const MatchedNozzle& nozzle = m.nozzles[std::size_t(n)];
        const StreamGas gas = nozzleGas(nozzle, c, s);
        const Setup::Nozzle& areas = setup.nozzles[std::size_t(n)];
        const double passed = areas.throat * throatScale(n) *
                              nozzleFlowDensity(s.*(nozzle.inletP), s.*(nozzle.inletT), s.pn, gas.k,
                                                gas.R, areas.exitOverThroat);
        // Normalised by the nozzle's design flow, the same way the component residuals use theirs.
        return (nozzle.flow(c, s) - passed) / nozzle.flow(c, c.design);
    }

    double throttleResidual(const CalcState& s, const std::vector<double>& speeds) const {
        // A non-finite value marks a throttle as unused. They are tried in the order N, P, Ne, and
        // Tg is the fallback. N is compared as an absolute difference, since speeds are already
        // relative. With no spools the residual is NaN, which stops the solver.
        if (std::isfinite(p.N))
            return speeds.empty() ? std::nan("") : speeds[0] - p.N;
        if (std::isfinite(p.P))
            return (s.P - p.P) / c.design.P;
        if (std::isfinite(p.Ne))
            return (s.Ne - p.Ne) / c.design.Ne;
        return s.Tg / p.Tg - 1;
    }

    const ScaledMap& maps_(std::size_t i) const { return maps[int(i)]; }

    const MatchingModel& m;
    const MatchContext& c;
    const QVector<ScaledMap>& maps;
    const Setup& setup;
    const OperatingPoint& p;
    Layout layout;
    std::vector<double> throatScales;
};

// The problem as Eigen's solver asks for it.
struct Functor {
    using Scalar = double;
    // Dynamic sizes, as Eigen's HybridNonLinearSolver expects of a functor whose size is known
    // only at run time.
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;

    const Problem& problem;
    // Mutable because operator() is const yet must write the cycle state; each call overwrites it.
    mutable CalcState state;

    int inputs() const { return problem.size(); }
    int values() const { return problem.size(); }
    // A negative return stops the solver: a residual that is not finite.
    int operator()(const Eigen::VectorXd& x, Eigen::VectorXd& f) const {
        return problem.evaluate(x, state, f.data()) ? 0 : -1;
    }
};

double largest(const Eigen::VectorXd& f) {
    // An empty vector gives 0, because maxCoeff is not defined on an empty vector.
    return f.size() == 0 ? 0.0 : f.cwiseAbs().maxCoeff();
}

// Solves from x in place; whether every condition holds.
bool solveFrom(const Problem& problem, Eigen::VectorXd& x) {
    Functor functor{problem, {}};
    Eigen::VectorXd f(problem.size());
    if (functor(x, f) != 0)
        return false;
    // A start at the solution (the design point) is given back as it is.
    if (largest(f) <= 1e-13)
        return true;
    Eigen::HybridNonLinearSolver<Functor> solver(functor);
    // xtol bounds the relative step. maxfev for 7 unknowns is 480 evaluations. factor 10 sets the
    // initial step bound.
    solver.parameters.xtol = 1e-13;
    solver.parameters.maxfev = 60 * (problem.size() + 1);
    solver.parameters.factor = 10;
    Eigen::VectorXd trial = x;
    // The Jacobian is taken by finite differences. The solver's status is not read; the result is
    // judged by evaluating it again below.
    solver.solveNumericalDiff(trial);
    // The negated test also rejects a NaN maximum. On any failure x stays as it was, so a caller
    // keeps its last good vector.
    if (functor(trial, f) != 0 || !(largest(f) <= conditionTolerance))
        return false;
    x = trial;
    return true;
}

// The operating point a fraction t of the way from `from` to `to`, set by
// the same throttle.
OperatingPoint between(const OperatingPoint& from, const OperatingPoint& to, double t) {
    // Copying `to` keeps the target's other fields. Example: t = 0.25 with Tg going from 1200 to
    // 1000 gives 1150.
    OperatingPoint p = to;
    const auto blend = [t](double a, double b) { return a + (b - a) * t; };
    p.H = blend(from.H, to.H);
    p.Mp = blend(from.Mp, to.Mp);
    p.Tg = blend(from.Tg, to.Tg);
    // A NaN at either end blends to NaN, so a throttle that neither point uses stays unused on the
    // way.
    p.N = blend(from.N, to.N);
    p.P = blend(from.P, to.P);
    p.Ne = blend(from.Ne, to.Ne);
    return p;
}

// The start's operating point under the target's throttle.
OperatingPoint startPoint(const OperatingPoint& to, const CalcState& s, double N) {
    OperatingPoint p = to;
    p.H = s.H;
    p.Mp = s.Mp;
    p.Tg = s.Tg;
    // Only the throttle the target uses takes the start's value, so that one blends between finite
    // ends.
    if (std::isfinite(to.N))
        p.N = N;
    if (std::isfinite(to.P))
        p.P = s.P;
    if (std::isfinite(to.Ne))
        p.Ne = s.Ne;
    return p;
}

// Why a solved point is not one the engine can run at: surge, a speed off
// its map, a nozzle that cannot pass the flow; empty when it can.
QString physicalReason(const MatchingModel& m, const OperatingState& out,
                       const QVector<ScaledMap>& maps, QString* stop = nullptr) {
    const auto stopped = [stop](const char* name) {
        if (stop)
            *stop = QLatin1String(name);
    };
    // The first compressor at fault decides the result, checked in this order: surge, over-speed,
    // below idle, choke. Nozzles come after all compressors.
    for (int i = 0; i < out.components.size(); ++i) {
        const ComponentOperation& op = out.components[i];
        const MapComponentRow& row = m.components[std::size_t(i)].row;
        if (row.kind != MapComponentRow::compressor)
            continue;
        const maps::CompressorMap& map = compressorMap(maps[i]);
        const maps::CompressorPoint point = maps[i].scaling.at(map, op.speed, op.coordinate);
        // A negative surge margin counts as surge even between the R-lines, because the margin is
        // measured at constant flow.
        if (point.lineSide == maps::AxisSide::below || op.surgeMargin < 0) {
            stopped("surge");
            return tr("the %1 would surge: its operating point lies beyond the surge line")
                .arg(tr(row.name));
        }
        if (point.speedSide == maps::AxisSide::above) {
            stopped("Nc");
            return tr("over-speed: the %1's corrected speed %2 is above its map's highest speed "
                      "line")
                .arg(tr(row.name))
                .arg(op.speed, 0, 'f', 3);
        }
        if (point.speedSide == maps::AxisSide::below) {
            stopped("idle");
            return tr("the %1's corrected speed %2 is below its map's lowest speed line: the "
                      "engine would run below idle")
                .arg(tr(row.name))
                .arg(op.speed, 0, 'f', 3);
        }
        if (point.lineSide == maps::AxisSide::above) {
            stopped("choke");
            return tr("the %1 would run past choke, beyond its map's last R-line")
                .arg(tr(row.name));
        }
    }
    for (const MatchedNozzle& n : m.nozzles)
        if (!(out.cycle.*(n.pressureRatio) > 1)) {
            stopped("nozzle");
            return tr("the %1 cannot pass the flow: its pressure ratio would fall to 1")
                .arg(tr(n.name));
        }
    return QString();
}

// Spool speeds and the components on their maps, of a solved x.
void describe(const Problem& problem, const Eigen::VectorXd& x, OperatingState& out) {
    const MatchingModel& m = problem.m;
    const CalcState& s = out.cycle;
    const std::vector<double> speeds = problem.spoolSpeeds(x, s);
    out.spoolSpeeds = QVector<double>(speeds.begin(), speeds.end());
    out.components.clear();
    for (std::size_t i = 0; i < m.components.size(); ++i) {
        const MatchedComponent& mc = m.components[i];
        const ScaledMap& scaled = problem.maps[int(i)];
        ComponentOperation op;
        op.stem = mc.row.stem;
        const int first = problem.layout.first[i];
        if (isCompressor(mc)) {
            const maps::CompressorMap& map = compressorMap(scaled);
            const maps::CompressorPoint point = scaled.scaling.at(map, x[first], x[first + 1]);
            // For a compressor the coordinate is its R-line; for a turbine, below, it is its
            // pressure ratio.
            op.speed = x[first];
            op.coordinate = x[first + 1];
            op.flow = point.wc;
            op.pressureRatio = point.pr;
            op.efficiency = point.eff;
            // The margin is measured at constant corrected flow, as CompressorMap::surgeMargin
            // does it.
            op.surgeMargin = scaled.scaling.surgeMargin(map, x[first], x[first + 1]);
        } else {
            op.speed = problem.turbineSpeed(i, speeds, s);
            op.coordinate = s.*(mc.pressureRatio);
            const maps::TurbinePoint point =
                scaled.scaling.at(turbineMap(scaled), op.speed, op.coordinate);
            op.flow = point.wc;
            op.pressureRatio = op.coordinate;
            op.efficiency = point.eff;
        }
        out.components << op;
    }
    // The solved unknowns are kept whole, so they can come back as `start` for a neighbouring
    // point with the size solve checks for.
    out.unknowns = QVector<double>(x.data(), x.data() + x.size());
}

} // namespace

double correctedFlow(const MatchedComponent& m, const MatchContext& c, const CalcState& s) {
    const double T = s.*(m.inletT);
    const double p = s.*(m.inletP);
    // Example: 10 kg/s at 288.15 K and 101325 Pa gives 10. A turbine with 10 kg/s at 1600 K and
    // 1,000,000 Pa gives 10 * 40 / 1000 = 0.4, with p in kPa.
    return isCompressor(m) ? m.flow(c, s) * std::sqrt(T / standardT) / (p / standardP)
                           : m.flow(c, s) * std::sqrt(T) / (p / 1000);
}

double criticalPressureRatio(double k) {
    // Example: k = 1.4 gives 1.2^3.5, about 1.893.
    return std::pow((k + 1) / 2, k / (k - 1));
}

double nozzleFlowDensity(double p0, double T0, double pn, double k, double R,
                         double exitOverThroat) {
    const double critical = criticalPressureRatio(k);
    // Per unit area where the static pressure is p0/pr.
    const auto density = [&](double pr) {
        const double a = std::pow(pr, -2 / k) - std::pow(pr, -(k + 1) / k);
        // The factor a is clamped at zero, so a pressure ratio below 1 gives no density rather
        // than the square root of a negative.
        return p0 * std::sqrt(2 * k / ((k - 1) * R * T0) * std::max(a, 0.0));
    };
    const double pr = p0 / pn;
    const double choked = density(critical);
    // No flow when the inlet pressure does not exceed the ambient, or when the ratio is NaN.
    if (!(pr > 1))
        return 0;
    if (exitOverThroat <= 0)
        return pr >= critical ? choked : density(pr);
    // With an exit area, the density at the pressure ratio (capped at critical) is scaled by the
    // area ratio, and the result never exceeds the throat's choked density.
    return std::min(exitOverThroat * density(std::min(pr, critical)), choked);
}

double exitOverThroatAt(const MatchedNozzle& n, const MatchContext& c, const CalcState& s) {
    if (c.flags.convergingNozzle)
        return 0;
    // gasModelOf gets a copy, so the caller's state stays as it is.
    CalcState copy = s;
    DirectProperties direct;
    const std::unique_ptr<GasModel> gas = gasModelOf(c.flags, copy, direct);
    const Flow in = cycle::flowAt(s.*(n.inletP), s.*(n.inletT), n.gas ? n.gas(s) : Composition{});
    // The area ratio at which the inlet stream expands fully to the ambient pressure pn.
    return cycle::fullExpansionAreaRatio(in, s.pn, *gas);
}

StreamGas nozzleGas(const MatchedNozzle& n, const MatchContext& c, const CalcState& s) {
    const Composition gas = n.gas ? n.gas(s) : Composition{};
    if (!c.flags.gas.realGas()) {
        if (gas.kind == GasKind::air)
            return {s.kAir, s.RAir};
        // For ideal gas, only air takes its own R; every other stream takes RGas, with k chosen by
        // the stream's kind.
        return {gas.kind == GasKind::afterburner ? s.kAb
                : gas.kind == GasKind::mixer     ? s.kMix
                                                 : s.kGas,
                s.RGas};
    }
    CalcState copy = s;
    DirectProperties direct;
    const std::unique_ptr<GasModel> model = gasModelOf(c.flags, copy, direct);
    // With real gas, k is taken at the nozzle's inlet temperature.
    return {model->k(gas, s.*(n.inletT)), model->R(gas)};
}

Setup setUp(const MatchingModel& model, const MatchContext& c, const QVector<ScaledMap>& maps) {
    const CalcState& d = c.design;
    Setup setup;
    for (std::size_t i = 0; i < model.components.size(); ++i) {
        const MatchedComponent& mc = model.components[i];
        Setup::Component component;
        component.inletT = d.*(mc.inletT);
        component.flow = correctedFlow(mc, c, d);
        component.efficiency = d.*(mc.efficiency);
        // Turbines keep a designCoordinate of 0; their coordinate at run time is the pressure
        // ratio.
        if (isCompressor(mc))
            component.designCoordinate = compressorMap(maps[int(i)]).tables().designRline;
        setup.components.push_back(component);
    }
    for (const MatchedNozzle& n : model.nozzles) {
        const StreamGas gas = nozzleGas(n, c, d);
        Setup::Nozzle areas;
        areas.exitOverThroat = exitOverThroatAt(n, c, d);
        // Sizing the throat this way passes exactly the design flow at the design state, so with a
        // throat scale of 1 the nozzle's residual there is 0.
        areas.throat = n.flow(c, d) / nozzleFlowDensity(d.*(n.inletP), d.*(n.inletT), d.pn, gas.k,
                                                        gas.R, areas.exitOverThroat);
        setup.nozzles.push_back(areas);
    }
    for (const MatchedUnknown& u : model.unknowns)
        setup.unknownDesign.push_back(d.*(u.value));
    // Problem::evaluate keeps compressor points in an array of maxComponents.
    Q_ASSERT(model.components.size() <= maxComponents);
    setup.size = Layout(model).size;
    Q_ASSERT(setup.size == conditionCount(model));
    return setup;
}

void solve(const MatchingModel& model, const MatchContext& c, const QVector<ScaledMap>& maps,
           const Setup& setup, const OperatingPoint& p, const QVector<double>& start,
           OperatingState& out) {
    const Problem problem(model, c, maps, setup, p);
    Eigen::VectorXd x = problem.designUnknowns();
    // The start's own point: a neighbour's, or the design.
    CalcState from = c.design;
    double fromN = 1;
    // A start is used only when its size matches this problem; otherwise the design is the start.
    if (start.size() == problem.size()) {
        const Eigen::VectorXd near = Eigen::Map<const Eigen::VectorXd>(start.data(), start.size());
        // Only the state is needed here, to take its H, Mp, Tg and throttle value for the start's
        // operating point.
        problem.evaluate(near, from);
        const std::vector<double> speeds = problem.spoolSpeeds(near, from);
        fromN = speeds.empty() ? 1 : speeds[0];
        x = near;
    }
    const OperatingPoint origin = startPoint(p, from, fromN);
    Eigen::VectorXd solved = x;
    // The direct attempt goes straight from the start to the target.
    bool found = solveFrom(problem, solved);
    // The last point solved on the way there, to say why the way ends.
    Eigen::VectorXd lastSolved = x;
    OperatingPoint lastPoint = origin;
    // Step there from the start, then from the design, in more and more steps.
    bool leftMaps = false; // on the way: the way ends there
    // Attempt 0 walks from the start and attempt 1 from the design. Leaving the maps ends both,
    // because another way to the same point would not help.
    for (int attempt = 0; !found && !leftMaps && attempt < 2; ++attempt) {
        const Eigen::VectorXd x0 = attempt == 0 ? x : problem.designUnknowns();
        const OperatingPoint o = attempt == 0 ? origin : startPoint(p, c.design, 1);
        if (attempt == 1 && start.isEmpty())
            break; // the design was the start already
        // Each refinement restarts the walk from x0 in four times as many steps: 4, 16, then 64.
        for (int steps = 4; !found && !leftMaps && steps <= 64; steps *= 4) {
            Eigen::VectorXd walk = x0;
            bool onPath = true;
            for (int k = 1; k <= steps && onPath && !leftMaps; ++k) {
                const OperatingPoint q = between(o, p, double(k) / steps);
                const Problem step(model, c, maps, setup, q);
                // Each step starts from the previous step's solution, so a failed step ends this
                // walk.
                onPath = solveFrom(step, walk);
                if (onPath && attempt == 0) {
                    lastSolved = walk;
                    lastPoint = q;
                    // A way that leaves the maps ends there: the point
                    // beyond is no more one the engine can run at.
                    OperatingState onTheWay;
                    step.evaluate(walk, onTheWay.cycle);
                    describe(step, walk, onTheWay);
                    // The last step is the target itself. Its off-map case is reported by the
                    // final physicalReason instead, as a solved but unmatched point.
                    leftMaps = k < steps && !physicalReason(model, onTheWay, maps).isEmpty();
                }
            }
            if (onPath && !leftMaps) {
                solved = walk;
                found = true;
            }
        }
    }
    if (!found) {
        out.reason = tr("no operating point matches here: the search does not converge");
        const Problem last(model, c, maps, setup, lastPoint);
        OperatingState onTheWay;
        if (last.evaluate(lastSolved, onTheWay.cycle)) {
            describe(last, lastSolved, onTheWay);
            const QString why = physicalReason(model, onTheWay, maps, &out.stop);
            // The throttle is by temperature when N, P and Ne are all unused.
            const bool byTemperature =
                !std::isfinite(p.N) && !std::isfinite(p.P) && !std::isfinite(p.Ne);
            // When the walk stopped because it left the maps, lastSolved is that point, so its
            // reason is given here.
            if (!why.isEmpty())
                out.reason = tr("on the way to this point the engine leaves its maps: %1").arg(why);
            else if (byTemperature && p.Tg < lastPoint.Tg)
                // The operating line turns back: below this temperature no
                // speed lets the turbines drive the compressors.
                out.reason = tr("the engine would run below idle: no point of its operating line "
                                "has a turbine inlet temperature below about %1 K here (set the "
                                "throttle by N for slower speeds)")
                                 .arg(lastPoint.Tg, 0, 'f', 0);
        }
        return;
    }
    problem.evaluate(solved, out.cycle);
    describe(problem, solved, out);
    out.reason = physicalReason(model, out, maps, &out.stop);
    // A point that solves but lies off a map, or has a nozzle that cannot pass its flow, is
    // returned with its reason and matched false.
    out.matched = out.reason.isEmpty();
}

} // namespace matching
