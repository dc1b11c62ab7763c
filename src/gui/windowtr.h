#pragma once

#include <QCoreApplication>
#include <QString>

// Every visible text of the main window and its parts is translated in one
// context, the window's.
inline QString windowTr(const char* text) {
    return QCoreApplication::translate("MainWindow", text);
}
