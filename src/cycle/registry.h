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

// For tests: appends an engine after the registered ones, which every
// function above then sees. Call it first thing, before a window, a design,
// the command line or anything else has read the list: a list already read
// (a window's tabs, a Rows view) does not grow with it. The engine must
// outlive every use; an id or type name already taken ends the program.
void addEngineForTests(const Engine& engine);
