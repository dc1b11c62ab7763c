#pragma once

#include "outputs/study.h"

#include <QAbstractTableModel>

// Every point of a study: all inputs, every result, the status of the physical
// check and the range messages, the columns of the CSV export. The varied inputs are
// in bold; a point without physical meaning has a red ground.
class StudyTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Not owned; set again (or to null) before the results go.
    void setResults(const StudyResults* results);
    // The units the values and headers read in.
    void setUnits(UnitSystem units);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int inputCount() const { return int(results->spec().engine->inputs.size()); }
    bool isVaried(int column) const;

    const StudyResults* results = nullptr;
    UnitSystem units = UnitSystem::si;
};
