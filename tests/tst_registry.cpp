// The engine registry as every front end relies on it: each engine complete
// (ranges for every input, a report whose units match its quantities, a
// command-line name, a picture, a help page, a tab), names unique, and a tab
// laid out for an engine that has no layout table.
#include "cycle/inputs.h"
#include "cycle/registry.h"
#include "cycle/run.h"
#include "cycle/units.h"
#include "gui/tablayout.h"
#include "gui/ui_mainwindow.h"
#include "outputs/report.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    void everyEngine_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < engines().size(); ++i)
            QTest::newRow(engines()[i]->id) << int(i);
    }

    void everyEngine() {
        QFETCH(int, index);
        const Engine& e = *engines()[std::size_t(index)];
        QCOMPARE(engineNamed(QLatin1String(e.id)), &e);
        QCOMPARE(engineOfType(QLatin1String(e.engineType)), &e);
        QCOMPARE(engineIndex(e), index);
        // A record filled by name: a member left out is empty, and caught here.
        for (const char* text : {e.id, e.engineType, e.title, e.description, e.picture, e.helpPage})
            QVERIFY2(text && *text, e.id);
        QVERIFY(e.cycle);
        QVERIFY(e.inputs.size() > 0 && e.results.size() > 0 && e.checks.size() > 0);
        QVERIFY2(QFile::exists(QLatin1String(e.picture)), e.picture);
        QVERIFY2(
            QFile::exists(QStringLiteral(PYRMOX_SOURCE_DIR "/help/") + QLatin1String(e.helpPage)),
            e.helpPage);

        QSet<QString> stems;
        for (const InputField& f : e.inputs) {
            QVERIFY2(!stems.contains(QLatin1String(f.stem)), f.stem);
            stems << QLatin1String(f.stem);
            QVERIFY2(f.value && f.caption && f.tooltip, f.stem);
            QVERIFY2(f.range.message && *f.range.message, f.stem);
            QVERIFY2(f.range.low < f.range.high, f.stem);
            double v = 0;
            QVERIFY2(parseNumber(QString::fromUtf8(f.defaultText), v), f.stem);
            QVERIFY2(!outOfRange(f.range, v), f.stem); // every default is accepted
        }
        // The input check of an unknown engine type reads the twelve common
        // inputs, each known by its range. An engine begins with those of
        // them it has, in their order and with their quantities, and has
        // none of them further on.
        const std::vector<const InputField*> common = checkedInputs(QString());
        std::size_t next = 0;
        for (const InputField* c : common)
            if (next < e.inputs.size() &&
                !qstrcmp(e.inputs[next].range.message, c->range.message)) {
                QCOMPARE(e.inputs[next].quantity, c->quantity);
                ++next;
            }
        QVERIFY(next > 0);
        for (std::size_t i = next; i < e.inputs.size(); ++i)
            for (const InputField* c : common)
                QVERIFY2(qstrcmp(e.inputs[i].range.message, c->range.message), e.inputs[i].stem);

        QSet<QString> results;
        for (const ResultField& r : e.results) {
            QVERIFY2(!results.contains(QLatin1String(r.stem)), r.stem);
            results << QLatin1String(r.stem);
            QVERIFY2(r.value, r.stem);
            QVERIFY2(r.caption || stems.contains(QLatin1String(r.stem)), r.stem);
        }
        QVERIFY(e.stations.size() >= 2);

        QVERIFY(e.report.size() > 4);
        QCOMPARE(e.report[0].form, ReportLine::Heading);
        // The report converts a value by its line's quantity: the quantity
        // whose SI unit the line writes, and none where it writes no unit.
        for (const ReportLine& line : e.report) {
            const QString unit = QString::fromUtf8(line.unit);
            QVERIFY2(unit.isEmpty() || (unit.startsWith(QLatin1Char(' ')) && line.value),
                     line.text);
            QVERIFY2(unitText(line.quantity, UnitSystem::si) == unit.mid(1), line.text);
        }
        QVERIFY(reportText(CalcState(), &e)
                    .startsWith(QStringLiteral("*** The performance calculation of %1 ***\n")
                                    .arg(QLatin1String(e.engineType))));
        // Every value of the report, of the results and of the stations is
        // one that the engine's Run writes, not a leftover of another engine.
        CalcState s;
        constexpr double untouched = -1234.5;
        static_assert(sizeof(CalcState) % sizeof(double) == 0, "a state of doubles");
        std::fill_n(reinterpret_cast<double*>(&s), sizeof(CalcState) / sizeof(double), untouched);
        runEngine(e, s, defaultInputs(e), EngineFlags{});
        for (const ReportLine& line : e.report)
            QVERIFY2(!line.value || s.*(line.value) != untouched, line.text);
        for (const ResultField& r : e.results)
            QVERIFY2(s.*(r.value) != untouched, r.stem);
        for (const Station& st : e.stations)
            QVERIFY2(s.*(st.pressure) != untouched && s.*(st.temperature) != untouched, st.label);
        for (const TsStation& st : e.tsStations)
            QVERIFY2(s.*(st.pressure) != untouched && s.*(st.temperature) != untouched, st.label);
    }

    // The stations of the temperature-entropy diagram: the ambient first,
    // every process starting at an earlier station, the core stream as the
    // station chart, and the gas of each process as the cycle has it: air up
    // to the chamber and in the bypass stream, never air from there on.
    void tsStations_data() { everyEngine_data(); }
    void tsStations() {
        QFETCH(int, index);
        const Engine& e = *engines()[std::size_t(index)];
        using TS = TsStation;
        QVERIFY(e.tsStations.size() >= e.stations.size());
        const TS& first = e.tsStations[0];
        QCOMPARE(first.pressure, &CalcState::pn);
        QCOMPARE(first.temperature, &CalcState::Tn);
        QVERIFY(first.process == TS::Process::start && !first.from && !first.joins);

        QStringList labels, core;
        bool chamberPassed = false;
        for (std::size_t i = 0; i < e.tsStations.size(); ++i) {
            const TS& st = e.tsStations[i];
            const QString label = QLatin1String(st.label);
            QVERIFY2(!labels.contains(label), st.label);
            QVERIFY2(i == 0 || st.process != TS::Process::start, st.label);
            for (const char* earlier : {st.from, st.joins})
                QVERIFY2(!earlier || labels.contains(QLatin1String(earlier)), st.label);
            labels << label;

            if (st.stream == TS::Stream::bypass) {
                QVERIFY2(st.gas == TS::Gas::air, st.label);
                continue;
            }
            core << label;
            const std::size_t c = std::size_t(core.size() - 1);
            QVERIFY2(c < e.stations.size(), st.label);
            QCOMPARE(label, QLatin1String(e.stations[c].label));
            QCOMPARE(st.pressure, e.stations[c].pressure);
            QCOMPARE(st.temperature, e.stations[c].temperature);
            if (!chamberPassed && st.process == TS::Process::heating) {
                QVERIFY2(st.gas == TS::Gas::combustion, st.label);
                chamberPassed = true;
            } else {
                QVERIFY2((st.gas == TS::Gas::air) != chamberPassed, st.label);
            }
        }
        QCOMPARE(core.size(), int(e.stations.size()));
        QVERIFY(chamberPassed);
    }

    void namesAreUnique() {
        QSet<QString> ids, types, titles;
        for (const Engine* e : engines()) {
            ids << QLatin1String(e->id);
            types << QLatin1String(e->engineType);
            titles << QLatin1String(e->title);
        }
        QCOMPARE(ids.size(), int(engines().size()));
        QCOMPARE(types.size(), int(engines().size()));
        QCOMPARE(titles.size(), int(engines().size()));
        QVERIFY(!engineNamed(QStringLiteral("no-such-engine")));
        QVERIFY(!engineOfType(QString()));
    }

    // An engine without a layout table gets a tab laid out from its rows:
    // every field built and named after the engine, none overlapping
    // another, all inside their groups.
    void generatedLayoutPlacesEveryField_data() { everyEngine_data(); }
    void generatedLayoutPlacesEveryField() {
        QFETCH(int, index);
        const Engine& e = *engines()[std::size_t(index)];
        const GeneratedTabLayout generated(e);
        EngineTabWidgets w = buildEngineTab(e, generated.layout());
        std::unique_ptr<QWidget> page(w.page);
        retranslateTab(w);

        QCOMPARE(w.inputs.size(), int(e.inputs.size()));
        QVector<QRect> taken;
        const auto place = [&](QLineEdit* field, QGroupBox* group) {
            QVERIFY(field);
            QVERIFY2(group->isAncestorOf(field), qPrintable(field->objectName()));
            const QRect row = field->parentWidget()->geometry();
            QVERIFY2(QRect(QPoint(0, 0), group->size()).contains(row),
                     qPrintable(field->objectName()));
            for (const QRect& other : taken)
                QVERIFY2(!other.intersects(row.translated(group->pos())),
                         qPrintable(field->objectName()));
            taken << row.translated(group->pos());
        };
        for (int i = 0; i < w.inputs.size(); ++i) {
            place(w.inputs[i], w.inputGroup);
            QCOMPARE(w.inputs[i]->text(), QString::fromUtf8(e.inputs[std::size_t(i)].defaultText));
            QVERIFY(
                w.inputs[i]->objectName().endsWith(QLatin1String(generated.layout().inputSuffix)));
        }
        for (int i = 0; i < w.results.size(); ++i)
            if (e.results[std::size_t(i)].caption)
                place(w.results[i], w.resultGroup);
        QVERIFY(w.run && w.clear && w.chart);
        QVERIFY(!w.inputGroup->geometry().intersects(QRect(w.run->geometry())));
        QCOMPARE(bool(w.inletButtons[0]), e.readsSubsonicInlet);
        QCOMPARE(bool(w.nozzleButtons[0]), e.readsConvergingNozzle);
    }
};

QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
