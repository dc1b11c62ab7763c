// Times the off-design matching on one core: an operating point of the
// turbojet and of the turbofan (throttled, climbing, cruising), and a flight
// envelope of 20 Mach numbers at 10 altitudes. Processor time of the thread,
// so that other loads of a shared machine do not count. Run by hand:
// ./build/pyrmox_offdesign_bench [repetitions]
#include "cycle/offdesign.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "outputs/offdesignmaps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor time of this thread, s.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("%-10s %28s %30s\n", "engine", "operating point, median",
                "20 x 10 envelope, median");
    std::printf("%-10s %28s %30s\n", "", "(processor time)", "(processor time)");
    for (const Engine* engine : engines()) {
        if (!hasOffDesign(*engine))
            continue;
        const auto design =
            std::make_shared<const OffDesign>(*engine, defaultInputs(*engine), EngineFlags{});
        const double Tg = design->designPoint().Tg;
        // Away from the design, where the search has work to do.
        const OperatingPoint points[] = {
            {0, 0, Tg - 200}, {5000, 0.5, Tg - 100}, {11000, 0.8, Tg}, {0, 0.3, Tg + 50}};
        std::vector<double> times;
        int matched = 0;
        for (int i = 0; i < repetitions; ++i)
            for (const OperatingPoint& p : points) {
                const double start = cpuSeconds();
                const OperatingState s = design->operate(p);
                times.push_back((cpuSeconds() - start) * 1e6);
                matched += s.matched;
            }

        MapSpec spec = defaultMapSpec(*design, design->designPoint());
        spec.altitudes.clear();
        for (int h = 0; h < 10; ++h)
            spec.altitudes << 1200.0 * h;
        spec.mach = {0, 0.95, 20};
        spec.throttleTg.steps = 0; // the envelope alone
        std::vector<double> maps;
        int mapMatched = 0;
        for (int i = 0; i < std::max(5, repetitions / 10); ++i) {
            OffDesignMaps map(design, spec);
            std::atomic<bool> cancel{false};
            std::atomic<int> done{0};
            const double start = cpuSeconds();
            map.compute(cancel, done);
            maps.push_back((cpuSeconds() - start) * 1e3);
            mapMatched = int(std::count_if(map.envelope().begin(), map.envelope().end(),
                                           [](const MapPoint& p) { return p.matched; }));
        }
        std::printf("%-10s %16.1f us (%d/%zu matched) %14.1f ms (%d/200 matched)\n", engine->id,
                    median(times), matched, times.size(), median(maps), mapMatched);
    }
    return 0;
}
