/*
 * Shows one engine design at an operating point and over its off-design maps, keeping a const
 * OffDesign in designed. The constructor builds the design header and a splitter. One side holds
 * the operating panel: fields, status and OffDesignTable. The other holds the map panel: four plot
 * pages, progress and export buttons. The constructor then fills the fields with defaults and
 * calls compute(). compute() reads every field into an OperatingPoint and a MapSpec, evaluates the
 * point at once, fills the table and redraws the plots with the maps already shown, then hands the
 * spec to the runner. finishMaps keeps complete maps in shownMaps and redraws; setDesign replaces
 * designed and starts again.
 */
#include "gui/offdesignwindow.h"

#include "cycle/inputs.h"
#include "gui/gasdescription.h"
#include "gui/offdesignmapplot.h"
#include "gui/offdesignplots.h"
#include "gui/offdesignrunner.h"
#include "gui/offdesigntable.h"
#include "gui/plotexport.h"
#include "gui/runmarks.h"
#include "gui/savefiledialog.h"
#include "gui/studytext.h"
#include "outputs/numbertext.h"
#include "outputs/safefile.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QLineEdit* numberEdit(QWidget* parent, const char* name, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // width is the ceiling; the floor below is seven digits' width plus 12, cut to width so that
    // it never exceeds the ceiling.
    edit->setMaximumWidth(width);
    // Room for a value such as 11000 or 0.95 however small the window.
    edit->setMinimumWidth(
        std::min(width, edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12));
    return edit;
}

QSpinBox* stepBox(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(2, mapMaxSteps);
    return box;
}

// The data of each plot in the maps' CSV form.
bool writeCsv(const OffDesignMaps& maps, OffDesignWindow::Plot which, QIODevice& out,
              UnitSystem units) {
    // compressorMap has no table of its own and, like plotCount, falls through to the operating
    // line's table; exportCsv refuses compressorMap before it gets here.
    switch (which) {
    case OffDesignWindow::flightEnvelope:
        return maps.writeEnvelopeCsv(out, units);
    case OffDesignWindow::throttleLine:
        return maps.writeThrottleCsv(out, units);
    case OffDesignWindow::operatingLine:
    case OffDesignWindow::compressorMap:
    case OffDesignWindow::plotCount:
        break;
    }
    return maps.writeOperatingLineCsv(out, units);
}

// The colours of the main window's banner: text, background and frame.
struct BannerColours {
    const char* text;
    const char* background;
    const char* frame;
};
// These backgrounds equal the table's marked-row colours, so a banner and a marked row of the same
// severity share a colour.
constexpr BannerColours errorColours{"#8e1b1b", "#fdecea", "#d32f2f"};
constexpr BannerColours warningColours{"#6b4500", "#fff3dc", "#e69500"};

QString bannerStyle(const BannerColours& c) {
    // Used for the design notice and for the status line when a finding is shown.
    return QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; "
                          "border-radius: 3px; padding: 1px 6px; }")
        .arg(QLatin1String(c.text), QLatin1String(c.background), QLatin1String(c.frame));
}

// Two sets of inputs are the same design: a unit switch of the tab, which
// converts its texts back and forth, leaves a few units in the last digit.
bool sameInputs(const QList<double>& a, const QList<double>& b) {
    if (a.size() != b.size())
        return false;
    // Each pair must be equal or within a relative 1e-9 of the larger magnitude: 1000 and
    // 1000.0000001 differ by 1e-7, under 1e-6, so they match. The exact test catches equal
    // infinities and two zeros first; a NaN never matches, so it always counts as a change.
    for (int i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] ||
              std::abs(a[i] - b[i]) <= 1e-9 * std::max(std::abs(a[i]), std::abs(b[i]))))
            return false;
    return true;
}

} // namespace

// designed is made in the initialiser list, before showDesign, buildCompressorMapPage and the
// defaults read it.
OffDesignWindow::OffDesignWindow(const Engine& engine, const QList<double>& designInputs,
                                 EngineFlags flags, UnitSystem units, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , designed(std::make_shared<const OffDesign>(engine, designInputs, flags))
    , units(units)
    , taken(QDateTime::currentDateTime()) {
    setObjectName(QStringLiteral("OffDesignWindow"));
    // The first child, so that its workers have ended before the widgets go.
    runner = new OffDesignRunner(this);
    // Connected before the first compute(), which starts the first maps.
    connect(runner, &OffDesignRunner::finished, this, &OffDesignWindow::finishMaps);

    // Scrolled where the screen is smaller than the window's least size.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto* designRow = new QHBoxLayout;
    intro = new QLabel(content);
    intro->setObjectName(QStringLiteral("design"));
    intro->setWordWrap(true);
    // The intro takes the spare width; the button keeps its size at the top of the row.
    designRow->addWidget(intro, 1);
    takeInputsButton = new QPushButton(tr("Take inputs from the window"), content);
    takeInputsButton->setObjectName(QStringLiteral("takeInputs"));
    takeInputsButton->setToolTip(tr("Makes the tab's inputs and switches as they are now the "
                                    "design, and computes everything again"));
    // The window does not read the tab itself: the click only emits takeInputsRequested, and
    // setDesign takes the new inputs.
    connect(takeInputsButton, &QPushButton::clicked, this, &OffDesignWindow::takeInputsRequested);
    designRow->addWidget(takeInputsButton, 0, Qt::AlignTop);
    layout->addLayout(designRow);
    designNotice = new QLabel(content);
    designNotice->setObjectName(QStringLiteral("designNotice"));
    designNotice->setWordWrap(true);
    designNotice->setStyleSheet(bannerStyle(warningColours));
    // Hidden until compareWithTab finds that the tab's inputs have changed.
    designNotice->hide();
    layout->addWidget(designNotice);
    // Called once intro exists, since showDesign writes it.
    showDesign();

    auto* split = new QSplitter(content);
    split->addWidget(buildOperatingPanel(split));
    split->addWidget(buildMapPanel(split));
    // A 9:11 split, matched by the pixel sizes set below.
    split->setStretchFactor(0, 9);
    split->setStretchFactor(1, 11);
    layout->addWidget(split, 1);

    progressTimer = new QTimer(this);
    // Polls the runner's progress every 50 ms; compute() starts the timer and finishMaps stops it.
    progressTimer->setInterval(50);
    connect(progressTimer, &QTimer::timeout, this,
            [this] { progress->setValue(runner->progress()); });

    const OperatingPoint design = designed->designPoint();
    // Only the envelope's part of this default spec is used here; compute() builds its own spec
    // from the fields.
    MapSpec spec = defaultMapSpec(*designed, design);
    if (units == UnitSystem::us) {
        // Round values in feet: 0 to 36 000 ft.
        spec.altitudes = {0, 10000, 20000, 30000, 36000};
        // The feet are turned back to SI, the unit every stored value keeps.
        for (double& H : spec.altitudes)
            H = fromUnits(Quantity::length, units, H);
    }
    // Needs the map panel's edits, which the splitter above has built.
    setEnvelope(spec.altitudes, spec.mach.from, spec.mach.to, spec.mach.steps);
    startFromDesignPoint();
    envelopePlot->setUnits(units);
    throttlePlot->setUnits(units);
    linePlot->setUnits(units);
    mapPlot->setUnits(units);

    // Fitted to the screen it opens on.
    QSize size(1300, 720);
    // The 1300 × 720 default shrinks to 95 % of the available screen: on a screen 1200 pixels wide
    // it becomes 1140 wide, and it stays 720 high where 95 % of the height leaves room.
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
    // At 1300 wide, this gives 585 and 715 pixels to the two panels.
    split->setSizes({size.width() * 9 / 20, size.width() * 11 / 20});
    // The fields now hold the defaults, so the first compute() shows the design point and starts
    // the default maps.
    compute();
}

// The runner cancels and waits for every worker it started.
OffDesignWindow::~OffDesignWindow() = default;

// The operating point at the design point, the throttle line from a round
// temperature near 65 % of the design's Tg (in the units shown) to it.
void OffDesignWindow::startFromDesignPoint() {
    // design is in SI; setOperatingPoint shows it in the window's units and keeps the SI values
    // for readValue.
    const OperatingPoint design = designed->designPoint();
    setOperatingPoint(design.H, design.Mp, design.Tg);
    MapSpec spec = defaultMapSpec(*designed, design);
    // In SI the default start is kept. In US units, a shown Tg of 2880 gives 0.65 × 2880 = 1872;
    // rounded to tens, that is 187 × 10 = 1870, turned back to SI for the field.
    if (units == UnitSystem::us) {
        const double from =
            std::round(0.65 * toUnits(Quantity::temperature, units, design.Tg) / 10);
        spec.throttleTg.from = fromUnits(Quantity::temperature, units, from * 10);
    }
    setThrottle(spec.throttleTg.from, spec.throttleTg.to, spec.throttleTg.steps);
}

// The title and the first lines: which design, taken when, with which switches.
void OffDesignWindow::showDesign() {
    const Engine& engine = designed->engine();
    const EngineFlags flags = designed->flags();
    const QString tab = QCoreApplication::translate("MainWindow", engine.title);
    const QString time = QLocale().toString(taken.time(), QLocale::ShortFormat);
    // A design loaded from a file names the file before the tab.
    const QString source = designFileName.isEmpty()
                               ? tr("the %1 tab's inputs at %2").arg(tab, time)
                               : tr("%1, the %2 tab's inputs at %3").arg(designFileName, tab, time);
    setWindowTitle(tr("Off-design: %1 \u2013 %2").arg(tab, source));
    QStringList options;
    // Only the switches this engine reads are named, and the gas model only when realGas() holds.
    if (engine.readsSubsonicInlet)
        options << (flags.subsonicInlet ? tr("subsonic inlet") : tr("supersonic inlet"));
    if (engine.readsConvergingNozzle)
        options << (flags.convergingNozzle ? tr("converging nozzle")
                                           : tr("converging-diverging nozzle"));
    if (flags.gas.realGas())
        options << gasModelOption(flags.gas);
    // An engine with an input named m gets the longer list, which includes the bypass ratio.
    intro->setText(
        tr("<b>Design point:</b> %1 (%2). The design scales each compressor's and turbine's map "
           "and fixes the nozzles' areas. At another altitude, Mach number and throttle %3 "
           "follow from the maps, the nozzles' flows and the work balance of every shaft.")
            .arg(
                source.toHtmlEscaped(), options.join(QLatin1String(", ")),
                inputIndex(engine, QStringLiteral("m")) >= 0
                    ? tr("the spool speeds, the pressure ratios, the air flow and the bypass ratio")
                    : tr("the spool speeds, the pressure ratios and the air flow")));
}

void OffDesignWindow::setDesignName(const QString& name) {
    // Only the name in the title and intro changes; the design and its maps stay.
    designFileName = name;
    showDesign();
}

void OffDesignWindow::setDesign(const QList<double>& designInputs, EngineFlags flags,
                                const QString& name) {
    // The engine stays the same, with new inputs and switches; the OffDesign is made anew because
    // designed points to a const one.
    designed = std::make_shared<const OffDesign>(designed->engine(), designInputs, flags);
    designFileName = name;
    taken = QDateTime::currentDateTime();
    // The new design is the tab's inputs as they are now, so the notice of a change no longer
    // holds.
    outOfDate = false;
    designNotice->hide();
    showDesign();
    shownMaps.reset(); // of the old design; compute() starts new ones

    // The operating point and throttle range are reset to the new design point before compute()
    // reads them.
    startFromDesignPoint();
    compute();
}

void OffDesignWindow::compareWithTab(const QList<double>& tabInputs, EngineFlags tabFlags) {
    const Engine& engine = designed->engine();
    const EngineFlags flags = designed->flags();
    // Switches the engine does not read are ignored; the gas model is always compared.
    const bool differ =
        !sameInputs(tabInputs, designed->designInputs()) ||
        (engine.readsSubsonicInlet && tabFlags.subsonicInlet != flags.subsonicInlet) ||
        (engine.readsConvergingNozzle && tabFlags.convergingNozzle != flags.convergingNozzle) ||
        tabFlags.gas != flags.gas;
    // Nothing changes while the state stays the same; the notice text, with its time, is rewritten
    // only when the tab starts or stops differing.
    if (differ == outOfDate)
        return;
    outOfDate = differ;
    designNotice->setText(
        tr("The %1 tab's inputs have changed since %2: the design shown is the one of then. "
           "Take inputs from the window to follow them.")
            .arg(QCoreApplication::translate("MainWindow", engine.title),
                 QLocale().toString(taken.time(), QLocale::ShortFormat)));
    designNotice->setVisible(outOfDate);
}

QWidget* OffDesignWindow::buildOperatingPanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(tr("Operating point"), panel);
    auto* grid = new QGridLayout(group);
    // names, captions and operatingEdits share operatingValue's index: altitude, Mach number,
    // turbine inlet temperature.
    const char* names[operatingValueCount] = {"operatingH", "operatingMp", "operatingTg"};
    const QString captions[operatingValueCount] = {
        tr("Altitude H, %1").arg(unitText(Quantity::length, units)), tr("Flight Mach number"),
        tr("Turbine inlet temperature T_g, %1").arg(unitText(Quantity::temperature, units))};
    for (int i = 0; i < operatingValueCount; ++i) {
        operatingEdits[i] = numberEdit(group, names[i], 120);
        // Enter in any field computes, as the button does.
        connect(operatingEdits[i], &QLineEdit::returnPressed, this, &OffDesignWindow::compute);
        grid->addWidget(new QLabel(captions[i], group), i, 0);
        grid->addWidget(operatingEdits[i], i, 1);
    }
    auto* computeButton = new QPushButton(tr("Compute"), group);
    computeButton->setObjectName(QStringLiteral("compute"));
    computeButton->setToolTip(tr("Computes the operating point and the maps (Enter in a field)"));
    connect(computeButton, &QPushButton::clicked, this, &OffDesignWindow::compute);
    grid->addWidget(computeButton, 0, 2);
    // Column 3 takes the spare width, so the fields and the button keep their size.
    grid->setColumnStretch(3, 1);
    status = new QLabel(group);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The status spans all four columns under the fields; the spool speeds take the row below.
    grid->addWidget(status, operatingValueCount, 0, 1, 4);
    // The spool speeds of the point at a glance: their rows lie far down the table.
    spoolSpeeds = new QLabel(group);
    spoolSpeeds->setObjectName(QStringLiteral("spoolSpeeds"));
    spoolSpeeds->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(spoolSpeeds, operatingValueCount + 1, 0, 1, 4);
    layout->addWidget(group);

    table = new OffDesignTable(panel);
    table->setObjectName(QStringLiteral("results"));
    table->setMinimumHeight(220);
    layout->addWidget(table, 1);
    return panel;
}

QWidget* OffDesignWindow::buildMapPanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pages are added in Plot order. showPlot, askPlotFile and askCsvFile turn the page index
    // into a Plot by casting, and csvButton's check compares it with compressorMap.
    plotPages = new QTabWidget(panel);
    plotPages->setObjectName(QStringLiteral("plots"));
    plotPages->addTab(buildEnvelopePage(plotPages), tr("Flight envelope"));
    plotPages->addTab(buildThrottlePage(plotPages), tr("Throttle line"));
    plotPages->addTab(buildOperatingLinePage(plotPages), tr("Operating line"));
    plotPages->addTab(buildCompressorMapPage(plotPages), tr("Compressor map"));
    layout->addWidget(plotPages, 1);

    auto* row = new QHBoxLayout;
    progress = new QProgressBar(panel);
    progress->setObjectName(QStringLiteral("progress"));
    // Progress and Cancel show only while maps are computing.
    progress->hide();
    cancelButton = new QPushButton(tr("Cancel"), panel);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->hide();
    connect(cancelButton, &QPushButton::clicked, this, &OffDesignWindow::cancel);
    mapStatus = new QLabel(panel);
    mapStatus->setObjectName(QStringLiteral("mapStatus"));
    auto* savePlotButton = new QPushButton(tr("Save plot..."), panel);
    savePlotButton->setObjectName(QStringLiteral("savePlot"));
    savePlotButton->setToolTip(tr("Saves the plot shown as PNG, SVG or PDF"));
    connect(savePlotButton, &QPushButton::clicked, this, &OffDesignWindow::askPlotFile);
    csvButton = new QPushButton(tr("Export CSV..."), panel);
    csvButton->setObjectName(QStringLiteral("exportCsv"));
    csvButton->setToolTip(tr("Writes the data of the plot shown as a CSV table"));
    connect(csvButton, &QPushButton::clicked, this, &OffDesignWindow::askCsvFile);
    // The map page has no table of its own: its points are the operating
    // line's, which the Operating line page exports.
    connect(plotPages, &QTabWidget::currentChanged, this,
            [this](int page) { csvButton->setEnabled(page != compressorMap); });
    // The progress bar and the map status both stretch; while maps compute, Cancel sits between
    // them.
    row->addWidget(progress, 1);
    row->addWidget(cancelButton);
    row->addWidget(mapStatus, 1);
    row->addWidget(savePlotButton);
    row->addWidget(csvButton);
    layout->addLayout(row);
    return panel;
}

QWidget* OffDesignWindow::buildEnvelopePage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    altitudesEdit = new QLineEdit(page);
    altitudesEdit->setObjectName(QStringLiteral("altitudes"));
    // The tooltip names the unit the texts are read in; readAltitudes converts them.
    altitudesEdit->setToolTip(units == UnitSystem::si
                                  ? tr("One line per altitude, in metres, separated by commas")
                                  : tr("One line per altitude, in feet, separated by commas"));
    altitudesEdit->setMinimumWidth(
        altitudesEdit->fontMetrics().horizontalAdvance(QStringLiteral("0, 3000, 6000, 9000")));
    machFromEdit = numberEdit(page, "machFrom", 60);
    machToEdit = numberEdit(page, "machTo", 60);
    machSteps = stepBox(page, "machSteps");
    // Enter in any range field computes everything, the operating point included.
    for (QLineEdit* edit : {altitudesEdit, machFromEdit, machToEdit})
        connect(edit, &QLineEdit::returnPressed, this, &OffDesignWindow::compute);
    row->addWidget(new QLabel(tr("Altitudes, %1").arg(unitText(Quantity::length, units)), page));
    row->addWidget(altitudesEdit, 1);
    row->addWidget(new QLabel(tr("Mach"), page));
    row->addWidget(machFromEdit);
    row->addWidget(new QLabel(tr("to"), page));
    row->addWidget(machToEdit);
    row->addWidget(new QLabel(tr("points"), page));
    row->addWidget(machSteps);
    layout->addLayout(row);
    envelopeAt = new QLabel(page);
    layout->addWidget(envelopeAt);
    envelopePlot = new FlightEnvelopePlot(page);
    envelopePlot->setObjectName(QStringLiteral("envelopePlot"));
    // Its least size grows with the rows of its legend.
    layout->addWidget(envelopePlot, 1);
    return page;
}

QWidget* OffDesignWindow::buildThrottlePage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    throttleFromEdit = numberEdit(page, "throttleFrom", 80);
    throttleToEdit = numberEdit(page, "throttleTo", 80);
    throttleSteps = stepBox(page, "throttleSteps");
    for (QLineEdit* edit : {throttleFromEdit, throttleToEdit})
        connect(edit, &QLineEdit::returnPressed, this, &OffDesignWindow::compute);
    row->addWidget(new QLabel(tr("T_g from"), page));
    row->addWidget(throttleFromEdit);
    row->addWidget(new QLabel(tr("to"), page));
    row->addWidget(throttleToEdit);
    row->addWidget(new QLabel(tr("%1, points").arg(unitText(Quantity::temperature, units)), page));
    row->addWidget(throttleSteps);
    row->addStretch(1);
    layout->addLayout(row);
    throttleAt = new QLabel(page);
    layout->addWidget(throttleAt);
    throttlePlot = new ThrottleLinePlot(page);
    throttlePlot->setObjectName(QStringLiteral("throttlePlot"));
    throttlePlot->setMinimumSize(420, 320);
    layout->addWidget(throttlePlot, 1);
    return page;
}

QWidget* OffDesignWindow::buildOperatingLinePage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    // Both texts state the same reference conditions: 288.15 K is 518.67 °R, and 101 325 Pa is
    // 14.696 psia.
    auto* note = new QLabel(
        units == UnitSystem::si
            ? tr("The throttle line's points on the compressor's map: pressure ratio against the "
                 "air flow corrected to 288.15 K and 101 325 Pa at the compressor face.")
            : tr("The throttle line's points on the compressor's map: pressure ratio against the "
                 "air flow corrected to 518.67 °R and 14.696 psia at the compressor face."),
        page);
    note->setWordWrap(true);
    layout->addWidget(note);
    linePlot = new OperatingLinePlot(page);
    linePlot->setObjectName(QStringLiteral("operatingLinePlot"));
    linePlot->setMinimumSize(420, 320);
    layout->addWidget(linePlot, 1);
    return page;
}

// The operating line on the map of the compressor chosen.
QWidget* OffDesignWindow::buildCompressorMapPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    mapChoice = new QComboBox(page);
    mapChoice->setObjectName(QStringLiteral("offDesignMapChoice"));
    mapChoice->setToolTip(tr("The compressor whose map is shown"));
    // Only compressors are offered. Each item keeps its index in designed->maps(), not its place
    // in the combo box, and drawMapPlot passes that index on.
    const QVector<ScaledMap>& scaled = designed->maps();
    for (int i = 0; i < scaled.size(); ++i)
        if (scaled[i].row.kind == MapComponentRow::compressor)
            mapChoice->addItem(QCoreApplication::translate("OffDesign", scaled[i].row.name), i);
    // Connected after the items are added, so filling the box does not call drawMapPlot before
    // mapPlot is made below.
    connect(mapChoice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OffDesignWindow::drawMapPlot);
    auto* choiceLabel = new QLabel(tr("Map of the"), page);
    choiceLabel->setBuddy(mapChoice);
    row->addWidget(choiceLabel);
    row->addWidget(mapChoice);
    auto* note = new QLabel(tr("scaled to the design; the throttle line's points on it"), page);
    note->setWordWrap(true);
    row->addWidget(note, 1);
    layout->addLayout(row);
    mapPlot = new OffDesignMapPlot(page);
    mapPlot->setObjectName(QStringLiteral("offDesignMapPlot"));
    mapPlot->setMinimumSize(420, 320);
    layout->addWidget(mapPlot, 1);
    return page;
}

namespace {

// In the order of operatingEdits and of operatingValue's index; the Mach number has no unit.
const Quantity operatingQuantities[operatingValueCount] = {Quantity::length, Quantity::none,
                                                           Quantity::temperature};

} // namespace

// A value shown in the window's units keeps the SI value it came from while
// its text stays, so that the design point read back is the design point.
void OffDesignWindow::showValue(QLineEdit* edit, Quantity quantity, double si) {
    edit->setText(inputText(toUnits(quantity, units, si)));
    // Stored after setText, keyed by the edit, together with the text the value was shown as.
    shownSi[edit] = SiValueText(si, edit->text());
}

bool OffDesignWindow::readValue(const QLineEdit* edit, Quantity quantity, double& si) const {
    // An edit never filled by showValue gets a default SiValueText from the map.
    return shownSi.value(edit).value(edit->text(), quantity, units, si);
}

void OffDesignWindow::setOperatingPoint(double H, double Mp, double Tg) {
    const double values[operatingValueCount] = {H, Mp, Tg};
    for (int i = 0; i < operatingValueCount; ++i)
        showValue(operatingEdits[i], operatingQuantities[i], values[i]);
}

void OffDesignWindow::setEnvelope(const QVector<double>& altitudes, double machFrom, double machTo,
                                  int steps) {
    QStringList texts;
    for (const double H : altitudes)
        texts << inputText(toUnits(Quantity::length, units, H));
    altitudesEdit->setText(texts.join(QLatin1String(", ")));
    shownSi[altitudesEdit] = SiValueText(altitudes, altitudesEdit->text());
    // The Mach range has no unit and no shownSi entry; readSpec parses it directly.
    machFromEdit->setText(inputText(machFrom));
    machToEdit->setText(inputText(machTo));
    machSteps->setValue(steps);
}

void OffDesignWindow::setThrottle(double TgFrom, double TgTo, int steps) {
    showValue(throttleFromEdit, Quantity::temperature, TgFrom);
    showValue(throttleToEdit, Quantity::temperature, TgTo);
    throttleSteps->setValue(steps);
}

bool OffDesignWindow::readAltitudes(QVector<double>& si) const {
    return shownSi.value(altitudesEdit).values(altitudesEdit->text(), Quantity::length, units, si);
}

// Every field a finite number; the altitudes a list of them.
bool OffDesignWindow::readSpec(OperatingPoint& point, MapSpec& spec) {
    const QString names[operatingValueCount] = {tr("the altitude"), tr("the Mach number"),
                                                tr("the turbine inlet temperature")};
    // Each value is written straight into point through operatingValue's reference; the first
    // field that fails stops the reading and names itself in the status.
    for (int i = 0; i < operatingValueCount; ++i)
        if (!readValue(operatingEdits[i], operatingQuantities[i], operatingValue(point, i))) {
            status->setText(tr("Type a number for %1.").arg(names[i]));
            return false;
        }
    if (!readAltitudes(spec.altitudes)) {
        status->setText(tr("The altitudes need numbers, separated by commas."));
        return false;
    }
    // The number of altitudes, from 1 to mapMaxAltitudes, is checked once they have parsed.
    if (spec.altitudes.isEmpty() || spec.altitudes.size() > mapMaxAltitudes) {
        status->setText(tr("The flight envelope needs 1 to %1 altitudes.").arg(mapMaxAltitudes));
        return false;
    }
    if (!parseNumber(machFromEdit->text(), spec.mach.from) ||
        !parseNumber(machToEdit->text(), spec.mach.to) ||
        !readValue(throttleFromEdit, Quantity::temperature, spec.throttleTg.from) ||
        !readValue(throttleToEdit, Quantity::temperature, spec.throttleTg.to)) {
        status->setText(tr("The ranges of the maps need numbers."));
        return false;
    }
    spec.mach.steps = machSteps->value();
    spec.throttleTg.steps = throttleSteps->value();
    // The envelope is computed at the point's Tg and the throttle line at the point itself, as the
    // labels set in compute() state.
    spec.envelopeTg = point.Tg;
    spec.throttleAt = point;
    return true;
}

bool OffDesignWindow::compute() {
    OperatingPoint point;
    MapSpec spec;
    // The status turns red first, so readSpec's messages show red; showOperatingStatus restyles it
    // once the point is read.
    status->setStyleSheet(QStringLiteral("color: #a02000"));
    // On a bad field nothing else changes: the table, the plots and any running maps stay as they
    // were.
    if (!readSpec(point, spec))
        return false;
    // The operating point is computed here on the GUI thread; only the maps go to the runner.
    operatingState = designed->operate(point);
    table->show(*designed, point, operatingState, units);
    showOperatingStatus();
    showSpoolSpeeds();
    const auto shown = [this](Quantity quantity, double si) {
        return QStringLiteral("%1 %2").arg(inputText(toUnits(quantity, units, si)),
                                           unitText(quantity, units));
    };
    envelopeAt->setText(
        tr("At the operating point's T_g = %1").arg(shown(Quantity::temperature, point.Tg)));
    throttleAt->setText(tr("At the operating point's H = %1 and M = %2")
                            .arg(shown(Quantity::length, point.H), inputText(point.Mp)));
    // The maps shown mark the new operating point at once.
    drawPlots();

    // The plots already show the new point with the earlier maps; finishMaps replaces those maps
    // with the new ones.
    runner->start(designed, spec);
    // pointCount is known once start() has made the maps.
    progress->setRange(0, runner->pointCount());
    progress->setValue(0);
    progress->show();
    cancelButton->show();
    // %n picks the plural form for the count.
    mapStatus->setText(tr("Computing %n points...", nullptr, runner->pointCount()));
    progressTimer->start();
    return true;
}

// Not matched: its reason. Matched: the physical check's first finding as the
// main window's banner shows it (every finding in the tooltip), or a plain
// "Matched" where it found nothing.
void OffDesignWindow::showOperatingStatus() {
    const OperatingState& s = operatingState;
    // The tooltip is cleared first; only the findings case sets it again.
    status->setToolTip(QString());
    if (!s.matched) {
        status->setProperty("look", QStringLiteral("unmatched"));
        status->setStyleSheet(QStringLiteral("color: #a02000"));
        status->setText(tr("Not matched: %1.").arg(s.reason));
        return;
    }
    if (s.findings.isEmpty()) {
        status->setProperty("look", QStringLiteral("matched"));
        status->setStyleSheet(QStringLiteral("color: #1e6e1e"));
        status->setText(tr("Matched: every component runs on its map, every nozzle passes its "
                           "flow and every shaft balances."));
        return;
    }
    // The first finding decides the banner's colour and text; the tooltip lists every finding,
    // escaped as HTML.
    const Finding& first = s.findings.first();
    const bool error = first.severity == Severity::error;
    status->setProperty("look", QLatin1String(error ? "error" : "warning"));
    status->setStyleSheet(bannerStyle(error ? errorColours : warningColours));
    status->setText(findingHeading(first) + QLatin1Char(' ') + first.message(units));
    QString details;
    for (const Finding& f : s.findings)
        details += QStringLiteral("<p><b>%1</b> %2</p>")
                       .arg(findingHeading(f).toHtmlEscaped(), f.message(units).toHtmlEscaped());
    status->setToolTip(details);
}

// "Spool speeds (1 at design): n_HP 0.9731, n_LP 0.9512", as the table
// writes them; nothing where the point is not matched.
void OffDesignWindow::showSpoolSpeeds() {
    QStringList speeds;
    // Only spoolSpeed columns are listed, in the order of designed->columns(), and written without
    // unit conversion.
    if (operatingState.matched)
        for (const OperatingColumn& c : designed->columns())
            if (c.kind == OperatingColumn::spoolSpeed)
                speeds << QStringLiteral("%1 %2").arg(
                    symbolHtml(c.caption),
                    resultText(c.of(operatingState), c.format, c.precision, 0));
    spoolSpeeds->setText(
        speeds.isEmpty()
            ? QString()
            : tr("Spool speeds (1 at design): %1").arg(speeds.join(QLatin1String(", "))));
    // Hidden when empty, so that no blank line is left under the status.
    spoolSpeeds->setVisible(!speeds.isEmpty());
}

void OffDesignWindow::cancel() {
    runner->cancel();
}

bool OffDesignWindow::isComputing() const {
    return runner->isRunning();
}

void OffDesignWindow::finishMaps(std::shared_ptr<const OffDesignMaps> maps) {
    // The bar and Cancel go whether or not the maps completed.
    progressTimer->stop();
    progress->hide();
    cancelButton->hide();
    // A cancel keeps shownMaps, so the plots still show the last complete maps, or nothing.
    if (!maps) {
        mapStatus->setText(shownMaps ? tr("Cancelled; the maps shown are the last computed.")
                                     : tr("Cancelled."));
        return;
    }
    shownMaps = std::move(maps);
    int unmatched = 0, nonPhysical = 0;
    // Only the envelope's and the throttle line's points are counted. A point is either unmatched
    // or, if matched with an error status, without physical meaning.
    for (const auto* line : {&shownMaps->envelope(), &shownMaps->throttle()}) {
        unmatched += int(std::count_if(line->begin(), line->end(),
                                       [](const MapPoint& p) { return !p.matched; }));
        nonPhysical += int(std::count_if(line->begin(), line->end(), [](const MapPoint& p) {
            return p.matched && p.status == PointStatus::error;
        }));
    }
    // With 40 points of which 3 are unmatched, this reads "40 points, 3 not matched (gaps in the
    // lines)."
    QString text = unmatched == 0 ? tr("%n points.", nullptr, shownMaps->pointCount())
                                  : tr("%n points, %1 not matched (gaps in the lines).", nullptr,
                                       shownMaps->pointCount())
                                        .arg(unmatched);
    if (nonPhysical > 0)
        text +=
            QLatin1Char(' ') + tr("%n without physical meaning (crossed).", nullptr, nonPhysical);
    mapStatus->setText(text);
    drawPlots();
    // Only complete maps emit mapsShown; a cancel returns above without it.
    emit mapsShown();
}

void OffDesignWindow::drawPlots() {
    // A null shownMaps lets each plot draw without maps, as before the first maps arrive or after
    // setDesign.
    envelopePlot->draw(shownMaps.get());
    throttlePlot->draw(shownMaps.get(), &operatingState);
    linePlot->draw(shownMaps.get(), &operatingState);
    drawMapPlot();
}

void OffDesignWindow::drawMapPlot() {
    // -1 when no compressor is in the combo box, whose current data is then invalid.
    mapPlot->draw(*designed,
                  mapChoice->currentData().isValid() ? mapChoice->currentData().toInt() : -1,
                  shownMaps.get(), &operatingState);
}

QCustomPlot* OffDesignWindow::plot(Plot which) const {
    switch (which) {
    case flightEnvelope:
        return envelopePlot;
    case throttleLine:
        return throttlePlot;
    case compressorMap:
        return mapPlot;
    case operatingLine:
    case plotCount:
        break;
    }
    // operatingLine and plotCount both give the operating line's plot.
    return linePlot;
}

void OffDesignWindow::showPlot(Plot which) {
    plotPages->setCurrentIndex(int(which));
}

bool OffDesignWindow::savePlot(Plot which, const QString& fileName, int dpi) {
    QString reason;
    // The saved plot's title is the window title and the page's tab text.
    const QString title = windowTitle() + QStringLiteral(" – ") + plotPages->tabText(int(which));
    // This calls the free function ::savePlot, not this member; reason holds its message when it
    // fails.
    if (::savePlot(plot(which), fileName, dpi, title, &reason))
        return true;
    warnNotWritten(this, fileName, reason);
    return false;
}

bool OffDesignWindow::exportCsv(Plot which, const QString& fileName) {
    // With no maps yet, or on the map page, which has no table, this returns false without a
    // warning.
    if (!shownMaps || which == compressorMap)
        return false;
    SafeFile file(fileName);
    // The file is committed only after it opened and writeCsv succeeded; any failure shows
    // file.errorString().
    if (file.open() && writeCsv(*shownMaps, which, file.device(), units) && file.commit())
        return true;
    warnNotWritten(this, fileName, file.errorString());
    return false;
}

void OffDesignWindow::askPlotFile() {
    QString name;
    // 150 dpi is offered first; the dialog may change it.
    int dpi = 150;
    // The plot is the page shown, through the Plot order of the tabs.
    if (::askPlotFile(this, &name, &dpi))
        savePlot(Plot(plotPages->currentIndex()), name, dpi);
}

void OffDesignWindow::askCsvFile() {
    // Without maps the button does nothing, though it stays enabled.
    if (!shownMaps)
        return;
    // The suffix is added before the dialog asks about replacing a file.
    const QString name = askCsvFileName(this);
    // An empty name writes nothing.
    if (!name.isEmpty())
        exportCsv(Plot(plotPages->currentIndex()), name);
}
