#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"
#include "cycle/units.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QVector>

#include <optional>

class QCustomPlot;
class QButtonGroup;
class QMenu;
class QToolButton;
class QWidget;
class TsPlot;

// The chart place of an engine tab holds two pages: the station chart, shown
// first, and the temperature-entropy diagram of the last Run in a plot of its
// own at the same place. Two small buttons on the chart's top edge, at its
// right, switch between them. Each page saves as a picture (PNG, SVG or PDF)
// from its context menu.
//
// The chart place grows with the tab page: whatever room the page has beyond
// its least size goes to both charts, the result group around them widening
// and deepening with them, and what stands below the charts moving down.
class ChartPages : public QObject {
    Q_OBJECT

public:
    enum Page { stations, ts };

    // Builds the buttons beside `chart`, named after it; the T-s page is
    // built the first time it is asked for.
    ChartPages(QCustomPlot* chart, const Engine& engine);

    // The T-s page, built now if it was not yet.
    TsPlot* tsPlot();
    // Whether the T-s page has been built.
    bool hasTsPlot() const { return diagram != nullptr; }
    // The buttons' row, and the button of a page.
    QWidget* switcher() const { return buttons; }
    QToolButton* pageButton(Page page) const;
    QCustomPlot* plot(Page page);
    Page currentPage() const;
    void showPage(Page page);

    // The diagram of a Run: drawn at once on the T-s page, else when that
    // page is shown, so that a Run costs the station chart alone.
    void showRun(const CalcState& s, const GasSettings& gas = {});
    // The units of the T-s page's axes, now or when it is built.
    void setUnits(UnitSystem units);

    // The page as a picture, by the file's suffix; false with the reason in
    // *error when it could not be written.
    bool savePicture(Page page, const QString& fileName, int dpi, QString* error);
    // The context menu of a page.
    QMenu* contextMenu(Page page, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A widget placed by the stretch, at its place at the page's least size.
    struct Placed {
        // grows: by the page's extra width and height; down: by its extra
        // height; right: by its extra width.
        enum Move { grows, down, right };
        QWidget* widget;
        QRect at;
        Move move;
    };

    void askPicture(Page page);
    void drawPending();
    void followContextMenu(QCustomPlot* p, Page page);
    // Every widget of the page at its place for the page's size.
    void stretch();
    void notePlaces();

    QCustomPlot* chart;
    const Engine& engine;
    TsPlot* diagram = nullptr;
    QWidget* buttons;
    QButtonGroup* group;
    QWidget* page; // the tab page holding the chart's group
    QVector<Placed> placed;
    QSize extra; // the page's room beyond its least size, as placed
    UnitSystem units = UnitSystem::si;
    std::optional<CalcState> pending; // a Run not drawn yet
    GasSettings pendingGas;           // and the gas model it ran in
};
