#pragma once

#include "cycle/engine.h"

#include <QString>

// The engines the program offers, in the order of the window's tabs. Every
// front end loops over this list; an engine is one file and one row here.
Rows<const Engine*> engines();

// The engine of a type name (as sent for validation), or null.
const Engine* engineOfType(const QString& engineType);

// The engine of a command-line name ("turbojet-ab"), or null.
const Engine* engineNamed(const QString& id);

// Index of an engine in the list (its tab), or -1.
int engineIndex(const Engine& engine);
