/*
 * Drives inputCheck through its public calls and checks what it reports back. Each test hands
 * setInput a list whose first text names the engine and whose remaining texts are the fields. It
 * then compares the out-of-range messages that reach the message sink and the numbers sent through
 * sendList. Probe swaps the sink for a recorder and collects every sendList payload, so most tests
 * open no window. The last test restores the default sink and uses BoxCloser, which closes each
 * box it finds on a 10 ms timer. The tables fix the field count per engine (12 common fields, then
 * 3, 7, 10 or 3 more), each field's inclusive range and message, the message order, and how texts
 * become numbers.
 */
#include "inputcheck.h"
#include "testsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Default texts in field order. The first twelve are the common fields: altitude, Mach, compressor
// ratio, chamber temperature, air flow, five efficiencies and the chamber recovery in the order of
// zeroCommonMessages, then the cooling air fraction. Every value lies inside its range, so a run
// with these texts shows no message.
const QStringList turbojetDefaults = {"0.0",  "0.0",  "6.4",  "1400", "100",  "0.82",
                                      "0.91", "0.99", "0.96", "0.95", "0.98", "0.035"};
// Twelve common fields plus seven: bypass ratio, fan ratio, fan efficiency, fan turbine
// efficiency, its mechanical efficiency, bypass duct recovery and external nozzle efficiency at
// positions 13 to 19.
const QStringList turbofanDefaults = {"0.0",   "0.0",  "12.5",  "1500",  "211.8", "0.84", "0.93",
                                      "0.995", "0.97", "0.95",  "0.985", "0.030", "3.0",  "1.9",
                                      "0.835", "0.92", "0.995", "0.96",  "0.980"};
// Twelve common fields plus ten: the six fan fields at 13 to 18, lambda1 at 19, then afterburner
// temperature, recovery and efficiency at 20, 21 and 22.
const QStringList turbofanAbDefaults = {
    "0.0",  "0.0", "7",   "1500", "85.1", "0.86", "0.85", "0.995", "0.96", "0.95",  "0.98",
    "0.04", "1.2", "2.5", "0.85", "0.90", "0.99", "0.94", "0.45",  "2000", "0.902", "0.89"};
// Twelve common fields plus propeller, free turbine and gearbox efficiency at 13 to 15. Its
// cooling fraction "0.000" passes because 0 is inside that field's range.
const QStringList turbopropDefaults = {"0.0",  "0.0",   "6.0",  "1200", "3.5",
                                       "0.82", "0.91",  "0.99", "0.97", "0.95",
                                       "0.92", "0.000", "0.83", "0.91", "0.98"};

// The boxes a Turbojet Run with every field at "0.0" shows, in order.
const QStringList zeroCommonMessages = {
    "Pressure ratio of compressor is out of range (1 < PR < 50)!",
    "Temperature in combustion chamber is out of range (200 < T, K < 3000)!",
    "Air mass flow is out of range (1 < G, kg/s < 2000)!",
    "Efficiency of compressor is out of range (0.2 < eff < 1)!",
    "Efficiency of turbine is out of range (0.2 < eff < 1)!",
    "Mechanical efficiency is out of range (0.2 < eff < 1)!",
    "Combustion efficiency is out of range (0.2 < eta < 1)!",
    "Total pressure losses in combustion chamber is out of range (0.2 < sigma < 1)!",
    "Nozzle efficiency is out of range (0.2 < fi < 1)!",
};

// Shared by both afterburner engines; the two engines differ only in the order these appear.
const QString afterburnerTemperature =
    "Temperature in afterburner is out of range (200 < T, K < 3000)!";
const QString afterburnerEfficiency =
    "Afterburner combustion efficiency is out of range (0.2 < eta < 1)!";
const QString afterburnerRecovery =
    "Total pressure losses in afterburner is out of range (0.2 < sigma < 1)!";
// Messages for positions 13 to 18 of both turbofan engines, in position order.
const QStringList fanMessages = {
    "Bypass ratio is out of range (1 < m < 20)!",
    "Pressure ratio of fan is out of range (1 < PR < 10)!",
    "Efficiency of fan is out of range (0.2 < eff < 1)!",
    "Efficiency of fan's turbine is out of range (0.2 < eff < 1)!",
    "Mechanical efficiency of fan's turbine' is out of range (0.2 < eff < 1)!",
    "Total pressure losses in bypass duct is out of range (0.2 < sigma < 1)!",
};

// Returns count copies of text; a count of zero or less gives an empty list.
QStringList repeated(int count, const QString& text) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << text;
    return texts;
}

// The reply expected when every field reads as zero, e.g. zeros(15) for a turboprop.
QList<double> zeros(int count) {
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values << 0.0;
    return values;
}

// Builds the list setInput expects: the engine name first, then the field texts.
QStringList request(const QString& engine, const QStringList& texts) {
    return QStringList{engine} + texts;
}

// Matching is exact, so any other name falls back to the twelve turbojet texts. The afterburner
// turbojet gets temperature 1700, efficiency 0.90 and recovery 0.93 at positions 13 to 15.
QStringList defaultsOf(const QString& engine) {
    if (engine == "turbojet with afterburner")
        return turbojetDefaults + QStringList{"1700", "0.90", "0.93"};
    if (engine == "turbofan")
        return turbofanDefaults;
    if (engine == "turbofan with afterburner")
        return turbofanAbDefaults;
    if (engine == "turboprop")
        return turbopropDefaults;
    return turbojetDefaults;
}

// A checker whose messages and replies are recorded instead of shown.
struct Probe {
    inputCheck check;
    // Every text passed to the sink, in the order the checks ran.
    QStringList messages;
    // Every sendList payload; it grows across calls and is never cleared.
    QList<QList<double>> replies;

    // Replacing the sink keeps message boxes from opening, so these tests need no closer.
    Probe() {
        check.setMessageSink([this](const QString& text) { messages << text; });
        QObject::connect(&check, &inputCheck::sendList,
                         [this](const QList<double>& values) { replies << values; });
    }

    // Returns the newest payload, or an empty list if setInput sent none. The tests elsewhere
    // confirm that each call sends exactly one.
    QList<double> run(const QStringList& texts) {
        check.setInput(texts);
        return replies.isEmpty() ? QList<double>() : replies.last();
    }
};

// Closes every message box that turns up while it runs and remembers what each
// one showed, so that a modal box never blocks the test.
class BoxCloser : public QObject {
public:
    // A copy of a box's state taken before it is closed, since closing hides it.
    struct Seen {
        QString title;
        QString text;
        bool modal;
        bool hasParent;
        QMessageBox::StandardButtons buttons;
    };
    // Boxes in the order the polls found them.
    QList<Seen> seen;

    // Polling starts here, so the closer must be constructed before the call that opens boxes.
    BoxCloser() {
        connect(&timer, &QTimer::timeout, this, &BoxCloser::poll);
        timer.start(10);
    }

private:
    // Hidden boxes are skipped, so a box that has already been closed is not recorded a second
    // time.
    void poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            seen << Seen{box->windowTitle(), box->text(), box->isModal(),
                         box->parentWidget() != nullptr, box->standardButtons()};
            // done ends the dialog with Ok as its result, which also returns from any exec loop
            // the box runs.
            box->done(QMessageBox::Ok);
        }
    }

    QTimer timer;
    Watchdog watchdog; // a box it cannot close must not hang the test
};

} // namespace

// Each slot that has a _data partner runs once per row of that table.
class TestInputCheck : public QObject {
    Q_OBJECT

private slots:
    void defaultInputsPass_data();
    void defaultInputsPass();
    void clearedTurbojet();
    void allZeroMessageOrder_data();
    void allZeroMessageOrder();
    void commonRanges_data();
    void commonRanges();
    void extraRanges_data();
    void extraRanges();
    void conversion_data();
    void conversion();
    void otherNamesGetCommonNumbersOnly_data();
    void otherNamesGetCommonNumbersOnly();
    void oneReplyPerCall();
    void shortListReadsAsZeros_data();
    void shortListReadsAsZeros();
    void defaultSinkShowsModalBox();
};

// The expected numbers are the default texts read as doubles, in the same positions; the
// turboprop's "0.000" becomes 0.
void TestInputCheck::defaultInputsPass_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QList<double>>("expected");

    const QList<double> turbojet = {0,    0,    6.4,  1400, 100,  0.82,
                                    0.91, 0.99, 0.96, 0.95, 0.98, 0.035};
    QTest::newRow("turbojet") << "turbojet" << turbojet;
    QTest::newRow("turbojet with afterburner")
        << "turbojet with afterburner" << turbojet + QList<double>{1700, 0.90, 0.93};
    QTest::newRow("turbofan") << "turbofan"
                              << QList<double>{0,     0,    12.5,  1500,  211.8, 0.84, 0.93,
                                               0.995, 0.97, 0.95,  0.985, 0.030, 3.0,  1.9,
                                               0.835, 0.92, 0.995, 0.96,  0.980};
    // Afterburner recovery at position 21, its efficiency at 22.
    QTest::newRow("turbofan with afterburner")
        << "turbofan with afterburner"
        << QList<double>{0,    0,   7,   1500, 85.1, 0.86, 0.85, 0.995, 0.96, 0.95,  0.98,
                         0.04, 1.2, 2.5, 0.85, 0.90, 0.99, 0.94, 0.45,  2000, 0.902, 0.89};
    QTest::newRow("turboprop") << "turboprop"
                               << QList<double>{0,    0,    6.0,  1200, 3.5,  0.82, 0.91, 0.99,
                                                0.97, 0.95, 0.92, 0.0,  0.83, 0.91, 0.98};
}

// Defaults must pass silently, and the reply must carry every field of the engine in field order.
void TestInputCheck::defaultInputsPass() {
    QFETCH(QString, engine);
    QFETCH(QList<double>, expected);

    Probe probe;
    const QList<double> reply = probe.run(request(engine, defaultsOf(engine)));

    QCOMPARE(probe.messages, QStringList());
    QCOMPARE(reply, expected);
}

// With all twelve at zero, nine messages appear, because altitude, Mach and cooling fraction
// accept 0. The reply is still twelve zeros: values out of range are reported and still sent on.
void TestInputCheck::clearedTurbojet() {
    Probe probe;
    const QList<double> reply = probe.run(request("turbojet", repeated(12, "0.0")));

    QCOMPARE(probe.messages, zeroCommonMessages);
    QCOMPARE(reply, zeros(12));
}

// extraCount is the number of fields beyond the twelve. For example, turbofan has six fan fields
// plus the external nozzle, making 7. The afterburner turbofan puts recovery before efficiency
// because those are its positions 21 and 22, while the afterburner turbojet tests efficiency (14)
// before recovery (15).
void TestInputCheck::allZeroMessageOrder_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("extraCount");
    QTest::addColumn<QStringList>("extraMessages");

    QTest::newRow("turbojet with afterburner")
        << "turbojet with afterburner" << 3
        << QStringList{afterburnerTemperature, afterburnerEfficiency, afterburnerRecovery};
    QTest::newRow("turbofan") << "turbofan" << 7
                              << fanMessages + QStringList{"External nozzle efficiency is out of "
                                                           "range (0.2 < fi < 1)!"};
    QTest::newRow("turbofan with afterburner")
        << "turbofan with afterburner" << 10
        << fanMessages + QStringList{"Lambda1 is out of range (0.2 < lambda1 < 1)!",
                                     afterburnerTemperature, afterburnerRecovery,
                                     afterburnerEfficiency};
    QTest::newRow("turboprop") << "turboprop" << 3
                               << QStringList{
                                      "Efficiency of propeller is out of range (0.2 < eff < 1)!",
                                      "Efficiency of free turbine is out of range (0.2 < eff < 1)!",
                                      "Efficiency of gearbox is out of range (0.2 < eff < 1)!"};
}

// Every test runs, common ones first, then the engine's own in table order.
void TestInputCheck::allZeroMessageOrder() {
    QFETCH(QString, engine);
    QFETCH(int, extraCount);
    QFETCH(QStringList, extraMessages);

    Probe probe;
    // 12 + extraCount zeros gives exactly the engine's field count, so every field is tested.
    const QList<double> reply = probe.run(request(engine, repeated(12 + extraCount, "0.0")));

    QCOMPARE(probe.messages, zeroCommonMessages + extraMessages);
    QCOMPARE(reply, zeros(12 + extraCount));
}

// Positions count from 1 after the engine name. Bounds are inclusive: altitude passes at 0 and
// 25000 and fails at -500 and 25000.5. An empty message means no message is expected.
void TestInputCheck::commonRanges_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: the value passes

    const QString altitude = "Altitude is out of range (0 < H < 25000)!";
    const QString mach = "Flying speed is out of range (0 < Mp < 3)!";
    const QString pressureRatio = "Pressure ratio of compressor is out of range (1 < PR < 50)!";
    const QString temperature =
        "Temperature in combustion chamber is out of range (200 < T, K < 3000)!";
    const QString massFlow = "Air mass flow is out of range (1 < G, kg/s < 2000)!";
    const QString turbine = "Efficiency of turbine is out of range (0.2 < eff < 1)!";
    const QString nozzle = "Nozzle efficiency is out of range (0.2 < fi < 1)!";
    const QString cooling = "Air fraction for turbine cooling is out of range (0 < delta < 0.1)!";

    QTest::newRow("altitude on bound") << 1 << "25000"
                                       << "";
    QTest::newRow("altitude above") << 1 << "25000.5" << altitude;
    QTest::newRow("altitude 0") << 1 << "0"
                                << "";
    QTest::newRow("altitude below 0") << 1 << "-500" << altitude;
    QTest::newRow("mach on bound") << 2 << "3"
                                   << "";
    QTest::newRow("mach above") << 2 << "3.01" << mach;
    QTest::newRow("mach 0") << 2 << "0"
                            << "";
    QTest::newRow("mach below 0") << 2 << "-1" << mach;
    QTest::newRow("pressure ratio 1") << 3 << "1"
                                      << "";
    QTest::newRow("pressure ratio 50") << 3 << "50"
                                       << "";
    QTest::newRow("pressure ratio below") << 3 << "0.99" << pressureRatio;
    QTest::newRow("pressure ratio above") << 3 << "50.1" << pressureRatio;
    QTest::newRow("temperature 200") << 4 << "200"
                                     << "";
    QTest::newRow("temperature 3000") << 4 << "3000"
                                      << "";
    QTest::newRow("temperature below") << 4 << "199" << temperature;
    QTest::newRow("temperature above") << 4 << "3001" << temperature;
    QTest::newRow("mass flow 1") << 5 << "1"
                                 << "";
    QTest::newRow("mass flow 2000") << 5 << "2000"
                                    << "";
    QTest::newRow("mass flow below") << 5 << "0.5" << massFlow;
    QTest::newRow("mass flow above") << 5 << "2001" << massFlow;
    // For efficiencies the rows place the lower edge at 0.1: 0.1 at position 6 and 0.15 at
    // position 7 pass, and 0.09 fails.
    QTest::newRow("efficiency 0.1") << 6 << "0.1"
                                    << "";
    QTest::newRow("efficiency 0.15") << 7 << "0.15"
                                     << "";
    QTest::newRow("efficiency 1") << 7 << "1"
                                  << "";
    QTest::newRow("efficiency below") << 7 << "0.09" << turbine;
    QTest::newRow("efficiency above") << 7 << "1.01" << turbine;
    QTest::newRow("mechanical efficiency below")
        << 8 << "0.05"
        << "Mechanical efficiency is out of range (0.2 < eff < 1)!";
    QTest::newRow("combustion efficiency above")
        << 9 << "1.5"
        << "Combustion efficiency is out of range (0.2 < eta < 1)!";
    QTest::newRow("chamber recovery below")
        << 10 << "-0.5"
        << "Total pressure losses in combustion chamber is out of range (0.2 < sigma < 1)!";
    QTest::newRow("nozzle 0.1") << 11 << "0.1"
                                << "";
    QTest::newRow("nozzle above") << 11 << "1.2" << nozzle;
    // The cooling fraction passes at 0 and 0.1 and fails at 0.15 and -0.2.
    QTest::newRow("cooling 0.1") << 12 << "0.1"
                                 << "";
    QTest::newRow("cooling 0.15") << 12 << "0.15" << cooling;
    QTest::newRow("cooling 0") << 12 << "0"
                               << "";
    QTest::newRow("cooling below 0") << 12 << "-0.2" << cooling;
}

// Only one field differs from the turbojet defaults, so at most that field's message can appear.
// position - 1 indexes texts, which holds no engine name.
void TestInputCheck::commonRanges() {
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QString, message);

    QStringList texts = turbojetDefaults;
    texts[position - 1] = text;
    Probe probe;
    const QList<double> reply = probe.run(request("turbojet", texts));

    QCOMPARE(probe.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(reply.size(), 12);
    QCOMPARE(reply.at(position - 1), text.toDouble()); // never clamped
}

// Positions above 12 are each engine's own fields, tested on that engine's defaults.
void TestInputCheck::extraRanges_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: the value passes

    const QString tjab = "turbojet with afterburner";
    QTest::newRow("tjab temperature below") << tjab << 13 << "150" << afterburnerTemperature;
    QTest::newRow("tjab temperature 3000") << tjab << 13 << "3000"
                                           << "";
    QTest::newRow("tjab efficiency above") << tjab << 14 << "1.1" << afterburnerEfficiency;
    QTest::newRow("tjab recovery below") << tjab << 15 << "0.05" << afterburnerRecovery;
    QTest::newRow("tjab recovery 0.1") << tjab << 15 << "0.1"
                                       << "";

    const QString tf = "turbofan";
    QTest::newRow("tf bypass ratio above") << tf << 13 << "20.5" << fanMessages[0];
    QTest::newRow("tf bypass ratio 1") << tf << 13 << "1"
                                       << "";
    QTest::newRow("tf bypass ratio 20") << tf << 13 << "20"
                                        << "";
    QTest::newRow("tf fan ratio above") << tf << 14 << "10.5" << fanMessages[1];
    QTest::newRow("tf fan ratio 10") << tf << 14 << "10"
                                     << "";
    QTest::newRow("tf fan efficiency below") << tf << 15 << "0.05" << fanMessages[2];
    QTest::newRow("tf fan turbine above") << tf << 16 << "1.2" << fanMessages[3];
    QTest::newRow("tf fan turbine mechanical below") << tf << 17 << "0" << fanMessages[4];
    QTest::newRow("tf bypass duct above") << tf << 18 << "1.05" << fanMessages[5];
    QTest::newRow("tf external nozzle below")
        << tf << 19 << "0.05"
        << "External nozzle efficiency is out of range (0.2 < fi < 1)!";

    const QString tfab = "turbofan with afterburner";
    QTest::newRow("tfab bypass ratio below") << tfab << 13 << "0.5" << fanMessages[0];
    QTest::newRow("tfab fan ratio below") << tfab << 14 << "0.9" << fanMessages[1];
    QTest::newRow("tfab fan efficiency above") << tfab << 15 << "1.01" << fanMessages[2];
    QTest::newRow("tfab fan turbine below") << tfab << 16 << "0.01" << fanMessages[3];
    QTest::newRow("tfab fan turbine mechanical above") << tfab << 17 << "2" << fanMessages[4];
    QTest::newRow("tfab bypass duct below") << tfab << 18 << "0.05" << fanMessages[5];
    QTest::newRow("tfab lambda1 above") << tfab << 19 << "1.3"
                                        << "Lambda1 is out of range (0.2 < lambda1 < 1)!";
    QTest::newRow("tfab lambda1 0.1") << tfab << 19 << "0.1"
                                      << "";
    QTest::newRow("tfab temperature above") << tfab << 20 << "3100" << afterburnerTemperature;
    QTest::newRow("tfab recovery below") << tfab << 21 << "0.05" << afterburnerRecovery;
    QTest::newRow("tfab efficiency above") << tfab << 22 << "1.1" << afterburnerEfficiency;

    const QString tp = "turboprop";
    QTest::newRow("tp propeller above")
        << tp << 13 << "1.1"
        << "Efficiency of propeller is out of range (0.2 < eff < 1)!";
    QTest::newRow("tp free turbine below")
        << tp << 14 << "0.05"
        << "Efficiency of free turbine is out of range (0.2 < eff < 1)!";
    QTest::newRow("tp gearbox above") << tp << 15 << "1.5"
                                      << "Efficiency of gearbox is out of range (0.2 < eff < 1)!";
    QTest::newRow("tp gearbox 1") << tp << 15 << "1"
                                  << "";
}

// The reply length must equal the field count, e.g. 22 for the afterburner turbofan and 15 for the
// turboprop.
void TestInputCheck::extraRanges() {
    QFETCH(QString, engine);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QString, message);

    QStringList texts = defaultsOf(engine);
    texts[position - 1] = text;
    Probe probe;
    const QList<double> reply = probe.run(request(engine, texts));

    QCOMPARE(probe.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(reply.size(), texts.size());
    QCOMPARE(reply.at(position - 1), text.toDouble());
}

// Blanks, tabs and newlines around a number are ignored, and exponents and signs are read. A text
// that is not wholly a finite number with a dot as decimal point reads as 0: decimal commas, group
// separators, letters, overflow, nan and inf.
void TestInputCheck::conversion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << "6.4" << 6.4;
    QTest::newRow("surrounding blanks") << " 6.4 " << 6.4;
    QTest::newRow("tabs and newline") << "\t12.5\n" << 12.5;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("negative") << "-20" << -20.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("decimal comma") << "0,5" << 0.0;
    QTest::newRow("group separator") << "1,000" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("trailing letters") << "12.5m" << 0.0;
    QTest::newRow("overflow") << "1e999" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("inf") << "inf" << 0.0;
    QTest::newRow("minus inf") << "-inf" << 0.0;
}

// On the altitude, which any of these values passes but the negative one.
void TestInputCheck::conversion() {
    QFETCH(QString, text);
    QFETCH(double, value);

    // Position 1 is the altitude, whose lower bound 0 is inclusive, so all the zero results pass.
    QStringList texts = turbojetDefaults;
    texts[0] = text;
    Probe probe;
    const QList<double> reply = probe.run(request("turbojet", texts));

    QCOMPARE(reply.size(), 12);
    QCOMPARE(reply.at(0), value);
    QCOMPARE(probe.messages,
             value < 0 ? QStringList{"Altitude is out of range (0 < H < 25000)!"} : QStringList());
}

// Besides exact "turbojet", every row is a name that only resembles a known engine or names none,
// so matching is case- and blank-sensitive.
void TestInputCheck::otherNamesGetCommonNumbersOnly_data() {
    QTest::addColumn<QString>("engine");

    QTest::newRow("turbojet") << "turbojet";
    QTest::newRow("capitals") << "Turbofan";
    QTest::newRow("trailing blank") << "turboprop ";
    QTest::newRow("unknown") << "turboshaft";
    QTest::newRow("empty") << "";
}

// Extra texts beyond the twelve, out of range on purpose, are neither read nor tested.
void TestInputCheck::otherNamesGetCommonNumbersOnly() {
    QFETCH(QString, engine);

    Probe probe;
    // The first twelve afterburner-turbofan defaults are followed by ten "-1", a value that fails
    // every extra field's range.
    const QList<double> reply =
        probe.run(request(engine, turbofanAbDefaults.mid(0, 12) + repeated(10, "-1")));

    // No message and a twelve-number reply show that only the common fields were read.
    QCOMPARE(probe.messages, QStringList());
    QCOMPARE(reply,
             (QList<double>{0, 0, 7, 1500, 85.1, 0.86, 0.85, 0.995, 0.96, 0.95, 0.98, 0.04}));
}

// Uses the checker directly with a sink that discards messages, so QSignalSpy alone counts the
// emissions.
void TestInputCheck::oneReplyPerCall() {
    inputCheck check;
    check.setMessageSink([](const QString&) {});
    QSignalSpy spy(&check, &inputCheck::sendList);

    check.setInput(request("turbofan with afterburner", turbofanAbDefaults));
    QCOMPARE(spy.count(), 1);
    // One payload with all 22 afterburner-turbofan fields.
    QCOMPARE(spy.at(0).at(0).value<QList<double>>().size(), 22);

    // Out-of-range values still give exactly one reply, and nothing of the
    // previous call is carried over.
    check.setInput(request("turbojet", repeated(12, "0.0")));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<QList<double>>(), zeros(12));
}

// Missing texts read as 0. An empty list has no engine name, so only the common twelve are
// produced. "turboprop" alone gives 15 zeros. Three turbojet texts fill positions 1 to 3 and the
// rest become 0.
void TestInputCheck::shortListReadsAsZeros_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("expected");

    QTest::newRow("empty list") << QStringList() << zeros(12);
    QTest::newRow("name only") << QStringList{"turboprop"} << zeros(15);
    QTest::newRow("tfab cut after the common part")
        << request("turbofan with afterburner", turbofanAbDefaults.mid(0, 12))
        << QList<double>{0,    0, 7, 1500, 85.1, 0.86, 0.85, 0.995, 0.96, 0.95, 0.98,
                         0.04, 0, 0, 0,    0,    0,    0,    0,     0,    0,    0};
    QTest::newRow("turbojet with three texts")
        << request("turbojet", {"100", "0.5", "6.4"})
        << QList<double>{100, 0.5, 6.4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// Exactly one reply even for a short list, and the zeros fill the positions that had no text.
void TestInputCheck::shortListReadsAsZeros() {
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, expected);

    Probe probe;
    QCOMPARE(probe.run(texts), expected);
    QCOMPARE(probe.replies.size(), 1);
    QVERIFY(!probe.messages.isEmpty()); // the zeros are tested like typed ones
}

// Sets a recording sink and then an empty one, so the test shows that an empty sink restores the
// default box and that the replaced sink is no longer called.
void TestInputCheck::defaultSinkShowsModalBox() {
    inputCheck check;
    QStringList recorded;
    check.setMessageSink([&recorded](const QString& text) { recorded << text; });
    check.setMessageSink({}); // back to the box
    QList<QList<double>> replies;
    connect(&check, &inputCheck::sendList,
            [&replies](const QList<double>& values) { replies << values; });

    QStringList texts = turbojetDefaults;
    // Cooling at 0.15 and Mach at 4 both fail. They are set out of order, yet the boxes must
    // follow field position, so Mach comes first.
    texts[11] = "0.15";
    texts[1] = "4";
    // Created before setInput so its timer is already running when the boxes open.
    BoxCloser closer;
    check.setInput(request("turbojet", texts));

    QCOMPARE(recorded, QStringList());
    // One box per failing field, no more.
    QCOMPARE(closer.seen.size(), 2);
    const QStringList expected = {
        "Flying speed is out of range (0 < Mp < 3)!",
        "Air fraction for turbine cooling is out of range (0 < delta < 0.1)!"};
    for (int i = 0; i < closer.seen.size(); ++i) {
        const BoxCloser::Seen& box = closer.seen.at(i);
        // Each default box has the title "Information", is modal, has no parent and offers only
        // Ok.
        QCOMPARE(box.title, QString("Information"));
        QCOMPARE(box.text, expected.at(i));
        QVERIFY(box.modal);
        QVERIFY(!box.hasParent);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    // Boxes do not stop the reply, and 0.15 reaches it unchanged.
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).at(11), 0.15);
}

// QTEST_MAIN creates the QApplication that the message boxes and topLevelWidgets need.
QTEST_MAIN(TestInputCheck)
#include "tst_inputcheck.moc"
