#pragma once

#include "outputs/sensitivity.h"

#include <QWidget>

#include <memory>

class BackgroundJob;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The sensitivity table of a design point in a window of its own: computed
// in a worker thread with progress and Cancel; rows are the inputs that are
// not 0, columns the results, each entry the change of the result in % for
// +1 % of the input; the largest magnitude of each column highlighted.
// Copy and Export CSV once it is complete.
class SensitivityWindow : public QWidget {
    Q_OBJECT

public:
    SensitivityWindow(const Engine& engine, const QList<double>& inputs, EngineFlags flags,
                      QWidget* parent = nullptr);
    // Cancels the computation and waits for its worker.
    ~SensitivityWindow() override;

    bool isComputing() const;
    void cancel();
    // The table once computed; null while computing or after a Cancel.
    const Sensitivity* table() const { return done.get(); }
    bool exportCsv(const QString& fileName, QString* error) const;

signals:
    // The computation has ended, complete or cancelled.
    void finished();

private:
    void start();
    void showTable();
    void askCsvFile();

    // Computed in the worker; read here only once the job reports its end.
    std::shared_ptr<Sensitivity> computing;
    std::shared_ptr<const Sensitivity> done;
    BackgroundJob* job;
    QLabel* heading;
    QProgressBar* progress;
    QPushButton* cancelButton;
    QPushButton* copyButton;
    QPushButton* exportButton;
    QTableWidget* grid;
    QLabel* notes; // the inputs differenced on one side, and why
};
