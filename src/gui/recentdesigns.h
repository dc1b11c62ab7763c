#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class QSettings;
class QWidget;

// The File menu's "Recent designs": the last designs opened or saved, newest
// first, at most eight, without files that no longer exist; below them
// "Clear list" and the setting that brings the last inputs back at the next
// start. Kept in the program's settings once it has given them; until then
// they last as long as the window.
class RecentDesigns : public QObject {
    Q_OBJECT

public:
    static constexpr int most = 8;

    RecentDesigns(QWidget* window, QObject* parent);

    QMenu* menu() const { return list; }
    // Those that still exist, newest first.
    QStringList files() const;
    void add(const QString& fileName);
    void useSettings(QSettings* store);
    // Whether the inputs on screen come back at the next start (on by default).
    bool bringsBackLastInputs() const;

signals:
    void chosen(const QString& fileName);

private:
    void rebuild(); // the menu's items
    void prune();
    void store();

    QMenu* list;
    QAction* remember;
    QStringList names;
    QSettings* settings = nullptr;
};
