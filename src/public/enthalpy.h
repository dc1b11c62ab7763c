#pragma once
// For code outside the project that names the calculators' headers without their folder.
#include "models/enthalpy.h"
