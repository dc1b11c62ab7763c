// Times a design point of every engine in the real-gas model (the cycle
// alone, and a whole Run with its range and physical checks) and a
// 1000 x 1000 sweep of altitude and flight Mach number of each in processor
// time. Targets: under 20 us a design point on one core, under 20 s a sweep.
// Run by hand: ./build/pyrmox_realgas_bench [repetitions]
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    EngineFlags flags;
    flags.gas.model = GasModelKind::real;

    std::printf("%-14s %16s %16s %22s\n", "engine", "cycle, median", "Run, median",
                "1000 x 1000 sweep, CPU");
    for (const Engine* engine : engines()) {
        const QList<double> inputs = defaultInputs(*engine);
        CalcState s;
        setGasConstants(s);
        DirectProperties direct;
        std::vector<double> cycles, runs;
        QElapsedTimer clock;
        constexpr int batch = 50;
        for (int i = 0; i < repetitions; ++i) {
            clock.start();
            for (int j = 0; j < batch; ++j)
                runCycle(*engine, s, direct, flags);
            cycles.push_back(clock.nsecsElapsed() / 1e3 / batch);
            clock.start();
            for (int j = 0; j < batch; ++j)
                runEngine(*engine, s, inputs, flags);
            runs.push_back(clock.nsecsElapsed() / 1e3 / batch);
        }

        // Altitude 0 to 11 km by flight Mach number 0 to 0.9 (the ramjet
        // from Mach 1.5 to 3), a whole Run each.
        const int H = inputIndex(*engine, QStringLiteral("H"));
        const int Mp = inputIndex(*engine, QStringLiteral("Mp"));
        const bool ram = inputIndex(*engine, QStringLiteral("pik")) < 0;
        QList<double> point = inputs;
        // Supersonic flight through the supersonic inlet and a fully expanding nozzle.
        EngineFlags sweepFlags = flags;
        sweepFlags.subsonicInlet = sweepFlags.convergingNozzle = !ram;
        double thrust = 0; // kept, so that the sweep is not optimised away
        const std::clock_t start = std::clock();
        for (int i = 0; i < 1000; ++i)
            for (int j = 0; j < 1000; ++j) {
                point[H] = 11000.0 * i / 999;
                point[Mp] = ram ? 1.5 + 1.5 * j / 999 : 0.9 * j / 999;
                runEngine(*engine, s, point, sweepFlags);
                thrust += s.Pud + s.Neud;
            }
        const double cpu = double(std::clock() - start) / CLOCKS_PER_SEC;
        std::printf("%-14s %13.2f us %13.2f us %20.2f s  (%g)\n", engine->id, median(cycles),
                    median(runs), cpu, thrust > 0 ? 1.0 : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
