/*
 * Keeps the window's unit choice, a View > Units menu that mirrors it, and an optional settings
 * store. setUnits writes the choice's name to the store even when it is unchanged; only on a real
 * change does it update current, recheck the menu and emit changed with the old and new systems.
 * Each menu action calls setUnits through its own lambda, and useSettings applies a stored name
 * when it can be parsed.
 */
#include "gui/unitchoice.h"

#include "gui/viewmenu.h"
#include "gui/windowtr.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace {

const char unitsKey[] = "View/units";

} // namespace

UnitChoice::UnitChoice(QObject* parent)
    : QObject(parent) {}

void UnitChoice::setUnits(UnitSystem units) {
    // Written before the equality test, so choosing the current units again still reaches the
    // store.
    if (settings)
        settings->setValue(QLatin1String(unitsKey), QLatin1String(unitSystemName(units)));
    if (units == current)
        return;
    // The old system is captured before current is overwritten, so listeners learn which units the
    // shown values were in.
    const UnitSystem from = current;
    current = units;
    // The menu is rechecked before the signal, so it already shows the new choice while listeners
    // run.
    check();
    emit changed(from, units);
}

void UnitChoice::addMenu(QMenuBar* bar) {
    QMenu* menu = viewMenu(bar)->addMenu(windowTr("&Units"));
    menu->setObjectName(QStringLiteral("menuUnits"));
    actions = new QActionGroup(menu);
    actions->setExclusive(true);
    const struct {
        const char* name;
        const char* text;
        UnitSystem units;
    } choices[] = {
        {"actionUnitsSi", QT_TRANSLATE_NOOP("MainWindow", "SI"), UnitSystem::si},
        {"actionUnitsUs", QT_TRANSLATE_NOOP("MainWindow", "US customary"), UnitSystem::us}};
    for (const auto& c : choices) {
        QAction* action = menu->addAction(windowTr(c.text));
        action->setObjectName(QLatin1String(c.name));
        action->setCheckable(true);
        // The system is kept as an int in the action's data, so check() can compare each action
        // with current directly.
        action->setData(int(c.units));
        actions->addAction(action);
        const UnitSystem units = c.units;
        // units is copied out of the loop entry, so each lambda holds its own system.
        connect(action, &QAction::triggered, this, [this, units] { setUnits(units); });
    }
    // Marks the action for a choice made before the menu existed, such as one read through
    // useSettings.
    check();
}

void UnitChoice::useSettings(QSettings* store) {
    settings = store;
    UnitSystem stored = current;
    // stored starts as current, so a missing or unreadable value skips setUnits and nothing
    // changes.
    if (settings && unitSystemNamed(settings->value(QLatin1String(unitsKey)).toString(), stored))
        setUnits(stored);
}

void UnitChoice::check() {
    // Before addMenu there are no actions to mark.
    if (!actions)
        return;
    for (QAction* action : actions->actions())
        action->setChecked(UnitSystem(action->data().toInt()) == current);
}
