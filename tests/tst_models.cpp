/*
 * Checks the atmosphere, inlet, enthalpy and gas-dynamic-function calculators. Each test calls one
 * slot, catches the signal it emits with a QSignalSpy, and checks two things: the signalled value
 * equals the object's getter, and it matches a table value. Each `_data` function fills rows that
 * its test body reads back with QFETCH. Tolerances are given as a count of decimals, or as
 * `exact`, meaning within two ulps. callOnce and VERIFY_REPLY carry out the spy, call, getter and
 * check sequence shared by the single-value slots.
 */
#include "enthalpy.h"
#include "gdf.h"
#include "inlet.h"
#include "isa.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Decimals value for results that are exact in theory; allows two ulps for the
// rounding of the double arithmetic on the way.
constexpr int exact = -1;

// For `exact`, the accepted band is built by stepping `expected` outward two representable doubles
// on each side. Otherwise the tolerance is half a unit in the last decimal: with decimals 4,
// 340.2867 accepts anything from 340.28665 to 340.28675.
bool matches(double actual, double expected, int decimals) {
    if (decimals == exact) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        double low = expected, high = expected;
        // Two iterations give two ulps on each side. Stepping toward the infinities widens the
        // band whatever the sign of `expected`.
        for (int i = 0; i < 2; ++i) {
            low = std::nextafter(low, -inf);
            high = std::nextafter(high, inf);
        }
        return actual >= low && actual <= high;
    }
    // Half a unit in the last given decimal.
    return std::abs(actual - expected) <= 0.5 * std::pow(10.0, -decimals);
}

// Builds the failure text with 17 significant digits, so differences at the ulp level still show
// in the message.
QByteArray mismatch(double actual, double expected, int decimals) {
    return QByteArray("got ") + QByteArray::number(actual, 'g', 17) + ", expected " +
           QByteArray::number(expected, 'g', 17) +
           (decimals == exact ? QByteArray(" within 2 ulps")
                              : " to " + QByteArray::number(decimals) + " decimals");
}

// These enums only select which quantity or slot a data row checks. They are registered below as
// metatypes so they can serve as column types.
enum class IsaValue { Hgp, T, p, a };
enum class EnthalpySlot { Air, Products };
enum class GdfSlot { Pi, Tau, Q };

// What one call of a single-value slot gave: the replies it emitted and the
// result it kept.
struct Reply {
    // Number of times the signal was emitted during the single call.
    int count;
    // First argument of the first emission, or NaN if the signal never fired.
    double value;
    // The getter's value, read after the slot has returned.
    double stored;
};

// Args is deduced both from the slot's parameter list and from the trailing arguments, so the
// argument types passed must agree exactly with the slot's. The spy is attached before the slot
// runs so that the emission is recorded.
template <class Calc, class... Args>
Reply callOnce(Calc& calc, void (Calc::*slot)(Args...), void (Calc::*signal)(double),
               double (Calc::*stored)() const, Args... args) {
    QSignalSpy spy(&calc, signal);
    (calc.*slot)(args...);
    // NaN for a missing emission also makes the value comparison fail, on top of the count check.
    const double value = spy.isEmpty() ? std::nan("") : spy.first().at(0).toDouble();
    return {int(spy.count()), value, (calc.*stored)()};
}

// Builds a fresh GDFunction for every call, so no result from an earlier row can carry over.
Reply callGdf(GdfSlot slot, double lambda, double k) {
    GDFunction gdf;
    switch (slot) {
    case GdfSlot::Pi:
        return callOnce(gdf, &GDFunction::piCalc, &GDFunction::sendpi, &GDFunction::pi, lambda, k);
    case GdfSlot::Tau:
        return callOnce(gdf, &GDFunction::tauCalc, &GDFunction::sendtau, &GDFunction::tau, lambda,
                        k);
    case GdfSlot::Q:
        return callOnce(gdf, &GDFunction::qCalc, &GDFunction::sendq, &GDFunction::q, lambda, k);
    }
    // Reached only for an enum value outside the three cases. The value-initialised Reply has
    // count 0, so VERIFY_REPLY fails on it.
    return {};
}

} // namespace

// Needed for QTest::addColumn and QFETCH to accept these enum types.
Q_DECLARE_METATYPE(IsaValue)
Q_DECLARE_METATYPE(EnthalpySlot)
Q_DECLARE_METATYPE(GdfSlot)

// One reply per call, carrying the kept result, which matches to the digits given.
#define VERIFY_REPLY(reply, expected, decimals)                                                    \
    do {                                                                                           \
        QCOMPARE((reply).count, 1);                                                                \
        QCOMPARE((reply).value, (reply).stored);                                                   \
        QVERIFY2(matches((reply).value, expected, decimals),                                       \
                 mismatch((reply).value, expected, decimals).constData());                         \
    } while (false)

class TestModels : public QObject {
    Q_OBJECT

private slots:
    void isa_data();
    void isa();
    void inlet_data();
    void inlet();
    void enthalpy_data();
    void enthalpy();
    void enthalpySlotsKeepOwnResults();
    void gasDynamics_data();
    void gasDynamics();
    void gasDynamicsAboveMaximumLambda_data();
    void gasDynamicsAboveMaximumLambda();
};

// H is the geometric altitude passed to isaCalc. Hgp rows check the geopotential altitude that the
// calculator derives from it.
void TestModels::isa_data() {
    QTest::addColumn<double>("H");
    QTest::addColumn<IsaValue>("quantity");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("decimals");

    QTest::newRow("sea level T") << 0.0 << IsaValue::T << 288.15 << exact;
    QTest::newRow("sea level p") << 0.0 << IsaValue::p << 101325.0 << exact;
    QTest::newRow("sea level a") << 0.0 << IsaValue::a << 340.2867 << 4;

    // Still troposphere: 11000 m geometric is below 11000 m geopotential.
    QTest::newRow("11000 m Hgp") << 11000.0 << IsaValue::Hgp << 10981.041 << 3;
    QTest::newRow("11000 m T") << 11000.0 << IsaValue::T << 216.6500 << 4;
    QTest::newRow("11000 m p") << 11000.0 << IsaValue::p << 22807.85 << 2;
    QTest::newRow("11000 m a") << 11000.0 << IsaValue::a << 295.0632 << 4;

    // Layers split at Hgp = 11000 m, i.e. H = 11019.025 m; T steps up there.
    QTest::newRow("just below split T") << 11019.0 << IsaValue::T << 216.53 << 2;
    QTest::newRow("just above split T") << 11019.05 << IsaValue::T << 216.66 << exact;

    QTest::newRow("20000 m Hgp") << 20000.0 << IsaValue::Hgp << 19937.414 << 3;
    QTest::newRow("20000 m T") << 20000.0 << IsaValue::T << 216.66 << exact;
    QTest::newRow("20000 m p") << 20000.0 << IsaValue::p << 5604.86 << 2;
    QTest::newRow("20000 m a") << 20000.0 << IsaValue::a << 295.0700 << 4;
}

void TestModels::isa() {
    QFETCH(double, H);
    QFETCH(IsaValue, quantity);
    QFETCH(double, expected);
    QFETCH(int, decimals);

    // One isaCalc call must emit sendIsa exactly once, with temperature, pressure and sound speed
    // in that order.
    Isa isa;
    QSignalSpy spy(&isa, &Isa::sendIsa);
    isa.isaCalc(H);

    QCOMPARE(spy.count(), 1);
    const QList<QVariant> reply = spy.first();
    // All three signal arguments are checked against the getters before the one the row names is
    // compared.
    QCOMPARE(reply.at(0).toDouble(), isa.temperature());
    QCOMPARE(reply.at(1).toDouble(), isa.pressure());
    QCOMPARE(reply.at(2).toDouble(), isa.soundSpeed());

    double actual = 0;
    switch (quantity) {
    // The geopotential altitude is not part of the signal, so it is read from the getter.
    case IsaValue::Hgp:
        actual = isa.geopotentialAltitude();
        break;
    case IsaValue::T:
        actual = reply.at(0).toDouble();
        break;
    case IsaValue::p:
        actual = reply.at(1).toDouble();
        break;
    case IsaValue::a:
        actual = reply.at(2).toDouble();
        break;
    }
    QVERIFY2(matches(actual, expected, decimals), mismatch(actual, expected, decimals).constData());
}

void TestModels::inlet_data() {
    QTest::addColumn<double>("Mp");
    QTest::addColumn<bool>("subsonic");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("decimals");

    // At M = 0 only the constant term of each polynomial is left, so the result is exact.
    QTest::newRow("subsonic M=0") << 0.0 << true << 0.959 << exact;
    QTest::newRow("supersonic M=0") << 0.0 << false << 0.919 << exact;
    QTest::newRow("subsonic M=1") << 1.0 << true << 0.971859 << 6;
    QTest::newRow("supersonic M=1") << 1.0 << false << 0.968076 << 6;
    // Not clamped: the subsonic polynomial goes negative past its range.
    QTest::newRow("subsonic M=2") << 2.0 << true << -0.172323 << 6;
    QTest::newRow("supersonic M=3") << 3.0 << false << 0.71659 << 5;
}

void TestModels::inlet() {
    QFETCH(double, Mp);
    QFETCH(bool, subsonic);
    QFETCH(double, expected);
    QFETCH(int, decimals);

    Inlet inlet;
    // Arguments are Mp (double) and subsonic (bool), which must match inletCalc's parameter types
    // for callOnce to deduce them.
    const Reply reply =
        callOnce(inlet, &Inlet::inletCalc, &Inlet::sendInlet, &Inlet::recovery, Mp, subsonic);
    VERIFY_REPLY(reply, expected, decimals);
}

void TestModels::enthalpy_data() {
    QTest::addColumn<double>("T");
    QTest::addColumn<EnthalpySlot>("slot");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("decimals");

    // The rounded denominators pull the 300 K node off its value (300.23, 460).
    QTest::newRow("air 300 K") << 300.0 << EnthalpySlot::Air << 299.749632 << 6;
    QTest::newRow("products 300 K") << 300.0 << EnthalpySlot::Products << 459.264 << 3;
    // The 500 K denominator is exact, so that node is hit.
    QTest::newRow("air 500 K") << 500.0 << EnthalpySlot::Air << 503.16 << exact;
    QTest::newRow("products 500 K") << 500.0 << EnthalpySlot::Products << 900.0 << exact;
    // Below the first node.
    QTest::newRow("air 288.15 K") << 288.15 << EnthalpySlot::Air << 288.3993 << 4;
    QTest::newRow("products 288.15 K") << 288.15 << EnthalpySlot::Products << 443.2387 << 4;
    QTest::newRow("air 1400 K") << 1400.0 << EnthalpySlot::Air << 1517.8932 << 4;
    QTest::newRow("products 1400 K") << 1400.0 << EnthalpySlot::Products << 3684.1372 << 4;
}

void TestModels::enthalpy() {
    QFETCH(double, T);
    QFETCH(EnthalpySlot, slot);
    QFETCH(double, expected);
    QFETCH(int, decimals);

    Enthalpy enthalpy;
    // The air and products slots each have their own signal and getter, so the row's slot picks
    // the whole triple.
    const Reply reply = slot == EnthalpySlot::Air
                            ? callOnce(enthalpy, &Enthalpy::enthalpyCalc, &Enthalpy::sendEnthalpy,
                                       &Enthalpy::airEnthalpy, T)
                            : callOnce(enthalpy, &Enthalpy::enthalpynCalc, &Enthalpy::sendnEnthalpy,
                                       &Enthalpy::gasEnthalpy, T);
    VERIFY_REPLY(reply, expected, decimals);
}

// The two slots share their working arrays; neither may disturb the other's
// result, and an earlier call must not leak into a later one.
void TestModels::enthalpySlotsKeepOwnResults() {
    // Each result is checked with exact equality rather than a tolerance: the same input must give
    // a bit-identical value, whatever calls came before.
    Enthalpy enthalpy;
    enthalpy.enthalpyCalc(300);
    const double air = enthalpy.airEnthalpy();
    enthalpy.enthalpynCalc(1400);
    const double products = enthalpy.gasEnthalpy();
    QVERIFY(enthalpy.airEnthalpy() == air);

    // Calls at 2900 K and 288.15 K first touch other parts of the shared arrays. The later calls
    // at 300 K and 1400 K must still reproduce the first results.
    enthalpy.enthalpyCalc(2900);
    enthalpy.enthalpynCalc(288.15);
    enthalpy.enthalpyCalc(300);
    enthalpy.enthalpynCalc(1400);
    QVERIFY(enthalpy.airEnthalpy() == air);
    QVERIFY(enthalpy.gasEnthalpy() == products);
}

void TestModels::gasDynamics_data() {
    QTest::addColumn<double>("lambda");
    QTest::addColumn<double>("k");
    QTest::addColumn<GdfSlot>("slot");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("decimals");

    // At lambda 0 the flow is at rest, so pi and tau are 1 and q is 0, independent of k.
    QTest::newRow("pi at rest") << 0.0 << 1.4 << GdfSlot::Pi << 1.0 << exact;
    QTest::newRow("tau at rest") << 0.0 << 1.4 << GdfSlot::Tau << 1.0 << exact;
    QTest::newRow("q at rest") << 0.0 << 1.4 << GdfSlot::Q << 0.0 << exact;

    // Critical flow: q = 1 whatever k.
    QTest::newRow("q critical k=1.4") << 1.0 << 1.4 << GdfSlot::Q << 1.0 << 6;
    QTest::newRow("q critical k=1.33") << 1.0 << 1.33 << GdfSlot::Q << 1.0 << 6;
    QTest::newRow("q critical k=1.25") << 1.0 << 1.25 << GdfSlot::Q << 1.0 << 6;
    // The table follows tau = 1 - (k-1)/(k+1)·λ². At λ = 1, k = 1.4 this gives 1 - 0.4/2.4 =
    // 0.833333, and pi = tau^(k/(k-1)) = 0.833333^3.5 = 0.528282.
    QTest::newRow("pi critical k=1.4") << 1.0 << 1.4 << GdfSlot::Pi << 0.528282 << 6;
    QTest::newRow("tau critical k=1.4") << 1.0 << 1.4 << GdfSlot::Tau << 0.833333 << 6;
    QTest::newRow("pi critical k=1.33") << 1.0 << 1.33 << GdfSlot::Pi << 0.540364 << 6;
    QTest::newRow("tau critical k=1.33") << 1.0 << 1.33 << GdfSlot::Tau << 0.858369 << 6;

    // With λ = 0.5 and k = 1.4: tau = 1 - 0.25/6 = 0.958333, and pi = 0.958333^3.5 = 0.861605.
    QTest::newRow("pi lambda=0.5") << 0.5 << 1.4 << GdfSlot::Pi << 0.861605 << 6;
    QTest::newRow("tau lambda=0.5") << 0.5 << 1.4 << GdfSlot::Tau << 0.958333 << 6;
    QTest::newRow("q lambda=0.5") << 0.5 << 1.4 << GdfSlot::Q << 0.709112 << 6;
}

void TestModels::gasDynamics() {
    QFETCH(double, lambda);
    QFETCH(double, k);
    QFETCH(GdfSlot, slot);
    QFETCH(double, expected);
    QFETCH(int, decimals);

    const Reply reply = callGdf(slot, lambda, k);
    VERIFY_REPLY(reply, expected, decimals);
}

void TestModels::gasDynamicsAboveMaximumLambda_data() {
    QTest::addColumn<double>("lambda");
    QTest::addColumn<double>("k");

    // The limit is sqrt((k+1)/(k-1)): sqrt(6) = 2.449 for k = 1.4 and sqrt(2.33/0.33) = 2.657 for
    // k = 1.33. Each row lies just above its limit.
    QTest::newRow("k=1.4, limit 2.449") << 2.45 << 1.4;
    QTest::newRow("k=1.33, limit 2.657") << 2.66 << 1.33;
}

// Past the maximum lambda the static temperature goes negative and pi and q
// take a fractional power of it: NaN, replied like any other value.
void TestModels::gasDynamicsAboveMaximumLambda() {
    QFETCH(double, lambda);
    QFETCH(double, k);

    // Each callGdf uses its own GDFunction, so the three slots are checked independently.
    const Reply pi = callGdf(GdfSlot::Pi, lambda, k);
    const Reply tau = callGdf(GdfSlot::Tau, lambda, k);
    const Reply q = callGdf(GdfSlot::Q, lambda, k);

    // Even a NaN result must be emitted exactly once and kept by the getter.
    QCOMPARE(pi.count, 1);
    QCOMPARE(q.count, 1);
    QVERIFY(std::isnan(pi.value));
    QVERIFY(std::isnan(q.value));
    QVERIFY(std::isnan(pi.stored));
    QVERIFY(std::isnan(q.stored));

    // tau involves no fractional power, so past the limit it stays finite and simply turns
    // negative.
    QCOMPARE(tau.count, 1);
    QVERIFY(std::isfinite(tau.value));
    QVERIFY(tau.value < 0);
}

// Runs the tests without a GUI application. The moc include is required because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestModels)

#include "tst_models.moc"
