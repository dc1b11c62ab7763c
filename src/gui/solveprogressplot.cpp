/*
 * Plots a search's objective with QCustomPlot. begin clears both graphs and places the target
 * line. add appends each report's finite value and best-so-far at its evaluation count. rescale
 * recomputes both axes after each of these calls, and the target is kept so rescale can hold it in
 * view.
 */
#include "gui/solveprogressplot.h"

#include <algorithm>
#include <cmath>
#include <vector>

SolveProgressPlot::SolveProgressPlot(QWidget* parent)
    : QCustomPlot(parent) {
    setObjectName(QStringLiteral("solveProgressPlot"));
    values = addGraph();
    values->setName(tr("result at each evaluation"));
    values->setLineStyle(QCPGraph::lsNone);
    values->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, QColor(70, 110, 200), 4));
    best = addGraph();
    best->setName(tr("best so far"));
    best->setPen(QPen(QColor(200, 60, 20), 2));
    // The straight line is infinite; begin sets its two points to the same height, which makes it
    // horizontal at the goal.
    targetLine = new QCPItemStraightLine(this);
    targetLine->setPen(QPen(QColor(40, 140, 60), 1.5, Qt::DashLine));
    targetLine->setVisible(false);
    xAxis->setLabel(tr("Cycle evaluations"));
    legend->setVisible(true);
    legend->setFont(font());
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    setMinimumSize(320, 220);
}

void SolveProgressPlot::begin(const QString& quantity, double goal) {
    values->data()->clear();
    best->data()->clear();
    target = goal;
    targetLine->setVisible(std::isfinite(goal));
    targetLine->point1->setCoords(0, goal);
    targetLine->point2->setCoords(1, goal);
    yAxis->setLabel(quantity);
    rescale();
    replot();
}

void SolveProgressPlot::add(const QVector<SolveProgress>& reports) {
    if (reports.isEmpty())
        return;
    for (const SolveProgress& p : reports) {
        // Non-finite results leave no point, so they cannot stretch the axes.
        if (std::isfinite(p.value))
            values->addData(p.evaluations, p.value);
        if (std::isfinite(p.best))
            best->addData(p.evaluations, p.best);
    }
    rescale();
    // A queued replot merges the frequent polls of a busy search into one repaint.
    replot(QCustomPlot::rpQueuedReplot);
}

int SolveProgressPlot::pointCount() const {
    return values->dataCount();
}

// The evaluations across; up the best values, the target and the middle 96 %
// of the values, so that a few wild points far off do not flatten the rest.
void SolveProgressPlot::rescale() {
    bool found = false;
    const QCPRange x = values->getKeyRange(found);
    // Evaluations on x span at least 10. Example: a last key of 40 gives the range 0 to 42.
    xAxis->setRange(0, std::max(10.0, found ? x.upper * 1.05 : 0.0));

    std::vector<double> ys;
    ys.reserve(std::size_t(values->dataCount()));
    for (auto p = values->data()->constBegin(); p != values->data()->constEnd(); ++p)
        ys.push_back(p->value);
    QCPRange y;
    bool any = false;
    const auto include = [&](double v) {
        y = any ? QCPRange(std::min(y.lower, v), std::max(y.upper, v)) : QCPRange(v, v);
        any = true;
    };
    if (!ys.empty()) {
        const auto at = [&ys](double q) {
            // Quantiles come by position in the copied values. With 101 values, 0.02 picks index 2
            // and 0.98 picks index 98. nth_element reorders only this copy.
            auto k = ys.begin() + std::ptrdiff_t(q * double(ys.size() - 1));
            std::nth_element(ys.begin(), k, ys.end());
            return *k;
        };
        include(at(0.02));
        include(at(0.98));
    }
    for (auto p = best->data()->constBegin(); p != best->data()->constEnd(); ++p)
        include(p->value);
    if (std::isfinite(target))
        include(target);
    if (!any)
        y = QCPRange(0, 1);
    // A single y value gives a range of size zero. Then the margin is 5 % of its magnitude, at
    // least 1e-9, so the axis never collapses.
    const double margin = y.size() > 0 ? 0.08 * y.size() : std::max(1e-9, std::abs(y.lower) * 0.05);
    yAxis->setRange(y.lower - margin, y.upper + margin);
}
