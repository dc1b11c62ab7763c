#pragma once

#include <vector>

namespace maps {

// Where a coordinate lies against a map axis.
enum class AxisSide { inside, below, above };

// The weights of one coordinate on one axis: value = sum w[k] f[k], its
// slope = sum dw[k] f[k]. Only the nodes from `first` on are nonzero.
struct AxisWeights {
    int first = 0;
    std::vector<double> w, dw;
    AxisSide side = AxisSide::inside;
};

// Two strictly increasing axes and the tensor-product cubic over them that
// interpolates tables of values given at every node (row by row: one row per
// node of the first axis). Along each axis a cubic Hermite with each node's
// slope from the parabola through it and its neighbours (one-sided at the
// ends, the chord for two nodes), so the surface passes through every node and
// its value and both first derivatives are continuous. Beyond the last node it
// continues along the end slope, a straight line with the same derivative, and
// says on which side the point lies. Both axes need two nodes at least.
class MapGrid {
public:
    MapGrid() = default;
    MapGrid(std::vector<double> first, std::vector<double> second);

    const std::vector<double>& first() const { return axes_[0].nodes; }
    const std::vector<double>& second() const { return axes_[1].nodes; }

    AxisWeights weights(int axis, double x) const;

    struct Value {
        double value = 0;
        double dFirst = 0;  // d value / d first coordinate
        double dSecond = 0; // d value / d second coordinate
    };
    // The interpolated value of a table (first().size() rows of second().size()).
    static Value apply(const AxisWeights& a, const AxisWeights& b, const std::vector<double>& table,
                       int rowLength);

private:
    struct Axis {
        std::vector<double> nodes;
        // slope[i][k]: the node slope at i as weights of the values at k.
        std::vector<std::vector<double>> slope;
    };
    static Axis makeAxis(std::vector<double> nodes);
    Axis axes_[2];
};

} // namespace maps
