#pragma once

#include <QList>
#include <QString>

class QWidget;

// A type offered by a save dialog: its filter ("PNG image (*.png)") and the
// suffix it gives a name typed without one ("png").
struct SaveFileType {
    QString filter;
    QString suffix;
};

// Asks for a file to save to, in a modal dialog that asks before replacing a
// file. A name typed without a suffix gets the suffix of the type chosen in
// the dialog before the dialog looks for a file of that name, so the question
// is asked of the file that will be written. `start` is the starting
// directory or file; empty when cancelled.
QString askSaveFile(QWidget* parent, const QString& caption, const QString& start,
                    const QList<SaveFileType>& types);

// Asks for the CSV table to export to ("Export CSV"); empty when cancelled.
QString askCsvFileName(QWidget* parent);

// A warning box naming a file that could not be written, and why.
void warnNotWritten(QWidget* parent, const QString& fileName, const QString& reason);
