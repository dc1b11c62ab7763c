/*
 * Checks the text report that reportText builds from a CalcState and an engine type. engineReports
 * drives a WindowFixture through a Run, pressing a named run button after typing inputs, and
 * compares the whole report line by line with files written out by hand. linesPerEngine skips the
 * window: it fills a state with distinct numbers and checks which lines each engine type keeps,
 * how many there are, and how the report ends. numberForm and localeIndependent check how one
 * number is written, read back through the turbojet's Thrust line. The two static helpers load a
 * fixture file and pick one line out of a report.
 */
#include "outputs/report.h"
#include "testsupport.h"

#include <QFile>
#include <QtTest>

#include <limits>

// The text report: each engine's lines after a Run, compared with reports
// written out by hand, the lines each engine keeps and the number form.
class TestReport : public QObject {
    Q_OBJECT

    static QStringList fixtureLines(const QString& name) {
        // The name is joined to PYRMOX_FIXTURES, a directory given at build time. A missing
        // fixture stops the whole test run through qFatal rather than failing one row, since
        // nothing could be compared without it.
        QFile file(QStringLiteral(PYRMOX_FIXTURES "/") + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no fixture %s", qPrintable(name));
        // Splitting on '\n' keeps an empty string after a final line feed, and engineReports
        // relies on that empty tail when it compares sizes.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

    // Returns the first line of text that starts with start, or a default-constructed QString when
    // none does. Callers test isNull on the result to find out whether a line is absent.
    static QString line(const QString& text, const QString& start) {
        for (const QString& l : text.split(QLatin1Char('\n')))
            if (l.startsWith(start))
                return l;
        return QString();
    }

private slots:
    void engineReports_data() {
        QTest::addColumn<QString>("runButton"); // empty: no Run
        // Pairs of a line edit's object name and the text the fixture types into it before the
        // button is pressed. An empty Texts keeps every default.
        QTest::addColumn<Texts>("inputs");
        QTest::addColumn<QString>("fixture");

        // With no Run, the report is written from the window's first state and must still match
        // its fixture.
        QTest::newRow("before any run") << QString() << Texts() << "report_none.pmx";
        QTest::newRow("turbojet, sea level")
            << "QPushButton_run" << Texts() << "report_turbojet.pmx";
        QTest::newRow("turbojet, cruise") << "QPushButton_run"
                                          << Texts{{"lineEdit_H_tj", "11000"},
                                                   {"lineEdit_Mp_tj", "0.9"},
                                                   {"lineEdit_pik_tj", "8"},
                                                   {"lineEdit_Tg_tj", "1300"},
                                                   {"lineEdit_Gv_tj", "50"}}
                                          << "report_turbojet_cruise.pmx";
        // Each engine's row presses that engine's own run button, and its field names carry the
        // same suffix as the button.
        QTest::newRow("turbojet with afterburner") << "QPushButton_run_tjab"
                                                   << Texts{{"lineEdit_H_tjab", "8000"},
                                                            {"lineEdit_Mp_tjab", "1.2"},
                                                            {"lineEdit_Tf_tjab", "1900"}}
                                                   << "report_turbojet_ab.pmx";
        QTest::newRow("turbofan") << "QPushButton_run_tf"
                                  << Texts{{"lineEdit_H_tf", "11000"}, {"lineEdit_Mp_tf", "0.8"}}
                                  << "report_turbofan.pmx";
        // The row name notes that pressures pass 1e6, so this fixture also covers the exponent
        // form that numberForm checks on its own.
        QTest::newRow("turbofan with afterburner, pressures past 1e6")
            << "QPushButton_run_tfab"
            << Texts{{"lineEdit_H_tfab", "9000"}, {"lineEdit_Mp_tfab", "1.3"}}
            << "report_turbofan_ab.pmx";
        QTest::newRow("turboprop")
            << "QPushButton_run_tp" << Texts{{"lineEdit_H_tp", "6000"}, {"lineEdit_Mp_tp", "0.5"}}
            << "report_turboprop.pmx";
    }

    void engineReports() {
        QFETCH(QString, runButton);
        QFETCH(Texts, inputs);
        QFETCH(QString, fixture);

        WindowFixture f;
        if (!runButton.isEmpty())
            f.run(runButton, inputs);
        const MainWindow& w = f.w;

        const QStringList expected = fixtureLines(fixture);
        // The report is built from the window's state and current engine type after the Run, and
        // split on '\n' just as the fixture was.
        const QStringList actual = reportText(w.state, w.engineType).split(QLatin1Char('\n'));
        // Lines are compared first, up to the shorter list, so a failure names the first line that
        // differs rather than only a count.
        for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
            QCOMPARE(actual[i], expected[i]);
        // One line feed per line, the last included: the split leaves one empty tail.
        QCOMPARE(actual.size(), expected.size());
        QCOMPARE(actual.last(), QString());
    }

    // The lines each engine keeps, on a state of distinct values, so that a
    // line showing the wrong value shows up too.
    void linesPerEngine_data() {
        QTest::addColumn<QString>("engineType");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // An empty engine type gives the shortest report, 26 lines. It keeps the turbine and
        // mechanical efficiency lines (7 and 8) but has no thrust or bypass line.
        QTest::newRow("no run yet")
            << "" << 26
            << QStringList{"*** The performance calculation of  ***",
                           "         Efficiency of turbine: 7", "         Mechanical efficiency: 8"}
            << QStringList{"         Thrust: ", "         Bypass ratio: "};
        // Because every member holds its own number, a line reading the wrong member fails. For
        // example, pit = 50 must come out as "Pressure ratio of turbine: 50" and pt = 51 as the
        // pressure after the turbine, in Pa.
        QTest::newRow("turbojet") << "turbojet" << 37
                                  << QStringList{"         Pressure ratio of turbine: 50",
                                                 "         Total pressure after turbine: 51 Pa",
                                                 "         Speed at the nozzle: 53 m/s",
                                                 "         Thrust: 56 N",
                                                 "         Efficiency of turbine: 7"}
                                  << QStringList{"         Temperature in afterburner: ",
                                                 "         Total pressure after afterburner: ",
                                                 "         Equivalent power: "};
        QTest::newRow("turbojet with afterburner")
            << "turbojet with afterburner" << 41
            << QStringList{"         Temperature in afterburner: 30 K",
                           "         Total pressure losses in afterburner: 31",
                           "         Afterburner combustion efficiency: 32",
                           "         Total pressure after afterburner: 57 Pa",
                           "         Thermal efficiency: 58"}
            << QStringList{"         Speed at the internal nozzle: "};
        // For the turbofan the efficiency lines read kpdtk and kpdmtk (23 and 24) instead of kpdt
        // and kpdm (7 and 8). The expected fan line has no space after its colon and is matched
        // exactly as written.
        QTest::newRow("turbofan")
            << "turbofan" << 47
            << QStringList{"         Bypass ratio: 20",
                           "         Pressure ratio of fan:21",
                           "         Efficiency of turbine: 23",
                           "         Mechanical efficiency: 24",
                           "         Mechanical efficiency of turbo-fan: 26",
                           "         Speed at the internal nozzle: 60 m/s",
                           "         Speed at the external nozzle: 61 m/s",
                           "         Total temperature after fan's turbine: 45 K"}
            << QStringList{"         Speed at the nozzle: ", "         Thermal efficiency: ",
                           "         Temperature in afterburner: "};
        QTest::newRow("turbofan with afterburner")
            << "turbofan with afterburner" << 49
            << QStringList{"         Efficiency of turbine: 23",
                           "         Temperature in afterburner: 30 K",
                           "         Total pressure after afterburner: 57 Pa",
                           "         Thrust: 56 N"}
            << QStringList{
                   "         Speed at the internal nozzle: ", "         Speed at the nozzle: ",
                   "         Pressure ratio of turbine: "};
        // The turboprop splits the turbine ratio in two: pitk = 40 for the compressor's turbine
        // and pitsv = 46 for the free turbine. Its power lines carry kW-based units in place of a
        // thrust line.
        QTest::newRow("turboprop")
            << "turboprop" << 39
            << QStringList{"         Efficiency of turbine: 7",
                           "         Efficiency of propeller: 33",
                           "         Efficiency of reductor: 34",
                           "         Efficiency of free turbine: 35",
                           "         Pressure ratio of compressor's turbine: 40",
                           "         Pressure ratio of free turbine: 46",
                           "         Total pressure after free turbine: 51 Pa",
                           "         Specific fuel consumption: 63 kg/(kW*h)",
                           "         Specific equivalent power: 64 kW*s/kg",
                           "         Equivalent power: 65 kW"}
            << QStringList{"         Thrust: ", "         Effective efficiency: ",
                           "         Specific thrust: ", "         Pressure ratio of turbine: "};
    }

    void linesPerEngine() {
        QFETCH(QString, engineType);
        QFETCH(int, lineCount);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);

        // Only the members named by some present list are set, each to its own number below 100,
        // so the number in a line tells which member that line printed.
        CalcState s;
        s.kpdt = 7;
        s.kpdm = 8;
        s.m = 20;
        s.piv = 21;
        s.kpdtk = 23;
        s.kpdmtk = 24;
        s.kpdtv = 25;
        s.kpdmtv = 26;
        s.Tf = 30;
        s.sigmaf = 31;
        s.etaf = 32;
        s.kpdvin = 33;
        s.kpdr = 34;
        s.kpdtsv = 35;
        s.pitk = 40;
        s.Ttv = 45;
        s.pitsv = 46;
        s.pit = 50;
        s.pt = 51;
        s.Cs = 53;
        s.P = 56;
        s.pf = 57;
        s.kpdter = 58;
        s.Cs1 = 60;
        s.Cs2 = 61;
        s.Ceud = 63;
        s.Neud = 64;
        s.Ne = 65;

        const QString text = reportText(s, engineType);
        // The report must end with a line feed. The split therefore leaves one empty tail, which
        // is dropped before the lines are counted.
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        QStringList lines = text.split(QLatin1Char('\n'));
        lines.removeLast();
        QCOMPARE(lines.size(), lineCount);
        // The engine type is written into the heading as it is given, so the empty type yields "of
        // ***" with two spaces.
        QCOMPARE(lines.first(), "*** The performance calculation of " + engineType + " ***");
        QCOMPARE(lines.last(), QString(55, QLatin1Char('*')));
        // Each of the two section headings, padded as shown, appears exactly once.
        QCOMPARE(lines.count("                 Input data                        "), 1);
        QCOMPARE(lines.count("              Calculated data                      "), 1);
        for (const QString& p : present)
            QVERIFY2(lines.contains(p), qPrintable(p));
        for (const QString& a : absent)
            QVERIFY2(line(text, a).isNull(), qPrintable(a));
        // The thrust lines end the thrust engines' reports; the turboprop's
        // three power lines follow the empty line, with one more after them.
        const QStringList tail = lines.mid(lines.size() - 6);
        // The last six lines, for example 33 to 38 of the 39 turboprop lines, are checked in full.
        // For the other engines, comparing tail.mid(3) with a list that begins with tail[3] itself
        // fixes only the last two lines: one empty line, then the row of 55 asterisks.
        if (engineType == "turboprop")
            QCOMPARE(tail, (QStringList{"", "         Specific fuel consumption: 63 kg/(kW*h)",
                                        "         Specific equivalent power: 64 kW*s/kg",
                                        "         Equivalent power: 65 kW", "", QString(55, '*')}));
        else
            QCOMPARE(tail.mid(3), (QStringList{tail[3], "", QString(55, '*')}));
    }

    void numberForm_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        // Numbers use six significant digits in the %g manner. 123456.7 becomes 123457, and
        // 999999.7 would need seven digits, so it rounds to 1e+06. 0.0001 stays fixed, while
        // 0.00005 drops below 1e-4 and takes the exponent form.
        QTest::newRow("six digits, whole") << 101325.0 << "101325";
        QTest::newRow("rounded to six digits") << 123456.7 << "123457";
        QTest::newRow("trailing zeros dropped") << 0.970 << "0.97";
        QTest::newRow("exponent from 1e6") << 1500000.0 << "1.5e+06";
        QTest::newRow("just below 1e6") << 999999.0 << "999999";
        QTest::newRow("rounds up to 1e6") << 999999.7 << "1e+06";
        QTest::newRow("exponent below 1e-4") << 0.00005 << "5e-05";
        QTest::newRow("1e-4 itself") << 0.0001 << "0.0001";
        QTest::newRow("negative") << -48789.26 << "-48789.3";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "nan";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "inf";
    }

    void numberForm() {
        QFETCH(double, value);
        QFETCH(QString, text);
        CalcState s;
        // Each value goes through the turbojet's Thrust line, which appends " N" to the number.
        s.P = value;
        QCOMPARE(line(reportText(s, "turbojet"), "         Thrust: "),
                 "         Thrust: " + text + " N");
    }

    // The report is written in the C locale whatever the user's locale.
    void localeIndependent() {
        // A default-constructed QLocale holds the current default. It is put back before the
        // QCOMPAREs, because a failing QCOMPARE returns at once and would otherwise leave the
        // German locale set for the slots that follow.
        const QLocale saved;
        // German writes a decimal comma and groups thousands with dots. A formatter that followed
        // the default locale would therefore show something other than "1.23457e+06" and "0.5".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        CalcState s;
        s.P = 1234567.5;
        // kpdp is printed on the Flying efficiency line, a fraction whose decimal separator would
        // show a locale.
        s.kpdp = 0.5;
        const QString text = reportText(s, "turbojet");
        QLocale::setDefault(saved);
        QCOMPARE(line(text, "         Thrust: "), QString("         Thrust: 1.23457e+06 N"));
        QCOMPARE(line(text, "         Flying efficiency: "),
                 QString("         Flying efficiency: 0.5"));
    }
};

// QTEST_MAIN creates the application and runs each private slot in order, each data function
// before its test.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
