/*
 * Checks how resultText turns a double into the text of a result field, given a printf-style
 * format letter, a precision and a maximum length, and how showResult puts that text into a
 * QLineEdit. The data rows trace each rule: decimals are cut rather than rounded to fit, while the
 * sign, the whole digits and an exponent are kept even past the limit. The last test shows one
 * field several results in turn and checks that its own maximum length survives.
 */
#include "gui/resultfield.h"

#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <limits>

// Result texts: the maximum length may drop decimals, never the sign, the
// whole digits or an exponent.
class TestResultField : public QObject {
    Q_OBJECT

private slots:
    void text_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<char>("format");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("fits") << 0.114 << 'f' << 3 << 5 << "0.114";
        // "15.47" has five characters; with room for four the last decimal is dropped, giving
        // "15.4" and not the rounded "15.5".
        QTest::newRow("decimals cut") << 15.47 << 'f' << 2 << 4 << "15.4";
        // "245968.11" is nine characters; cutting to seven leaves the trailing point.
        QTest::newRow("cut to the point") << 245968.11 << 'f' << 2 << 7 << "245968.";
        QTest::newRow("third decimal cut") << 0.328 << 'f' << 3 << 4 << "0.32";
        // Eight whole digits go past a limit of seven, and all of them are kept.
        QTest::newRow("whole digits kept") << 12345678.0 << 'f' << 0 << 7 << "12345678";
        QTest::newRow("whole digits, decimals dropped")
            << 12345678.25 << 'f' << 2 << 7 << "12345678";
        QTest::newRow("sign kept") << -0.5 << 'f' << 2 << 4 << "-0.5";
        QTest::newRow("negative whole digits") << -123456.7 << 'f' << 1 << 6 << "-123456";
        // A maximum length of 0 sets no limit, so only the precision applies: 1234.5678 rounds to
        // "1234.57".
        QTest::newRow("no limit") << 1234.5678 << 'f' << 2 << 0 << "1234.57";
        QTest::newRow("general fits") << 0.01 << 'g' << 6 << 4 << "0.01";
        QTest::newRow("general cut") << 0.0123457 << 'g' << 6 << 4 << "0.01";
        // 'g' gives "3.04e-05"; four characters leave no room for decimals, so the mantissa drops
        // to "3" while the exponent stays, five characters in all.
        QTest::newRow("exponent kept") << 3.04e-05 << 'g' << 6 << 4 << "3e-05";
        QTest::newRow("exponent, room for decimals") << 3.04e-05 << 'g' << 6 << 8 << "3.04e-05";
        // NaN and the infinities come out as lower-case words, the sign kept for -inf.
        QTest::newRow("nan") << std::nan("") << 'f' << 2 << 4 << "nan";
        QTest::newRow("inf") << inf << 'f' << 0 << 7 << "inf";
        QTest::newRow("-inf") << -inf << 'f' << 2 << 4 << "-inf";
    }

    void text() {
        QFETCH(double, value);
        QFETCH(char, format);
        QFETCH(int, precision);
        QFETCH(int, maxLength);
        QFETCH(QString, expected);
        QCOMPARE(resultText(value, format, precision, maxLength), expected);
    }

    // The field is widened only while its text needs it.
    void fieldKeepsItsMaximumLength() {
        // The field is limited to seven characters, so showing "12345678" needs it widened, and
        // the later checks need that limit back to 7.
        QLineEdit field;
        field.setMaxLength(7);
        showResult(&field, 12345678.0, 'f', 0, 7);
        QCOMPARE(field.text(), QStringLiteral("12345678"));
        showResult(&field, 78632.4, 'f', 0, 7);
        QCOMPARE(field.text(), QStringLiteral("78632"));
        QCOMPARE(field.maxLength(), 7);
        // "590797.70" is cut to seven characters, ending at the point.
        showResult(&field, 590797.704, 'f', 2, 7);
        QCOMPARE(field.text(), QStringLiteral("590797."));
    }
};

QTEST_MAIN(TestResultField)
#include "tst_resultfield.moc"
