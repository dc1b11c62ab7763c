#include "gui/gaspanel.h"

#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "gui/enginetabcontroller.h"
#include "gui/mainwindow.h"
#include "gui/resultfield.h"
#include "gui/ui_mainwindow.h"
#include "gui/unitchoice.h"
#include "gui/windowtr.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

GasPanel::GasPanel(MainWindow* window, QTabWidget* tabs)
    : QDockWidget(windowTr("Real gas"), window)
    , window(window) {
    setObjectName(QStringLiteral("gasPanel"));
    // Shown while the model is chosen, so the menu, not a close button, hides it.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setContentsMargins(6, 4, 6, 4);

    // Room for a value such as "0.021845" or "18571.6", whatever the font:
    // narrow, so that at 1366 pixels the tabs beside it keep nearly all their room.
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 10;
    fuelBox = new QComboBox(body);
    fuelBox->setMaximumWidth(fieldWidth * 3 / 2);
    fuelBox->setObjectName(QStringLiteral("fuelBox"));
    fuelBox->setToolTip(windowTr("fuel burnt in every chamber"));
    for (const FuelRow& fuel : fuels())
        fuelBox->addItem(windowTr(fuel.title), int(fuel.fuel));
    auto* fuelLabel = new QLabel(windowTr("Fuel"), body);
    fuelLabel->setBuddy(fuelBox);
    form->addRow(fuelLabel, fuelBox);

    for (const GasInput& input : gasInputs()) {
        auto* edit = new QLineEdit(body);
        edit->setObjectName(QStringLiteral("gas_%1").arg(QLatin1String(input.field.stem)));
        edit->setToolTip(windowTr(input.field.tooltip));
        edit->setMaximumWidth(fieldWidth);
        auto* caption = new QLabel(body);
        caption->setTextFormat(Qt::RichText);
        caption->setToolTip(edit->toolTip());
        caption->setBuddy(edit);
        form->addRow(caption, edit);
        fields.push_back({&input, caption, edit, QString(), false});
    }
    for (Field& field : fields)
        connect(field.edit, &QLineEdit::editingFinished, this,
                [this, &field] { fieldEdited(field); });

    // As many result rows as the engine with the most has (an afterburner's
    // ratio below the chamber's); the tab on screen shows its own.
    std::size_t resultRows = 0;
    for (const Engine* engine : engines())
        resultRows = std::max(resultRows, gasResults(*engine).size());
    for (std::size_t i = 0; i < resultRows; ++i) {
        auto* value = new QLineEdit(body);
        value->setReadOnly(true);
        value->setMaximumWidth(fieldWidth);
        auto* caption = new QLabel(body);
        caption->setTextFormat(Qt::RichText);
        form->addRow(caption, value);
        results.push_back({caption, value});
    }

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    setWidget(scroll);
    // No wider than its fields and a scroll bar: the tabs beside it keep the rest.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMaximumWidth(body->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                    2 * scroll->frameWidth() + 24);

    connect(fuelBox, qOverload<int>(&QComboBox::activated), this, &GasPanel::chooseFuel);
    connect(window, &MainWindow::flagsChanged, this, &GasPanel::showSettings);
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        showSettings();
        showResults();
    });
    for (EngineTabController* tab : window->tabControllers())
        connect(tab, &EngineTabController::ran, this, &GasPanel::showResults);
    if (UnitChoice* choice = window->unitChoice())
        connect(choice, &UnitChoice::changed, this, [this] {
            for (Field& field : fields)
                field.current = false; // every text anew in the new units
            showSettings();
            showResults();
        });
    showSettings();
    showResults();
}

// A window not filling the screen grows by the panel's width, as far as the
// screen allows, so that the tabs keep their room.
void GasPanel::makeRoom() {
    const QScreen* screen = window->screen();
    if (!screen || isFloating() || window->isMaximized() || window->isFullScreen())
        return;
    // Before the window is shown its frame is unknown: borders of usual desktops.
    const int frame = qMax(window->frameGeometry().width() - window->width(), 16);
    const int room = screen->availableGeometry().width() - frame - window->width();
    const int wanted = sizeHint().width();
    if (room > 0)
        window->resize(window->width() + qMin(room, wanted), window->height());
}

UnitSystem GasPanel::units() const {
    return window->unitChoice() ? window->unitChoice()->units() : UnitSystem::si;
}

void GasPanel::showSettings() {
    const GasSettings gas = window->flags().gas;
    if (gas.realGas() && isHidden())
        makeRoom();
    setVisible(gas.realGas());
    fuelBox->setCurrentIndex(fuelBox->findData(int(gas.fuel)));
    const Engine& engine = window->currentTab()->engine();
    const UnitSystem shown = units();
    for (Field& field : fields) {
        const InputField& f = field.input->field;
        field.caption->setText(richCaption(captionInUnits(windowTr(f.caption), f.quantity, shown)));
        field.edit->setEnabled(takesGasInput(engine, *field.input));
        const double si = gas.*(field.input->setting);
        const bool fuelsOwn = field.input->setting == &GasSettings::LHV;
        if (fuelsOwn) // 0 burns the fuel's own heating value, shown in its place
            field.edit->setPlaceholderText(
                inputTextInUnits(f, fuelRow(gas.fuel).heatingValue, shown, 4));
        if (!field.current || !readsAs(field, si)) {
            field.edit->setText(fuelsOwn && si == 0 ? QString()
                                                    : inputTextInUnits(f, si, shown, 6));
            field.shown = field.edit->text();
            field.current = true;
        }
    }
}

// Whether the text last committed in the field still reads as the setting,
// so that it stays as typed ("1e3" is not rewritten as "1000").
bool GasPanel::readsAs(const Field& field, double si) const {
    if (field.input->setting == &GasSettings::LHV && field.shown.isEmpty())
        return si == 0;
    double value = 0;
    return parseNumber(field.shown, value) &&
           fromUnits(field.input->field.quantity, units(), value) == si;
}

// The fuel-air ratios of the tab's last Run in the real-gas model; empty
// before one.
void GasPanel::showResults() {
    const EngineTabController* tab = window->currentTab();
    const TabRun* run = tab->lastRun();
    const std::vector<const ResultField*> rows = gasResults(tab->engine());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        const bool used = i < rows.size();
        r.caption->setVisible(used);
        r.value->setVisible(used);
        if (!used)
            continue;
        const ResultField& f = *rows[i];
        r.value->setObjectName(QStringLiteral("gasResult_%1").arg(QLatin1String(f.stem)));
        r.caption->setText(richCaption(windowTr(f.caption)));
        r.value->setToolTip(windowTr(f.tooltip));
        r.caption->setToolTip(r.value->toolTip());
        if (run && run->flags.gas.realGas())
            showResult(r.value, run->state.*(f.value), f.format, f.precision, 0);
        else
            r.value->clear();
    }
}

void GasPanel::chooseFuel(int index) {
    EngineFlags flags = window->flags();
    flags.gas.fuel = FuelKind(fuelBox->itemData(index).toInt());
    if (flags.gas != window->flags().gas)
        window->changeFlags(flags, windowTr("Fuel"));
}

// A number typed in the units shown becomes the setting in SI; a text that is
// no number gives the setting's text back. An empty heating value is the
// fuel's own.
void GasPanel::fieldEdited(Field& field) {
    const QString text = field.edit->text().trimmed();
    if (text == field.shown)
        return;
    const InputField& f = field.input->field;
    double value = 0;
    const bool fuelsOwn = field.input->setting == &GasSettings::LHV && text.isEmpty();
    if (!fuelsOwn && !parseNumber(text, value)) {
        field.edit->setText(field.shown);
        return;
    }
    EngineFlags flags = window->flags();
    flags.gas.*(field.input->setting) = fromUnits(f.quantity, units(), value);
    field.shown = text;
    if (flags.gas != window->flags().gas)
        window->changeFlags(flags, windowTr("Gas setting"));
}
