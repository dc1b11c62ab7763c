// Times the searches of every engine on one core (processor time) and prints
// the cycle evaluations of each: a goal seek of the thrust (or power) by the
// air flow, one of the specific thrust (or power) by the compressor pressure
// ratio, and the least specific fuel consumption over the pressure ratio and
// the turbine entry temperature with the specific thrust (or power) kept at
// 90 % of the default point's at least. Run by hand: ./build/pyrmox_solvebench [repetitions]
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "outputs/solve.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The first input or result of one of the quantities, in table order.
template <class Field> int firstOf(Rows<Field> fields, std::initializer_list<Quantity> quantities) {
    for (const Quantity q : quantities)
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].quantity == q && fields[i].caption)
                return int(i);
    return -1;
}

SolveVariable whole(const Engine& engine, int input) {
    SolveVariable v;
    v.input = input;
    defaultSolveRange(engine.inputs[std::size_t(input)], v.from, v.to);
    return v;
}

double resultAt(const Engine& engine, const QList<double>& inputs, int result) {
    CalcState s;
    setGasConstants(s);
    runEngine(engine, s, inputs, {});
    return s.*(engine.results[std::size_t(result)].value);
}

// Median milliseconds of processor time and the evaluations of one search.
void time(const char* what, const SolveSpec& spec, int repetitions) {
    std::vector<double> ms;
    SolveAnswer answer;
    for (int i = 0; i < repetitions; ++i) {
        const std::clock_t start = std::clock();
        answer = solve(spec);
        ms.push_back(1e3 * double(std::clock() - start) / CLOCKS_PER_SEC);
    }
    std::printf("  %-44s %9.3f ms %7d evaluations  %s\n", what, median(ms), answer.evaluations,
                solveStatusName(answer.status));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    for (const Engine* engine : engines()) {
        std::printf("%s\n", engine->engineType);
        SolveSpec base;
        base.engine = engine;
        base.base = defaultInputs(*engine);
        const int pik = 2, tg = 3; // the common third and fourth inputs
        const int flow = firstOf(engine->inputs, {Quantity::massFlow});
        const int thrust = firstOf(engine->results, {Quantity::force, Quantity::power});
        const int specific =
            firstOf(engine->results, {Quantity::specificThrust, Quantity::specificPower});
        const int consumption = firstOf(engine->results, {Quantity::specificFuelConsumption,
                                                          Quantity::powerSpecificFuelConsumption});

        SolveSpec goal = base;
        goal.result = thrust;
        goal.target = 1.3 * resultAt(*engine, base.base, thrust);
        goal.vary = {whole(*engine, flow)};
        time("goal seek: thrust by air flow", goal, repetitions);

        goal.result = specific;
        goal.target = 0.9 * resultAt(*engine, base.base, specific);
        goal.vary = {whole(*engine, pik)};
        time("goal seek: specific thrust by pressure ratio", goal, repetitions);

        SolveSpec optimum = base;
        optimum.kind = SolveKind::minimum;
        optimum.result = consumption;
        optimum.vary = {whole(*engine, pik), whole(*engine, tg)};
        optimum.vary[1].from = 1000; // K: a turbine entry temperature of today's engines
        optimum.vary[1].to = 1800;
        optimum.constraints = {{specific, false, 0.9 * resultAt(*engine, base.base, specific)}};
        time("optimum: consumption by pik and Tg, one limit", optimum, repetitions);
    }
    return 0;
}
