/*
 * Checks the typed texts of one input form against range tables per engine type, then passes the
 * numbers on. setInput takes the engine type name followed by the texts. It builds the test list
 * from the twelve common tests plus the type's own, converts one text per test, and reports each
 * value outside its range through the message sink or a message box. It then emits sendList with
 * all the numbers, whether or not any test failed. The values member holds numbers only for the
 * length of one setInput call.
 */
#include "inputcheck.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// As a lower bound, infinity leaves only the upper bound able to fail: an altitude of -500 passes,
// while 30000 fails.
constexpr double noLimit = std::numeric_limits<double>::infinity();

// Efficiencies, recoveries and velocity coefficients are tested against 0.1,
// though their messages say 0.2.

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

// Positions 13 to 15, used only when the type is exactly "turbojet with afterburner".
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

// Positions 13 to 19; the afterburner tables give the same positions other meanings, so a position
// is read only together with the engine type.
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

// Positions 13 to 15, the same numbers the afterburner turbojet uses for its afterburner values.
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
    // Compared case-sensitively with the whole type name, so "Turbofan" matches no entry and gets
    // only the common twelve.
    const char* name;
    // Points into one of the constexpr arrays above, which last for the whole program.
    const RangeTest* tests;
    // Taken with std::size, so it always equals the length of its array.
    int count;
};

// The four names differ, so at most one entry adds tests for a given type.
constexpr EngineExtras engineExtras[] = {
    {"turbojet with afterburner", turbojetAbTests, int(std::size(turbojetAbTests))},
    {"turbofan", turbofanTests, int(std::size(turbofanTests))},
    {"turbofan with afterburner", turbofanAbTests, int(std::size(turbofanAbTests))},
    {"turboprop", turbopropTests, int(std::size(turbopropTests))},
};

// Decimal point only; anything that is not a finite number counts as 0.
double toNumber(const QString& text) {
    // Built once, on the first call; the C locale with group separators rejected makes "1,000" and
    // "1,5" fail to parse, giving 0 rather than 1000 or 15.
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    // Trimming lets " 2.5 " read as 2.5; an empty text fails the parse.
    const double value = locale.toDouble(text.trimmed(), &ok);
    // A failed parse or an infinite or NaN result gives 0.0, which then fails every test whose low
    // bound is above 0.
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace

// The result's order is the order of the checks and their messages: positions 1 to 12, then the
// type's own in table order.
std::vector<RangeTest> rangeTests(const QString& engineType) {
    std::vector<RangeTest> tests(std::begin(commonTests), std::end(commonTests));
    for (const EngineExtras& extras : engineExtras) {
        // The loop goes on after a match; with distinct names no second entry can match.
        if (engineType == QLatin1String(extras.name))
            tests.insert(tests.end(), extras.tests, extras.tests + extras.count);
    }
    return tests;
}

inputCheck::inputCheck(QObject* parent)
    : QObject(parent) {}

void inputCheck::setMessageSink(MessageSink sink) {
    // Moved in; an empty sink sends showMessage back to the message box.
    messageSink = std::move(sink);
}

void inputCheck::setInput(QList<QString> inputList) {
    // Element 0 is the type name and the numbers start at element 1, so test position p reads
    // inputList[p]; QList::value gives an empty string past the end.
    engineType = inputList.value(0);
    // The test count fixes how many texts are read: 12 for "turbojet", 22 for "turbofan with
    // afterburner"; any texts beyond that are ignored.
    const std::vector<RangeTest> tests = rangeTests(engineType);

    // One number per test; a missing text reads as empty, hence 0.
    for (int position = 1; position <= int(tests.size()); ++position)
        values.append(toNumber(inputList.value(position)));

    for (const RangeTest& test : tests) {
        // values[p - 1] holds the number from inputList[p]; positions run 1 to tests.size()
        // without gaps, so the index stays in range.
        const double value = values.at(test.position - 1);
        // The bounds are inclusive, so an efficiency of exactly 1 passes; a missing text read as 0
        // fails the pressure ratio test (low 1).
        if (value < test.low || value > test.high)
            showMessage(QCoreApplication::translate("MainWindow", test.message));
    }

    // Receivers get one number per test in position order, even after failed checks.
    emit sendList(values);
    // Clearing stops this call's numbers from shifting the positions of the next call.
    values.clear();
}

// Called once per failing value, so without a sink three bad inputs open three boxes one after
// another.
void inputCheck::showMessage(const QString& message) const {
    if (messageSink)
        messageSink(message);
    else
        QMessageBox::information(nullptr, QCoreApplication::translate("MainWindow", "Information"),
                                 message);
}
