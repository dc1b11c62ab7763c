/*
 * Keeps the recent designs as absolute paths, writes them with the remember setting to QSettings
 * once useSettings has given a store, and rebuilds the menu from them on each opening. add and
 * rebuild both go through prune, which drops duplicates, files that no longer exist and anything
 * past the eighth; store does nothing until settings are given.
 */
#include "gui/recentdesigns.h"

#include "gui/windowtr.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QSettings>

namespace {

const char filesKey[] = "Designs/recent";
const char rememberKey[] = "Designs/bringBackLastInputs";

// "cruise.pyrmox  (~/designs)", the folder shortened in its middle.
QString itemText(int number, const QString& fileName, const QFontMetrics& metrics) {
    const QFileInfo info(fileName);
    QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // Comparing with home plus a separator keeps a sibling such as /home/ab from being shortened
    // when home is /home/a, while /home/a/designs becomes ~/designs.
    if (folder == home || folder.startsWith(home + QDir::separator()))
        folder = QLatin1Char('~') + folder.mid(home.size());
    folder = metrics.elidedText(folder, Qt::ElideMiddle, metrics.averageCharWidth() * 40);
    QString name = info.fileName();
    // Ampersands are doubled so the menu shows them instead of taking them as shortcuts; the
    // leading & makes the item's number its accelerator, as in &3 cruise.pyrmox  (~/designs).
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    folder.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2  (%3)").arg(number).arg(name, folder);
}

} // namespace

RecentDesigns::RecentDesigns(QWidget* window, QObject* parent)
    : QObject(parent)
    , list(new QMenu(windowTr("Recent designs"), window))
    , remember(new QAction(windowTr("Bring back the last inputs at start"), this)) {
    list->setObjectName(QStringLiteral("menuRecent_designs"));
    list->setToolTipsVisible(true);
    remember->setObjectName(QStringLiteral("actionBring_back_last_inputs"));
    remember->setCheckable(true);
    remember->setChecked(true);
    remember->setToolTip(windowTr("The inputs on screen when the program ends come back at the "
                                  "next start; no design file is changed"));
    connect(remember, &QAction::toggled, this, [this] { store(); });
    // Built each time it opens, never while one of its items is at work: a
    // design may have gone since.
    connect(list, &QMenu::aboutToShow, this, &RecentDesigns::rebuild);
    rebuild();
}

void RecentDesigns::add(const QString& fileName) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // Removing the path first moves a reopened design to the top instead of listing it twice.
    names.removeAll(path);
    names.prepend(path);
    prune();
    store();
}

void RecentDesigns::useSettings(QSettings* store) {
    settings = store;
    if (!settings)
        return;
    names = settings->value(QLatin1String(filesKey)).toStringList();
    // With no stored value the setting stays on; a change here emits toggled, which stores the
    // loaded values back.
    remember->setChecked(settings->value(QLatin1String(rememberKey), true).toBool());
    rebuild();
}

QStringList RecentDesigns::files() const {
    QStringList existing;
    for (const QString& name : names)
        if (QFileInfo(name).isFile())
            existing << name;
    return existing;
}

bool RecentDesigns::bringsBackLastInputs() const {
    return remember->isChecked();
}

void RecentDesigns::prune() {
    QStringList kept;
    for (const QString& name : names)
        if (kept.size() < most && !kept.contains(name) && QFileInfo(name).isFile())
            kept << name;
    names = kept;
}

void RecentDesigns::store() {
    if (!settings)
        return;
    settings->setValue(QLatin1String(filesKey), names);
    settings->setValue(QLatin1String(rememberKey), remember->isChecked());
}

void RecentDesigns::rebuild() {
    const QStringList before = names;
    prune();
    // Settings are written only when pruning changed the list, not on every opening of the menu.
    if (names != before)
        store();
    list->clear();
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        QAction* item = list->addAction(itemText(i + 1, name, metrics));
        item->setToolTip(QDir::toNativeSeparators(name));
        // The path is captured by value, so the item keeps emitting its own file after names
        // changes.
        connect(item, &QAction::triggered, this, [this, name] { emit chosen(name); });
    }
    if (names.isEmpty())
        list->addAction(windowTr("No recent designs"))->setEnabled(false);
    list->addSeparator();
    QAction* clear = list->addAction(windowTr("Clear list"));
    clear->setObjectName(QStringLiteral("actionClear_recent_designs"));
    clear->setEnabled(!names.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        names.clear();
        store();
    });
    // remember belongs to this object rather than the menu, so clear() does not delete it and each
    // rebuild can add it again.
    list->addAction(remember);
}
