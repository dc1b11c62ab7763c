#pragma once
// For code outside the project that names the window's headers without their folder.
#include "gui/mainwindow.h"
