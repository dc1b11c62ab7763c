#pragma once

#include "outputs/study.h"

#include <QVector>

#include <utility>

#include <qcustomplot.h>

// The plot of a study: quantity y against quantity x of every point, the
// quantities numbered as in studytext.h. With one varied input a single line;
// with two a carpet, a line for each value of either input, named where the
// names do not crowd, and a legend of the two families' colours above. The
// selected point is ringed, and a click near a point picks it. Points without
// physical meaning (an error finding) are crossed, or left out.
class CarpetPlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit CarpetPlot(QWidget* parent = nullptr);

    // How the points with an error finding show at the next drawStudy().
    enum class NonPhysical { mark, hide };
    void setNonPhysical(NonPhysical how) { nonPhysical = how; }
    // The units the axes and names read in at the next drawStudy().
    void setUnits(UnitSystem system) { units = system; }

    // Redraws; the results are not owned and must stay while they are shown.
    // Without results or with a quantity below 0 the plot is empty.
    void drawStudy(const StudyResults* results, int x, int y, int selected);

    // The drawn point nearest to a pixel, if near enough; else -1.
    int pointNear(const QPointF& pixel) const;

signals:
    void pointClicked(int point);

private:
    struct LineNames;

    void clearStudy();
    // Returns the first and last point drawn, -1 where none is finite.
    std::pair<int, int> drawLine(const QVector<int>& points, int family, const QString& name);
    void nameLine(int point, int family, const QString& name, bool atStart, bool end,
                  LineNames& names);
    void drawCarpet(LineNames& names);
    void markPoint(int point);
    void markNonPhysical();
    bool hidden(int point) const;
    void fitAxes(const LineNames& names);
    void hideCrowdedNames(QVector<QCPItemText*> labels);

    const StudyResults* results = nullptr;
    int xq = -1, yq = -1;
    NonPhysical nonPhysical = NonPhysical::mark;
    UnitSystem units = UnitSystem::si;
};
