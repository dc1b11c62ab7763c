#pragma once

#include "cycle/entropy.h"

#include <QPointF>
#include <QVector>

// What the temperature-entropy diagram of a Run shows, as points in
// (s in J/(kg K), T in K), for any plot: the stations, each process as a line
// from station to station, the isentropic end of each compression and
// expansion, the closing of the cycle back to the ambient state, and the
// constant-pressure guides of the ambient and the chamber.

struct TsLine {
    enum Kind {
        process, // from station to station, along a path of constant exponent
        ideal,   // the isentropic companion of a compression or expansion
        closing, // the exhaust to ambient pressure, then back to the ambient state
    };
    Kind kind;
    TsStation::Stream stream;
    QVector<QPointF> points;
};

// A line of constant pressure through a point, drawn across the plot.
struct TsGuide {
    enum Which { ambient, chamber };
    Which which;
    double p; // Pa
    QPointF through;
    GasConstants gas;
    // The line over an entropy span.
    QVector<QPointF> across(double sLow, double sHigh, int points = 48) const;
};

// A box in (s, T) that grows to hold the points added; empty at first.
struct TsBounds {
    double sLow = 0, sHigh = 0, TLow = 0, THigh = 0;
    bool empty = true;
    void add(const QPointF& point); // not finite: ignored
    void add(const TsBounds& other);
    // Widened by a fraction of its span on every side; a span of nothing
    // by a fraction of the value, or of 1.
    TsBounds widened(double fraction) const;
};

struct TsDiagram {
    QVector<StationEntropy> stations;
    QVector<TsLine> lines;
    QVector<TsGuide> guides;
    // Every station, isentropic end and exhaust point that is finite.
    TsBounds bounds;
};

TsDiagram tsDiagram(const Engine& engine, const CalcState& s, const GasSettings& gas = {});
