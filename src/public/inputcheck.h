#pragma once
// For code outside the project that names the input check's header without its folder.
#include "gui/inputcheck.h"
