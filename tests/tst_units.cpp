/*
 * Checks the unit table without any window, by comparing it against factors worked out
 * independently from the unit definitions. factors converts one SI value to US and back, checks
 * the unit text, and requires SI to pass through bit for bit. fieldsAreTagged walks every engine's
 * inputs and captioned results from engines() and matches each caption's unit to the field's
 * quantity. rangeMessages checks the converted range bounds and the message texts. runFromUsInputs
 * checks that a US round trip of the default inputs does not change any engine's results.
 */
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "cycle/units.h"
#include "enginetests.h"

#include <QtTest>

#include <cmath>

// QTest::addColumn and QFETCH with a Quantity column need it registered as a metatype.
Q_DECLARE_METATYPE(Quantity)

// The table of units: its factors against values worked out by hand from the
// definitions, the quantity of every field against the unit its caption
// names, and the range messages in US units. No window.
class TestUnits : public QObject {
    Q_OBJECT

private slots:
    // One US unit in SI, from the definitions (not from the table).
    void factors_data() {
        QTest::addColumn<Quantity>("quantity");
        QTest::addColumn<double>("si");
        QTest::addColumn<double>("us");
        QTest::addColumn<QString>("unit");
        // 11000 m / 0.3048 m per ft = 36089.238845144 ft, the value the table must reproduce.
        QTest::newRow("altitude: 11 km") << Quantity::length << 11000.0 << 36089.238845144 << "ft";
        QTest::newRow("velocity") << Quantity::velocity << 304.8 << 1000.0 << "ft/s";
        QTest::newRow("air flow") << Quantity::massFlow << 45.359237 << 100.0 << "lbm/s";
        QTest::newRow("sea-level pressure")
            << Quantity::pressure << 101325.0 << 14.695948775513 << "psia";
        // Kelvin to Rankine is ×1.8: 288.15 × 1.8 = 518.67.
        QTest::newRow("sea-level temperature") << Quantity::temperature << 288.15 << 518.67 << "°R";
        QTest::newRow("thrust") << Quantity::force << 44482.216152605 << 10000.0 << "lbf";
        QTest::newRow("specific thrust: g0")
            << Quantity::specificThrust << 9.80665 << 1.0 << "lbf*s/lbm";
        QTest::newRow("sfc") << Quantity::specificFuelConsumption << 0.1019716212978 << 1.0
                             << "lbm/(lbf*h)";
        // The lbf factor is given in kN (4.4482216152605e-3), so 550 ft·lbf/s comes out as about
        // 0.7457 kW. This means power's SI unit here is the kilowatt.
        QTest::newRow("power: 550 ft*lbf/s")
            << Quantity::power << 550 * 0.3048 * 4.4482216152605e-3 << 1.0 << "hp";
        QTest::newRow("specific power")
            << Quantity::specificPower << 1.643986806 << 1.0 << "hp*s/lbm";
        QTest::newRow("power sfc")
            << Quantity::powerSpecificFuelConsumption << 0.6082773878418 << 1.0 << "lbm/(hp*h)";
        QTest::newRow("specific mass")
            << Quantity::thrustSpecificMass << 0.1019716212978 << 1.0 << "lbm/lbf";
        QTest::newRow("energy per mass") << Quantity::energyPerMass << 2.326 << 1.0 << "Btu/lbm";
        QTest::newRow("mass") << Quantity::mass << 0.45359237 << 1.0 << "lb";
        QTest::newRow("entropy") << Quantity::specificEntropy << 4186.8 << 1.0 << "Btu/(lbm °R)";
        QTest::newRow("dimensionless") << Quantity::none << 0.82 << 0.82 << "";
    }
    void factors() {
        QFETCH(Quantity, quantity);
        QFETCH(double, si);
        QFETCH(double, us);
        QFETCH(QString, unit);
        const double shown = toUnits(quantity, UnitSystem::us, si);
        // The tolerance is relative, 1e-11 of the expected US value, so rows of very different
        // magnitude share one bound.
        QVERIFY2(std::abs(shown - us) <= 1e-11 * std::abs(us),
                 qPrintable(QString::number(shown, 'g', 17)));
        // The reverse conversion is held to the same relative bound, measured against the SI
        // value.
        QVERIFY(std::abs(fromUnits(quantity, UnitSystem::us, us) - si) <= 1e-11 * std::abs(si));
        QCOMPARE(unitText(quantity, UnitSystem::us), unit);
        // SI passes untouched, to the last bit.
        QCOMPARE(toUnits(quantity, UnitSystem::si, si), si);
        QCOMPARE(fromUnits(quantity, UnitSystem::si, si), si);
    }

    // Every input and result carries the quantity its caption's unit names,
    // and the caption in US units names the US unit in its place.
    void fieldsAreTagged() {
        const auto check = [](const char* stem, const char* caption, Quantity quantity) {
            const QString unit = unitOfCaption(caption);
            const QString where = QStringLiteral("%1 (%2)").arg(QLatin1String(stem), unit);
            if (quantity == Quantity::none) {
                // A dimensionless field may still show "M" as its caption unit, and its caption is
                // left unchanged in US units.
                QVERIFY2(unit.isEmpty() || unit == QLatin1String("M"), qPrintable(where));
                QCOMPARE(captionInUnits(QString::fromUtf8(caption), quantity, UnitSystem::us),
                         QString::fromUtf8(caption));
            } else {
                // Each dimensioned caption must name exactly the SI unit text of its quantity. The
                // US caption must end with ", " followed by the US unit.
                QVERIFY2(unit == unitText(quantity, UnitSystem::si), qPrintable(where));
                QVERIFY(captionInUnits(QString::fromUtf8(caption), quantity, UnitSystem::us)
                            .endsWith(QStringLiteral(", ") + unitText(quantity, UnitSystem::us)));
            }
        };
        for (const Engine* e : engines()) {
            for (const InputField& f : e->inputs)
                check(f.stem, f.caption, f.quantity);
            // Results with a null caption are skipped, as they have no caption to check.
            for (const ResultField& r : e->results)
                if (r.caption)
                    check(r.stem, r.caption, r.quantity);
        }
    }

    // A message names the bounds and the unit of the system; SI and
    // dimensionless inputs keep their text.
    void rangeMessages_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("input");
        QTest::addColumn<double>("value"); // SI
        QTest::addColumn<QString>("message");
        QTest::newRow("altitude") << "turbojet"
                                  << "H" << 30000.0
                                  << "Altitude is out of range (0 < H, ft < 82020.997)!";
        QTest::newRow("chamber temperature")
            << "turbofan"
            << "Tg" << 3100.0
            << "Temperature in combustion chamber is out of range (360 < T, °R < 5400)!";
        // The temperature bounds are 200 K and 3000 K; × 1.8 they give 360 °R and 5400 °R.
        QTest::newRow("afterburner temperature")
            << "turbojet-ab"
            << "Tf" << 100.0 << "Temperature in afterburner is out of range (360 < T, °R < 5400)!";
        QTest::newRow("air flow")
            << "turboprop"
            << "Gv" << 0.5 << "Air mass flow is out of range (2.2046226 < G, lbm/s < 4409.2452)!";
        QTest::newRow("efficiency, no unit")
            << "turbojet"
            << "kpdk" << 0.05 << "Efficiency of compressor is out of range (0.2 < eff < 1)!";
    }
    void rangeMessages() {
        QFETCH(QString, engine);
        QFETCH(QString, input);
        QFETCH(double, value);
        QFETCH(QString, message);
        const Engine& e = *engineNamed(engine);
        QList<double> values = defaultInputs(e);
        const int i = inputIndex(e, input);
        // A negative index means the input name was not found, and indexing with it would be
        // invalid.
        QVERIFY(i >= 0);
        values[i] = value;
        QCOMPARE(::rangeMessages(e, values, UnitSystem::us), QStringList{message});
        // In SI the message is the range's own text, with nothing substituted.
        QCOMPARE(::rangeMessages(e, values, UnitSystem::si),
                 QStringList{QString::fromUtf8(e.inputs[std::size_t(i)].range.message)});
        // The converted bounds accept what SI accepts.
        const InputField& f = e.inputs[std::size_t(i)];
        const InputRange us = rangeInUnits(f.range, f.quantity, UnitSystem::us);
        QCOMPARE(outOfRange(us, toUnits(f.quantity, UnitSystem::us, value)), true);
        // The converted upper bound must still accept SI's own high value, so rounding the bound
        // in US units may not shut out its endpoint.
        QCOMPARE(outOfRange(us, toUnits(f.quantity, UnitSystem::us, f.range.high)), false);
    }

    // For each engine, a Run of the defaults converted to US and back gives
    // the SI Run's results (at the flags that make the defaults physical).
    void runFromUsInputs() {
        for (const Engine* e : engines()) {
            const QList<double> si = defaultInputs(*e);
            const QList<double> us = inputsToUnits(*e, si, UnitSystem::us);
            CalcState a, b;
            setGasConstants(a);
            setGasConstants(b);
            // Both states are prepared the same way and run with the same flags, so only the
            // conversion of the inputs can make them differ.
            runEngine(*e, a, si, defaultsFlags(*e));
            runEngine(*e, b, inputsToSi(*e, us, UnitSystem::us), defaultsFlags(*e));
            for (const ResultField& r : e->results) {
                const double x = a.*(r.value), y = b.*(r.value);
                // Exact equality covers infinities and identical values. Otherwise the relative
                // tolerance of 1e-9 uses a floor of 1 so that results near zero are not held to an
                // impossible bound.
                QVERIFY2(x == y || std::abs(x - y) <= 1e-9 * std::max(std::abs(x), 1.0),
                         qPrintable(QStringLiteral("%1 %2").arg(e->id, r.stem)));
            }
        }
    }

    void unitSystemNames() {
        UnitSystem units = UnitSystem::si;
        QVERIFY(unitSystemNamed(QStringLiteral("us"), units));
        QCOMPARE(units, UnitSystem::us);
        // Name lookup is case-sensitive ("US" fails). A failed lookup leaves units as it was,
        // which the next comparison checks.
        QVERIFY(!unitSystemNamed(QStringLiteral("US"), units));
        QVERIFY(!unitSystemNamed(QStringLiteral("imperial"), units));
        QCOMPARE(units, UnitSystem::us);
        QCOMPARE(QLatin1String(unitSystemName(UnitSystem::si)), QLatin1String("si"));
    }
};

// The appless main creates no application object, which is enough because nothing here builds
// widgets.
QTEST_APPLESS_MAIN(TestUnits)
#include "tst_units.moc"
