#pragma once

class MainWindow;
class QMenu;

// Tools > Off-design... of the main window: opens the off-design window of
// the tab on screen, its design point the tab's inputs as typed and the
// window's flags. Enabled on the tabs whose engine has off-design operation;
// on the others it is disabled and its tooltip says where it is available.
void addOffDesignAction(MainWindow* window, QMenu* tools);
