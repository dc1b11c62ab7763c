/*
 * Builds the window's compare commands and hooks them into the window's existing menus, toolbar
 * and design saving. The constructor makes the Compare dock, hidden, and uses the dock's own
 * toggle action as the Compare command in View and on the Calculation toolbar. It adds Copy
 * results to Edit and Sensitivity... to Tools, each only when that menu is found by its object
 * name. When the window has design commands, it gives them two callbacks: one turns the panel's
 * kept points into design references, the other rebuilds kept points from an opened design's
 * references. keepPanelOnScreen runs each time the Compare action turns on.
 */
#include "gui/comparecommands.h"

#include "cycle/registry.h"
#include "gui/comparepanel.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/mainwindow.h"
#include "gui/resultsclipboard.h"
#include "gui/sensitivitywindow.h"
#include "gui/viewmenu.h"
#include "gui/windowtr.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

CompareCommands::CompareCommands(MainWindow* window, QTabWidget* tabs)
    : QObject(window)
    , window(window)
    , tabs(tabs) {
    comparePanel = new ComparePanel(window, tabs);
    window->addDockWidget(Qt::RightDockWidgetArea, comparePanel);
    comparePanel->hide(); // the window as it always was, until asked

    // The dock's toggle action is checkable and follows the dock's visibility, so closing the dock
    // by its title bar also unchecks the command.
    compare = comparePanel->toggleViewAction();
    compare->setObjectName(QStringLiteral("actionCompare"));
    compare->setText(windowTr("&Compare"));
    compare->setIconText(windowTr("Compare"));
    compare->setToolTip(windowTr("Shows or hides the Compare panel"));
    compare->setStatusTip(
        windowTr("Keeps Runs as references and shows every result's change against them"));
    viewMenu(window->menuBar())->addAction(compare);
    // Only showing needs a placement check; hiding leaves the panel where it is.
    connect(compare, &QAction::toggled, this, [this](bool shown) {
        if (shown)
            keepPanelOnScreen();
    });
    // Without a toolbar of that name, Compare stays in the View menu alone.
    if (auto* bar = window->findChild<QToolBar*>(QStringLiteral("calculationBar")))
        bar->addAction(compare);

    copyResults = new QAction(windowTr("Copy &results"), window);
    copyResults->setObjectName(QStringLiteral("actionCopy_results"));
    copyResults->setShortcut(QKeySequence(windowTr("Ctrl+Shift+C")));
    copyResults->setStatusTip(
        windowTr("Copies the inputs and results of the tab on screen as a table"));
    connect(copyResults, &QAction::triggered, this, &CompareCommands::copyResultsOfTab);
    // The action goes into a menu only when the named menu exists; otherwise it is placed nowhere.
    if (auto* edit = window->menuBar()->findChild<QMenu*>(QStringLiteral("menuEdit"))) {
        edit->addSeparator();
        edit->addAction(copyResults);
    }

    sensitivity = new QAction(windowTr("Sensitivity..."), window);
    sensitivity->setObjectName(QStringLiteral("actionSensitivity"));
    sensitivity->setStatusTip(
        windowTr("Shows how much each result changes for +1 % of each input of the tab"));
    connect(sensitivity, &QAction::triggered, this, &CompareCommands::openSensitivity);
    if (auto* tools = window->menuBar()->findChild<QMenu*>(QStringLiteral("menuTools")))
        tools->addAction(sensitivity);

    // Kept points are saved with the design and come back when it is opened.
    if (DesignCommands* designs = window->designs()) {
        // The first callback writes references, storing each point's engine as its index in the
        // engine list. The second reads them back and silently drops any index out of range: with
        // four engines, a reference with index 5 or -1 is skipped.
        designs->shareReferences(
            [this] {
                QVector<DesignReference> references;
                for (const KeptPoint& p : comparePanel->keptPoints().all())
                    references << DesignReference{p.name, engineIndex(*p.engine), p.texts, p.flags};
                return references;
            },
            [this](const QVector<DesignReference>& references) {
                KeptPoints points;
                const Rows<const Engine*> all = engines();
                for (const DesignReference& r : references)
                    if (r.engine >= 0 && std::size_t(r.engine) < all.size())
                        points.keep(
                            keptPointOf(r.name, *all[std::size_t(r.engine)], r.texts, r.flags));
                comparePanel->setKeptPoints(points);
            });
        // setKeptPoints also emits keptPointsChanged, so opening a design reaches
        // referencesChanged too.
        connect(comparePanel, &ComparePanel::keptPointsChanged, designs,
                &DesignCommands::referencesChanged);
    }
}

// A window wider than the screen (a small screen, a large scale) would dock
// the panel out of sight; it floats inside the screen instead.
void CompareCommands::keepPanelOnScreen() {
    const QScreen* screen = window->screen();
    // No screen, or a panel already floating: nothing to place.
    if (!screen || comparePanel->isFloating())
        return;
    const QRect available = screen->availableGeometry();
    const QRect panel(comparePanel->mapToGlobal(QPoint(0, 0)), comparePanel->size());
    // The window frame and the docked panel both fit the available area, so the panel stays
    // docked.
    if (available.contains(window->frameGeometry()) && available.contains(panel))
        return;
    comparePanel->setFloating(true);
    // Width is the panel's hint plus 40 px, capped at the screen's width; height is four fifths of
    // it. With an available area of 1280×800 and a hint of 300 px wide, that gives 340×640.
    const QSize size(std::min(available.width(), comparePanel->sizeHint().width() + 40),
                     available.height() * 4 / 5);
    // Subtracting (width, -30) from the top right corner puts the panel against the right edge and
    // 30 px below the top: with 1280 px available from x = 0, the corner (1279, 0) gives (939,
    // 30).
    comparePanel->setGeometry(QRect(available.topRight() - QPoint(size.width(), -30), size));
}

void CompareCommands::copyResultsOfTab() const {
    // QClipboard takes over the mime data that resultsMimeData builds for the tab on screen.
    QApplication::clipboard()->setMimeData(resultsMimeData(*window->currentTab()));
}

void CompareCommands::openSensitivity() const {
    const EngineTabController* tab = window->currentTab();
    // Parented to the main window and deleted on close, each use opens a separate window over the
    // inputs as they are typed at that moment.
    auto* sensitivityWindow =
        new SensitivityWindow(tab->engine(), tab->inputValues(), window->flags(), window);
    sensitivityWindow->setAttribute(Qt::WA_DeleteOnClose);
    sensitivityWindow->show();
}
