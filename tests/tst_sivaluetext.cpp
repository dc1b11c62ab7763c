#include "gui/sivaluetext.h"

#include <QtTest>

namespace {

// Bit for bit: QCOMPARE forgives doubles the last digits a kept value must keep.
QString same(double read, double expected) {
    return read == expected ? QString()
                            : QStringLiteral("read %1, expected %2")
                                  .arg(read, 0, 'g', 17)
                                  .arg(expected, 0, 'g', 17);
}

} // namespace

// The SI value behind a field's text: the exact value while the text and its
// key stay as written, the number typed otherwise, converted from the units
// shown. 25 000 m shows as 82021 ft, which reads back as 25 000.0008 m.
class TestSiValueText : public QObject {
    Q_OBJECT

private slots:
    void value_data() {
        QTest::addColumn<double>("writtenSi");
        QTest::addColumn<QString>("writtenText");
        QTest::addColumn<int>("writtenKey");
        QTest::addColumn<QString>("text"); // in the field now
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("units"); // shown in
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("si");
        const QString us = QStringLiteral("us"), si = QStringLiteral("si");
        QTest::newRow("untouched: the value written")
            << 25000.0 << "82021" << 0 << "82021" << 0 << us << true << 25000.0;
        QTest::newRow("untouched, same key")
            << 25000.0 << "82021" << 3 << "82021" << 3 << us << true << 25000.0;
        QTest::newRow("edited: the number typed, from feet")
            << 25000.0 << "82021" << 0 << "82020" << 0 << us << true << 82020 * 0.3048;
        QTest::newRow("a blank added: read as typed")
            << 25000.0 << "82021" << 0 << "82021 " << 0 << us << true << 82021 * 0.3048;
        QTest::newRow("another key: the text read anew")
            << 25000.0 << "82021" << 3 << "82021" << 4 << us << true << 82021 * 0.3048;
        QTest::newRow("nothing written, feet")
            << 0.0 << QString() << 0 << "1000" << 0 << us << true << 304.8;
        QTest::newRow("nothing written, metres")
            << 0.0 << QString() << 0 << "1000" << 0 << si << true << 1000.0;
        QTest::newRow("edited to no number")
            << 25000.0 << "82021" << 0 << "8e" << 0 << us << false << 0.0;
        QTest::newRow("nothing written, empty")
            << 0.0 << QString() << 0 << "" << 0 << si << false << 0.0;
    }
    void value() {
        QFETCH(double, writtenSi);
        QFETCH(QString, writtenText);
        QFETCH(int, writtenKey);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(QString, units);
        QFETCH(bool, number);
        QFETCH(double, si);
        UnitSystem system = UnitSystem::si;
        QVERIFY(unitSystemNamed(units, system));
        const SiValueText kept =
            writtenText.isNull() ? SiValueText() : SiValueText(writtenSi, writtenText, writtenKey);
        double read = -1;
        QCOMPARE(kept.value(text, Quantity::length, system, read, key), number);
        if (number)
            QVERIFY2(same(read, si).isEmpty(), qPrintable(same(read, si)));
    }

    // Shown in US units and back in SI as the windows write a unit switch,
    // over and over: the value stays the one first written, to the last bit,
    // where reading the texts alone would drift.
    void switchThereAndBack_data() {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<double>("si");
        // Values with more digits than a field shows, as a design typed in
        // the other units keeps them.
        QTest::newRow("altitude, m") << int(Quantity::length) << 36000 * 0.3048 / 7;
        QTest::newRow("air flow, kg/s") << int(Quantity::massFlow) << 0.1;
        QTest::newRow("pressure, Pa") << int(Quantity::pressure) << 1e5 / 7;
        QTest::newRow("temperature, K") << int(Quantity::temperature) << 1600.0 / 7;
    }
    void switchThereAndBack() {
        QFETCH(int, quantity);
        QFETCH(double, si);
        const auto q = Quantity(quantity);
        // Six digits, as a field shows: the texts alone lose the value.
        const auto shown = [q](double v, UnitSystem units) {
            return QString::number(toUnits(q, units, v), 'g', 6);
        };
        double value = si;
        for (int i = 0; i < 3; ++i)
            for (const UnitSystem units : {UnitSystem::us, UnitSystem::si}) {
                const SiValueText kept(value, shown(value, units));
                QVERIFY(kept.value(shown(value, units), q, units, value));
            }
        QVERIFY2(same(value, si).isEmpty(), qPrintable(same(value, si)));
    }

    void values_data() {
        QTest::addColumn<QString>("text"); // altitudes shown in feet
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QVector<double>>("si");
        const QVector<double> written{0, 3048.0 / 3, 25000};
        QTest::newRow("untouched: the values written") << "0, 3333.33, 82021" << true << written;
        QTest::newRow("edited") << "0, 3333.33, 82020" << true
                                << QVector<double>{0, 3333.33 * 0.3048, 82020 * 0.3048};
        QTest::newRow("commas, semicolons and blanks")
            << " 1000;2000  3000,,4000 " << true
            << QVector<double>{1000 * 0.3048, 2000 * 0.3048, 3000 * 0.3048, 4000 * 0.3048};
        QTest::newRow("emptied") << "" << true << QVector<double>{};
        QTest::newRow("one no number") << "0, ten" << false << QVector<double>{0};
    }
    void values() {
        QFETCH(QString, text);
        QFETCH(bool, numbers);
        QFETCH(QVector<double>, si);
        const SiValueText kept(QVector<double>{0, 3048.0 / 3, 25000}, "0, 3333.33, 82021");
        QVector<double> read{-1};
        QCOMPARE(kept.values(text, Quantity::length, UnitSystem::us, read), numbers);
        QCOMPARE(read, si); // QVector compares its doubles bit for bit
    }

    // A table cell keeps one in an item role; a cell never written has none.
    void inAVariant() {
        const SiValueText kept(25000, QStringLiteral("82021"), 2);
        double read = 0;
        QVERIFY(QVariant::fromValue(kept).value<SiValueText>().value(
            QStringLiteral("82021"), Quantity::length, UnitSystem::us, read, 2));
        QVERIFY2(same(read, 25000).isEmpty(), qPrintable(same(read, 25000)));
        QVERIFY(QVariant().value<SiValueText>().value(QStringLiteral("82021"), Quantity::length,
                                                      UnitSystem::us, read, 2));
        QVERIFY2(same(read, 82021 * 0.3048).isEmpty(), qPrintable(same(read, 82021 * 0.3048)));
    }
};

QTEST_APPLESS_MAIN(TestSiValueText)
#include "tst_sivaluetext.moc"
