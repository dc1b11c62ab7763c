/*
 * Builds the row of widgets for one varied input of a study: a combo box choosing the input, from
 * and to fields, a step count and, on the second axis only, a check box that turns the row on.
 * Values arrive in SI and show() writes them in the chosen unit system, recording the SI value,
 * the text and the input in shownSi. read() then hands that SI value back exactly while the text
 * and input are unchanged. setUnits() reads both fields before it switches units and writes them
 * anew. Choosing an input in the combo box resets the range to the default around the base value.
 */
#include "gui/axiseditor.h"

#include "gui/numbervalidator.h"
#include "gui/studytext.h"
#include "outputs/numbertext.h"
#include "outputs/study.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <initializer_list>

AxisEditor::AxisEditor(const Engine& engine, const QList<double>& base, int axis, QWidget* parent)
    : QWidget(parent)
    , engine(engine)
    , base(base) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only axis 1 gets onBox; setOn() and isOn() treat a null onBox as the first axis, which is
    // always on.
    if (axis == 1) {
        onBox = new QCheckBox(tr("Second input"), this);
        onBox->setObjectName(QStringLiteral("secondInput"));
        layout->addWidget(onBox);
    } else {
        layout->addWidget(new QLabel(tr("First input"), this));
    }
    inputBox = new QComboBox(this);
    inputBox->setObjectName(QStringLiteral("input%1").arg(axis + 1));
    // The long names give way first on a narrow window, not the numbers.
    inputBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    inputBox->setMinimumContentsLength(16);
    // Items are added in the order of engine.inputs, so a combo index is the input index used with
    // engine.inputs and base.
    for (const InputField& f : engine.inputs) {
        inputBox->addItem(quantityName(f.caption, f.tooltip));
        inputBox->setItemData(inputBox->count() - 1, quantityTip(f.stem, f.tooltip),
                              Qt::ToolTipRole);
    }
    layout->addWidget(inputBox, 1);
    const auto edit = [&](const QString& caption, const QString& name) {
        layout->addWidget(new QLabel(caption, this));
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setValidator(new NumberValidator(e));
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000")));
        // qMax keeps the maximum width at or above the minimum when a large font makes "-0.000000"
        // wider than 110 px.
        e->setMaximumWidth(qMax(110, e->minimumWidth()));
        connect(e, &QLineEdit::returnPressed, this, &AxisEditor::computeRequested);
        layout->addWidget(e);
        return e;
    };
    fromEdit = edit(tr("from"), QStringLiteral("from%1").arg(axis + 1));
    toEdit = edit(tr("to"), QStringLiteral("to%1").arg(axis + 1));
    layout->addWidget(new QLabel(tr("steps"), this));
    stepBox = new QSpinBox(this);
    stepBox->setObjectName(QStringLiteral("steps%1").arg(axis + 1));
    // setValue() clamps to this range, so a step count outside 1 to studyMaxSteps shows as the
    // nearer bound.
    stepBox->setRange(1, studyMaxSteps);
    stepBox->setToolTip(tr("Number of values from the first to the last, both included"));
    layout->addWidget(stepBox);

    // A newly chosen input starts with the default range around its base value.
    connect(inputBox, QOverload<int>::of(&QComboBox::activated), this,
            [this](int input) { setAxis(input, 0, 0, stepBox->value()); });
    if (onBox)
        connect(onBox, &QCheckBox::toggled, this, &AxisEditor::setOn);
}

void AxisEditor::setAxis(int input, double from, double to, int steps) {
    StudyAxis a{input, from, to, steps};
    // base.value() gives 0 for an input index that base does not hold.
    if (from == to)
        a = defaultAxis(engine, input, base.value(input), steps);
    // The input must be current before show(), which reads input() for the quantity and records it
    // with the value.
    inputBox->setCurrentIndex(input);
    show(fromEdit, a.from);
    show(toEdit, a.to);
    stepBox->setValue(a.steps);
}

// With SI units or a quantity of none, the SI number is written unconverted; the text actually
// written is stored so that read() can tell whether the user changed it.
void AxisEditor::show(QLineEdit* edit, double si) {
    const Quantity quantity = engine.inputs[std::size_t(input())].quantity;
    edit->setText(units == UnitSystem::si || quantity == Quantity::none
                      ? numberText(si)
                      : inputText(toUnits(quantity, units, si)));
    shownSi[edit] = SiValueText(si, edit->text(), input());
}

bool AxisEditor::read(const QLineEdit* edit, double& si) const {
    // An edit never written by show() gets a default-constructed SiValueText from the hash.
    return shownSi.value(edit).value(edit->text(), engine.inputs[std::size_t(input())].quantity,
                                     units, si, input());
}

bool AxisEditor::range(double& from, double& to) const {
    // The && stops at the first failure, so `to` is not read when `from` is no number.
    return read(fromEdit, from) && read(toEdit, to);
}

void AxisEditor::setUnits(UnitSystem newUnits) {
    if (newUnits == units)
        return;
    for (std::size_t i = 0; i < engine.inputs.size(); ++i) {
        const InputField& f = engine.inputs[i];
        inputBox->setItemText(int(i), quantityName(f.caption, f.tooltip, f.quantity, newUnits));
    }
    // A number is shown anew in the new units; anything else as typed.
    double si[2] = {};
    // Both reads must happen before units changes, since a text is read in the units it was
    // written in; a field holding no number keeps its text.
    const bool number[2] = {read(fromEdit, si[0]), read(toEdit, si[1])};
    units = newUnits;
    if (number[0])
        show(fromEdit, si[0]);
    if (number[1])
        show(toEdit, si[1]);
}

void AxisEditor::setBase(const QList<double>& newBase) {
    base = newBase;
}

// Does nothing on the first axis.
void AxisEditor::setOn(bool on) {
    if (!onBox)
        return;
    // setChecked() emits toggled, which calls setOn() again with the box already matching, so the
    // enabling loop runs in that nested call and once more here.
    if (onBox->isChecked() != on)
        onBox->setChecked(on); // comes back here through toggled
    for (QWidget* w : std::initializer_list<QWidget*>{inputBox, fromEdit, toEdit, stepBox})
        w->setEnabled(on);
}

bool AxisEditor::isOn() const {
    return !onBox || onBox->isChecked();
}

int AxisEditor::input() const {
    return inputBox->currentIndex();
}

QString AxisEditor::fromText() const {
    return fromEdit->text();
}

QString AxisEditor::toText() const {
    return toEdit->text();
}

int AxisEditor::steps() const {
    return stepBox->value();
}
