// The thermodynamics of air and its combustion products, and the gas model
// built on them: the species against the JANAF tables, mixtures against a
// calculation by hand, the inverse problems against their own definitions,
// and a burner and whole turbojet against NASA pyCycle's published design
// point of its simple turbojet.
#include "cycle/realgas.h"
#include "cycle/run.h"
#include "cycle/textbookgas.h"
#include "physics/thermo.h"

#include <QtTest>

#include <cmath>

using namespace thermo;

namespace {

bool near(double a, double b, double relative) {
    return std::abs(a - b) <= relative * std::abs(b);
}

// Mass fraction of a species in a mixture.
double massFraction(const Mixture& m, Species sp) {
    return m.x[sp] * species(sp).molarMass / molarMass(m);
}

Mixture combustionProducts(double fuelAir) {
    return burn(dryAir(), jetA, fuelAir).gas;
}

// Both gas models over the fixed constants, their properties from the formulas.
struct Models {
    CalcState constants;
    DirectProperties formulas;
    TextbookGas textbook{constants, formulas};
    RealGas real{formulas};
    Models() { setGasConstants(constants); }
    GasModel& model(const QString& name) {
        return name == QLatin1String("real") ? static_cast<GasModel&>(real) : textbook;
    }
};

// pyCycle's simple turbojet at its sea-level static design point (its
// example_cycles/simple_turbojet.py and the benchmark's published results),
// computed here in closed steps: compressor pressure ratio 13.5 at efficiency
// 0.83 from 288.15 K and 101325 Pa, the burner to 1316.67 K (2370 degR) with
// efficiency 1, fuel entering with zero enthalpy on the NASA scale, and a
// pressure loss of 3 %; the turbine at efficiency 0.86 drives the compressor
// alone; the nozzle expands fully to the ambient pressure with velocity
// coefficient 0.99. Published: compressor exit 1187.761 degR = 659.87 K,
// fuel-air ratio 0.01776487, turbine pressure ratio 3.8591364, thrust
// 11800 lbf from 147.333 lbm/s (785.4 N s/kg), TSFC 0.7985165 lbm/(lbf h)
// (0.081426 kg/(N h)).
struct ReferenceTurbojet {
    double T3 = 0, fuelAir = 0, turbineRatio = 0, specificThrust = 0, sfc = 0;

    ReferenceTurbojet() {
        const Mixture air = dryAir();
        const double T2 = 288.15, p2 = 101325, p3 = 13.5 * p2;
        const double h2 = h(air, T2);
        const double h3 = h2 + (h(air, isentropicTemperature(air, T2, p2, p3)) - h2) / 0.83;
        T3 = temperatureOf(air, h3);

        BurnerInput burner;
        burner.air = air;
        burner.fuel = jetA;
        burner.Tin = T3;
        burner.Tout = 1316.67;
        burner.heatingValue = elementsHeatingValue(jetA);
        fuelAir = burnerFuelAir(burner);

        const Mixture gas = burn(air, jetA, fuelAir).gas;
        const double T4 = burner.Tout, p4 = 0.97 * p3, h4 = h(gas, T4);
        const double h5 = h4 - (h3 - h2) / (1 + fuelAir); // shaft balance per kg of gas
        const double h5ideal = h4 - (h4 - h5) / 0.86;
        const double T5ideal = temperatureOf(gas, h5ideal);
        // Isentropic from T4 to T5ideal: s°(T5ideal) - s°(T4) = R ln(p5/p4).
        const double p5 = p4 * std::exp((s0(gas, T5ideal) - s0(gas, T4)) / R(gas));
        turbineRatio = p4 / p5;

        const double T5 = temperatureOf(gas, h5);
        const double T9ideal = isentropicTemperature(gas, T5, p5, 101325);
        const double jet = 0.99 * std::sqrt(2 * (h5 - h(gas, T9ideal)));
        specificThrust = (1 + fuelAir) * jet; // static: no ram drag
        sfc = 3600 * fuelAir / specificThrust;
    }
};

} // namespace

class TestThermo : public QObject {
    Q_OBJECT

private slots:
    // cp, h on the NASA scale (the heat of formation plus H - H(298.15)) and
    // s° of each species against the JANAF tables (Chase, NIST-JANAF
    // Thermochemical Tables, 4th ed., 1998), in both polynomial ranges.
    // Within 0.1 % for cp, 0.05 kJ/mol for h and 0.02 % for s°: the fits'
    // own accuracy, and the CO2 heat of formation differs by 0.012 kJ/mol.
    void speciesTables_data() {
        QTest::addColumn<int>("sp");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("cp"); // J/(mol K)
        QTest::addColumn<double>("h");  // kJ/mol
        QTest::addColumn<double>("s");  // J/(mol K)
        QTest::newRow("N2 300 K") << int(N2) << 300.0 << 29.125 << 0.054 << 191.789;
        QTest::newRow("N2 1000 K") << int(N2) << 1000.0 << 32.697 << 21.463 << 228.170;
        QTest::newRow("N2 2000 K") << int(N2) << 2000.0 << 35.971 << 56.137 << 252.074;
        QTest::newRow("O2 300 K") << int(O2) << 300.0 << 29.387 << 0.054 << 205.329;
        QTest::newRow("O2 1000 K") << int(O2) << 1000.0 << 34.870 << 22.703 << 243.578;
        QTest::newRow("Ar 298.15 K") << int(Ar) << 298.15 << 20.786 << 0.0 << 154.846;
        QTest::newRow("Ar 1000 K") << int(Ar) << 1000.0 << 20.786 << 14.589 << 180.00;
        QTest::newRow("CO2 298.15 K") << int(CO2) << 298.15 << 37.135 << -393.522 << 213.795;
        QTest::newRow("CO2 1000 K") << int(CO2) << 1000.0 << 54.308 << -393.522 + 33.397 << 269.299;
        QTest::newRow("CO2 2000 K") << int(CO2) << 2000.0 << 60.350 << -393.522 + 91.439 << 309.293;
        QTest::newRow("H2O 298.15 K") << int(H2O) << 298.15 << 33.590 << -241.826 << 188.834;
        QTest::newRow("H2O 1000 K") << int(H2O) << 1000.0 << 41.268 << -241.826 + 26.000 << 232.738;
    }
    void speciesTables() {
        QFETCH(int, sp);
        QFETCH(double, T);
        QFETCH(double, cp);
        QFETCH(double, h);
        QFETCH(double, s);
        const Species which = Species(sp);
        QVERIFY2(near(cpOverR(which, T) * Ru, cp, 1e-3),
                 qPrintable(QString::number(cpOverR(which, T) * Ru)));
        QVERIFY2(std::abs(hOverRT(which, T) * Ru * T / 1000 - h) < 0.05,
                 qPrintable(QString::number(hOverRT(which, T) * Ru * T / 1000)));
        QVERIFY2(near(sOverR(which, T) * Ru, s, 2e-4),
                 qPrintable(QString::number(sOverR(which, T) * Ru)));
    }

    // The two ranges of every species meet at 1000 K: a wrong coefficient in
    // either shows as a step there.
    void rangesMeet_data() {
        QTest::addColumn<int>("sp");
        for (int sp = 0; sp < speciesCount; ++sp)
            QTest::newRow(thermo::species(Species(sp)).name) << sp;
    }
    void rangesMeet() {
        QFETCH(int, sp);
        const Species which = Species(sp);
        const double below = 1000 - 1e-9, above = 1000 + 1e-9;
        QVERIFY(near(cpOverR(which, below), cpOverR(which, above), 1e-4));
        QVERIFY(near(hOverRT(which, below), hOverRT(which, above), 1e-4));
        QVERIFY(near(sOverR(which, below), sOverR(which, above), 1e-5));
    }

    // Dry air by hand, with the molar masses and the JANAF heat capacities:
    // M = 0.78084*28.0134 + 0.209476*31.9988 + 0.009365*39.948 + 0.000319*44.0095
    //   = 28.9651 g/mol, R = 8314.472 / 28.9651 = 287.051 J/(kg K);
    // cp(300 K) = (0.78084*29.125 + 0.209476*29.387 + 0.009365*20.786
    //   + 0.000319*37.221) / 28.9651e-3 = 1004.81 J/(kg K), k = 1.3999;
    // cp(1000 K) = (0.78084*32.697 + 0.209476*34.870 + 0.009365*20.786
    //   + 0.000319*54.308) / 28.9651e-3 = 1140.94 J/(kg K).
    // And the same air given by its mass fractions.
    void dryAirMixture() {
        const Mixture air = dryAir();
        QVERIFY(near(molarMass(air), 28.9651e-3, 1e-5));
        QVERIFY(near(R(air), 287.051, 1e-5));
        QVERIFY(near(cp(air, 300), 1004.81, 1e-3));
        QVERIFY(near(k(air, 300), 1.3999, 1e-4));
        QVERIFY(near(cp(air, 1000), 1140.94, 1e-3));

        std::array<double, speciesCount> y{};
        for (int i = 0; i < speciesCount; ++i)
            y[i] = massFraction(air, Species(i));
        const Mixture byMass = fromMassFractions(y);
        for (int i = 0; i < speciesCount; ++i)
            QVERIFY(near(byMass.x[i], air.x[i], 1e-12) || air.x[i] == 0);
    }

    // The water of humid air from the saturation pressure (steam tables:
    // 611.2 Pa at 0 degC, 2339 Pa at 20, 12352 Pa at 50, 101418 Pa at 100),
    // within 0.2 %; at 50 % humidity and 20 degC at sea level the vapour's
    // mole fraction is 0.5 * 2339 / 101325 and the air is lighter.
    void humidAirMixture_data() {
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("pSat");
        QTest::newRow("0 degC") << 273.15 << 611.2;
        QTest::newRow("20 degC") << 293.15 << 2339.0;
        QTest::newRow("50 degC") << 323.15 << 12352.0;
        QTest::newRow("100 degC") << 373.15 << 101418.0;
    }
    void humidAirMixture() {
        QFETCH(double, T);
        QFETCH(double, pSat);
        QVERIFY(near(saturationPressure(T), pSat, 2e-3));

        const double p = 2 * pSat; // so that 100 % humidity stays below p
        const Mixture wet = humidAir(0.5, T, p);
        QVERIFY(near(wet.x[H2O], 0.25, 2e-3));
        QVERIFY(near(wet.x[N2] / wet.x[O2], dryAir().x[N2] / dryAir().x[O2], 1e-12));
        QVERIFY(molarMass(wet) < molarMass(dryAir()));
        QVERIFY(near(humidAir(1, T, pSat / 2).x[H2O], 1, 1e-12)); // no more than p
    }

    // The fuels: stoichiometric fuel-air ratios by hand (O2 per mole of fuel
    // C + H/4, air 1/0.209476 moles of it at 28.9651 g/mol): Jet-A C12H23
    // 167.311 / (17.75 / 0.209476 * 28.9651) = 0.068169, methane
    // 16.0425 / (2 / 0.209476 * 28.9651) = 0.058009, hydrogen
    // 2.01588 / (0.5 / 0.209476 * 28.9651) = 0.029158. The heat the fuel
    // gives entering as its elements: hydrogen's is its lower heating value
    // (its heat of formation is zero), 241.826 / 2.01588 = 119.96 MJ/kg;
    // methane's (393.51 + 2 * 241.826) / 16.0425 = 54.678 MJ/kg; Jet-A's
    // (12 * 393.51 + 11.5 * 241.826) / 167.311 = 44.845 MJ/kg.
    void fuels_data() {
        QTest::addColumn<QString>("fuel");
        QTest::addColumn<double>("stoichiometric");
        QTest::addColumn<double>("fromElements"); // MJ/kg
        QTest::newRow("Jet-A") << "Jet-A" << 0.068169 << 44.845;
        QTest::newRow("methane") << "methane" << 0.058009 << 54.678;
        QTest::newRow("hydrogen") << "hydrogen" << 0.029158 << 119.96;
    }
    void fuels() {
        QFETCH(QString, fuel);
        QFETCH(double, stoichiometric);
        QFETCH(double, fromElements);
        const Fuel f = fuel == QLatin1String("Jet-A")     ? jetA
                       : fuel == QLatin1String("methane") ? methane
                                                          : hydrogen;
        QVERIFY(near(stoichiometricFuelAir(f, dryAir()), stoichiometric, 1e-4));
        QVERIFY(near(elementsHeatingValue(f) / 1e6, fromElements, 2e-4));
        if (fuel == QLatin1String("hydrogen"))
            QVERIFY(near(f.heatingValue, elementsHeatingValue(f), 1e-3));
    }

    // Complete combustion keeps the elements: the carbon and hydrogen of the
    // products are the air's and the fuel's that burnt. Lean, oxygen is left;
    // rich, none is, and the fuel beyond the stoichiometric ratio is unburnt.
    void combustion_data() {
        QTest::addColumn<double>("fuelAir");
        QTest::addColumn<bool>("rich");
        QTest::newRow("none") << 0.0 << false;
        QTest::newRow("lean 0.02") << 0.02 << false;
        QTest::newRow("near stoichiometric") << 0.068 << false;
        QTest::newRow("rich 0.1") << 0.1 << true;
    }
    void combustion() {
        QFETCH(double, fuelAir);
        QFETCH(bool, rich);
        const Mixture air = dryAir();
        const Products p = burn(air, jetA, fuelAir);
        const double burnt = fuelAir - p.unburntFuel;
        QVERIFY(near(p.gasPerAir, 1 + burnt, 1e-14));
        const double carbon = 12 * 12.0107 / molarMass(jetA) / 1000;
        const double hydrogen = 23 * 1.00794 / molarMass(jetA) / 1000;
        const double carbonOfCO2 = 12.0107 / 44.0095;
        QVERIFY(near(massFraction(p.gas, CO2) * p.gasPerAir * carbonOfCO2,
                     massFraction(air, CO2) * carbonOfCO2 + burnt * carbon, 1e-9));
        QVERIFY(near(massFraction(p.gas, H2O) * p.gasPerAir * 2 * 1.00794 / 18.01528,
                     burnt * hydrogen, 1e-9) ||
                burnt == 0);
        if (rich) {
            QCOMPARE(p.gas.x[O2], 0.0);
            QVERIFY(near(p.unburntFuel, fuelAir - stoichiometricFuelAir(jetA, air), 1e-9));
        } else {
            QCOMPARE(p.unburntFuel, 0.0);
            QVERIFY(p.gas.x[O2] > -1e-15);
        }
    }

    // The inverse problems: T from h returns the temperature h came from, in
    // both ranges and at their seam; compression and expansion without loss
    // keep the entropy, for air and for combustion gas.
    void inverses_data() {
        QTest::addColumn<double>("fuelAir");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("pressureRatio");
        QTest::newRow("air, cold compression") << 0.0 << 220.0 << 1.8;
        QTest::newRow("air, compression across 1000 K") << 0.0 << 700.0 << 8.0;
        QTest::newRow("air at the seam") << 0.0 << 1000.0 << 1.0;
        QTest::newRow("gas, expansion") << 0.02 << 1600.0 << 1 / 4.0;
        QTest::newRow("gas, hot expansion") << 0.03 << 2400.0 << 1 / 20.0;
    }
    void inverses() {
        QFETCH(double, fuelAir);
        QFETCH(double, T);
        QFETCH(double, pressureRatio);
        const Mixture m = combustionProducts(fuelAir);
        QVERIFY(near(temperatureOf(m, h(m, T)), T, 1e-10));
        const double p1 = 1e5, p2 = p1 * pressureRatio;
        const double T2 = isentropicTemperature(m, T, p1, p2);
        QVERIFY(std::abs(s(m, T2, p2) - s(m, T, p1)) < 1e-8 * s(m, T, p1));
        QCOMPARE(T2 > T, pressureRatio > 1);
    }

    // The burner's balance: whatever the convention, the gas it makes has at
    // Tout the enthalpy the air and fuel brought in plus the heat released.
    // Fuel at zero NASA enthalpy with the elements' heating value is plain
    // conservation of NASA enthalpy; a lower heating value with the fuel at
    // its reference state, an efficiency, or a gas already burnt, follow by
    // the heat-release balance on a sensible basis.
    void burnerBalance_data() {
        QTest::addColumn<double>("burnt");
        QTest::addColumn<double>("efficiency");
        QTest::addColumn<bool>("elements");
        QTest::newRow("fuel as elements") << 0.0 << 1.0 << true;
        QTest::newRow("lower heating value") << 0.0 << 1.0 << false;
        QTest::newRow("efficiency 0.97") << 0.0 << 0.97 << false;
        QTest::newRow("afterburner, 0.02 burnt") << 0.02 << 0.95 << false;
    }
    void burnerBalance() {
        QFETCH(double, burnt);
        QFETCH(double, efficiency);
        QFETCH(bool, elements);
        BurnerInput in;
        in.air = dryAir();
        in.fuel = jetA;
        in.burnt = burnt;
        in.Tin = 700;
        in.Tout = 1500;
        in.efficiency = efficiency;
        in.heatingValue = elements ? elementsHeatingValue(jetA) : jetA.heatingValue;
        const double f = burnerFuelAir(in);
        QVERIFY(f > 0.01 && f < 0.04);

        const Products before = burn(in.air, jetA, burnt), after = burn(in.air, jetA, burnt + f);
        const double hIn = before.gasPerAir * h(before.gas, in.Tin);
        const double hOut = after.gasPerAir * h(after.gas, in.Tout);
        if (elements) {
            QVERIFY(near(hOut, hIn, 1e-9)); // the fuel's enthalpy is zero
        } else {
            // Sensible enthalpies from Tref: gas out = gas in + heat released.
            const double sensibleIn = hIn - before.gasPerAir * h(before.gas, Tref);
            const double sensibleOut = hOut - after.gasPerAir * h(after.gas, Tref);
            QVERIFY(near(sensibleOut, sensibleIn + efficiency * f * in.heatingValue, 1e-9));
        }
    }

    // pyCycle's simple turbojet: the compressor and the burner within 0.5 %
    // (compressor exit 661.2 K, fuel-air ratio 0.017693 here), the turbine's
    // pressure ratio within 1 % (3.883), specific thrust and consumption
    // within 0.5 % (783.2 N s/kg, 0.08133 kg/(N h)). The rest of the gap is
    // pyCycle's equilibrium chemistry and its tabulated properties.
    void referenceTurbojet() {
        const ReferenceTurbojet cycle;
        QVERIFY2(near(cycle.T3, 659.87, 5e-3), qPrintable(QString::number(cycle.T3)));
        QVERIFY2(near(cycle.fuelAir, 0.01776487, 5e-3),
                 qPrintable(QString::number(cycle.fuelAir, 'g', 8)));
        QVERIFY2(near(cycle.turbineRatio, 3.8591364, 1e-2),
                 qPrintable(QString::number(cycle.turbineRatio)));
        QVERIFY2(near(cycle.specificThrust, 785.4, 5e-3),
                 qPrintable(QString::number(cycle.specificThrust)));
        QVERIFY2(near(cycle.sfc, 0.081426, 5e-3), qPrintable(QString::number(cycle.sfc)));
    }

    // The gas models answer the same questions consistently: an isentropic
    // temperature keeps the entropy, temperatureOf inverts enthalpy, and cp
    // is the slope of the enthalpy.
    void gasModels_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("fuelAir");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("pressureRatio");
        for (const char* model : {"textbook", "real"}) {
            QTest::addRow("%s, air compressed", model)
                << QString(model) << int(GasKind::air) << 0.0 << 288.15 << 12.0;
            QTest::addRow("%s, combustion gas expanded", model)
                << QString(model) << int(GasKind::combustion) << 0.025 << 1500.0 << 0.3;
        }
    }
    void gasModels() {
        QFETCH(QString, model);
        QFETCH(int, kind);
        QFETCH(double, fuelAir);
        QFETCH(double, T);
        QFETCH(double, pressureRatio);
        Models models;
        const GasModel& gas = models.model(model);
        const Composition c{GasKind(kind), fuelAir, 0};
        const double p1 = 1e5, p2 = p1 * pressureRatio;
        const double T2 = gas.isentropicTemperature(c, T, p1, p2);
        QVERIFY(std::abs(gas.entropyChange(c, T, p1, T2, p2)) < 1e-9 * gas.cp(c, T));
        QVERIFY(near(gas.temperatureOf(c, gas.enthalpy(c, T)), T, 1e-10));
        const double dT = 1e-3;
        const double slope = (gas.enthalpy(c, T + dT) - gas.enthalpy(c, T - dT)) / (2 * dT);
        QVERIFY(near(slope, gas.cp(c, T), 1e-6));
    }

    // The real gas is the module's mixture: dry air for air without fuel,
    // the products for a burnt gas of any kind; its fuel and heating value.
    void realGasProperties() {
        Models models;
        const RealGas& gas = models.real;
        const Composition air{GasKind::air, 0, 0};
        QCOMPARE(gas.R(air), R(dryAir()));
        QCOMPARE(gas.cp(air, 500), cp(dryAir(), 500));
        QCOMPARE(gas.k(air, 500), k(dryAir(), 500));
        const Mixture products = combustionProducts(0.02);
        for (GasKind kind : {GasKind::combustion, GasKind::afterburner, GasKind::mixer}) {
            const Composition burnt{kind, 0.02, 0};
            QCOMPARE(gas.R(burnt), R(products));
            QCOMPARE(gas.cp(burnt, 1200), cp(products, 1200));
        }
        QVERIFY(near(gas.heatingValue(), 43200, 1e-15));
        QVERIFY(near(gas.stoichiometricAir(), 1 / 0.068169, 1e-4));
        QCOMPARE(&models.real.requests(), static_cast<PropertyRequests*>(&models.formulas));
    }

    // The real gas's fuel balance: its enthalpies (kJ/kg, NASA scale) satisfy
    // the same form of balance as the textbook model's, and burning in two steps, as a
    // chamber and an afterburner do, takes the fuel of one step to the same
    // temperature.
    void realGasBurn_data() {
        QTest::addColumn<double>("efficiency");
        QTest::newRow("complete") << 1.0;
        QTest::newRow("efficiency 0.96") << 0.96;
    }
    void realGasBurn() {
        QFETCH(double, efficiency);
        Models models;
        RealGas& gas = models.real;
        const GasModel::FuelBalance one = gas.burn(650, 1800, efficiency, 0, 1);
        const double expected = (one.hAirOut - one.hAirIn) /
                                (efficiency * gas.heatingValue() - one.hGasOut + one.hGasStd);
        QVERIFY(near(one.fuelAir, expected, 1e-12));
        QVERIFY(near(one.hGasStd * 1000, -elementsHeatingValue(jetA), 1e-12));

        // Per kg of core air, 1.5 kg of air entering the second step.
        const double airShare = 1.5;
        const GasModel::FuelBalance first = gas.burn(650, 1200, efficiency, 0, 1);
        const GasModel::FuelBalance second =
            gas.burn(1200, 1800, efficiency, first.fuelAir * airShare, airShare);
        QVERIFY(near(first.fuelAir + second.fuelAir, one.fuelAir, 1e-12));
        const double secondExpected =
            ((second.hAirOut - second.hAirIn) + first.fuelAir * (second.hGasOut - second.hGasIn)) /
            (efficiency * gas.heatingValue() - second.hGasOut + second.hGasStd);
        QVERIFY(near(second.fuelAir, secondExpected, 1e-12));
    }
};

QTEST_APPLESS_MAIN(TestThermo)
#include "tst_thermo.moc"
