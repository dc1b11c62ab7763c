// The sensitivity window at an input on a bound of its accepted range: the
// row differenced on one side is marked and a note below the table says why;
// a table of central differences has no note.
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "gui/sensitivitywindow.h"
#include "testsupport.h"

#include <QEventLoop>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

namespace {

// Waits for the table; false if it did not come.
bool waitComputed(SensitivityWindow& window) {
    const Watchdog watchdog;
    QEventLoop loop;
    QObject::connect(&window, &SensitivityWindow::finished, &loop, [&] { loop.exit(0); });
    if (window.isComputing())
        loop.exec();
    return !watchdog.fired() && window.table();
}

} // namespace

class TestSensitivityWindow : public QObject {
    Q_OBJECT

private slots:
    // Every engine, an efficiency at its upper bound of 1.
    void oneSidedRowIsMarked_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("input");
        for (const Engine* e : engines())
            for (std::size_t i = 0; i < e->inputs.size(); ++i)
                if (e->inputs[i].quantity == Quantity::none && e->inputs[i].range.high == 1) {
                    QTest::newRow(e->id) << QString::fromLatin1(e->id) << int(i);
                    break;
                }
    }
    void oneSidedRowIsMarked() {
        QFETCH(QString, engine);
        QFETCH(int, input);
        const Engine& e = *engineNamed(engine);
        QList<double> inputs = defaultInputs(e);
        inputs[input] = 1;
        SensitivityWindow window(e, inputs, EngineFlags());
        QVERIFY(waitComputed(window));
        const int row = window.table()->inputs().indexOf(input);
        QVERIFY(row >= 0);
        auto* grid = window.findChild<QTableWidget*>(QStringLiteral("sensitivityTable"));
        auto* notes = window.findChild<QLabel*>(QStringLiteral("sensitivityNotes"));
        QVERIFY(notes);
        QVERIFY(grid->verticalHeaderItem(row)->text().endsWith(QLatin1String(" *")));
        QVERIFY(!notes->isHidden());
        QVERIFY2(notes->text().startsWith(QStringLiteral("* ") +
                                          grid->verticalHeaderItem(row)->text().chopped(2) +
                                          " is at the upper bound of its range (1): one-sided"),
                 qPrintable(notes->text()));
        for (int other = 0; other < grid->rowCount(); ++other)
            if (other != row && !window.table()->oneSided(other))
                QVERIFY(!grid->verticalHeaderItem(other)->text().endsWith(QLatin1String(" *")));

        SensitivityWindow central(e, defaultInputs(e), EngineFlags());
        QVERIFY(waitComputed(central));
        QVERIFY(!central.table()->anyOneSided());
        QVERIFY(central.findChild<QLabel*>(QStringLiteral("sensitivityNotes"))->isHidden());
    }
};

QTEST_MAIN(TestSensitivityWindow)
#include "tst_sensitivitywindow.moc"
