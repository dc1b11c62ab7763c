#pragma once

#include "gui/reportdocument.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class EngineTabController;
class MainWindow;
class QAction;
class QMenu;
class QPrinter;

// The File menu's "Export report..." (PDF, or HTML for pasting into
// documents) and "Print report...": the report of the last Run of the tab on
// screen (ReportDocument). The window's Print and the text report are others.
class ReportCommands : public QObject {
    Q_OBJECT

public:
    using DesignName = std::function<QString()>;
    // Sections that other parts add to every report (findings, diagrams).
    using SectionSource = std::function<QVector<ReportSection>(const EngineTabController&)>;
    using MessageSink = std::function<void(const QString& text)>;

    // Adds the two commands to the File menu, set off by separators, before
    // the separator that stands ahead of `exit`.
    ReportCommands(MainWindow* window, QMenu* fileMenu, QAction* exit, DesignName designName);

    void addSections(SectionSource source) { sources << std::move(source); }

    // By the name's suffix: HTML for .html and .htm, else PDF; page size and
    // margins of the default printer. False (and a message) when the tab on
    // screen has not been run or the file cannot be written.
    bool exportTo(const QString& fileName);
    // The report on a printer set up by the print dialog; a PDF file chosen
    // there is written as exportTo writes one.
    bool printTo(QPrinter& printer);

    void setMessageSink(MessageSink sink) { messageSink = std::move(sink); }

private:
    void exportDialog();
    void printDialog();
    // Whether the tab on screen has been run; if not, says so.
    bool tabHasRun();
    // The report of the tab on screen; false (and a message) before its first Run.
    bool report(std::unique_ptr<ReportDocument>& document);
    bool writePdf(const QString& fileName, const ReportDocument& document,
                  const QPageLayout& layout);
    void tell(const QString& text);

    MainWindow* window;
    DesignName designName;
    QVector<SectionSource> sources;
    MessageSink messageSink;
};
