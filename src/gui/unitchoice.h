#pragma once

#include "cycle/units.h"

#include <QObject>

class QActionGroup;
class QMenuBar;
class QSettings;

// The units the window shows values in, for every part of it that shows a
// value with a unit (tab fields and captions, results, charts, report, study,
// comparisons): each asks units() and follows changed(). View > Units offers
// the choice; with settings it is remembered for the next start.
class UnitChoice : public QObject {
    Q_OBJECT

public:
    explicit UnitChoice(QObject* parent = nullptr);

    UnitSystem units() const { return current; }
    void setUnits(UnitSystem units);

    // View > Units with "SI" and "US customary" (objects "actionUnitsSi" and
    // "actionUnitsUs"), checked as the choice is.
    void addMenu(QMenuBar* bar);
    // Where the choice is kept; its stored value is taken at once.
    void useSettings(QSettings* store);

signals:
    // After the choice changed: values shown in `from` are now shown in `to`.
    void changed(UnitSystem from, UnitSystem to);

private:
    void check();

    UnitSystem current = UnitSystem::si;
    QActionGroup* actions = nullptr;
    QSettings* settings = nullptr;
};
