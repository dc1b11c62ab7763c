#pragma once

#include "cycle/units.h"

#include "cycle/engine.h"

#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

class QListWidget;
class QPushButton;
class TsPlot;

// The temperature-entropy diagrams of up to six points of a study in one
// plot, each point in a colour of its own and named in the legend; the list of
// the points beside it, to remove one or all, and the plot's picture export.
// A point is kept by its inputs and run again, so it outlives the study that
// offered it.
class StudyTsOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxPoints = 6;

    StudyTsOverlay(const Engine& engine, EngineFlags flags, QWidget* parent = nullptr);

    // Adds a point under a name; false (and nothing changes) when six are
    // shown or one with the same inputs is.
    bool addPoint(const QList<double>& inputs, const QString& name);
    void removePoint(int index);
    void clear();
    int pointCount() const { return points.size(); }
    bool isFull() const { return points.size() >= maxPoints; }
    QStringList pointNames() const;

    TsPlot* plot() const { return diagram; }
    // The units the diagram reads in; the points are drawn anew.
    void setUnits(UnitSystem units);
    // Through a safe file; a failure is shown in a message box and returns false.
    bool savePlot(const QString& fileName, int dpi = 150);

signals:
    void pointsChanged();

private:
    struct Point {
        QList<double> inputs;
        QString name;
    };

    void redraw();

    const Engine& engine;
    const EngineFlags flags;
    QVector<Point> points;
    TsPlot* diagram = nullptr;
    QListWidget* list = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* clearButton = nullptr;
};
