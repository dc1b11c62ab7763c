// The sensitivity table at the engine level, without a window: each entry
// against Runs of its own at the two steps, and against the result's
// derivative from a much finer difference; inputs at 0 left out; entries that
// cannot be finite.
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "enginetests.h"
#include "outputs/csvtable.h"
#include "outputs/sensitivity.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Takes the inputs by value, so scaling one of them by factor never touches the caller's list.
// Factor 1 gives the result at the point, and 1.005 and 0.995 give the two steps of the table's
// ±0.5 % central difference. The result is read from the Run through the field's member pointer.
double resultAt(const Engine& engine, QList<double> inputs, EngineFlags flags, int input,
                double factor, const ResultField& result) {
    inputs[input] *= factor;
    return runAt(engine, inputs, flags).*(result.value);
}

// Searches the result columns in order for a matching stem. An unknown stem ends the whole test
// run through qFatal instead of returning -1, so a misspelt stem in a data row can never index a
// column.
int columnOf(const Sensitivity& table, const QString& stem) {
    for (int c = 0; c < table.results().size(); ++c)
        if (QLatin1String(table.results()[c]->stem) == stem)
            return c;
    qFatal("no result %s", qPrintable(stem));
}

} // namespace

class TestSensitivity : public QObject {
    Q_OBJECT

private slots:
    // Each row names an engine, the input to vary, the result to read and its changes to the
    // defaults; subsonic sets the inlet flag and is false only for the row at Mach 1.6.
    void entriesAreCentralDifferences_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("point"); // NAME=VALUE away from the defaults
        QTest::addColumn<bool>("subsonic");
        QTest::newRow("turbojet, Tg on specific thrust") << "turbojet"
                                                         << "Tg"
                                                         << "Pud" << QStringList() << true;
        QTest::newRow("turbojet, pik on fuel consumption") << "turbojet"
                                                           << "pik"
                                                           << "Cud" << QStringList() << true;
        QTest::newRow("turbojet, flight Mach on thrust")
            << "turbojet"
            << "Mp"
            << "P" << QStringList{"Mp=0.8", "H=11000"} << true;
        QTest::newRow("turbojet, altitude on ambient temperature")
            << "turbojet"
            << "H"
            << "Tn" << QStringList{"H=5000"} << true;
        QTest::newRow("turbojet (ab), afterburner temperature on thrust")
            << "turbojet-ab"
            << "Tf"
            << "P" << QStringList() << true;
        QTest::newRow("turbofan, bypass ratio on fuel consumption")
            << "turbofan"
            << "m"
            << "Cud" << QStringList{"Mp=0.8", "H=11000"} << true;
        QTest::newRow("turbofan, fan efficiency on thrust") << "turbofan"
                                                            << "kpdv"
                                                            << "P" << QStringList() << true;
        QTest::newRow("turbofan (ab), supersonic, Mach on thrust")
            << "turbofan-ab"
            << "Mp"
            << "P" << QStringList{"Mp=1.6", "H=9000"} << false;
        QTest::newRow("turboprop, gearbox efficiency on power") << "turboprop"
                                                                << "kpdr"
                                                                << "Ne" << QStringList() << true;
        QTest::newRow("turboprop, air flow on power") << "turboprop"
                                                      << "Gv"
                                                      << "Ne" << QStringList() << true;
    }
    void entriesAreCentralDifferences() {
        QFETCH(QString, engine);
        QFETCH(QString, input);
        QFETCH(QString, result);
        QFETCH(QStringList, point);
        QFETCH(bool, subsonic);
        const Engine& e = engineOf(engine);
        QList<double> inputs = defaultInputs(e);
        // Each NAME=VALUE is split at the first '=', so "H=11000" sets input H to 11000 before the
        // table is built; the table and the test's own Runs then start from the same point.
        for (const QString& p : point)
            inputs[inputIndex(e, p.section(QLatin1Char('='), 0, 0))] =
                p.section(QLatin1Char('='), 1).toDouble();
        EngineFlags flags;
        flags.subsonicInlet = subsonic;
        const int i = inputIndex(e, input);
        // A stem the engine lacks gives a negative index, which is stopped here before it indexes
        // the input list.
        QVERIFY(i >= 0);

        Sensitivity table(e, inputs, flags);
        QVERIFY(table.compute());
        // The table keeps rows only for some inputs, so the row is found by searching for the
        // input index rather than assumed equal to it.
        const int row = table.inputs().indexOf(i);
        QVERIFY(row >= 0);
        const int column = columnOf(table, result);
        const ResultField& r = *table.results()[column];
        const double got = table.percent(row, column);
        // Every row here expects a number; the message prints the value when it is NaN or
        // infinite.
        QVERIFY2(std::isfinite(got), qPrintable(QString::number(got)));

        // The definition, from Runs of the test's own.
        const double atPoint = resultAt(e, inputs, flags, i, 1, r);
        const double plus = resultAt(e, inputs, flags, i, 1.005, r);
        const double minus = resultAt(e, inputs, flags, i, 0.995, r);
        // The entry is the change over the 1 % swing, relative to the value at the point, in
        // percent: plus 102, minus 100 and atPoint 101 give 100·2/101 ≈ 1.98.
        QCOMPARE(got, 100 * (plus - minus) / atPoint);
        QCOMPARE(table.baseValue(column), atPoint);

        // And what it stands for: the elasticity (x/R)·dR/dx in %, from a
        // difference a hundred times finer, within the ±0.5 % step's error.
        const double finePlus = resultAt(e, inputs, flags, i, 1.00005, r);
        const double fineMinus = resultAt(e, inputs, flags, i, 0.99995, r);
        // The fine steps span 0.0001 of x, so dividing their difference by 0.0001 and by the value
        // at the point puts the elasticity on the same scale as the table's percent.
        const double elasticity = (finePlus - fineMinus) / 0.0001 / atPoint;
        // Allows 1 % of the elasticity, plus 1e-6, so that a result that hardly depends on the
        // input is not held to a tolerance of nearly 0.
        QVERIFY2(std::abs(got - elasticity) <= 0.01 * std::abs(elasticity) + 1e-6,
                 qPrintable(QStringLiteral("%1 %% against %2 %%").arg(got).arg(elasticity)));
    }

    // Every engine: inputs at 0 are left out, every other input has a row, and
    // each entry is finite or NaN (never infinite).
    void rowsAreTheNonZeroInputs_data() {
        QTest::addColumn<QString>("engine");
        for (const Engine* e : engines())
            QTest::newRow(e->id) << QString::fromLatin1(e->id);
    }
    void rowsAreTheNonZeroInputs() {
        QFETCH(QString, engine);
        const Engine& e = engineOf(engine);
        QList<double> inputs = defaultInputs(e);
        // With H at 0, at least one input is zero on every engine, whatever its defaults; the
        // later check that fewer inputs than all are non-zero confirms it.
        inputs[inputIndex(e, QStringLiteral("H"))] = 0;
        Sensitivity table(e, inputs, defaultsFlags(e));
        QVERIFY(table.compute());
        QVector<int> nonZero;
        // Built in ascending input order, so the comparison also checks that the table keeps its
        // rows in the engine's order.
        for (int i = 0; i < inputs.size(); ++i)
            if (inputs[i] != 0)
                nonZero << i;
        QVERIFY(nonZero.size() < inputs.size()); // at sea level
        QCOMPARE(table.inputs(), nonZero);
        // Leaving inputs out never changes the columns: they match the engine's result columns
        // exactly.
        QCOMPARE(table.results(), resultColumns(e));
        for (int row = 0; row < table.inputs().size(); ++row)
            for (int c = 0; c < table.results().size(); ++c)
                QVERIFY(!std::isinf(table.percent(row, c)));
    }

    void notFiniteEntries_data() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("plus");
        QTest::addColumn<double>("minus");
        QTest::addColumn<double>("atPoint");
        QTest::addColumn<double>("expected"); // NaN: not finite
        // For the finite row, 100·(102 − 100)/101 = 200/101. For the negative result, 100·(−102 +
        // 100)/(−101) gives the same positive 200/101, so the sign of the result cancels.
        QTest::newRow("finite") << 102.0 << 100.0 << 101.0 << 200.0 / 101.0;
        QTest::newRow("negative result") << -102.0 << -100.0 << -101.0 << 200.0 / 101.0;
        // Dividing 2 by 0 would give an infinity, but the entry must be NaN instead, as it must be
        // for any step or point that is NaN or infinite.
        QTest::newRow("zero at the point") << 1.0 << -1.0 << 0.0 << nan;
        QTest::newRow("nan at a step") << nan << 1.0 << 1.0 << nan;
        QTest::newRow("infinite at a step") << 1.0 << inf << 1.0 << nan;
        QTest::newRow("nan at the point") << 1.0 << 1.0 << nan << nan;
        // 1e308 − (−1e308) overflows to infinity before the division, so a huge difference also
        // gives NaN, not an infinite percent.
        QTest::newRow("overflow") << 1e308 << -1e308 << 1e-10 << nan;
    }
    void notFiniteEntries() {
        QFETCH(double, plus);
        QFETCH(double, minus);
        QFETCH(double, atPoint);
        QFETCH(double, expected);
        const double got = sensitivityPercent(plus, minus, atPoint);
        // NaN rows are checked with isnan, and every other row is compared as a number.
        if (std::isnan(expected))
            QVERIFY2(std::isnan(got), qPrintable(QString::number(got)));
        else
            QCOMPARE(got, expected);
    }

    // A result that is 0 at the point (the surplus nozzle pressure of a
    // converging-diverging nozzle) and a sweep that cannot run give no
    // number; the CSV leaves those cells empty.
    void csvLeavesNotFiniteEmpty() {
        const Engine& e = engineOf(QStringLiteral("turbojet"));
        EngineFlags flags;
        flags.convergingNozzle = false;
        Sensitivity table(e, defaultInputs(e), flags);
        QVERIFY(table.compute());
        const int column = columnOf(table, QStringLiteral("deltaps"));
        // Row 0 is the pik input, as the CSV checks below show, and its deltaps entry has no
        // number.
        QVERIFY(std::isnan(table.percent(0, column)));
        const QList<QByteArray> lines = QByteArray::fromStdString(table.csv()).split('\n');
        // Splitting at '\n' leaves an empty last piece after the final newline, so 3 rows give 5
        // pieces.
        QCOMPARE(lines.size(), table.inputs().size() + 2); // header, rows, final newline
        // A % has no unit: the columns are named by the results alone.
        QVERIFY(lines[0].startsWith("input,pn,Tn,"));
        // The last header cell names the column that states each row's kind of difference.
        QVERIFY(lines[0].endsWith(",difference"));
        QVERIFY2(!lines[0].contains('('), lines[0].constData());
        const QList<QByteArray> cells = lines[1].split(',');
        // A row holds the input's stem, one cell per result and the difference kind, which makes
        // two cells more than there are results.
        QCOMPARE(cells.size(), table.results().size() + 2);
        QCOMPARE(cells.last(), QByteArray("central"));
        QCOMPARE(cells[0], QByteArray("pik"));
        // Cells sit one place right of their columns because cell 0 is the input's stem; a NaN
        // entry is written as nothing between two commas.
        QCOMPARE(cells[column + 1], QByteArray());
        QCOMPARE(cells[columnOf(table, QStringLiteral("P")) + 1].toDouble(),
                 table.percent(0, columnOf(table, QStringLiteral("P"))));
    }

    // An input at a bound of its accepted range is differenced on the side
    // inside it, over the same 1 %: no step leaves the range (an efficiency
    // of 1.005). Derived for every engine: an efficiency at its upper bound
    // of 1, the air flow at its lower bound.
    void oneSidedAtABound_data() {
        // Each engine gets at most one row of each kind: the first dimensionless input whose range
        // tops at 1, and the first mass flow whose lower bound is above 0. An engine with neither
        // gets no row.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("upper");
        for (const Engine* e : engines()) {
            bool upper = false, lower = false;
            for (const InputField& f : e->inputs) {
                if (!upper && f.quantity == Quantity::none && f.range.high == 1) {
                    QTest::addRow("%s, %s at 1", e->id, f.stem)
                        << QString::fromLatin1(e->id) << QString::fromLatin1(f.stem) << true;
                    upper = true;
                }
                if (!lower && f.quantity == Quantity::massFlow && f.range.low > 0) {
                    QTest::addRow("%s, %s at its least", e->id, f.stem)
                        << QString::fromLatin1(e->id) << QString::fromLatin1(f.stem) << false;
                    lower = true;
                }
            }
        }
    }
    void oneSidedAtABound() {
        QFETCH(QString, engine);
        QFETCH(QString, input);
        QFETCH(bool, upper);
        const Engine& e = engineOf(engine);
        const int i = inputIndex(e, input);
        const InputField& f = e.inputs[std::size_t(i)];
        QList<double> inputs = defaultInputs(e);
        // The input is set exactly to its bound, so a central step would leave the range on one
        // side.
        inputs[i] = upper ? f.range.high : f.range.low;
        const EngineFlags flags;
        Sensitivity table(e, inputs, flags);
        QVERIFY(table.compute());
        const int row = table.inputs().indexOf(i);
        QVERIFY(row >= 0);
        // Enumerators are compared as ints; an upper bound must be differenced backward and a
        // lower one forward.
        QCOMPARE(int(table.difference(row)),
                 int(upper ? SensitivityDifference::backward : SensitivityDifference::forward));
        int finite = 0;
        for (int c = 0; c < table.results().size(); ++c) {
            const ResultField& r = *table.results()[c];
            const double atPoint = resultAt(e, inputs, flags, i, 1, r);
            const double other = resultAt(e, inputs, flags, i, upper ? 0.99 : 1.01, r);
            // At an upper bound the point is the plus value and 0.99 of it the minus, as with an
            // efficiency of 1 against 0.99. At a lower bound, 1.01 is the plus value and the point
            // the minus. Both steps are 1 %, so the percent formula is unchanged.
            const double expected =
                sensitivityPercent(upper ? atPoint : other, upper ? other : atPoint, atPoint);
            if (std::isnan(expected)) {
                QVERIFY(std::isnan(table.percent(row, c)));
                // A NaN in the expectation must also be NaN in the table, and it is not counted as
                // finite.
                continue;
            }
            QCOMPARE(table.percent(row, c), expected);
            ++finite;
        }
        // Keeps a row whose every entry is NaN from passing by skipping each comparison.
        QVERIFY(finite > 0);
        // The CSV names the row's difference, and the note its bound.
        const QList<QByteArray> lines = QByteArray::fromStdString(table.csv()).split('\n');
        // The first line is the header, so the row's line is row + 1; its last cell names the
        // one-sided difference instead of central.
        QVERIFY(lines[row + 1].endsWith(upper ? ",backward" : ",forward"));
        // The note starts with the input's stem and the bound it sits on; the text for the upper
        // bound includes the bound's value of 1.
        QVERIFY(table.oneSidedNote(row, input)
                    .startsWith(input + (upper ? " is at the upper bound of its range (1)"
                                               : " is at the lower bound")));
    }

    void cancelStopsEarly() {
        const Engine& e = engineOf(QStringLiteral("turbofan"));
        Sensitivity table(e, defaultInputs(e), EngineFlags());
        // The flag is set before compute begins, so the table must stop and report false before it
        // finishes its Runs.
        const std::atomic<bool> cancel{true};
        std::atomic<int> done{0};
        QVERIFY(!table.compute(cancel, done));
        QVERIFY(!table.complete());
        // done counts the Runs finished, and it must stay below the number a complete table needs.
        QVERIFY(done.load() < table.runCount());
    }
};

QTEST_GUILESS_MAIN(TestSensitivity)
#include "tst_sensitivity.moc"
