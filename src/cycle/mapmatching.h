#pragma once

#include "cycle/matching.h"

#include <QVector>

#include <vector>

// The matching of an engine's operating point on its components' maps,
// shared by every engine. The unknowns, each relative to its design value
// (or, an R-line, in the map's own units):
//   - the speed of each spool but a governed one;
//   - each compressor's R-line;
//   - each turbine's efficiency;
//   - the air flow Gv and the turbine inlet temperature Tg;
//   - the engine's own unknowns.
// The conditions:
//   - each compressor passes the corrected flow its map gives;
//   - each turbine's efficiency and corrected flow are its map's at its
//     pressure ratio and corrected speed;
//   - each nozzle passes the flow through its throat;
//   - the throttle (Tg, N, P or Ne) holds;
//   - the engine's own conditions.
// Eigen's hybrid Powell solver (MINPACK's hybrd) solves them together, from a
// neighbouring point or the design, stepping there from the design when a
// direct start fails.
namespace matching {

// What the design fixes: each component's scaled map and design values, each
// nozzle's areas.
struct Setup {
    struct Component {
        double inletT = 0; // K, at design, for the corrected speed
        double flow = 0;   // corrected flow at design
        double efficiency = 0;
        double designCoordinate = 0; // the map's design R-line (compressors)
    };
    struct Nozzle {
        double throat = 0;         // m^2
        double exitOverThroat = 0; // of a converging-diverging nozzle; 0: converging
    };
    std::vector<Component> components;
    std::vector<Nozzle> nozzles;
    std::vector<double> unknownDesign; // the engine's own unknowns at design
    int size = 0;                      // of the unknowns and of the conditions
};

// The setup of a model at its design state; the maps are scaled already.
Setup setUp(const MatchingModel& model, const MatchContext& c, const QVector<ScaledMap>& maps);

// A compressor's flow corrected to the standard day, kg/s; a turbine's flow
// parameter G sqrt(T)/p, kg K^0.5/(s kPa).
double correctedFlow(const MatchedComponent& m, const MatchContext& c, const CalcState& s);

// The k and R of a nozzle's stream at a state.
struct StreamGas {
    double k = 0, R = 0;
};
StreamGas nozzleGas(const MatchedNozzle& n, const MatchContext& c, const CalcState& s);

// The exit over throat area of a nozzle at a state where it expands fully:
// a converging-diverging nozzle's fixed areas; 0 of a converging nozzle.
double exitOverThroatAt(const MatchedNozzle& n, const MatchContext& c, const CalcState& s);

// Solves an operating point into out (cycle, matched or reason, spools and
// components); `start` the unknowns of a neighbouring point (empty: the design).
void solve(const MatchingModel& model, const MatchContext& c, const QVector<ScaledMap>& maps,
           const Setup& setup, const OperatingPoint& p, const QVector<double>& start,
           OperatingState& out);

} // namespace matching
