/*
 * Presents a study's points to a Qt view as a flat table with one row per point. The columns come
 * in bands: every engine input, then each result column, then the status, then the messages.
 * data() and headerData() both find a column's band by subtracting the input count. Both convert
 * SI values into the current units on every call, so setResults() and setUnits() only need to
 * reset the model.
 */
#include "gui/studytablemodel.h"

#include "gui/studytext.h"
#include "outputs/numbertext.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>

namespace {

// A default font with bold set, used for both the cells and the headers of varied inputs.
QFont boldFont() {
    QFont bold;
    bold.setBold(true);
    return bold;
}

} // namespace

void StudyTableModel::setResults(const StudyResults* r) {
    beginResetModel();
    results = r;
    endResetModel();
}

int StudyTableModel::rowCount(const QModelIndex& parent) const {
    // Without results, and under any valid parent, there are no rows, since the table has a single
    // level.
    return parent.isValid() || !results ? 0 : results->pointCount();
}

void StudyTableModel::setUnits(UnitSystem system) {
    beginResetModel();
    units = system;
    endResetModel();
}

int StudyTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !results)
        return 0;
    // The two extra columns are the status and the messages; for example, 10 inputs and 25 results
    // give 37 columns.
    return inputCount() + results->columns().size() + 2;
}

QVariant StudyTableModel::data(const QModelIndex& index, int role) const {
    if (!results)
        return {};
    const int c = index.column(), p = index.row();
    if (role == Qt::FontRole && isVaried(c))
        return boldFont();
    // A point without physical meaning stands out.
    if (role == Qt::BackgroundRole && results->status(p) == PointStatus::error)
        return QColor(253, 224, 220);
    if (role != Qt::DisplayRole)
        return {};
    // In the input band, column c is input c at point p, converted from SI by that input's
    // quantity.
    if (c < inputCount())
        return inputText(toUnits(results->spec().engine->inputs[std::size_t(c)].quantity, units,
                                 results->inputAt(p, c)));
    // Past the inputs, r counts from the first result column. r equal to the result count is the
    // status column, and anything beyond it is the messages column.
    const int r = c - inputCount();
    if (r < results->columns().size()) {
        const ResultField& f = *results->columns()[r];
        return resultText(toUnits(f.quantity, units, results->result(p, r)), f.format,
                          precisionInUnits(f.quantity, units, f.format, f.precision), 0);
    }
    if (r == results->columns().size())
        return QLatin1String(statusName(results->status(p)));
    // The last column joins the point's range messages into a single line.
    return results->messages(p, units).join(QLatin1String("; "));
}

QVariant StudyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!results)
        return {};
    if (role == Qt::FontRole && orientation == Qt::Horizontal && isVaried(section))
        return boldFont();
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // The symbol and unit as the window writes them; the meaning and the
    // internal name, that of the CSV header, in the tooltip.
    const Engine& engine = *results->spec().engine;
    // Builds one header cell. The tooltip gives the meaning and the stem. The display text gives
    // the symbol, followed by ", unit" only when the caption has a unit in these units.
    const auto name = [this, role](const char* stem, const char* caption, const char* tooltip,
                                   Quantity quantity) {
        if (role == Qt::ToolTipRole)
            return quantityTip(stem, tooltip);
        const QString unit = captionUnit(caption, quantity, units);
        return unit.isEmpty() ? symbolText(caption)
                              : symbolText(caption) + QStringLiteral(", ") + unit;
    };
    if (section < inputCount()) {
        const InputField& f = engine.inputs[std::size_t(section)];
        return name(f.stem, f.caption, f.tooltip, f.quantity);
    }
    const int r = section - inputCount();
    if (r < results->columns().size()) {
        const ResultField& f = *results->columns()[r];
        return name(f.stem, f.caption, f.tooltip, f.quantity);
    }
    if (r == results->columns().size())
        return QStringLiteral("status");
    return QCoreApplication::translate("StudyWindow", role == Qt::DisplayRole
                                                          ? "messages"
                                                          : "Inputs out of their accepted ranges");
}

// This dereferences results, so the callers check them first. A column counts as varied when any
// study axis sets that input.
bool StudyTableModel::isVaried(int column) const {
    for (const StudyAxis& a : results->spec().axes)
        if (a.input == column)
            return true;
    return false;
}
