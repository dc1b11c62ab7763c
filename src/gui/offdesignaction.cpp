/*
 * Puts an Off-design action into the Tools menu. The action is enabled only while the tab on
 * screen has an engine with off-design operation, and its tooltip is updated whenever the menu
 * shows or the tab changes. When triggered, it opens an OffDesignWindow seeded with that tab's
 * inputs, the window's flags, the units and the design name. Each opened window stays tied to the
 * tab it came from: typing in that tab's fields or a flag change makes it compare again, and its
 * take-inputs request gives it the tab's current point.
 */
#include "gui/offdesignaction.h"

#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "gui/designcommands.h"
#include "gui/enginetabcontroller.h"
#include "gui/mainwindow.h"
#include "gui/offdesignwindow.h"
#include "gui/unitchoice.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace {

// Uses the "OffDesignWindow" context, so these texts are translated together with the window's
// own.
QString tr(const char* text) {
    return QCoreApplication::translate("OffDesignWindow", text);
}

// The titles of the tabs with off-design operation: "Turbojet and Turbofan".
QString tabTitles() {
    QStringList titles;
    for (const Engine* engine : engines())
        if (hasOffDesign(*engine))
            titles << QCoreApplication::translate("MainWindow", engine->title);
    // With titles A, B, C: last is C and the rest join to "A, B", giving "A, B and C"; a single
    // title stands alone.
    const QString last = titles.takeLast();
    return titles.isEmpty() ? last : tr("%1 and %2").arg(titles.join(QLatin1String(", ")), last);
}

void showState(QAction* action, const MainWindow* window) {
    const EngineTabController* tab = window->currentTab();
    // A null tab counts as unavailable.
    const bool available = tab && hasOffDesign(tab->engine());
    action->setEnabled(available);
    action->setToolTip(available
                           ? tr("How the engine designed on this tab runs at other altitudes, "
                                "Mach numbers and turbine inlet temperatures")
                           : tr("Off-design is available on the %1 tabs").arg(tabTitles()));
}

// The window follows its tab: told whenever the tab's inputs or the main
// window's flags change, and given them when it asks.
void followTab(OffDesignWindow* offDesign, MainWindow* window, const EngineTabController* tab) {
    // Captures the tab the window was opened from, not whichever tab is on screen later.
    const auto compare = [offDesign, window, tab] {
        offDesign->compareWithTab(tab->inputValues(), window->flags());
    };
    for (QLineEdit* field : tab->widgets().inputs)
        QObject::connect(field, &QLineEdit::textChanged, offDesign, compare);
    QObject::connect(window, &MainWindow::flagsChanged, offDesign, compare);
    // The design name is read when the request comes, so a design renamed in the meantime is
    // picked up.
    QObject::connect(
        offDesign, &OffDesignWindow::takeInputsRequested, window, [offDesign, window, tab] {
            offDesign->setDesign(tab->inputValues(), window->flags(), window->designs()->name());
        });
}

} // namespace

void addOffDesignAction(MainWindow* window, QMenu* tools) {
    QAction* action = tools->addAction(tr("Off-design..."));
    action->setObjectName(QStringLiteral("actionOff_design"));
    tools->setToolTipsVisible(true);
    showState(action, window);
    // With the action as context, the connection ends when the action is destroyed.
    QObject::connect(tools, &QMenu::aboutToShow, action,
                     [action, window] { showState(action, window); });
    // The tab widget is found by its object name; without it, the state is refreshed only when the
    // menu shows.
    if (auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("jet_engine")))
        QObject::connect(tabs, &QTabWidget::currentChanged, action,
                         [action, window] { showState(action, window); });
    QObject::connect(action, &QAction::triggered, window, [window] {
        const EngineTabController* tab = window->currentTab();
        // Checked again when triggered, as the enabled state is refreshed only on menu show and
        // tab change.
        if (!tab || !hasOffDesign(tab->engine()))
            return;
        auto* offDesign = new OffDesignWindow(tab->engine(), tab->inputValues(), window->flags(),
                                              window->unitChoice()->units(), window);
        // Parented to the main window, and deleted when closed, so each trigger opens a new
        // window.
        offDesign->setAttribute(Qt::WA_DeleteOnClose);
        offDesign->setDesignName(window->designs()->name());
        followTab(offDesign, window, tab);
        offDesign->show();
    });
}
