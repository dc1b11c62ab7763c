#pragma once

#include "cycle/engine.h"
#include "cycle/units.h"
#include "gui/sivaluetext.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// One varied input of a study: which input, from, to and the number of steps.
// The second axis has a check box that turns it on; the first is always on.
class AxisEditor : public QWidget {
    Q_OBJECT

public:
    // `axis` 0 or 1; `base` holds every input of the base point.
    AxisEditor(const Engine& engine, const QList<double>& base, int axis,
               QWidget* parent = nullptr);

    // A range with from == to becomes the default range around the base value.
    // From and to in SI, shown in the editor's units.
    void setAxis(int input, double from, double to, int steps);
    // The units the input names and the range read in; a range shown is
    // converted. The texts below are in them.
    void setUnits(UnitSystem units);
    UnitSystem shownUnits() const { return units; }
    // A new base point; the range shown stays as it is.
    void setBase(const QList<double>& base);
    // Checks the box of the second axis and enables its fields, or the
    // reverse; the first axis stays on.
    void setOn(bool on);
    bool isOn() const;

    int input() const;
    QString fromText() const;
    QString toText() const;
    // The range in SI: a value the editor wrote reads back as the SI value it
    // came from while its text and input stay; false where a text is no number.
    bool range(double& from, double& to) const;
    int steps() const;

signals:
    // Enter in the from or to field.
    void computeRequested();

private:
    void show(QLineEdit* edit, double si);
    bool read(const QLineEdit* edit, double& si) const;

    const Engine& engine;
    QList<double> base;
    UnitSystem units = UnitSystem::si;

    QCheckBox* onBox = nullptr; // second axis only
    QComboBox* inputBox = nullptr;
    QLineEdit* fromEdit = nullptr;
    QLineEdit* toEdit = nullptr;
    QSpinBox* stepBox = nullptr;
    // The SI values behind from and to, for the input they were written for.
    QHash<const QLineEdit*, SiValueText> shownSi;
};
