// The physical check after every cycle, at the engine level without a window:
// the cause of a point without physical meaning, named in flow order, with
// what to change; clean points without findings.
#include "cycle/findings.h"
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "enginetests.h"

#include <QtTest>

#include <cmath>

namespace {

// Runs the engine once from a fresh state with the gas constants set and the engine's inputs with
// the given changes applied by inputsWith. It returns only the findings, and assigns the final
// state to out when a pointer is given.
Findings findingsOf(const Engine& engine, const Inputs& changes, EngineFlags flags,
                    CalcState* out = nullptr) {
    // A local state per call, so no values of an earlier row reach this run.
    CalcState s;
    // The gas constants go into the state before runEngine, the same two steps noPointEscapes
    // takes for each grid point.
    setGasConstants(s);
    const RunOutcome outcome = runEngine(engine, s, inputsWith(engine, changes), flags);
    // out defaults to nullptr, so callers that need only the findings can leave it out.
    if (out)
        *out = s;
    return outcome.findings;
}

// The stems of the fields a window marks for a finding.
QStringList stemsAtFault(const Engine& engine, const Finding& f) {
    // For each value at fault, collects the stem of every captioned result field and every input
    // field that holds it. A value held by both an input and a captioned result gives two stems,
    // and a result without a caption gives none.
    QStringList stems;
    // A StateValue is compared with ResultField::value, which noPointEscapes uses as a member
    // pointer into CalcState (s.*r.value).
    for (const StateValue v : f.atFault) {
        for (const ResultField& r : engine.results)
            if (r.value == v && r.caption)
                stems << QLatin1String(r.stem);
        for (const InputField& i : engine.inputs)
            if (i.value == v)
                stems << QLatin1String(i.stem);
    }
    return stems;
}

// One findingLine per finding, joined by newlines, so a failed check prints every finding of the
// point. An empty list gives an empty string.
QString describe(const Findings& findings) {
    QStringList lines;
    for (const Finding& f : findings)
        lines << findingLine(f);
    return lines.join(QLatin1Char('\n'));
}

// Both flags set or both cleared. The rows also use {false, true}, and noPointEscapes walks all
// four settings.
constexpr EngineFlags subsonicConverging{true, true};
constexpr EngineFlags supersonicExpanding{false, false};

} // namespace

// QTest::addColumn and QFETCH can carry only types known to the meta-type system, so the three
// custom column types are declared here.
Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(EngineFlags)
Q_DECLARE_METATYPE(Severity)

class TestFindings : public QObject {
    Q_OBJECT

private slots:
    // Points that users met, and one of every further check: the first
    // finding is the cause, where it is, the value at fault and what to
    // change.
    void causes_data() {
        // The columns are in the order in which the row lambda streams its arguments; a mismatch
        // would fail at QFETCH.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<EngineFlags>("flags");
        QTest::addColumn<Severity>("severity");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("atFault");  // a stem of a field marked
        QTest::addColumn<QStringList>("says"); // parts of the message

        // Builds one data row, turning the C strings into QString so that causes can compare them
        // with QCOMPARE and contains.
        const auto row = [](const char* name, const char* engine, Inputs inputs, EngineFlags flags,
                            Severity severity, const char* where, const char* atFault,
                            QStringList says) {
            QTest::newRow(name) << QString(engine) << inputs << flags << severity << QString(where)
                                << QString(atFault) << says;
        };
        // Short aliases keep each row on few lines.
        const Severity E = Severity::error, W = Severity::warning;
        // The examples of the report that asked for the check.
        row("turbofan (ab) at cruise: the bypass stream is short", "turbofan-ab",
            {{"H", 11000}, {"Mp", 0.8}}, subsonicConverging, E, "mixer", "p2",
            {"bypass stream", "static pressure", "π_f (piv)", "λ_1 (lambda1)"});
        // The expected text carries the exact recovery value, so a change to the inlet's curve
        // changes this row.
        row("subsonic inlet at M 2.5: negative recovery", "turbojet", {{"Mp", 2.5}},
            subsonicConverging, E, "inlet", "sigmavh",
            {"σ_in = -11.85", "outside (0, 1]", "supersonic inlet"});
        row("chamber exit below its entry: negative fuel", "turbojet", {{"Tg", 400}},
            subsonicConverging, E, "combustion chamber", "Tg",
            {"T_g = 400 K", "T_c = 534.0 K", "negative", "Raise T_g (Tg)"});
        row("afterburner below the turbine exit: negative fuel", "turbojet-ab", {{"Tf", 900}},
            subsonicConverging, E, "afterburner", "Tf", {"T_ab = 900 K", "T_t = 1182.7 K"});
        row("bypass total pressure below ambient", "turbofan", {{"m", 3}, {"piv", 1.05}},
            subsonicConverging, E, "bypass duct", "p2",
            {"p_2 = 97948 Pa", "p_0 = 101325 Pa", "π_f (piv)"});
        row("turbine drops the gas below ambient: a cold chamber", "turbojet", {{"Tg", 600}},
            subsonicConverging, E, "turbine", "pt", {"p_t = 71593 Pa", "Raise T_g (Tg)"});
        row("turbine drops the gas below ambient: a poor compressor", "turbojet", {{"kpdk", 0.3}},
            subsonicConverging, E, "turbine", "pt", {"η_c (kpdk)"});
        // A ratio of 1e308 drives the compressor exit pressure to infinity, and the message is
        // expected to print it as "inf".
        row("compressor ratio beyond any number", "turbojet", {{"pik", 1e308}}, subsonicConverging,
            E, "compressor", "pk", {"p_c = inf Pa", "lower π_c (pik)"});
        // The further checks.
        row("negative flight Mach number: recovery above 1", "turbojet", {{"Mp", -1}},
            subsonicConverging, E, "inlet", "sigmavh", {"outside (0, 1]", "M 0 to 3"});
        row("compressor that expands", "turbojet", {{"pik", 0.5}}, subsonicConverging, E,
            "compressor", "pik", {"π_c = 0.5", "below 1"});
        row("fan that expands", "turbofan", {{"piv", 0.8}}, subsonicConverging, E, "fan", "piv",
            {"π_f = 0.8"});
        row("turbine without enough gas: root of a negative number", "turbojet", {{"kpdt", 0.1}},
            subsonicConverging, E, "turbine", "pit", {"π_t = nan", "more work than its gas"});
        row("fan's turbine without enough gas", "turbofan", {{"m", 16.2}}, subsonicConverging, E,
            "fan's turbine", "pitv", {"π_tf = nan"});
        row("compressor's turbine leaves the gas below ambient", "turbofan", {{"kpdk", 0.35}},
            subsonicConverging, E, "compressor's turbine", "ptk", {"p_0 = 101325 Pa"});
        row("fuel too weak for the chamber temperature", "turbojet", {{"etaks", 0.1}, {"Tg", 2000}},
            subsonicConverging, E, "combustion chamber", "etaks",
            {"cannot heat", "Raise η_сс (etaks), or lower T_g (Tg)"});
        row("rich main chamber", "turbojet", {{"Tg", 2600}}, subsonicConverging, E,
            "combustion chamber", "alfa", {"α = 0.", "below 1", "lower T_g (Tg)"});
        // An empty atFault skips the stem check in causes, since this cause has no field of its
        // own to mark.
        row("rich main chamber without a field of its own", "turbojet-ab", {{"Tg", 2600}},
            subsonicConverging, E, "combustion chamber", "", {"α = 0."});
        row("rich afterburner", "turbojet-ab", {{"etaks", 0.42}}, subsonicConverging, E,
            "afterburner", "alfa", {"below 1", "Lower T_ab (Tf)"});
        row("rich afterburner of the mixed streams", "turbofan-ab", {{"etaks", 0.58}},
            subsonicConverging, E, "afterburner", "", {"below 1"});
        row("afterburner fuel too weak", "turbojet-ab", {{"etaf", 0.1}}, subsonicConverging, E,
            "afterburner", "etaf", {"cannot heat", "η_ab = 0.1"});
        row("afterburner loses the pressure the nozzle needs", "turbojet-ab", {{"sigmaf", 0.3}},
            subsonicConverging, E, "nozzle", "pf", {"p_ab = ", "σ_ab (sigmaf)"});
        row("bypass stream would enter the mixer supersonic", "turbofan-ab", {{"Mp", 1.125}},
            supersonicExpanding, E, "mixer", "lambda2", {"subsonic", "lower π_f (piv)"});
        row("jet needs more than the expansion left", "turboprop", {{"Mp", 2.2}},
            supersonicExpanding, E, "free turbine", "psiopt", {"ψ = ", "above 1", "lower Mp"});
        row("thrust at or below zero", "turbojet", {{"Mp", 2.8}}, supersonicExpanding, E, "engine",
            "P", {"no thrust", "P = -"});
        row("power at or below zero", "turboprop", {{"Mp", 1.9}}, EngineFlags{false, true}, E,
            "engine", "Ne", {"N_e = -"});
        // Questionable points.
        row("subsonic inlet past its Mach range", "turbojet", {{"Mp", 1.8}}, subsonicConverging, W,
            "inlet", "sigmavh", {"M 1.6", "supersonic inlet"});
        // A warning row: the point runs, but the first finding must be a warning at the engine
        // level.
        row("efficiencies that a choked nozzle puts above 1", "turbojet",
            {{"H", 11000}, {"Mp", 0.9}, {"pik", 8}, {"Tg", 1300}}, subsonicConverging, W, "engine",
            "kpdp", {"η_fl = 1.228", "converging-diverging nozzle"});
    }

    // Checks only the first finding fully (severity, place, marked field, message parts), then
    // requires every later error to be a consequence. Warnings after the cause are not checked.
    void causes() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        QFETCH(Severity, severity);
        QFETCH(QString, where);
        QFETCH(QString, atFault);
        QFETCH(QStringList, says);
        const Engine& e = engineOf(engine);
        const Findings findings = findingsOf(e, inputs, flags);
        // first() needs a non-empty list, so this check must come before it.
        QVERIFY2(!findings.isEmpty(), "no finding");
        const Finding& cause = findings.first();
        const QString all = describe(findings);
        // qPrintable(all) puts every finding in the failure message, not only the cause.
        QVERIFY2(cause.severity == severity, qPrintable(all));
        QVERIFY2(!cause.consequence, qPrintable(all));
        QCOMPARE(QLatin1String(cause.where), where);
        // Rows with an empty atFault have no field to mark, so only non-empty stems are looked up.
        if (!atFault.isEmpty())
            QVERIFY2(stemsAtFault(e, cause).contains(atFault), qPrintable(all));
        // Each part is matched as a substring, so "α = 0." accepts any value printed with that
        // start.
        for (const QString& part : says)
            QVERIFY2(cause.message().contains(part), qPrintable(part + " not in: " + all));
        // The cause alone has words of what to change; the rest follow from it.
        for (int i = 1; i < findings.size(); ++i)
            if (findings[i].severity == Severity::error)
                QVERIFY2(findings[i].consequence, qPrintable(all));
    }

    // The stations after the cause are named as its consequences, once.
    void consequencesFollowTheCause() {
        // The same point as the negative-recovery row in causes_data, so the cause is the inlet.
        // Exactly one further finding collects every later station.
        const Engine& e = engineOf(QStringLiteral("turbojet"));
        const Findings findings = findingsOf(e, {{"Mp", 2.5}}, subsonicConverging);
        QCOMPARE(findings.size(), 2);
        const Finding& after = findings[1];
        QVERIFY(after.consequence);
        QCOMPARE(after.severity, Severity::error);
        QVERIFY2(after.message().contains("Following from the inlet"), qPrintable(after.message()));
        QStringList stems = stemsAtFault(e, after);
        // Every downstream station's pressure and the thrust values must be marked on that single
        // consequence.
        for (const char* stem : {"pv", "pk", "pg", "pt", "ps", "P", "Cud"})
            QVERIFY2(stems.contains(QLatin1String(stem)), stem);
        // The consequence marks only values that follow from the cause, not the cause's own value.
        QVERIFY(!stems.contains("sigmavh")); // the cause's own value
        // removeDuplicates returns how many it removed, so 0 means each stem is marked once.
        QCOMPARE(stems.removeDuplicates(), 0);
    }

    // Every engine at its defaults, static and in flight with either model,
    // is a physical point: no finding.
    void cleanPoints_data() {
        // Each engine gets two rows: its defaults with defaultsFlags, and a climb point with the
        // first flag set and the second cleared. Three hand-picked points follow.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<EngineFlags>("flags");
        for (const Engine* e : engines()) {
            const QByteArray id = e->id;
            QTest::newRow(id + ", defaults") << QString(id) << Inputs() << defaultsFlags(*e);
            QTest::newRow(id + ", climb")
                << QString(id) << Inputs{{"H", 3000}, {"Mp", 0.6}} << EngineFlags{true, false};
        }
        QTest::newRow("turbofan, cruise")
            << "turbofan" << Inputs{{"H", 11000}, {"Mp", 0.8}} << subsonicConverging;
        QTest::newRow("turbojet, supersonic")
            << "turbojet" << Inputs{{"H", 15000}, {"Mp", 1.8}, {"pik", 4}} << supersonicExpanding;
        QTest::newRow("turbofan (ab), supersonic")
            << "turbofan-ab" << Inputs{{"H", 9000}, {"Mp", 1.3}} << subsonicConverging;
    }

    void cleanPoints() {
        QFETCH(QString, engine);
        QFETCH(Inputs, inputs);
        QFETCH(EngineFlags, flags);
        const Findings findings = findingsOf(engineOf(engine), inputs, flags);
        QVERIFY2(findings.isEmpty(), qPrintable(describe(findings)));
        // An empty list must also give the ok status, not merely no findings.
        QCOMPARE(pointStatus(findings), PointStatus::ok);
    }

    // A coarse grid of every engine over its flight condition and cycle:
    // wherever a shown result has no finite value, or a station's pressure or
    // temperature is not positive, the first finding is an error that is a
    // cause, and every error after it is a consequence.
    void noPointEscapes_data() {
        // One row per registered engine, so an engine added to the registry is swept without
        // changes here.
        QTest::addColumn<QString>("engine");
        for (const Engine* e : engines())
            QTest::newRow(e->id) << QString(e->id);
    }

    void noPointEscapes() {
        QFETCH(QString, engine);
        const Engine& e = engineOf(engine);
        // The k-th of n evenly spaced values from low to high, both ends included; an infinite low
        // starts at 0. For example, low 0, high 3 and n 7 give 0, 0.5, …, 3, and k 2 gives 1.0.
        const auto across = [](const InputRange& r, int k, int n) {
            const double low = std::isfinite(r.low) ? r.low : 0.0;
            return low + (r.high - low) * k / (n - 1);
        };
        // H and Mp are indexed without a check, so every engine is taken to have both. pik and Tg
        // below are checked for a negative index.
        const int H = inputIndex(e, "H"), Mp = inputIndex(e, "Mp");
        // The compressor's ratio and the chamber's temperature where the
        // engine has them.
        const int pik = inputIndex(e, "pik"), Tg = inputIndex(e, "Tg");
        // A step count of 1 collapses the loop for an input the engine lacks. With both inputs
        // there are 4·6·7·6·6 = 6048 runs per engine; with neither there are 168.
        const int pikSteps = pik >= 0 ? 6 : 1, TgSteps = Tg >= 0 ? 6 : 1;
        int nonPhysical = 0, clean = 0;
        // Bit 0 of f gives the first flag and bit 1 the second, so f from 0 to 3 covers all four
        // settings.
        for (int f = 0; f < 4; ++f)
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b < 7; ++b)
                    for (int c = 0; c < pikSteps; ++c)
                        for (int d = 0; d < TgSteps; ++d) {
                            // Inputs not on the grid keep their defaults.
                            QList<double> inputs = defaultInputs(e);
                            inputs[H] = across(e.inputs[std::size_t(H)].range, a, 6);
                            inputs[Mp] = across(e.inputs[std::size_t(Mp)].range, b, 7);
                            if (pik >= 0)
                                inputs[pik] = across(e.inputs[std::size_t(pik)].range, c, 6);
                            if (Tg >= 0)
                                inputs[Tg] = across(e.inputs[std::size_t(Tg)].range, d, 6);
                            // A fresh state per point, so a failed run leaves nothing in the next
                            // one.
                            CalcState s;
                            setGasConstants(s);
                            const Findings findings =
                                runEngine(e, s, inputs, {bool(f & 1), bool(f & 2)}).findings;
                            bool bad = false;
                            // A point is bad when any captioned result is not finite; results
                            // without a caption are ignored.
                            for (const ResultField& r : e.results)
                                bad = bad || (r.caption && !std::isfinite(s.*r.value));
                            // !(x > 0) is also true for NaN, which x <= 0 would miss, so a NaN
                            // pressure or temperature counts as bad.
                            for (const Station& st : e.stations)
                                bad = bad || !(s.*st.pressure > 0) || !(s.*st.temperature > 0);
                            const QString where = describe(findings);
                            // Only bad points must open with an error that is a cause. A finite
                            // point may still have findings; it is then neither bad nor counted as
                            // clean.
                            if (bad) {
                                ++nonPhysical;
                                QVERIFY2(!findings.isEmpty() &&
                                             findings.first().severity == Severity::error &&
                                             !findings.first().consequence,
                                         qPrintable(where));
                            } else if (findings.isEmpty()) {
                                ++clean;
                            }
                            // On every point, bad or not, each finding after the first is a
                            // warning or a consequence.
                            for (int i = 1; i < findings.size(); ++i)
                                QVERIFY2(findings[i].severity == Severity::warning ||
                                             findings[i].consequence,
                                         qPrintable(where));
                        }
        // The grid reaches both kinds of point.
        QVERIFY(nonPhysical > 0);
        // Both counters must be positive, so the grid reaches both bad and clean points and
        // neither half of the check is empty.
        QVERIFY(clean > 0);
    }

    void statusOfAPoint() {
        // Aggregate-initialized in member order: severity, place, then the remaining members, with
        // the fourth (consequence) false.
        const Finding error{Severity::error, "inlet", {}, false, {}, -1};
        const Finding warning{Severity::warning, "inlet", {}, false, {}, -1};
        QCOMPARE(pointStatus({}), PointStatus::ok);
        QCOMPARE(pointStatus({warning}), PointStatus::warning);
        // With the second argument true, a lone warning already gives the error status.
        QCOMPARE(pointStatus({warning}, true), PointStatus::error);
        // One error among the findings makes the whole point an error, whatever else is there.
        QCOMPARE(pointStatus({warning, error}), PointStatus::error);
        QCOMPARE(statusName(PointStatus::warning), "warning");
    }
};

// Supplies main, which runs every private slot; each _data slot feeds the slot of the same name
// without the suffix.
QTEST_MAIN(TestFindings)
#include "tst_findings.moc"
