#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// The report file commands of the window. New, Open and Save as choose the
// report file; Save and Save as write the report of the last Run into it
// (Save with no file chosen asks for one first). A cancelled dialog keeps the
// file chosen before; a failed write leaves the earlier file whole and says
// why.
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

    QWidget* window;
    QString& fileName;
    Report report;
};
