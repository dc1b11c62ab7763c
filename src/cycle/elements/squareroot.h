#pragma once

#include <cmath>

namespace cycle {

// How an engine writes its square roots. They differ only where the argument
// is -inf (a nozzle total pressure of 0): sqrt gives NaN, a power of 0.5 +inf.
enum class Root { power, sqrt };

inline double root(double x, Root form) {
    return form == Root::sqrt ? std::sqrt(x) : std::pow(x, 0.5);
}

} // namespace cycle
