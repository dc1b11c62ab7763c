// Times a Run of every computed tab, from the button to the replotted chart,
// and the cycle arithmetic alone; checks that memory does not grow over many
// Runs. Run by hand: ./build/pyrmox_bench [repetitions]
#include "engines.h"
#include "enthalpy.h"
#include "gdf.h"
#include "inlet.h"
#include "inputcheck.h"
#include "isa.h"
#include "mainwindow.h"
#include "resident.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The calculators called directly, without a window: the arithmetic alone.
class DirectProperties : public PropertyRequests {
public:
    explicit DirectProperties(CalcState& s)
        : s(s) {
        QObject::connect(&isa, &Isa::sendIsa, [this](double T, double p, double a) {
            this->s.Tn = T;
            this->s.pn = p;
            this->s.an = a;
        });
        QObject::connect(&inlet, &Inlet::sendInlet, [this](double v) { this->s.sigmavh = v; });
        QObject::connect(&enthalpy, &Enthalpy::sendEnthalpy,
                         [this](double v) { this->s.hAir = v; });
        QObject::connect(&enthalpy, &Enthalpy::sendnEnthalpy,
                         [this](double v) { this->s.hGas = v; });
        QObject::connect(&gdf, &GDFunction::sendpi, [this](double v) { this->s.gdPi = v; });
        QObject::connect(&gdf, &GDFunction::sendtau, [this](double v) { this->s.gdTau = v; });
        QObject::connect(&gdf, &GDFunction::sendq, [this](double v) { this->s.gdQ = v; });
    }
    void atmosphere(double H) override { isa.isaCalc(H); }
    void inletRecovery(double Mp, bool subsonic) override { inlet.inletCalc(Mp, subsonic); }
    void enthalpies(double T) override {
        enthalpy.enthalpyCalc(T);
        enthalpy.enthalpynCalc(T);
    }
    void gasDynamics(double lambda, double k) override {
        gdf.piCalc(lambda, k);
        gdf.tauCalc(lambda, k);
        gdf.qCalc(lambda, k);
    }

private:
    CalcState& s;
    Isa isa;
    Inlet inlet;
    Enthalpy enthalpy;
    GDFunction gdf;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

    MainWindow window;
    window.check->setMessageSink([](const QString&) {});
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("jet_engine"));

    std::printf("%-26s %14s %16s\n", "engine", "Run, median", "cycle, median");
    for (int t = 0; t < 5; ++t) {
        const EngineTab& engine = *engineTabs[t];
        if (!engine.cycle) {
            std::printf("%-26s %14s\n", engine.engineType, "not computed");
            continue;
        }
        tabs->setCurrentIndex(t);
        auto* run = window.findChild<QPushButton*>(QLatin1String(engine.run.name));
        std::vector<double> runs, cycles;
        QElapsedTimer clock;
        for (int i = 0; i < repetitions; ++i) {
            clock.start();
            run->click();
            runs.push_back(clock.nsecsElapsed() / 1e3);
        }
        CalcState s = window.state;
        DirectProperties direct(s);
        constexpr int batch = 100;
        for (int i = 0; i < repetitions; ++i) {
            clock.start();
            for (int j = 0; j < batch; ++j)
                engine.cycle(s, direct, true, true);
            cycles.push_back(clock.nsecsElapsed() / 1e3 / batch);
        }
        std::printf("%-26s %11.1f us %13.2f us\n", engine.engineType, median(runs), median(cycles));
    }

    tabs->setCurrentIndex(0);
    auto* run = window.findChild<QPushButton*>(QStringLiteral("QPushButton_run"));
    for (int i = 0; i < 1000; ++i) // settle caches and allocator pools first
        run->click();
    const long before = residentKiB();
    for (int i = 0; i < 10000; ++i)
        run->click();
    const long after = residentKiB();
    std::printf("resident memory over 10000 Runs: %ld KiB -> %ld KiB (%+ld KiB)\n", before, after,
                after - before);
    return 0;
}
