/*
 * Finds the bar's View menu by its object name, or creates it once, so every caller adds to the
 * same menu.
 */
#include "gui/viewmenu.h"

#include "gui/windowtr.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

QMenu* viewMenu(QMenuBar* bar) {
    if (auto* view = bar->findChild<QMenu*>(QStringLiteral("menuView")))
        return view;
    auto* view = new QMenu(windowTr("&View"), bar);
    view->setObjectName(QStringLiteral("menuView"));
    // Before the first of Calculation, Tools and Help that the bar has.
    QAction* before = nullptr;
    // If none of the three menus exists, before stays null and insertMenu appends View at the end
    // of the bar.
    for (const char* name : {"menuCalculation", "menuTools", "menuHelp"}) {
        if (auto* menu = bar->findChild<QMenu*>(QLatin1String(name))) {
            before = menu->menuAction();
            break;
        }
    }
    bar->insertMenu(before, view);
    return view;
}
