#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class EngineTabController;
class QWidget;

// The report file commands of the window. New, Open and Save as choose the
// report file; Save and Save as write the report of the tab on screen into it
// (Save with no file chosen asks for one first). A name typed without a
// suffix gets ".pmx" before the dialog asks about replacing a file. Save asks
// before it replaces a file that it has not written since the program
// started (one chosen by Open, say). A cancelled dialog keeps the file chosen
// before; a failed write leaves the earlier file whole and says why. None of
// them takes a design (by its suffix or its content) for the report file: they
// say so and offer Save report as instead, so a design is never replaced.
class ReportFileCommands : public QObject {
    Q_OBJECT

public:
    using Report = std::function<QByteArray()>;

    // fileName: the window's current report file, kept by the window.
    ReportFileCommands(QWidget* window, QString& fileName, Report report);

    void newFile();
    void open();
    void save();
    void saveAs();

private:
    QString ask(const QString& caption);
    bool write(const QString& name, const QByteArray& content);
    // Whether the file is a design, which the report must not replace; if
    // so, says it and offers Save report as (run here when taken).
    bool refusedAsDesign(const QString& name);
    // Whether Save may write over the file: yes without a question when it
    // is new or was written here before.
    bool mayReplace(const QString& name);

    QWidget* window;
    QString& fileName;
    Report report;
    QSet<QString> written; // canonical paths of the files written since the start
};

// Whether a file is a design: it has the design suffix, or its text is a
// JSON object that names the design format.
bool isDesignFile(const QString& fileName);

// What Save writes from a tab: the report of its last Run, or before any Run
// the report of no engine with the start values.
QByteArray tabReport(const EngineTabController& tab);
