#pragma once

#include "cycle/offdesign.h"
#include "cycle/units.h"

#include <QTableWidget>

#include <optional>

// The results of the design and of an operating point side by side: the
// operating point's H, Mp and Tg first, then every result of the off-design
// columns, with the change in per cent. Each row is named by the symbol its
// field shows on the tab (the command-line name in its tooltip); the rows
// at fault in the operating point's physical check are marked as the tab
// marks its fields, red for an error, amber for a warning.
class OffDesignTable : public QTableWidget {
    Q_OBJECT

public:
    enum Column { symbol, meaning, design, operating, change, columnCount };

    explicit OffDesignTable(QWidget* parent = nullptr);

    // `state` is the operating point's; one that is not matched shows no
    // numbers. Values and units in the system's units.
    void show(const OffDesign& engine, const OperatingPoint& point, const OperatingState& state,
              UnitSystem units = UnitSystem::si);
    // The row of a result (or of H, Mp, Tg) by its command-line name; -1 if none.
    int rowOf(const QString& stem) const;
    // The severity a row is marked with; none when not marked.
    std::optional<Severity> markOf(int row) const;

private:
    void setRow(int row, const QString& stem, const QString& symbolText, const QString& meaningText,
                const QString& designText, const QString& operatingText, const QString& changeText);
    void markRow(int row, const Finding& finding, UnitSystem units);
};
