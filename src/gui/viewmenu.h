#pragma once

class QMenu;
class QMenuBar;

// The window's View menu ("menuView"), made on first use between Edit and
// Calculation; whatever shows or hides a part of the window, or changes how
// values are shown, adds its actions here.
QMenu* viewMenu(QMenuBar* bar);
