#include "gui/chartpages.h"

#include "gui/plotexport.h"
#include "gui/savefiledialog.h"
#include "gui/tsplot.h"
#include "gui/windowtr.h"
#include "outputs/tsdiagram.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <qcustomplot.h>

ChartPages::ChartPages(QCustomPlot* chart, const Engine& engine)
    : QObject(chart)
    , chart(chart)
    , engine(engine) {
    QWidget* place = chart->parentWidget();
    const QString name = chart->objectName();
    setObjectName(name + QStringLiteral("_chartPages"));

    diagram = new TsPlot(place);
    diagram->setObjectName(name + QStringLiteral("_ts"));
    diagram->setGeometry(chart->geometry());
    diagram->clearDiagrams(windowTr("Press Run to draw the cycle"));
    diagram->hide();

    // Two buttons side by side, the page shown pressed.
    buttons = new QWidget(place);
    buttons->setObjectName(name + QStringLiteral("_pages"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group = new QButtonGroup(buttons);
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
        group->addButton(button, page);
        row->addWidget(button);
    }
    group->button(stations)->setChecked(true);
    // Standing on the chart's top edge, flush with its right side.
    const QSize size = buttons->sizeHint();
    const QRect at = chart->geometry();
    buttons->setGeometry(at.right() + 1 - size.width(), at.top() - size.height(), size.width(),
                         size.height());
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    connect(group, &QButtonGroup::idClicked, this, [this](int page) { showPage(Page(page)); });
#else
    connect(group, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            [this](int page) { showPage(Page(page)); });
#endif

    for (const Page page : {stations, ts}) {
        QCustomPlot* p = plot(page);
        p->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(p, &QWidget::customContextMenuRequested, this, [this, page, p](const QPoint& at) {
            QMenu* menu = contextMenu(page, p);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(p->mapToGlobal(at));
        });
    }
}

QCustomPlot* ChartPages::plot(Page page) const {
    return page == ts ? static_cast<QCustomPlot*>(diagram) : chart;
}

QToolButton* ChartPages::pageButton(Page page) const {
    return static_cast<QToolButton*>(group->button(page));
}

ChartPages::Page ChartPages::currentPage() const {
    return group->checkedId() == ts ? ts : stations;
}

void ChartPages::showPage(Page page) {
    group->button(page)->setChecked(true);
    if (page == ts)
        drawPending();
    chart->setVisible(page == stations);
    diagram->setVisible(page == ts);
}

void ChartPages::showRun(const CalcState& s) {
    pending = s;
    if (currentPage() == ts)
        drawPending();
}

void ChartPages::drawPending() {
    if (!pending)
        return;
    TsPlot::Diagram d{
        tsDiagram(engine, *pending), {}, TsPlot::coreColour, TsPlot::bypassColour, {}};
    pending.reset();
    for (const TsStation& row : engine.tsStations)
        d.labels << windowTr(row.label);
    diagram->setDiagrams({d});
}

bool ChartPages::savePicture(Page page, const QString& fileName, int dpi, QString* error) {
    if (page == ts)
        drawPending();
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
        fit->setEnabled(!diagram->fitted());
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
    if (!askPlotFile(parent, &name, &dpi))
        return;
    QString reason;
    if (!savePicture(page, name, dpi, &reason))
        warnNotWritten(parent, name, reason);
}
