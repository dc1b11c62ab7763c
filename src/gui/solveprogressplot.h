#pragma once

#include "outputs/solve.h"

#include <QString>
#include <QVector>

#include <qcustomplot.h>

// The objective along the way of a search: the result at every cycle
// evaluation as dots, the best so far as a line and, for a goal seek, the
// target as a dashed line.
class SolveProgressPlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit SolveProgressPlot(QWidget* parent = nullptr);

    // A new search: `quantity` names the result ("Thrust P, N"); a target
    // that is not finite draws no target line.
    void begin(const QString& quantity, double target);
    void add(const QVector<SolveProgress>& reports);
    int pointCount() const;

private:
    void rescale();

    QCPGraph* values = nullptr;
    QCPGraph* best = nullptr;
    QCPItemStraightLine* targetLine = nullptr;
    double target = 0;
};
