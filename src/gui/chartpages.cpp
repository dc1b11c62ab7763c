/*
 * Adds a page switch to a station chart: two tool buttons standing on the chart's top right edge
 * choose between the chart and a T–s diagram that is created on first need over the same geometry.
 * A run's state is kept pending and drawn into the diagram only when the T–s page is shown or
 * saved, so a hidden diagram costs nothing. Both plots get a context menu to save a picture,
 * switch page and, on the T–s page, fit its axes. A resize filter on the page grows the result
 * group and chart by the room beyond the least size of the tabs, moving the widgets below down and
 * the buttons right.
 */
#include "gui/chartpages.h"

#include "gui/plotexport.h"
#include "gui/savefiledialog.h"
#include "gui/tsplot.h"
#include "gui/windowtr.h"
#include "outputs/tsdiagram.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <qcustomplot.h>

// The object is a child of the chart and goes with it; the chart must already sit in a parent
// widget with its final geometry, since the buttons are placed from it.
ChartPages::ChartPages(QCustomPlot* chart, const Engine& engine)
    : QObject(chart)
    , chart(chart)
    , engine(engine) {
    QWidget* place = chart->parentWidget();
    const QString name = chart->objectName();
    setObjectName(name + QStringLiteral("_chartPages"));

    // Two buttons side by side, the page shown pressed.
    buttons = new QWidget(place);
    buttons->setObjectName(name + QStringLiteral("_pages"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group = new QButtonGroup(buttons);
    // Both arrays are indexed by Page, so their order follows the Page values.
    const char* texts[] = {"Stations", "T–s"};
    const char* tips[] = {"total pressure and temperature along the stations",
                          "the cycle on a temperature-entropy diagram"};
    for (const Page page : {stations, ts}) {
        auto* button = new QToolButton(buttons);
        button->setObjectName(
            name + (page == ts ? QStringLiteral("_tsPage") : QStringLiteral("_stationsPage")));
        button->setText(windowTr(texts[page]));
        button->setToolTip(windowTr(tips[page]));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        button->setFont(small);
        // The button id is the Page value, which checkedId() and idClicked hand back.
        group->addButton(button, page);
        row->addWidget(button);
    }
    group->button(stations)->setChecked(true);
    // Standing on the chart's top edge, flush with its right side.
    const QSize size = buttons->sizeHint();
    const QRect at = chart->geometry();
    // Example: a chart whose right edge is at x 409 and buttons 60 px wide puts the buttons at x
    // 350, ending at 409.
    buttons->setGeometry(at.right() + 1 - size.width(), at.top() - size.height(), size.width(),
                         size.height());
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    connect(group, &QButtonGroup::idClicked, this, [this](int page) { showPage(Page(page)); });
#else
    connect(group, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            [this](int page) { showPage(Page(page)); });
#endif
    followContextMenu(chart, stations);

    // The page is the chart's grandparent; its resizes drive stretch().
    page = place ? place->parentWidget() : nullptr;
    if (page)
        page->installEventFilter(this);
}

TsPlot* ChartPages::tsPlot() {
    if (!diagram) {
        diagram = new TsPlot(chart->parentWidget());
        diagram->setObjectName(chart->objectName() + QStringLiteral("_ts"));
        diagram->setGeometry(chart->geometry());
        diagram->hide();
        // Kept under the buttons so they stay clickable on the T–s page.
        diagram->stackUnder(buttons);
        // A new diagram gets units only when they differ from SI.
        if (units != UnitSystem::si)
            diagram->setUnits(units);
        diagram->clearDiagrams(windowTr("Press Run to draw the cycle"));
        followContextMenu(diagram, ts);
    }
    return diagram;
}

void ChartPages::followContextMenu(QCustomPlot* p, Page page) {
    p->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(p, &QWidget::customContextMenuRequested, this, [this, page, p](const QPoint& at) {
        QMenu* menu = contextMenu(page, p);
        // A new menu is made for every request and deleted once closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(p->mapToGlobal(at));
    });
}

QCustomPlot* ChartPages::plot(Page page) {
    return page == ts ? static_cast<QCustomPlot*>(tsPlot()) : chart;
}

QToolButton* ChartPages::pageButton(Page page) const {
    return static_cast<QToolButton*>(group->button(page));
}

ChartPages::Page ChartPages::currentPage() const {
    // Any id but ts, including -1 when no button is checked, counts as the stations page.
    return group->checkedId() == ts ? ts : stations;
}

void ChartPages::showPage(Page page) {
    // Checks the button too, for calls from the context menu rather than a click.
    group->button(page)->setChecked(true);
    if (page == ts) {
        tsPlot();
        drawPending();
    }
    chart->setVisible(page == stations);
    if (diagram)
        diagram->setVisible(page == ts);
}

void ChartPages::showRun(const CalcState& s, const GasSettings& gas) {
    // A newer run replaces one not yet drawn; it stays pending until the T–s page is shown or
    // saved.
    pending = s;
    pendingGas = gas;
    if (currentPage() == ts)
        drawPending();
}

void ChartPages::setUnits(UnitSystem shown) {
    units = shown;
    if (diagram)
        diagram->setUnits(shown);
}

void ChartPages::drawPending() {
    if (!pending || !diagram)
        return;
    TsPlot::Diagram d{
        tsDiagram(engine, *pending, pendingGas), {}, TsPlot::coreColour, TsPlot::bypassColour, {}};
    // Cleared once drawn, so switching pages does not redraw the same run.
    pending.reset();
    for (const TsStation& row : engine.tsStations)
        d.labels << windowTr(row.label);
    diagram->setDiagrams({d});
}

bool ChartPages::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page && event->type() == QEvent::Resize)
        stretch();
    return QObject::eventFilter(watched, event);
}

// The places at the page's least size, as the layout table gives them: read
// once the page is complete, before the first stretch moves anything.
void ChartPages::notePlaces() {
    QWidget* resultGroup = chart->parentWidget();
    const QRect chartAt = chart->geometry();
    // The result group and chart grow with the room, the buttons move right, and widgets below the
    // chart move down.
    placed.push_back({resultGroup, resultGroup->geometry(), Placed::grows});
    placed.push_back({chart, chartAt, Placed::grows});
    placed.push_back({buttons, buttons->geometry(), Placed::right});
    for (QWidget* w : resultGroup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != chart && w != buttons && w != diagram && w->y() >= chartAt.bottom())
            placed.push_back({w, w->geometry(), Placed::down});
    // A row of the result group that belongs to the page follows it too.
    const QRect groupAt = resultGroup->geometry();
    // Chart coordinates are relative to the result group, so this is its bottom in page
    // coordinates: a group at top 20 with a chart bottom of 300 gives 320.
    const int below = groupAt.top() + chartAt.bottom();
    for (QWidget* w : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != resultGroup && w->y() >= below && w->x() >= groupAt.left())
            placed.push_back({w, w->geometry(), Placed::down});
}

void ChartPages::stretch() {
    // The tabs share one size, at least the largest page's least size and a
    // few pixels of the tab frame more: a page grows only beyond that.
    constexpr int frameSlack = 8; // px
    // The least size is the largest minimum size among the tab widget's pages, plus the frame
    // slack.
    QSize least = page->minimumSize();
    if (QWidget* tabs = page->parentWidget())
        for (QWidget* other : tabs->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            least = least.expandedTo(other->minimumSize());
    least += QSize(frameSlack, frameSlack);
    // Example: a page of 900 by 700 with a least size of 800 by 600 becomes 808 by 608 and leaves
    // 92 by 92 of room; a smaller page leaves 0.
    const QSize room = (page->size() - least).expandedTo(QSize(0, 0));
    // The first call always goes on while nothing is noted, so the places are read before any
    // widget moves.
    if (room == extra && !placed.isEmpty())
        return;
    if (placed.isEmpty())
        notePlaces();
    extra = room;
    // Every move starts from the noted geometry, not the current one, so repeated resizes do not
    // add up.
    for (const Placed& p : placed) {
        switch (p.move) {
        case Placed::grows:
            p.widget->setGeometry(p.at.adjusted(0, 0, extra.width(), extra.height()));
            break;
        case Placed::down:
            p.widget->setGeometry(p.at.translated(0, extra.height()));
            break;
        case Placed::right:
            p.widget->setGeometry(p.at.translated(extra.width(), 0));
            break;
        }
    }
    // The diagram is not among the noted places; it follows the chart instead.
    if (diagram)
        diagram->setGeometry(chart->geometry());
}

bool ChartPages::savePicture(Page page, const QString& fileName, int dpi, QString* error) {
    // Saving the T–s page creates the diagram and draws a pending run even when that page was
    // never shown.
    if (page == ts) {
        tsPlot();
        drawPending();
    }
    const QString title =
        windowTr(engine.title) + QStringLiteral(" – ") +
        (page == ts ? windowTr("temperature-entropy diagram") : windowTr("station chart"));
    return savePlot(plot(page), fileName, dpi, title, error);
}

QMenu* ChartPages::contextMenu(Page page, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("chartMenu"));
    QAction* save = menu->addAction(windowTr("Save picture..."));
    save->setObjectName(QStringLiteral("savePicture"));
    connect(save, &QAction::triggered, this, [this, page] { askPicture(page); });
    if (page == ts) {
        QAction* fit = menu->addAction(windowTr("Fit the axes to the cycle"));
        // tsPlot() makes sure the diagram exists before its slot is connected; the fit stays
        // disabled while the axes already fit.
        fit->setEnabled(!tsPlot()->fitted());
        connect(fit, &QAction::triggered, diagram, &TsPlot::fitToPoints);
    }
    QAction* other = menu->addAction(page == ts ? windowTr("Show the station chart")
                                                : windowTr("Show the T–s diagram"));
    connect(other, &QAction::triggered, this,
            [this, page] { showPage(page == ts ? stations : ts); });
    return menu;
}

void ChartPages::askPicture(Page page) {
    QWidget* parent = plot(page)->window();
    QString name;
    int dpi = 150;
    // A cancelled dialog saves nothing; 150 dpi is the value the dialog starts from.
    if (!askPlotFile(parent, &name, &dpi))
        return;
    QString reason;
    // A failed save warns with the file name and the reason savePlot() gave.
    if (!savePicture(page, name, dpi, &reason))
        warnNotWritten(parent, name, reason);
}
