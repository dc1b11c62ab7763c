/*
 * Converts values, unit texts, captions, result precisions, accepted ranges and range messages
 * between SI and US customary units through one constant table indexed by Quantity. A conversion
 * is si = us × siPerUs + offset. Every offset here is 0, so even temperature is a pure scale of
 * 1/1.8. The SI system and Quantity::none always pass values through unchanged. Range messages are
 * recognised by comparison with each input's translated SI message and then rewritten with a
 * regular expression. Lists of input values convert position by position against the engine's
 * input table.
 */
#include "cycle/units.h"

#include "cycle/inputs.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Q = Quantity;

// Exact definitions: the international foot and pound, the standard
// acceleration of gravity in the pound-force, the mechanical horsepower
// (550 ft*lbf/s), the International Table Btu.
constexpr double foot = 0.3048;                    // m
constexpr double poundMass = 0.45359237;           // kg
// This equals poundMass × 9.80665 m/s²: 0.45359237 × 9.80665 = 4.4482216152605 N.
constexpr double poundForce = 4.4482216152605;     // N
// One lbf over a square inch (0.0254 m squared, 0.00064516 m²): 4.4482216152605 / 0.00064516 ≈
// 6894.757 Pa.
constexpr double psi = 6894.757293168361;          // Pa, lbf/in^2
constexpr double rankine = 1 / 1.8;                // K
// 550 × 0.3048 × 4.4482216152605 ≈ 745.69987 W, written in kW.
constexpr double horsepower = 0.74569987158227022; // kW
constexpr double btu = 1.05505585262;              // kJ

constexpr UnitRow rows[] = {
    {Q::none, "", "", 1, 0, 0},
    {Q::length, "m", "ft", foot, 0, 0},
    {Q::velocity, "m/s", "ft/s", foot, 0, 0},
    {Q::massFlow, "kg/s", "lbm/s", poundMass, 0, 0},
    {Q::pressure, "Pa", "psia", psi, 0, 4},
    {Q::temperature, "K", "°R", rankine, 0, 0},
    {Q::force, "N", "lbf", poundForce, 0, 1},
    {Q::specificThrust, "N*s/kg", "lbf*s/lbm", poundForce / poundMass, 0, 1},
    {Q::specificFuelConsumption, "kg/(N*h)", "lbm/(lbf*h)", poundMass / poundForce, 0, 0},
    {Q::power, "kW", "hp", horsepower, 0, 0},
    {Q::specificPower, "kW*s/kg", "hp*s/lbm", horsepower / poundMass, 0, 1},
    {Q::powerSpecificFuelConsumption, "kg/(kW*h)", "lbm/(hp*h)", poundMass / horsepower, 0, 0},
    {Q::thrustSpecificMass, "kg/N", "lbm/lbf", poundMass / poundForce, 0, 0},
    {Q::powerSpecificMass, "kg/kW", "lbm/hp", poundMass / horsepower, 0, 0},
    {Q::energyPerMass, "kJ/kg", "Btu/lbm", btu / poundMass, 0, 0},
    {Q::mass, "kg", "lb", poundMass, 0, 0},
    {Q::specificEntropy, "J/(kg K)", "Btu/(lbm °R)", 1000 * btu / poundMass / rankine, 0, 4},
    {Q::heatingValue, "MJ/kg", "Btu/lbm", btu / poundMass / 1000, 0, 0},
};

static_assert(sizeof rows / sizeof rows[0] == std::size_t(Q::heatingValue) + 1,
              "one row per quantity, in the order of Quantity");

} // namespace

const char* unitSystemName(UnitSystem units) {
    // Anything but us is named "si".
    return units == UnitSystem::us ? "us" : "si";
}

// An unknown name returns false and leaves units as it was.
bool unitSystemNamed(const QString& name, UnitSystem& units) {
    if (name == QLatin1String("si"))
        units = UnitSystem::si;
    else if (name == QLatin1String("us"))
        units = UnitSystem::us;
    else
        return false;
    return true;
}

const UnitRow& unitRow(Quantity quantity) {
    return rows[std::size_t(quantity)];
}

// count must point to writable storage; it receives the number of rows.
const UnitRow* unitRows(int* count) {
    *count = int(sizeof rows / sizeof rows[0]);
    return rows;
}

double toUnits(Quantity quantity, UnitSystem units, double si) {
    if (units == UnitSystem::si || quantity == Q::none)
        return si;
    const UnitRow& r = unitRow(quantity);
    // The inverse of fromUnits. For example, 25000 m gives 25000 / 0.3048 ≈ 82020.997 ft, and 1200
    // K gives 2160 °R.
    return (si - r.offset) / r.siPerUs;
}

double fromUnits(Quantity quantity, UnitSystem units, double value) {
    if (units == UnitSystem::si || quantity == Q::none)
        return value;
    const UnitRow& r = unitRow(quantity);
    return value * r.siPerUs + r.offset;
}

QString unitText(Quantity quantity, UnitSystem units) {
    const UnitRow& r = unitRow(quantity);
    return QString::fromUtf8(units == UnitSystem::us ? r.us : r.si);
}

// Everything after the last ", " is replaced, so "G_a, kg/s" becomes "G_a, lbm/s". A caption with
// no ", " stays as it is.
QString captionInUnits(const QString& text, Quantity quantity, UnitSystem units) {
    const int comma = text.lastIndexOf(QLatin1String(", "));
    if (units == UnitSystem::si || quantity == Q::none || comma < 0)
        return text;
    return text.left(comma + 2) + unitText(quantity, units);
}

QString captionUnit(const char* caption, Quantity quantity, UnitSystem units) {
    const QString unit = unitOfCaption(caption);
    // A caption without a unit stays unitless in US units too, whatever its quantity.
    if (unit.isEmpty() || units == UnitSystem::si || quantity == Q::none)
        return unit;
    return unitText(quantity, units);
}

QString rangeBoundText(double bound, UnitSystem units) {
    // SI uses QString::number's default of 6 significant digits; US uses 8, enough to show
    // 82020.997.
    return units == UnitSystem::si ? QString::number(bound) : QString::number(bound, 'g', 8);
}

int precisionInUnits(Quantity quantity, UnitSystem units, char format, int precision) {
    if (units == UnitSystem::si || format != 'f')
        return precision;
    return precision + unitRow(quantity).extraDecimals;
}

// With zero offsets and positive factors, low stays below high.
InputRange rangeInUnits(const InputRange& range, Quantity quantity, UnitSystem units) {
    return {toUnits(quantity, units, range.low), toUnits(quantity, units, range.high),
            range.message};
}

QString rangeMessageInUnits(const InputField& field, UnitSystem units) {
    const QString message = QCoreApplication::translate("MainWindow", field.range.message);
    if (units == UnitSystem::si || field.quantity == Q::none)
        return message;
    // "(LOW < SYMBOL[, UNIT] < HIGH)": the bounds and the unit rewritten.
    static const QRegularExpression bounds(
        QStringLiteral("\\(([^<()]+) < ([^<()]+?)(?:, [^<()]+)? < ([^<()]+)\\)"));
    const QRegularExpressionMatch m = bounds.match(message);
    if (!m.hasMatch())
        return message;
    const InputRange range = rangeInUnits(field.range, field.quantity, units);
    const QString rewritten =
        QStringLiteral("(%1 < %2, %3 < %4)")
            .arg(rangeBoundText(range.low, units), m.captured(2), unitText(field.quantity, units),
                 rangeBoundText(range.high, units));
    // Only the matched span is replaced; any text around it stays translated as it was.
    return QString(message).replace(m.capturedStart(), m.capturedLength(), rewritten);
}

QString messageInUnits(const Engine& engine, const QString& message, UnitSystem units) {
    if (units == UnitSystem::si)
        return message;
    // The first input whose translated message equals the text wins.
    for (const InputField& f : engine.inputs)
        if (message == QCoreApplication::translate("MainWindow", f.range.message))
            return rangeMessageInUnits(f, units);
    return message;
}

QList<double> inputsToSi(const Engine& engine, const QList<double>& values, UnitSystem units) {
    QList<double> si = values;
    // Values beyond the engine's inputs are copied through unconverted.
    for (int i = 0; i < si.size() && std::size_t(i) < engine.inputs.size(); ++i)
        si[i] = fromUnits(engine.inputs[std::size_t(i)].quantity, units, si[i]);
    return si;
}

QList<double> inputsToUnits(const Engine& engine, const QList<double>& si, UnitSystem units) {
    QList<double> values = si;
    for (int i = 0; i < values.size() && std::size_t(i) < engine.inputs.size(); ++i)
        values[i] = toUnits(engine.inputs[std::size_t(i)].quantity, units, values[i]);
    return values;
}

QString inputTextInUnits(const InputField& field, double si, UnitSystem units, int digits) {
    const double shown = toUnits(field.quantity, units, si);
    const bool inside = !outOfRange(field.range, si);
    const InputRange range = rangeInUnits(field.range, field.quantity, units);
    QString written;
    // Digits are added until the text, read back, lies inside the converted range. For example,
    // with 5 digits 82020.997 reads back as 82021 and the loop goes on to 8 digits. A value
    // already outside the range in SI stops at the first width. 17 digits are enough to reproduce
    // any double.
    for (int d = std::max(1, digits); d <= 17; ++d) {
        written = QString::number(shown, 'g', d);
        if (!inside || !outOfRange(range, written.toDouble()))
            break;
    }
    return written;
}
