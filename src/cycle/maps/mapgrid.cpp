/*
 * Interpolates tables over a two-axis grid by cubic Hermite splines, expressed as weights on the
 * node values. For each axis, makeAxis precomputes a matrix that turns node values into a slope at
 * each node. weights then turns a coordinate into a value weight and a derivative weight for each
 * node, extending linearly beyond the ends. apply combines the weights of both axes over a
 * row-major table, giving the value and both partial derivatives in a single pass.
 */
#include "cycle/maps/mapgrid.h"

#include <algorithm>
#include <utility>

namespace maps {

MapGrid::MapGrid(std::vector<double> first, std::vector<double> second)
    : axes_{makeAxis(std::move(first)), makeAxis(std::move(second))} {}

MapGrid::Axis MapGrid::makeAxis(std::vector<double> nodes) {
    Axis a;
    const int n = static_cast<int>(nodes.size());
    a.nodes = std::move(nodes);
    // slope[i][k] is the weight of node value k in the slope estimate at node i, so a slope is a
    // linear combination of the values.
    a.slope.assign(n, std::vector<double>(n, 0.0));
    if (n < 2)
        return a;
    const std::vector<double>& x = a.nodes;
    // Adds factor times the chord slope of interval j to row s.
    auto chord = [&](std::vector<double>& s, int j, double factor) {
        const double h = x[j + 1] - x[j];
        s[j] -= factor / h;
        s[j + 1] += factor / h;
    };
    if (n == 2) {
        // With two nodes, both slopes are the chord, so the spline becomes a straight line.
        chord(a.slope[0], 0, 1);
        chord(a.slope[1], 0, 1);
        return a;
    }
    for (int i = 1; i < n - 1; ++i) {
        const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
        // The slope of the parabola through three nodes. With equal spacing each chord weighs 0.5,
        // which is a central difference.
        chord(a.slope[i], i - 1, h1 / (h0 + h1));
        chord(a.slope[i], i, h0 / (h0 + h1));
    }
    // The ends: the slope of the parabola through the three end nodes.
    double h0 = x[1] - x[0], h1 = x[2] - x[1];
    // With equal spacing this is 1.5 times the first chord less 0.5 times the second: -1.5 y0 + 2
    // y1 - 0.5 y2 over h.
    chord(a.slope[0], 0, 1 + h0 / (h0 + h1));
    chord(a.slope[0], 1, -h0 / (h0 + h1));
    h0 = x[n - 2] - x[n - 3];
    h1 = x[n - 1] - x[n - 2];
    chord(a.slope[n - 1], n - 2, 1 + h1 / (h0 + h1));
    chord(a.slope[n - 1], n - 3, -h1 / (h0 + h1));
    return a;
}

AxisWeights MapGrid::weights(int axis, double x) const {
    const Axis& a = axes_[axis];
    const std::vector<double>& xs = a.nodes;
    const int n = static_cast<int>(xs.size());
    AxisWeights r;
    r.w.assign(n, 0.0);
    r.dw.assign(n, 0.0);
    if (n < 2) // an empty map answers 0 everywhere
        return r;
    // A straight line along the end node's slope beyond either end.
    auto line = [&](int end) {
        // Extrapolation: the end value plus dx times the end slope. The derivative weights are the
        // end's slope row.
        const double dx = x - xs[end];
        r.w[end] = 1;
        for (int k = 0; k < n; ++k) {
            r.w[k] += dx * a.slope[end][k];
            r.dw[k] = a.slope[end][k];
        }
    };
    if (x < xs.front()) {
        r.side = AxisSide::below;
        line(0);
        return r;
    }
    if (x > xs.back()) {
        r.side = AxisSide::above;
        line(n - 1);
        return r;
    }
    const int i = std::clamp(
        static_cast<int>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1, 0, n - 2);
    const double h = xs[i + 1] - xs[i];
    // Example: at the middle of an interval, t = 0.5, the basis is h00 = h01 = 0.5, h10 = 0.125
    // and h11 = -0.125.
    const double t = (x - xs[i]) / h, t2 = t * t, t3 = t2 * t;
    // The cubic Hermite basis on [0, 1] and its derivatives by t.
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const double h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    const double d00 = 6 * t2 - 6 * t, d10 = 3 * t2 - 4 * t + 1;
    const double d01 = -6 * t2 + 6 * t, d11 = 3 * t2 - 2 * t;
    for (int k = 0; k < n; ++k) {
        // The slope terms carry h because the basis is in t; in the derivative that h cancels
        // against d/dx = (1/h) d/dt.
        r.w[k] = h * (h10 * a.slope[i][k] + h11 * a.slope[i + 1][k]);
        r.dw[k] = d10 * a.slope[i][k] + d11 * a.slope[i + 1][k];
    }
    r.w[i] += h00;
    r.w[i + 1] += h01;
    r.dw[i] += d00 / h;
    r.dw[i + 1] += d01 / h;
    // Slope rows reach at most one node below the interval, so weights below i - 1 are zero and
    // apply can start here.
    r.first = std::max(0, i - 1);
    return r;
}

MapGrid::Value MapGrid::apply(const AxisWeights& a, const AxisWeights& b,
                              const std::vector<double>& table, int rowLength) {
    Value v;
    const int rows = static_cast<int>(a.w.size());
    for (int i = a.first; i < rows; ++i) {
        // A row whose value and derivative weights are both zero adds nothing to any of the three
        // sums.
        if (a.w[i] == 0 && a.dw[i] == 0)
            continue;
        for (int j = b.first; j < rowLength; ++j) {
            const double f = table[static_cast<size_t>(i) * rowLength + j];
            v.value += a.w[i] * b.w[j] * f;
            v.dFirst += a.dw[i] * b.w[j] * f;
            v.dSecond += a.w[i] * b.dw[j] * f;
        }
    }
    return v;
}

} // namespace maps
