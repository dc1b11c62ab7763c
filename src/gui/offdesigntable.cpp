/*
 * Fills a read-only, five-column table with the design's values and an operating point's values
 * side by side. show() writes a row for each operating input, then a row for each off-design
 * column, through setRow, which stores each row's command-line name under stemRole. It then marks
 * every row at fault through markRow, which keeps the Severity under markRole. rowOf and markOf
 * read those two roles back.
 */
#include "gui/offdesigntable.h"

#include "cycle/inputs.h"
#include "gui/runmarks.h"
#include "gui/studytext.h"
#include "outputs/numbertext.h"

#include <QCoreApplication>
#include <QHeaderView>

#include <cmath>

OffDesignTable::OffDesignTable(QWidget* parent)
    : QTableWidget(0, columnCount, parent) {
    setHorizontalHeaderLabels(
        {tr("Symbol"), tr("Quantity, unit"), tr("Design"), tr("Operating"), tr("Change, %")});
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
    // Only the meaning column stretches; the others fit their text, so long quantity names take
    // the spare width.
    horizontalHeader()->setSectionResizeMode(meaning, QHeaderView::Stretch);
    for (const Column c : {symbol, design, operating, change})
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

namespace {

QString withUnit(const QString& words, const QString& unit) {
    // An empty unit leaves the words bare instead of ending them in a comma.
    return unit.isEmpty() ? words : QStringLiteral("%1, %2").arg(words, unit);
}

// Item data roles on the symbol cell: stemRole holds the command-line name that rowOf looks for.
constexpr int stemRole = Qt::UserRole;
constexpr int markRole = Qt::UserRole + 1; // the Severity of a marked row

// The backgrounds of a marked row: the tab's frame colours, lightened.
const QColor errorBackground(0xfd, 0xec, 0xea);
const QColor warningBackground(0xff, 0xf3, 0xdc);

// The change is a per cent of the design's magnitude, so a fall is negative whatever the design's
// sign: design -20 and operating -25 give 100 × -5 / 20 = -25.00. A zero or non-finite value
// leaves the cell empty.
QString changeText(double design, double operating) {
    if (design == 0 || !std::isfinite(design) || !std::isfinite(operating))
        return QString();
    const double change = 100 * (operating - design) / std::abs(design);
    // No "-0.00" for a change that rounds to nothing.
    return QString::number(std::abs(change) < 0.005 ? 0.0 : change, 'f', 2);
}

} // namespace

void OffDesignTable::setRow(int row, const QString& stem, const QString& symbolText,
                            const QString& meaningText, const QString& designText,
                            const QString& operatingText, const QString& changeText) {
    const QString texts[columnCount] = {symbolText, meaningText, designText, operatingText,
                                        changeText};
    for (int c = 0; c < columnCount; ++c) {
        auto* cell = new QTableWidgetItem(texts[c]);
        // The design, operating and change columns hold numbers and are right-aligned; this relies
        // on them being the last columns of the enum.
        if (c >= Column::design)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c == Column::meaning)
            cell->setToolTip(texts[c]);
        setItem(row, c, cell);
    }
    // setRow always makes new items, so any mark on the row's earlier contents goes with the
    // replaced items.
    item(row, symbol)->setData(stemRole, stem);
    item(row, symbol)->setToolTip(tr("%1 on the command line and in CSV").arg(stem));
}

// The first finding of a row marks it, as on the tab.
void OffDesignTable::markRow(int row, const Finding& finding, UnitSystem units) {
    if (item(row, symbol)->data(markRole).isValid())
        return;
    item(row, symbol)->setData(markRole, int(finding.severity));
    const QString tip =
        QStringLiteral("<p><b>%1</b> %2</p>")
            .arg(findingHeading(finding).toHtmlEscaped(), finding.message(units).toHtmlEscaped());
    // Only the symbol and operating cells are coloured, and they carry the escaped finding as
    // their tooltip.
    for (const Column c : {symbol, operating}) {
        item(row, c)->setBackground(finding.severity == Severity::error ? errorBackground
                                                                        : warningBackground);
        item(row, c)->setToolTip(tip);
    }
}

std::optional<Severity> OffDesignTable::markOf(int row) const {
    // item() is null for a row past the end, which reads as unmarked.
    const QVariant mark = item(row, symbol) ? item(row, symbol)->data(markRole) : QVariant();
    if (!mark.isValid())
        return std::nullopt;
    return Severity(mark.toInt());
}

void OffDesignTable::show(const OffDesign& engine, const OperatingPoint& point,
                          const OperatingState& state, UnitSystem units) {
    const QVector<OperatingColumn>& columns = engine.columns();
    // The operating inputs take the first rows; the off-design columns follow at
    // operatingValueCount + r.
    setRowCount(operatingValueCount + columns.size());
    const Engine& e = engine.engine();
    const OperatingPoint designPoint = engine.designPoint();
    for (int i = 0; i < operatingValueCount; ++i) {
        // Each operating value's row is described by the engine's input field of the same name,
        // found through inputIndex.
        const InputField& f = e.inputs[std::size_t(inputIndex(e, QLatin1String(operatingName(i))))];
        // The per-cent change uses the SI values d and v, not the converted texts.
        const double d = operatingValue(designPoint, i), v = operatingValue(point, i);
        setRow(i, QLatin1String(f.stem), symbolText(f.caption),
               withUnit(QCoreApplication::translate("MainWindow", f.tooltip),
                        captionUnit(f.caption, f.quantity, units)),
               inputText(toUnits(f.quantity, units, d)), inputText(toUnits(f.quantity, units, v)),
               changeText(d, v));
    }
    const OperatingState& designState = engine.design();
    // An unmatched state shows a dash in every row; a flag column shows choked or not choked
    // instead of a number.
    const auto text = [units](const OperatingColumn& c, const OperatingState& s) {
        if (!s.matched)
            return QStringLiteral("–");
        if (c.isFlag())
            return c.of(s) != 0 ? tr("choked") : tr("not choked");
        return resultText(toUnits(c.quantity, units, c.of(s)), c.format,
                          precisionInUnits(c.quantity, units, c.format, c.precision), 0);
    };
    for (int r = 0; r < columns.size(); ++r) {
        const OperatingColumn& c = columns[r];
        // The tab's results speak the window's words; the matching's its own.
        const QString words = c.kind == OperatingColumn::stateValue && r < int(e.results.size())
                                  ? QCoreApplication::translate("MainWindow", c.tooltip)
                                  : QCoreApplication::translate("OffDesign", c.tooltip);
        // The change cell stays empty for flag columns and for an unmatched point.
        setRow(operatingValueCount + r, QLatin1String(c.stem),
               c.caption ? symbolText(c.caption) : QString(),
               withUnit(words, captionUnit(c.caption, c.quantity, units)), text(c, designState),
               text(c, state),
               c.isFlag() || !state.matched ? QString()
                                            : changeText(c.of(designState), c.of(state)));
    }
    // The values at fault: an operating input's row or a result's.
    for (const Finding& f : state.findings)
        for (const StateValue v : f.atFault) {
            // A value at fault may match an operating input and a result column at once, and both
            // rows are then marked. Findings are walked in order, so a row takes the colour of the
            // first finding that names it.
            for (int i = 0; i < operatingValueCount; ++i)
                if (e.inputs[std::size_t(inputIndex(e, QLatin1String(operatingName(i))))].value ==
                    v)
                    markRow(i, f, units);
            for (int r = 0; r < columns.size(); ++r)
                if (columns[r].kind == OperatingColumn::stateValue && columns[r].value == v)
                    markRow(operatingValueCount + r, f, units);
        }
}

// A linear search over the stems kept by setRow; rows without a symbol item are skipped, and -1 is
// returned when none matches.
int OffDesignTable::rowOf(const QString& stem) const {
    for (int r = 0; r < rowCount(); ++r)
        if (item(r, symbol) && item(r, symbol)->data(stemRole).toString() == stem)
            return r;
    return -1;
}
