// Times the off-design matching on component maps on one core, for every
// engine with off-design at its default design (textbook gas): an operating
// point near the design, each solved from scratch; and a flight envelope of
// 20 Mach numbers (0 to 1.9, or the engine's highest) at 10 altitudes (0 to
// 18 km), once at the design's Tg, each point started from its neighbour,
// and once at the maximum rating within Tg = the design's and N = 1.05. Prints
// the share of points matched and why the others are not, counted.
// Processor time of the thread, so that other loads of a shared machine do
// not count. Run by hand: ./build/pyrmox_offdesign_bench [repetitions]
#include "cycle/offdesign.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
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

constexpr int machSteps = 20;
constexpr int altitudeSteps = 10;
constexpr double highestAltitude = 18000; // m

// The envelope's points, altitude after altitude, each over the Mach numbers.
struct Envelope {
    std::vector<OperatingState> points;
    double ms = 0;          // processor time
    double unmatchedMs = 0; // of it, on the points not matched
};

// The unmatched points' reasons with their numbers left out, so that the
// same reason at two points counts once: reason -> points.
QMap<QString, int> reasonsOf(const Envelope& e) {
    static const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?"));
    QMap<QString, int> reasons;
    for (const OperatingState& s : e.points)
        if (!s.matched)
            ++reasons[QString(s.reason).replace(number, QStringLiteral("#"))];
    return reasons;
}

int matchedOf(const Envelope& e) {
    return int(std::count_if(e.points.begin(), e.points.end(),
                             [](const OperatingState& s) { return s.matched; }));
}

// One envelope: `at` solves a point from an optional neighbour, the point
// before it at the same altitude, or at Mach 0 the one of the altitude below.
Envelope
envelope(double lowestMach, double highestMach,
         const std::function<OperatingState(double H, double Mp, const OperatingState* near)>& at) {
    Envelope e;
    e.points.reserve(machSteps * altitudeSteps);
    const double start = cpuSeconds();
    for (int h = 0; h < altitudeSteps; ++h) {
        const double H = highestAltitude * h / (altitudeSteps - 1);
        for (int m = 0; m < machSteps; ++m) {
            const double Mp = lowestMach + (highestMach - lowestMach) * m / (machSteps - 1);
            const OperatingState* near = nullptr;
            if (m > 0)
                near = &e.points.back();
            else if (h > 0)
                near = &e.points[std::size_t((h - 1) * machSteps)];
            if (near && !near->matched)
                near = nullptr;
            const double pointStart = cpuSeconds();
            e.points.push_back(at(H, Mp, near));
            if (!e.points.back().matched)
                e.unmatchedMs += (cpuSeconds() - pointStart) * 1e3;
        }
    }
    e.ms = (cpuSeconds() - start) * 1e3;
    return e;
}

void printReasons(const char* what, const Envelope& e) {
    const QMap<QString, int> reasons = reasonsOf(e);
    for (auto r = reasons.begin(); r != reasons.end(); ++r)
        std::printf("    %s, %3d not matched: %s\n", what, r.value(), qPrintable(r.key()));
}

} // namespace

int main(int argc, char* argv[]) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    for (const Engine* engine : engines()) {
        if (!hasOffDesign(*engine))
            continue;
        // A design in supersonic flight takes the supersonic inlet.
        const int machInput = inputIndex(*engine, QStringLiteral("Mp"));
        const bool supersonic =
            engine->readsSubsonicInlet && machInput >= 0 && defaultInputs(*engine)[machInput] > 1.5;
        const OffDesign design(*engine, defaultInputs(*engine),
                               supersonic ? EngineFlags{false, false} : EngineFlags{});
        const OperatingPoint d = design.designPoint();

        // Points near the design: throttled by up to 150 K, climbing to 3 km,
        // flying up to Mach 0.6; each from the design's start.
        std::vector<double> times;
        int matched = 0, points = 0;
        for (int i = 0; i < repetitions; ++i)
            for (int k = 0; k < 50; ++k) {
                OperatingPoint p = d;
                p.H += 3000.0 * (k % 5) / 4;
                p.Mp += 0.6 * ((k / 5) % 5) / 4;
                p.Tg -= 150.0 * (k / 25);
                const double start = cpuSeconds();
                const OperatingState s = design.operate(p);
                times.push_back((cpuSeconds() - start) * 1e6);
                matched += s.matched;
                ++points;
            }
        std::printf("%s: operating point near the design, median %.1f us (%d/%d matched)\n",
                    engine->id, median(times), matched, points);

        const InputField& mach =
            engine->inputs[std::size_t(inputIndex(*engine, QStringLiteral("Mp")))];
        // Subsonic and transonic engines from rest; a ramjet about its design.
        const bool fast = d.Mp > 1.2;
        const double lowestMach = fast ? 0.6 * d.Mp : 0;
        const double highestMach = std::min(fast ? 1.4 * d.Mp : 1.9, mach.range.high);
        OperatingLimits limits;
        limits.Tg = d.Tg;
        limits.N = 1.05;
        Envelope atTg, rated;
        std::vector<double> tgTimes, ratedTimes, tgUnmatched;
        for (int i = 0; i < std::max(3, repetitions / 4); ++i) {
            atTg = envelope(lowestMach, highestMach,
                            [&](double H, double Mp, const OperatingState* near) {
                                OperatingPoint p = d;
                                p.H = H;
                                p.Mp = Mp;
                                return design.operate(p, near);
                            });
            tgTimes.push_back(atTg.ms);
            tgUnmatched.push_back(atTg.unmatchedMs);
            rated =
                envelope(lowestMach, highestMach, [&](double H, double Mp, const OperatingState*) {
                    return design.maximumRating(H, Mp, limits);
                });
            ratedTimes.push_back(rated.ms);
        }
        const int total = machSteps * altitudeSteps;
        std::printf("  %d x %d envelope, Mach %.2g to %.2g, 0 to %.0f km, at Tg %.0f K "
                    "(neighbour starts): median %.1f ms (%.1f ms on the unmatched), %d/%d matched "
                    "(%.0f %%)\n",
                    machSteps, altitudeSteps, lowestMach, highestMach, highestAltitude / 1000, d.Tg,
                    median(tgTimes), median(tgUnmatched), matchedOf(atTg), total,
                    100.0 * matchedOf(atTg) / total);
        printReasons("at Tg", atTg);
        std::printf("  the same at the maximum rating, Tg <= %.0f K and N <= %.2f: median %.1f ms, "
                    "%d/%d matched (%.0f %%)\n",
                    limits.Tg, limits.N, median(ratedTimes), matchedOf(rated), total,
                    100.0 * matchedOf(rated) / total);
        printReasons("rated", rated);
        QMap<QString, int> limiters;
        for (const OperatingState& s : rated.points)
            if (s.matched)
                ++limiters[s.limiter.isEmpty() ? QStringLiteral("none") : s.limiter];
        for (auto l = limiters.begin(); l != limiters.end(); ++l)
            std::printf("    rated, %3d limited by %s\n", l.value(), qPrintable(l.key()));
    }
    return 0;
}
