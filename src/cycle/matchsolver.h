#pragma once

#include <boost/math/tools/toms748_solve.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

// The root finding of the off-design matching: one unknown at a time, a
// matching residual that rises through its root, bracketed from a start value
// and closed in by TOMS 748 (Boost.Math). Nested searches solve engines with
// more than one unknown.
namespace matching {

struct Root {
    enum Outcome {
        found,
        below,       // the residual stays positive down to the lowest value
        turnedBack,  // the residual turns away from 0 before reaching it
        beyond,      // no sign change before the residual stops being finite
        notFinite,   // the residual is not finite at the start
        noConverging // the search ran out of steps
    };
    Outcome outcome = notFinite;
    double x = 0;
    bool downwards = false; // the direction searched
};

// The slope of the residual near the last root found, df/dt with
// t = ln(x - lowest): a search of a nearby root aims its first step with it.
struct Slope {
    double dfdt = 0; // 0: not known
};

// The root of a rising residual f in (lowest, infinity), searched from x0,
// where f is f0. The search steps in t = ln(x - lowest): a first small step,
// then each step aims a little past the root that the secant through the last
// two points predicts (at most eight times the step before, twice it where
// the secant points nowhere), until the sign changes; a step into values where
// f is not finite is halved towards the last finite one. TOMS 748 then closes
// in on the bracket, to the accuracy asked. A slope known from a nearby root
// aims the first step; the bracket's slope is left in it for the next search.
// f(x0) == 0 returns x0 itself, so that a start at the
// solution gives it back bit for bit.
// When a search stops: a bracket as narrow as `bits` bits of x, or a
// residual within `residual` of 0.
struct Accuracy {
    unsigned bits = 48;
    double residual = 1e-14;
};

template <class F>
Root risingRoot(F&& residual, double x0, double f0, double lowest, Accuracy accuracy = {},
                Slope* slope = nullptr) {
    // A residual within the accuracy is a root, where TOMS 748 stops at once.
    const auto f = [&](double x) {
        const double r = residual(x);
        return std::abs(r) <= accuracy.residual ? 0.0 : r;
    };
    if (std::abs(f0) <= accuracy.residual)
        f0 = 0;
    Root root;
    // Where the residual is not finite the turbine cannot do the work asked
    // of it: a start there steps down to a lower pressure ratio first.
    for (double step = 0.02; !std::isfinite(f0) && step < 64; step *= 1.2) {
        x0 = lowest + (x0 - lowest) * std::exp(-step);
        f0 = f(x0);
    }
    if (!std::isfinite(f0))
        return root;
    if (f0 == 0) {
        root.outcome = Root::found;
        root.x = x0;
        return root;
    }
    // Downwards when the residual is positive, upwards when negative.
    const double direction = f0 > 0 ? -1.0 : 1.0;
    root.downwards = f0 > 0;
    const double t0 = std::log(x0 - lowest);
    double a = x0, fa = f0, tA = t0; // the last finite point, on f0's side
    double b = 0, fb = 0;
    double step = 1e-3;
    if (slope && slope->dfdt > 0)
        step = std::min(std::max(1.25 * std::abs(f0) / slope->dfdt, 1e-12), 1.0);
    bool bracketed = false;
    int stepsAway = 0; // steps in a row that took the residual further from 0
    for (int i = 0; i < 200 && !bracketed; ++i) {
        double t = tA + direction * step;
        if (direction < 0 && t < t0 - 50) { // x - lowest below e^-50 of its start
            root.outcome = Root::below;
            return root;
        }
        double x = lowest + std::exp(t);
        double fx = f(x);
        // Halve the step back towards the last finite point.
        for (int h = 0; h < 60 && !std::isfinite(fx); ++h) {
            t = tA + (t - tA) / 2;
            x = lowest + std::exp(t);
            fx = f(x);
        }
        if (!std::isfinite(fx) || x == a) {
            root.outcome = Root::beyond;
            return root;
        }
        if ((fx > 0) != (f0 > 0) || fx == 0) {
            b = x;
            fb = fx;
            bracketed = true;
        } else if (std::abs(fx) > std::abs(fa) && ++stepsAway == 2) {
            // Twice in a row: not a nozzle's small jump where it chokes.
            root.outcome = Root::turnedBack;
            return root;
        } else {
            if (std::abs(fx) <= std::abs(fa))
                stepsAway = 0;
            // The secant's root lies `ahead` further on; aim a quarter past it.
            const double taken = std::abs(t - tA);
            const double ahead = taken * fx / (fa - fx);
            step = ahead > 0 ? std::min(1.25 * ahead, 8 * taken) : 2 * taken;
            step = std::max(step, 1e-12);
            a = x;
            fa = fx;
            tA = t;
        }
    }
    if (!bracketed) {
        root.outcome = Root::noConverging;
        return root;
    }
    if (fb == 0) {
        root.outcome = Root::found;
        root.x = b;
        return root;
    }
    if (a > b) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    if (slope)
        slope->dfdt = (fb - fa) / (std::log(b - lowest) - std::log(a - lowest));
    std::uintmax_t iterations = 100;
    try {
        const std::pair<double, double> r = boost::math::tools::toms748_solve(
            f, a, b, fa, fb, boost::math::tools::eps_tolerance<double>(accuracy.bits), iterations);
        root.x = r.first + (r.second - r.first) / 2;
    } catch (const std::exception&) { // a residual that is not finite inside the bracket
        root.outcome = Root::noConverging;
        return root;
    }
    root.outcome = iterations >= 100 ? Root::noConverging : Root::found;
    return root;
}

} // namespace matching
