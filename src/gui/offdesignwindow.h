#pragma once

#include "cycle/offdesign.h"
#include "cycle/units.h"
#include "gui/sivaluetext.h"
#include "outputs/offdesignmaps.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class FlightEnvelopePlot;
class OffDesignMapPlot;
class OffDesignRunner;
class OffDesignTable;
class OperatingLinePlot;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class ThrottleLinePlot;

// How the engine designed by a tab's inputs runs at another altitude, Mach
// number and turbine inlet temperature: the operating point's results beside
// the design's, and three maps computed in the background (the flight
// envelope, the throttle line and the operating line on the compressor's
// map), each exportable as a picture and as CSV, and the operating line on a
// chosen compressor's scaled map with its speed and surge lines (a picture
// only). Values are read and shown in the units chosen when the window
// opens. The main window is not changed.
//
// The operating point's physical check shows as the main window's banner
// does (red for an error, amber for a warning); the maps cross the points
// with an error. The title and the first lines say which design is shown:
// the tab's inputs at the time they were taken (and the design file's name).
// Once the tab's inputs differ from them the window says so and offers to
// take them again.
class OffDesignWindow : public QWidget {
    Q_OBJECT

public:
    enum Plot { flightEnvelope, throttleLine, operatingLine, compressorMap, plotCount };

    // designInputs in SI.
    OffDesignWindow(const Engine& engine, const QList<double>& designInputs, EngineFlags flags,
                    UnitSystem units = UnitSystem::si, QWidget* parent = nullptr);
    ~OffDesignWindow() override;

    const OffDesign& engine() const { return *designed; }

    // Where the design comes from, for the title and the first lines: the
    // name of the design open in the main window (empty: none). Set at
    // once after opening; shown with the time its inputs were taken.
    void setDesignName(const QString& name);
    QString designName() const { return designFileName; }
    QDateTime designTaken() const { return taken; }
    // The design (inputs in SI, flags) becomes the one given, taken now: the
    // operating point and the throttle line start from its design point, and
    // everything is computed anew.
    void setDesign(const QList<double>& designInputs, EngineFlags flags,
                   const QString& name = QString());
    // The tab's inputs (SI) and the window's flags as they are now: when they
    // differ from the design shown, the window says so and offers to take
    // them; when they are the same again, it says nothing.
    void compareWithTab(const QList<double>& tabInputs, EngineFlags tabFlags);
    bool isOutOfDate() const { return outOfDate; }

    // The fields of the operating point and of the maps, from SI values
    // (shown in the window's units).
    void setOperatingPoint(double H, double Mp, double Tg);
    void setEnvelope(const QVector<double>& altitudes, double machFrom, double machTo,
                     int machSteps);
    void setThrottle(double TgFrom, double TgTo, int steps);

    // Computes the operating point at once and starts the maps in the
    // background (those running are cancelled); false, with the reason shown,
    // when a field is not a number.
    bool compute();
    void cancel();
    bool isComputing() const;

    const OperatingState& operating() const { return operatingState; }
    const OffDesignMaps* maps() const { return shownMaps.get(); }
    QCustomPlot* plot(Plot which) const;
    void showPlot(Plot which);

    // Through a safe file; a failure is shown in a message box and returns
    // false. The compressor map has no CSV: false, nothing written.
    bool savePlot(Plot which, const QString& fileName, int dpi = 150);
    bool exportCsv(Plot which, const QString& fileName);

signals:
    // New maps are on screen.
    void mapsShown();
    // "Take inputs from the window": the opener answers with setDesign().
    void takeInputsRequested();

private:
    QWidget* buildOperatingPanel(QWidget* parent);
    QWidget* buildMapPanel(QWidget* parent);
    QWidget* buildEnvelopePage(QWidget* parent);
    QWidget* buildThrottlePage(QWidget* parent);
    QWidget* buildOperatingLinePage(QWidget* parent);
    QWidget* buildCompressorMapPage(QWidget* parent);
    void drawMapPlot();
    void showSpoolSpeeds();
    bool readSpec(OperatingPoint& point, MapSpec& spec);
    void showValue(QLineEdit* edit, Quantity quantity, double si);
    bool readValue(const QLineEdit* edit, Quantity quantity, double& si) const;
    bool readAltitudes(QVector<double>& si) const;
    void finishMaps(std::shared_ptr<const OffDesignMaps> maps);
    void drawPlots();
    void askPlotFile();
    void askCsvFile();
    void showDesign();
    void showOperatingStatus();
    void startFromDesignPoint();

    std::shared_ptr<const OffDesign> designed;
    UnitSystem units;

    QString designFileName;
    QDateTime taken; // when the design's inputs were taken from the tab
    bool outOfDate = false;
    QLabel* intro = nullptr;
    QLabel* designNotice = nullptr;
    QPushButton* takeInputsButton = nullptr;

    QLineEdit* operatingEdits[operatingValueCount] = {};
    QLabel* status = nullptr;
    QLabel* spoolSpeeds = nullptr;
    OffDesignTable* table = nullptr;

    QLineEdit* altitudesEdit = nullptr;
    QLineEdit* machFromEdit = nullptr;
    QLineEdit* machToEdit = nullptr;
    QSpinBox* machSteps = nullptr;
    QLineEdit* throttleFromEdit = nullptr;
    QLineEdit* throttleToEdit = nullptr;
    QSpinBox* throttleSteps = nullptr;
    QLabel* envelopeAt = nullptr;
    QLabel* throttleAt = nullptr;
    // The SI values behind the fields this window wrote.
    QHash<const QLineEdit*, SiValueText> shownSi;

    QTabWidget* plotPages = nullptr;
    FlightEnvelopePlot* envelopePlot = nullptr;
    ThrottleLinePlot* throttlePlot = nullptr;
    OperatingLinePlot* linePlot = nullptr;
    QComboBox* mapChoice = nullptr;
    OffDesignMapPlot* mapPlot = nullptr;
    QPushButton* csvButton = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* mapStatus = nullptr;
    QTimer* progressTimer = nullptr;
    OffDesignRunner* runner = nullptr;

    OperatingState operatingState;
    std::shared_ptr<const OffDesignMaps> shownMaps;
};
