/*
 * Wraps QFileDialog for saving, with the default suffix following the chosen filter, and adds a
 * CSV preset and the warning shown when a write fails.
 */
#include "gui/savefiledialog.h"

#include "gui/windowtr.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

QString askSaveFile(QWidget* parent, const QString& caption, const QString& start,
                    const QList<SaveFileType>& types) {
    QStringList filters;
    for (const SaveFileType& type : types)
        filters << type.filter;
    QFileDialog dialog(parent, caption, start, filters.join(QLatin1String(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // With no types, value(0) gives an empty SaveFileType, so no suffix is added.
    dialog.setDefaultSuffix(types.value(0).suffix);
    // types is captured by value. Switching filter sets that type's suffix, so "run" typed under
    // the CSV filter comes back as run.csv.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, types](const QString& filter) {
                         for (const SaveFileType& type : types)
                             if (type.filter == filter)
                                 dialog.setDefaultSuffix(type.suffix);
                     });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Only the first selected name is returned; AnyFile mode picks one.
    return dialog.selectedFiles().value(0);
}

QString askCsvFileName(QWidget* parent) {
    return askSaveFile(parent, windowTr("Export CSV"), QString(),
                       {{windowTr("CSV table (*.csv)"), QStringLiteral("csv")}});
}

void warnNotWritten(QWidget* parent, const QString& fileName, const QString& reason) {
    QMessageBox::warning(
        parent, windowTr("Warning"),
        windowTr("Cannot write the file %1:\n%2").arg(QDir::toNativeSeparators(fileName), reason));
}
