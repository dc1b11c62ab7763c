#pragma once

#include "cycle/findings.h"
#include "cycle/units.h"
#include "gui/ui_mainwindow.h"

#include <QHash>
#include <QObject>
#include <QString>

// "Error at the inlet:", as the window's banner heads a finding; the report,
// the off-design window and its table head theirs alike.
QString findingHeading(const Finding& f);

class QLabel;
class QLineEdit;
class QTabWidget;
class BannerLabel;

// What a tab shows of its last Run besides the numbers: a one-line banner in
// the window's status bar, while the tab is on screen, with the first finding
// of the physical check (red for an error, amber for a warning; every finding
// in its tooltip and behind its "Details" link), a frame and tooltip on the
// fields at fault, and once the inputs have changed since the Run, the result
// fields and chart greyed with the banner saying so. No dialogs; the values
// stay as they are.
class RunMarks : public QObject {
    Q_OBJECT

public:
    RunMarks(const EngineTabWidgets& widgets, QObject* parent = nullptr);

    // After a Run: its findings shown, nothing out of date.
    void showFindings(const Findings& findings);
    // No banner, no marks: as before any Run.
    void clear();
    // The results no longer belong to the inputs, until the next Run or until
    // the inputs are back at the Run's.
    void setOutOfDate();
    // The inputs are the Run's again: its results and findings as after it.
    void setUpToDate();
    // The units the findings name values in; those shown are worded anew.
    void setUnits(UnitSystem units);
    bool outOfDate() const { return stale; }

    // The banner: shown while it has something to say and its tab is on screen.
    QLabel* banner() const;
    // The whole list of findings as the banner's tooltip and Details show it.
    QString details() const;

private:
    enum class Look { hidden, error, warning, outOfDate };
    void showBanner(Look look, const QString& text);
    void showOnCurrentTab();
    void markField(QLineEdit* field, const Finding& finding);
    void unmarkFields();
    void shade(bool on);
    QLineEdit* fieldOf(StateValue value) const;

    EngineTabWidgets w;
    BannerLabel* bar = nullptr;
    QTabWidget* tabs = nullptr; // holding the tab's page, if any
    Findings shown;
    UnitSystem units = UnitSystem::si;
    bool stale = false;
    // Marked fields and the style sheet and tooltip they had before.
    struct Saved {
        QString styleSheet, toolTip;
    };
    QHash<QLineEdit*, Saved> marked;
};
