#include "clirun.h"
#include "cycle/entropy.h"
#include "cycle/gasinputs.h"
#include "cycle/inputs.h"
#include "cycle/offdesign.h"
#include "cycle/registry.h"
#include "cycle/units.h"
#include "enginetests.h"
#include "outputs/csvtable.h"
#include "outputs/designfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

QJsonObject jsonOf(const CliOutput& o) {
    return QJsonDocument::fromJson(o.out.toUtf8()).object();
}

QString text(double v) {
    return QString::number(v, 'g', 17);
}

bool near(double a, double b, double relative = 1e-9) {
    return std::abs(a - b) <= relative * std::max({std::abs(a), std::abs(b), 1e-12});
}

// The first engine of the registry that takes the real-gas setting, or null.
const Engine* engineTaking(const GasInput& input) {
    for (const Engine* engine : engines())
        if (takesGasInput(*engine, input))
            return engine;
    return nullptr;
}

// Settings that differ from the defaults in every member.
GasSettings unusualGas() {
    GasSettings gas;
    gas.model = GasModelKind::real;
    gas.fuel = FuelKind::methane;
    gas.LHV = 49.5;
    gas.dTisa = -12.5;
    gas.humidity = 0.6;
    gas.bleed = 0.02;
    gas.Pto = 150;
    gas.sigmain = 0.97;
    return gas;
}

} // namespace

// The gas model on the command line (--gas, --fuel and the real-gas settings
// as NAME=VALUE) and in design files.
class TestGasCli : public QObject {
    Q_OBJECT

private slots:
    // Every engine of the registry computes in the model chosen: the real-gas
    // model moves its results (the compressor's exit temperature Tk where it
    // has one) and adds the fuel-air ratios; --gas textbook writes the bytes
    // of a run without the option in every form.
    void modelChangesTheResults_data() {
        QTest::addColumn<QString>("engine");
        for (const Engine* engine : engines())
            QTest::newRow(engine->id) << QString::fromLatin1(engine->id);
    }
    void modelChangesTheResults() {
        QFETCH(QString, engine);
        const Engine& e = *engineNamed(engine);
        for (const char* format : {"text", "csv", "json"}) {
            const QStringList arguments{engine, "--stations", "--format", format};
            const CliOutput plain = cli(arguments);
            const CliOutput textbook = cli(arguments + QStringList{"--gas", "textbook"});
            QCOMPARE(textbook.status, plain.status);
            QCOMPARE(textbook.out, plain.out);
            QCOMPARE(textbook.err, plain.err);
        }
        const QJsonObject textbook = jsonOf(cli({engine, "--format", "json"}));
        const QJsonObject real = jsonOf(cli({engine, "--gas", "real", "--format", "json"}));
        const QJsonObject before = textbook["results"].toObject(),
                          after = real["results"].toObject();
        QVERIFY(!before.isEmpty() && !after.isEmpty());
        int moved = 0;
        for (const ResultField* r : resultColumns(e))
            moved += !near(before[r->stem].toDouble(), after[r->stem].toDouble(), 1e-6);
        QVERIFY(moved > 0);
        if (before.contains("Tk"))
            QVERIFY2(!near(before["Tk"].toDouble(), after["Tk"].toDouble(), 1e-6),
                     qPrintable(text(after["Tk"].toDouble())));
        // The real-gas model's own results follow the engine's, only in it.
        const QStringList keys = after.keys();
        for (const ResultField* r : gasResults(e)) {
            QVERIFY2(!before.contains(r->stem), r->stem);
            const double g = after[r->stem].toDouble();
            QVERIFY2(g > 0 && g < 0.1, qPrintable(QStringLiteral("%1 = %2").arg(r->stem, text(g))));
        }
        QCOMPARE(real["flags"].toObject()["gas"].toObject()["model"].toString(),
                 QStringLiteral("real"));
        QVERIFY(!textbook["flags"].toObject().contains("gas"));
    }

    // A real-gas setting with a unit, typed in US units, runs as its SI
    // value: the same results as the SI run, the value saved in SI.
    void settingsInUsUnits_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("si");
        const QMap<QString, double> values{{"LHV", 46}, {"dTisa", 15}, {"Pto", 400}};
        for (const GasInput& input : gasInputs()) {
            const Engine* engine = engineTaking(input);
            if (input.field.quantity == Quantity::none || !engine)
                continue;
            const QString name = QLatin1String(input.field.stem);
            QVERIFY2(values.contains(name), qPrintable(name + " has no value in this table"));
            QTest::newRow(input.field.stem)
                << QString::fromLatin1(engine->id) << name << values.value(name);
        }
    }
    void settingsInUsUnits() {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(double, si);
        const GasInput& input = *gasInputNamed(name);
        const double us = toUnits(input.field.quantity, UnitSystem::us, si);
        QVERIFY(!near(us, si, 1e-3));
        QTemporaryDir dir;
        const QString design = dir.filePath("d.pyrmox");
        const CliOutput siRun =
            cli({engine, "--gas", "real", name + "=" + text(si), "--format", "json"});
        const CliOutput usRun =
            cli({engine, "--gas", "real", "--units", "us", name + "=" + text(us), "--format",
                 "json", "--save-design", design});
        QCOMPARE(usRun.status, 0);
        QCOMPARE(usRun.err, siRun.err);
        const QJsonObject a = jsonOf(siRun)["results"].toObject(),
                          b = jsonOf(usRun)["results"].toObject();
        const Engine& e = *engineNamed(engine);
        QVERIFY(!a.isEmpty());
        for (const ResultField* r : resultColumns(e))
            QVERIFY2(near(toUnits(r->quantity, UnitSystem::us, a[r->stem].toDouble()),
                          b[r->stem].toDouble()),
                     r->stem);
        QVERIFY(near(jsonOf(usRun)["flags"].toObject()["gas"].toObject()[name].toDouble(), us));
        Design saved;
        QVERIFY(loadDesign(design, &saved, nullptr, nullptr));
        QVERIFY2(near(saved.flags.gas.*input.setting, si),
                 qPrintable(text(saved.flags.gas.*input.setting)));
    }

    // What the command line refuses, before anything runs: a real-gas setting
    // or a fuel without the real-gas model, bleed or off-take for an engine
    // without a compressor, unknown names and bad values.
    void refused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        const QString first = QLatin1String(engines()[0]->id);
        for (const GasInput& input : gasInputs()) {
            const Engine* engine = engineTaking(input);
            if (!engine)
                continue;
            const QString setting = QStringLiteral("%1=0.01").arg(input.field.stem);
            const QString id = QLatin1String(engine->id);
            QTest::addRow("%s without --gas", input.field.stem)
                << QStringList{id, setting} << setting + " is a setting of the real-gas model";
            QTest::addRow("%s with --gas textbook", input.field.stem)
                << QStringList{id, "--gas", "textbook", setting}
                << setting + " is a setting of the real-gas model";
            QTest::addRow("%s given twice", input.field.stem)
                << QStringList{id, "--gas", "real", setting, setting} << "is given twice";
            QTest::addRow("%s not a number", input.field.stem)
                << QStringList{id, "--gas", "real", QStringLiteral("%1=abc").arg(input.field.stem)}
                << QStringLiteral("%1=abc").arg(input.field.stem);
            for (const Engine* other : engines())
                if (!takesGasInput(*other, input))
                    QTest::addRow("%s for %s", input.field.stem, other->id)
                        << QStringList{other->id, "--gas", "real", setting}
                        << QStringLiteral("has no compressor, so no setting %1")
                               .arg(input.field.stem);
        }
        QTest::newRow("fuel without --gas")
            << QStringList{first, "--fuel", "methane"} << "give --gas real";
        QTest::newRow("unknown model")
            << QStringList{first, "--gas", "ideal"} << "unknown gas model 'ideal'";
        QTest::newRow("unknown fuel")
            << QStringList{first, "--gas", "real", "--fuel", "coal"} << "unknown fuel 'coal'";
        QTest::newRow("--gas twice")
            << QStringList{first, "--gas", "real", "--gas", "real"} << "--gas is given twice";
    }
    void refused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const CliOutput o = cli(arguments);
        QCOMPARE(o.status, 2);
        QVERIFY(o.out.isEmpty());
        QVERIFY2(o.err.contains(reason), qPrintable(o.err));
    }

    // A setting out of its range is reported as an input's is (in the run's
    // units) and the run goes on.
    void settingOutOfRange() {
        const CliOutput si = cli({engines()[0]->id, "--gas", "real", "dTisa=100"});
        const CliOutput us = cli({engines()[0]->id, "--gas", "real", "dTisa=180", "--units", "us"});
        QCOMPARE(si.status, 0);
        QCOMPARE(us.status, 0);
        QVERIFY2(si.err.contains("Temperature deviation is out of range (-80 < dT, K < 80)!"),
                 qPrintable(si.err));
        QVERIFY2(us.err.contains("Temperature deviation is out of range") && us.err.contains("°R"),
                 qPrintable(us.err));
    }

    // The report file of a real-gas run names the model, the settings the
    // engine takes (the heating value the fuel burnt with) and the fuel-air
    // ratios; a textbook run's report has no such block.
    void reportNamesTheModel_data() {
        QTest::addColumn<QString>("id");
        for (const Engine* e : engines())
            QTest::newRow(e->id) << QString::fromLatin1(e->id);
    }
    void reportNamesTheModel() {
        QFETCH(QString, id);
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.txt"));
        const QString textbook = dir.filePath(QStringLiteral("textbook.txt"));
        // The ramjet's defaults are past the subsonic inlet's curve.
        const char* inlet =
            id == QLatin1String("ramjet") ? "--supersonic-inlet" : "--subsonic-inlet";
        QCOMPARE(cli({id, inlet, "--gas", "real", "--report", real}).status, 0);
        QCOMPARE(cli({id, inlet, "--report", textbook}).status, 0);
        QFile r(real), t(textbook);
        QVERIFY(r.open(QIODevice::ReadOnly) && t.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(r.readAll());
        QVERIFY(report.contains(QStringLiteral("*** Gas model: real gas ***")));
        QVERIFY(report.contains(QStringLiteral("LHV = 43.2 MJ/kg")));
        QVERIFY(report.contains(QStringLiteral("gT = ")));
        const Engine& engine = *engineNamed(id);
        QCOMPARE(report.contains(QStringLiteral("bleed = ")),
                 takesGasInput(engine, *gasInputNamed(QStringLiteral("bleed"))));
        QVERIFY(!QString::fromUtf8(t.readAll()).contains(QStringLiteral("Gas model")));
    }

    // --stations in the real-gas model: each station's gas, its mole
    // fractions summing to 1, no fuel at the ambient station and fuel after
    // the chamber; the same values in the CSV columns and the text block.
    void stationsInRealGas_data() {
        QTest::addColumn<QString>("engine");
        for (const Engine* engine : engines())
            QTest::newRow(engine->id) << QString::fromLatin1(engine->id);
    }
    void stationsInRealGas() {
        QFETCH(QString, engine);
        const Engine& e = *engineNamed(engine);
        const QStringList arguments{engine, "--gas", "real", "humidity=0.5", "--stations"};
        const QJsonObject run = jsonOf(cli(arguments + QStringList{"--format", "json"}));
        const QJsonArray stations = run["stations"].toArray();
        QCOMPARE(stations.size(), int(e.tsStations.size()));
        double mostFuel = 0;
        for (const QJsonValue& v : stations) {
            const QJsonObject st = v.toObject();
            const QString where = st["name"].toString();
            const double cp = st["cp"].toDouble(), k = st["k"].toDouble();
            QVERIFY2(cp > 950 && cp < 1600, qPrintable(where + ": cp " + text(cp)));
            QVERIFY2(k > 1.2 && k < 1.41, qPrintable(where + ": k " + text(k)));
            const QJsonObject x = st["moleFractions"].toObject();
            QCOMPARE(x.size(), stationSpeciesCount);
            double sum = 0;
            for (int i = 0; i < stationSpeciesCount; ++i)
                sum += x[QLatin1String(stationSpecies(i))].toDouble();
            QVERIFY2(std::abs(sum - 1) < 1e-9, qPrintable(where + ": sum " + text(sum)));
            mostFuel = std::max(mostFuel, st["fuelAir"].toDouble());
        }
        const QJsonObject ambient = stations[0].toObject();
        QVERIFY(ambient["from"].isNull());
        QCOMPARE(ambient["fuelAir"].toDouble(), 0.0);
        QVERIFY(ambient["moleFractions"].toObject()["H2O"].toDouble() > 0); // humid air
        QVERIFY(mostFuel > 0.01);

        // CSV: a value for every column, the ambient fuel-air ratio 0.
        const QStringList csv =
            cli(arguments + QStringList{"--format", "csv"}).out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(csv.size(), 2);
        const QStringList header = csv[0].split(','), row = csv[1].split(',');
        QCOMPARE(row.size(), header.size());
        const QString amb = QLatin1String(e.tsStations[0].label);
        const int cpColumn = header.indexOf(amb + " cp (J/(kg K))");
        QVERIFY2(cpColumn > 0, qPrintable(csv[0]));
        QVERIFY(near(row[cpColumn].toDouble(), ambient["cp"].toDouble()));
        QCOMPARE(row[header.indexOf(amb + " fuelAir")], QStringLiteral("0"));
        for (const ResultField* r : gasResults(e))
            QVERIFY2(header.indexOf(QLatin1String(r->stem)) < cpColumn, r->stem);

        // Text: the gas columns in the heading, a line per station.
        const QString block = cli(arguments).out;
        QVERIFY2(block.contains(QRegularExpression("s, J/\\(kg K\\) +cp, J/\\(kg K\\) +k +fuelAir +"
                                                   "x_N2 +x_O2 +x_Ar +x_CO2 +x_H2O +from\n")),
                 qPrintable(block));
    }

    // cp among the stations in US units is the SI value converted.
    void stationsCpInUsUnits() {
        const QString engine = QLatin1String(engines()[0]->id);
        const QJsonObject si =
            jsonOf(cli({engine, "--gas", "real", "--stations", "--format", "json"}));
        const QJsonObject us = jsonOf(
            cli({engine, "--gas", "real", "--stations", "--format", "json", "--units", "us"}));
        const QJsonObject a = si["stations"].toArray().last().toObject(),
                          b = us["stations"].toArray().last().toObject();
        QVERIFY(a["cp"].toDouble() > 0);
        QVERIFY(near(toUnits(Quantity::specificEntropy, UnitSystem::us, a["cp"].toDouble()),
                     b["cp"].toDouble()));
        QCOMPARE(b["k"], a["k"]);
    }

    // Every form of run takes the model: a sweep, a search, the sensitivity
    // table and an operating point each write other numbers than in the
    // textbook model, and those with results the fuel-air ratio too.
    void everyModeTakesTheModel_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("results");
        const Engine* offDesign = nullptr;
        for (const Engine* engine : engines())
            if (!offDesign && hasOffDesign(*engine))
                offDesign = engine;
        const QString first = QLatin1String(engines()[0]->id);
        const QString Tg = QStringLiteral("Tg=%1:%2:2").arg(1200).arg(1400);
        QTest::newRow("sweep") << QStringList{first, "--sweep", Tg, "--format", "csv"} << true;
        QTest::newRow("search") << QStringList{first, "--maximize", "Pud", "--vary", "Tg"} << true;
        QTest::newRow("sensitivity") << QStringList{first, "--sensitivity"} << false;
        if (offDesign) {
            const QStringList operate{offDesign->id, "--operate", "H=3000"};
            QTest::newRow("operate") << operate + QStringList{"--format", "json"} << true;
            QTest::newRow("operate, csv sweep")
                << operate + QStringList{"--sweep", "Mp=0:0.8:2", "--format", "csv"} << true;
        }
    }
    void everyModeTakesTheModel() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, results);
        const CliOutput textbook = cli(arguments);
        const CliOutput real = cli(arguments + QStringList{"--gas", "real", "dTisa=20"});
        QCOMPARE(textbook.status, 0);
        QVERIFY2(real.status == 0, qPrintable(real.err));
        QVERIFY(!real.out.isEmpty());
        QVERIFY(real.out != textbook.out);
        QCOMPARE(real.out.contains(QRegularExpression(QStringLiteral("\\bgT\\b"))), results);
        if (arguments.contains("csv")) // the fuel-air ratio once among the columns
            QCOMPARE(real.out.section('\n', 0, 0).split(',').count(QStringLiteral("gT")), 1);
        if (arguments.contains("json"))
            QCOMPARE(jsonOf(real)["flags"].toObject()["gas"].toObject()["dTisa"].toDouble(), 20.0);
    }

    // Gas settings in a design file come back as saved, its own and each kept
    // point's; designs differing only in them are not the same; a textbook
    // design's flags are written as they always were.
    void designRoundTrip() {
        Design design = defaultDesign();
        design.flags.gas = unusualGas();
        DesignReference kept;
        kept.name = QStringLiteral("hot day");
        kept.engine = 0;
        kept.texts = design.inputs[0];
        kept.flags.gas.model = GasModelKind::real;
        kept.flags.gas.dTisa = 20;
        design.references << kept;

        const QByteArray saved = designText(design);
        Design read;
        QStringList ignored;
        QString error;
        QVERIFY2(readDesign(saved, &read, &ignored, &error), qPrintable(error));
        QVERIFY(ignored.isEmpty());
        QVERIFY(read.flags.gas == design.flags.gas);
        QCOMPARE(read.references.size(), 1);
        QVERIFY(read.references[0].flags.gas == kept.flags.gas);
        QVERIFY(sameInputs(read, design));
        QCOMPARE(designText(read), saved);

        Design other = design;
        other.flags.gas.humidity = 0.5;
        QVERIFY(!sameInputs(other, design));
        other = design;
        other.references[0].flags.gas.fuel = FuelKind::hydrogen;
        QVERIFY(!sameInputs(other, design));

        Design textbook = defaultDesign();
        textbook.references << DesignReference{QStringLiteral("a"), 0, design.inputs[0], {}};
        const QByteArray plain = designText(textbook);
        QVERIFY(!plain.contains("gas"));
        QVERIFY(plain.contains("    \"flags\": {\n        \"subsonicInlet\": true,\n"
                               "        \"convergingNozzle\": true\n    },\n"));
        QVERIFY(plain.contains("\"flags\": { \"subsonicInlet\": true, \"convergingNozzle\": true "
                               "},\n"));
    }

    // What a design's "gas" may hold: members left out keep their defaults,
    // unknown ones are named and left out, a wrong type or an unknown name
    // makes the file unreadable.
    void designGasMembers_data() {
        QTest::addColumn<QByteArray>("gas");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("note"); // the member left out, or the reason
        QTest::newRow("model only") << QByteArray("{\"model\": \"real\"}") << true << QString();
        QTest::newRow("unknown member")
            << QByteArray("{\"model\": \"real\", \"swirl\": 1}") << true << "flags.gas.swirl";
        QTest::newRow("unknown model")
            << QByteArray("{\"model\": \"ideal\"}") << false << "\"ideal\"";
        QTest::newRow("unknown fuel")
            << QByteArray("{\"model\": \"real\", \"fuel\": \"coal\"}") << false << "\"coal\"";
        QTest::newRow("setting as text")
            << QByteArray("{\"model\": \"real\", \"dTisa\": \"10\"}") << false
            << "\"flags.gas.dTisa\" should be a number, not a text";
        QTest::newRow("gas as text")
            << QByteArray("\"real\"") << false << "\"flags.gas\" should be an object";
        QTest::newRow("model as bool")
            << QByteArray("{\"model\": true}") << false << "\"flags.gas.model\" should be";
    }
    void designGasMembers() {
        QFETCH(QByteArray, gas);
        QFETCH(bool, readable);
        QFETCH(QString, note);
        const QByteArray text =
            "{\"format\": \"pyrmox-design\", \"version\": 1, \"flags\": {\"gas\": " + gas + "}}";
        Design read;
        QStringList ignored;
        QString error;
        QCOMPARE(readDesign(text, &read, &ignored, &error), readable);
        if (!readable) {
            QVERIFY2(error.contains(note), qPrintable(error));
            return;
        }
        QVERIFY(read.flags.gas.realGas());
        QCOMPARE(read.flags.gas.dTisa, 0.0);
        QCOMPARE(ignored, note.isEmpty() ? QStringList() : QStringList{note});
    }

    // The command line saves the model and settings with --save-design and
    // runs a design read with --design in them; options given override them.
    void designOnTheCommandLine() {
        QTemporaryDir dir;
        const QString file = dir.filePath("hot.pyrmox");
        const QString engine = QLatin1String(engines()[0]->id);
        const QStringList settings{"--gas", "real", "--fuel", "methane", "dTisa=20"};
        const CliOutput saved =
            cli(QStringList{engine, "--format", "json", "--save-design", file} + settings);
        QVERIFY2(saved.status == 0, qPrintable(saved.err));
        Design design;
        QVERIFY(loadDesign(file, &design, nullptr, nullptr));
        QVERIFY(design.flags.gas.realGas());
        QCOMPARE(int(design.flags.gas.fuel), int(FuelKind::methane));
        QCOMPARE(design.flags.gas.dTisa, 20.0);

        const CliOutput again = cli({"--design", file, "--format", "json"});
        QCOMPARE(again.out, saved.out);
        const CliOutput textbook = cli({"--design", file, "--gas", "textbook", "--format", "json"});
        QCOMPARE(textbook.out, cli({engine, "--format", "json"}).out);
        // The design's model admits settings without --gas.
        const QJsonObject cooler = jsonOf(cli({"--design", file, "dTisa=0", "--format", "json"}));
        QCOMPARE(cooler["flags"].toObject()["gas"].toObject()["dTisa"].toDouble(), 0.0);
        QCOMPARE(cooler["flags"].toObject()["gas"].toObject()["fuel"].toString(),
                 QStringLiteral("methane"));
    }
};

QTEST_GUILESS_MAIN(TestGasCli)
#include "tst_gascli.moc"
