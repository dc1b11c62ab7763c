#pragma once

#include "cycle/offdesign.h"
#include "cycle/units.h"
#include "outputs/offdesignmaps.h"

#include <qcustomplot.h>

// What the off-design window's plots share: their colours, title, axes and
// words.
namespace offdesignplot {

extern const QColor lineColour;      // of the operating and throttle lines
extern const QColor designColour;    // of the design point's mark
extern const QColor operatingColour; // of the operating point's mark

// A unit as an axis title writes it: a product with a middle dot.
QString plotUnit(Quantity quantity, UnitSystem units);
// A row above the axes for the plot's title.
QCPTextElement* addTitle(QCustomPlot* plot);
// The rect's axes around everything drawn on them, with a little room.
void fitAxes(QCPAxisRect* rect);
// "0 m", "36000 ft"
QString altitudeText(double H, UnitSystem units);
// "H = 0 m, M = 0"
QString flightText(const OperatingPoint& p, UnitSystem units);
// Clears the lines, marks and names drawn before.
void startDrawing(QCustomPlot* plot);

} // namespace offdesignplot

// The three plots of the off-design window. Each draws from computed maps
// (null: an empty plot with its axes), cuts its lines where a point could
// not be matched and crosses the points whose physical check found an error;
// `operating`, when matched, is marked on the lines through it. Each plot is
// one QCustomPlot, so that it exports as one picture.

// Thrust (above) and specific fuel consumption (below) against the flight Mach
// number, a line per altitude, at the maps' envelope temperature.
class FlightEnvelopePlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit FlightEnvelopePlot(QWidget* parent = nullptr);
    // The units of the axes and names (SI until set); draw anew after.
    void setUnits(UnitSystem units);
    void draw(const OffDesignMaps* maps);

    QCPAxisRect* thrustRect() const { return thrust; }
    QCPAxisRect* consumptionRect() const { return consumption; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void labelAxes();
    void fitLegend();

    UnitSystem units = UnitSystem::si;
    QCPTextElement* title = nullptr;
    QCPAxisRect* thrust = nullptr;
    QCPAxisRect* consumption = nullptr;
};

// Specific fuel consumption against thrust as the turbine inlet temperature
// is throttled, at the throttle line's altitude and Mach number.
class ThrottleLinePlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit ThrottleLinePlot(QWidget* parent = nullptr);
    // The units of the axes and names (SI until set); draw anew after.
    void setUnits(UnitSystem units);
    void draw(const OffDesignMaps* maps, const OperatingState* operating);

private:
    UnitSystem units = UnitSystem::si;
    QCPTextElement* title = nullptr;
};

// The operating line on the compressor's map: pressure ratio against
// corrected air flow along the throttle line, with the design point.
class OperatingLinePlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit OperatingLinePlot(QWidget* parent = nullptr);
    // The units of the axes and names (SI until set); draw anew after.
    void setUnits(UnitSystem units);
    void draw(const OffDesignMaps* maps, const OperatingState* operating);

private:
    UnitSystem units = UnitSystem::si;
    QCPTextElement* title = nullptr;
};
