#pragma once

#include "cycle/calcstate.h"
#include "cycle/engine.h"

#include <QObject>
#include <QString>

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
// right, switch between them; the station chart itself is neither moved nor changed. Each
// page saves as a picture (PNG, SVG or PDF) from its context menu.
class ChartPages : public QObject {
    Q_OBJECT

public:
    enum Page { stations, ts };

    // Builds the T-s page and the buttons beside `chart`, named after it.
    ChartPages(QCustomPlot* chart, const Engine& engine);

    TsPlot* tsPlot() const { return diagram; }
    // The buttons' row, and the button of a page.
    QWidget* switcher() const { return buttons; }
    QToolButton* pageButton(Page page) const;
    QCustomPlot* plot(Page page) const;
    Page currentPage() const;
    void showPage(Page page);

    // The diagram of a Run: drawn at once on the T-s page, else when that
    // page is shown, so that a Run costs the station chart alone.
    void showRun(const CalcState& s);

    // The page as a picture, by the file's suffix; false with the reason in
    // *error when it could not be written.
    bool savePicture(Page page, const QString& fileName, int dpi, QString* error);
    // The context menu of a page.
    QMenu* contextMenu(Page page, QWidget* parent);

private:
    void askPicture(Page page);
    void drawPending();

    QCustomPlot* chart;
    const Engine& engine;
    TsPlot* diagram;
    QWidget* buttons;
    QButtonGroup* group;
    std::optional<CalcState> pending; // a Run not drawn yet
};
