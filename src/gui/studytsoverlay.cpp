/*
 * Keeps a list of study points, each stored as its input values and a name. On every change it
 * runs the engine again for each point and draws all their temperature-entropy diagrams into one
 * TsPlot, with a matching coloured row in the side list. addPoint, removePoint, clear and setUnits
 * all end in redraw, which rebuilds the list and the plot from the stored points and then emits
 * pointsChanged. The Remove and Remove all buttons follow the list's current row and the point
 * count.
 */
#include "gui/studytsoverlay.h"

#include "cycle/run.h"
#include "gui/plotexport.h"
#include "gui/savefiledialog.h"
#include "gui/tsplot.h"
#include "gui/windowtr.h"
#include "outputs/tsdiagram.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One colour per point; the bypass stream of each in a lighter tint.
const QColor pointColours[StudyTsOverlay::maxPoints] = {
    QColor(29, 79, 145),  QColor(190, 40, 20), QColor(30, 130, 60),
    QColor(120, 60, 160), QColor(200, 120, 0), QColor(0, 130, 140),
};

} // namespace

// The engine is held by reference for every later run, so it must outlive this widget; the flags
// are copied once here and used for every point.
StudyTsOverlay::StudyTsOverlay(const Engine& engine, EngineFlags flags, QWidget* parent)
    : QWidget(parent)
    , engine(engine)
    , flags(flags) {
    auto* layout = new QHBoxLayout(this);
    diagram = new TsPlot(this);
    diagram->setObjectName(QStringLiteral("studyTsPlot"));
    // The plot takes three parts of the width to the side column's one.
    layout->addWidget(diagram, 3);

    auto* side = new QVBoxLayout;
    auto* intro = new QLabel(tr("Click a point of the plot, then <b>Add to T–s</b>: up to %1 "
                                "points are drawn here together.")
                                 .arg(maxPoints),
                             this);
    intro->setWordWrap(true);
    side->addWidget(intro);
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("tsPoints"));
    side->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    removeButton = new QPushButton(tr("Remove"), this);
    removeButton->setObjectName(QStringLiteral("tsRemove"));
    clearButton = new QPushButton(tr("Remove all"), this);
    clearButton->setObjectName(QStringLiteral("tsClear"));
    buttons->addWidget(removeButton);
    buttons->addWidget(clearButton);
    side->addLayout(buttons);
    auto* save = new QPushButton(tr("Save plot..."), this);
    save->setObjectName(QStringLiteral("tsSavePlot"));
    side->addWidget(save);
    layout->addLayout(side, 1);

    // Remove acts on the list's current row; with no row current that is -1, which removePoint
    // ignores.
    connect(removeButton, &QPushButton::clicked, this, [this] { removePoint(list->currentRow()); });
    connect(clearButton, &QPushButton::clicked, this, &StudyTsOverlay::clear);
    connect(list, &QListWidget::currentRowChanged, this,
            [this](int row) { removeButton->setEnabled(row >= 0); });
    // The dialog fills in the name and the dpi, starting from 150; the plot is saved only when the
    // dialog returns true.
    connect(save, &QPushButton::clicked, this, [this] {
        QString name;
        int dpi = 150;
        if (askPlotFile(this, &name, &dpi))
            savePlot(name, dpi);
    });
    // Drawn once while empty, so the plot shows its empty message and both buttons start disabled.
    redraw();
}

bool StudyTsOverlay::addPoint(const QList<double>& inputs, const QString& name) {
    if (isFull())
        return false;
    // A duplicate is found by exact equality of the whole input list, so inputs that differ in any
    // digit count as different points.
    for (const Point& p : points)
        if (p.inputs == inputs)
            return false;
    // Appended last, so the new point takes the next colour in the table.
    points << Point{inputs, name};
    redraw();
    return true;
}

void StudyTsOverlay::removePoint(int index) {
    // Out-of-range indices are ignored, e.g. -1 when no row is current.
    if (index < 0 || index >= points.size())
        return;
    // Later points move down one place, so their colours shift on the redraw, because colour
    // follows position.
    points.remove(index);
    redraw();
}

void StudyTsOverlay::clear() {
    points.clear();
    redraw();
}

QStringList StudyTsOverlay::pointNames() const {
    QStringList names;
    for (const Point& p : points)
        names << p.name;
    return names;
}

void StudyTsOverlay::setUnits(UnitSystem units) {
    diagram->setUnits(units);
    redraw();
}

void StudyTsOverlay::redraw() {
    list->clear();
    QVector<TsPlot::Diagram> diagrams;
    for (int i = 0; i < points.size(); ++i) {
        // Each point starts from a fresh state with the gas constants set, so no values carry over
        // from the previous point's run.
        CalcState s;
        setGasConstants(s);
        runEngine(engine, s, points[i].inputs, flags);
        // The modulo never wraps in practice, because addPoint stops at maxPoints.
        const QColor colour = pointColours[i % maxPoints];
        // The main stream takes the point's colour and the bypass stream the same colour lightened
        // to 160 %.
        TsPlot::Diagram d{
            tsDiagram(engine, s, flags.gas), {}, colour, colour.lighter(160), points[i].name};
        // The stations are named once, on the first point, and only the
        // ambient pressure is drawn: the points' chambers differ.
        if (i == 0)
            for (const TsStation& row : engine.tsStations)
                d.labels << windowTr(row.label);
        d.diagram.guides.erase(
            std::remove_if(d.diagram.guides.begin(), d.diagram.guides.end(),
                           [](const TsGuide& g) { return g.which != TsGuide::ambient; }),
            d.diagram.guides.end());
        diagrams << d;
        // Rows are added in point order, so row i is points[i], which the Remove button's index
        // relies on.
        auto* item = new QListWidgetItem(points[i].name, list);
        item->setForeground(colour);
    }
    if (diagrams.isEmpty())
        diagram->clearDiagrams(tr("No points chosen yet"));
    else
        diagram->setDiagrams(diagrams);
    // list->clear() left no current row, so Remove stays disabled until a row is picked again.
    removeButton->setEnabled(list->currentRow() >= 0);
    clearButton->setEnabled(!points.isEmpty());
    // Emitted after every redraw, including one caused by a change of units.
    emit pointsChanged();
}

bool StudyTsOverlay::savePlot(const QString& fileName, int dpi) {
    QString reason;
    if (::savePlot(diagram, fileName, dpi,
                   tr("Temperature-entropy diagrams: %1").arg(windowTr(engine.title)), &reason))
        return true;
    warnNotWritten(this, fileName, reason);
    return false;
}
