#pragma once

#include <QDialog>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

class Ui_HelpWindow;

// The installed help pages of a program whose executable lies in appDir.
QString installedHelpDir(const QString& appDir);

// The entry page of the help, looked for as help/index.htm in the working
// directory, then beside the executable, then in the installed directory of
// the pages. An absolute path, or empty when there is none.
QString findHelpIndex(const QString& workingDir, const QString& appDir,
                      const QString& installedDir);

// The help pages beside the entry page, by title and absolute path: the
// entry page first, the others in the order of their titles.
QVector<QPair<QString, QString>> helpPages(const QString& index);

// A small browser on the help pages, with Home, Back, Forward and a menu of
// every page by its title (Pages). It opens
// on the entry page, or empty without a word when there are no pages; given
// a page beside it (an engine's), on that page, with the entry page one step
// back. The browser grows with the window.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr, const QString& page = QString());
    ~HelpWindow() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui_HelpWindow> ui;
};
