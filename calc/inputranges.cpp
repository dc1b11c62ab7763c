/*
 * Holds the accepted range of each input for each engine type, and answers queries over those
 * tables. Each query resolves the type name through extrasOf: the twelve common tests always come
 * first, then the type's own, or none for a name not in the table. inputNumber turns a typed text
 * into the number that the tests judge. The functions keep no state, so callers may use them in
 * any order.
 */
#include "inputranges.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

// As a lower bound, infinity leaves only the upper bound able to fail, so negative altitudes and
// speeds pass.
constexpr double noLimit = std::numeric_limits<double>::infinity();
// Must equal the length of commonTests, because inputRange maps positions 1 to 12 straight to
// array indices.
constexpr int commonCount = 12;

using RangeTest = InputRange;

// Position i + 1 sits at index i; inputRange depends on this order.
constexpr RangeTest commonTests[] = {
    {1, -noLimit, 25000,
     QT_TRANSLATE_NOOP("MainWindow", "Altitude is out of range (0 < H < 25000)!")},
    {2, -noLimit, 3, QT_TRANSLATE_NOOP("MainWindow", "Flying speed is out of range (0 < Mp < 3)!")},
    {3, 1, 50,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Pressure ratio of compressor is out of range (1 < PR < 50)!")},
    {4, 200, 3000,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Temperature in combustion chamber is out of range (200 < T, K < 3000)!")},
    {5, 1, 2000,
     QT_TRANSLATE_NOOP("MainWindow", "Air mass flow is out of range (1 < G, kg/s < 2000)!")},
    {6, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Efficiency of compressor is out of range (0.2 < eff < 1)!")},
    {7, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Efficiency of turbine is out of range (0.2 < eff < 1)!")},
    {8, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Mechanical efficiency is out of range (0.2 < eff < 1)!")},
    {9, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Combustion efficiency is out of range (0.2 < eta < 1)!")},
    {10, 0.1, 1,
     QT_TRANSLATE_NOOP(
         "MainWindow",
         "Total pressure losses in combustion chamber is out of range (0.2 < sigma < 1)!")},
    {11, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Nozzle efficiency is out of range (0.2 < fi < 1)!")},
    {12, -noLimit, 0.1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Air fraction for turbine cooling is out of range (0 < delta < 0.1)!")},
};

// Positions 13 to 15, used only for the exact name "turbojet with afterburner".
constexpr RangeTest turbojetAbTests[] = {
    {13, 200, 3000,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Temperature in afterburner is out of range (200 < T, K < 3000)!")},
    {14, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Afterburner combustion efficiency is out of range (0.2 < eta < 1)!")},
    {15, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Total pressure losses in afterburner is out of range (0.2 < sigma < 1)!")},
};

// Positions 13 to 19; other types give these positions other meanings, so a position is read only
// with its engine type.
constexpr RangeTest turbofanTests[] = {
    {13, 1, 20, QT_TRANSLATE_NOOP("MainWindow", "Bypass ratio is out of range (1 < m < 20)!")},
    {14, 1, 10,
     QT_TRANSLATE_NOOP("MainWindow", "Pressure ratio of fan is out of range (1 < PR < 10)!")},
    {15, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Efficiency of fan is out of range (0.2 < eff < 1)!")},
    {16, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Efficiency of fan's turbine is out of range (0.2 < eff < 1)!")},
    {17, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Mechanical efficiency of fan's turbine' is out of range (0.2 < eff < 1)!")},
    {18, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Total pressure losses in bypass duct is out of range (0.2 < sigma < 1)!")},
    {19, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "External nozzle efficiency is out of range (0.2 < fi < 1)!")},
};

// The afterburner pair comes as recovery, then efficiency here.
constexpr RangeTest turbofanAbTests[] = {
    {13, 1, 20, QT_TRANSLATE_NOOP("MainWindow", "Bypass ratio is out of range (1 < m < 20)!")},
    {14, 1, 10,
     QT_TRANSLATE_NOOP("MainWindow", "Pressure ratio of fan is out of range (1 < PR < 10)!")},
    {15, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Efficiency of fan is out of range (0.2 < eff < 1)!")},
    {16, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Efficiency of fan's turbine is out of range (0.2 < eff < 1)!")},
    {17, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Mechanical efficiency of fan's turbine' is out of range (0.2 < eff < 1)!")},
    {18, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Total pressure losses in bypass duct is out of range (0.2 < sigma < 1)!")},
    {19, 0.1, 1, QT_TRANSLATE_NOOP("MainWindow", "Lambda1 is out of range (0.2 < lambda1 < 1)!")},
    {20, 200, 3000,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Temperature in afterburner is out of range (200 < T, K < 3000)!")},
    {21, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Total pressure losses in afterburner is out of range (0.2 < sigma < 1)!")},
    {22, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Afterburner combustion efficiency is out of range (0.2 < eta < 1)!")},
};

// Positions 13 to 15 of the turboprop.
constexpr RangeTest turbopropTests[] = {
    {13, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Efficiency of propeller is out of range (0.2 < eff < 1)!")},
    {14, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Efficiency of free turbine is out of range (0.2 < eff < 1)!")},
    {15, 0.1, 1,
     QT_TRANSLATE_NOOP("MainWindow", "Efficiency of gearbox is out of range (0.2 < eff < 1)!")},
};

// Engine types with numbers beyond the common twelve; each extra number has
// exactly one test. Any other name, "turbojet" included, has none.
struct EngineExtras {
    // Matched case-sensitively with the whole type name.
    const char* name;
    // Points into a constexpr array, so pointers handed out from it stay valid for the whole
    // program.
    const RangeTest* tests;
    // Taken with std::size, so it always equals the length of its array.
    int count;
};

// The names differ, so extrasOf finds at most one entry.
constexpr EngineExtras engineExtras[] = {
    {"turbojet with afterburner", turbojetAbTests, int(std::size(turbojetAbTests))},
    {"turbofan", turbofanTests, int(std::size(turbofanTests))},
    {"turbofan with afterburner", turbofanAbTests, int(std::size(turbofanAbTests))},
    {"turboprop", turbopropTests, int(std::size(turbopropTests))},
};

// Linear search over four names; any other name, "turbojet" and an empty string included, gives
// null.
const EngineExtras* extrasOf(const QString& engineType) {
    for (const EngineExtras& candidate : engineExtras)
        if (engineType == QLatin1String(candidate.name))
            return &candidate;
    return nullptr;
}

} // namespace

double inputNumber(const QString& text) {
    // Built once, on the first call; rejecting group separators makes "1,000" fail and become 0
    // rather than 1000.
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    // Trimming lets " 2.5 " read as 2.5; an empty text fails the parse.
    const double value = locale.toDouble(text.trimmed(), &ok);
    // A failed parse or an infinite or NaN result gives 0.0.
    return ok && std::isfinite(value) ? value : 0.0;
}

int inputCount(const QString& engineType) {
    const EngineExtras* extras = extrasOf(engineType);
    // For example, 12 + 3 = 15 for "turboprop", 12 + 10 = 22 for "turbofan with afterburner", and
    // 12 for any name without extras.
    return commonCount + (extras ? extras->count : 0);
}

const InputRange* inputRange(const QString& engineType, int position) {
    // Position 5 gives commonTests[4], the air mass flow test, whatever the type.
    if (position >= 1 && position <= commonCount)
        return &commonTests[position - 1];
    const EngineExtras* extras = extrasOf(engineType);
    // Searches by position rather than by index; for a turboprop, 14 finds the free turbine and 16
    // finds nothing; positions below 1 also fall through to null.
    for (int i = 0; extras && i < extras->count; ++i)
        if (extras->tests[i].position == position)
            return &extras->tests[i];
    return nullptr;
}

std::vector<InputRange> rangeTests(const QString& engineType) {
    std::vector<InputRange> tests(std::begin(commonTests), std::end(commonTests));
    // Extras follow the common twelve, so the vector's index i holds position i + 1.
    if (const EngineExtras* extras = extrasOf(engineType))
        tests.insert(tests.end(), extras->tests, extras->tests + extras->count);
    return tests;
}

// values[0] is position 1; unlike the form's text list, this list carries no type name.
QStringList rangeMessages(const QString& engineType, const QList<double>& values) {
    QStringList messages;
    const auto check = [&](const RangeTest& test) {
        // QList::value gives 0.0 past the end, so a short list reads missing numbers as 0: an
        // empty list fails the pressure ratio (low 1) but passes the altitude.
        const double value = values.value(test.position - 1);
        // Inclusive bounds: exactly 1 passes an efficiency test, 1.0001 fails.
        if (value < test.low || value > test.high)
            messages << QCoreApplication::translate("MainWindow", test.message);
    };
    for (const RangeTest& test : commonTests)
        check(test);
    const EngineExtras* extras = extrasOf(engineType);
    // Runs no iterations when the type has no extras.
    for (int i = 0; extras && i < extras->count; ++i)
        check(extras->tests[i]);
    return messages;
}
