#pragma once

#include "cycle/offdesign.h"
#include "cycle/units.h"

#include <QTableWidget>

// The results of the design and of an operating point side by side: the
// operating point's H, Mp and Tg first, then every result of the off-design
// columns, with the change in per cent.
class OffDesignTable : public QTableWidget {
    Q_OBJECT

public:
    enum Column { symbol, meaning, design, operating, change, columnCount };

    explicit OffDesignTable(QWidget* parent = nullptr);

    // `state` is the operating point's; one that is not matched shows no
    // numbers. Values and units in the system's units.
    void show(const OffDesign& engine, const OperatingPoint& point, const OperatingState& state,
              UnitSystem units = UnitSystem::si);
    // The row of a result (or of H, Mp, Tg) by its name; -1 if none.
    int rowOf(const QString& stem) const;

private:
    void setRow(int row, const QString& stem, const QString& meaningText, const QString& designText,
                const QString& operatingText, const QString& changeText);
};
