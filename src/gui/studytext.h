#pragma once

#include "outputs/study.h"

#include <QString>

// How a study reads on screen. The quantities that its plot shows are the
// varied inputs first, in axis order, then every result column; the window's
// choices and the plot count them alike. Values and units read in the units
// given (the study itself is in SI).

// A quantity as the window's caption writes it, without the unit: "π_c",
// "P_sp", "Altitude"; in HTML with the subscript set low.
QString symbolText(const char* caption);
QString symbolHtml(const char* caption);
// The symbol with its meaning and unit: "P_sp — specific thrust, N*s/kg";
// "Altitude, m" where the caption is the meaning itself.
QString quantityName(const char* caption, const char* tooltip, Quantity quantity = Quantity::none,
                     UnitSystem units = UnitSystem::si);
// The meaning with the internal name, for a tooltip: "Specific thrust (Pud)".
QString quantityTip(const char* stem, const char* tooltip);

int quantityCount(const StudyResults& results);
// What quantity q is, and its value at a point.
Quantity quantityKind(const StudyResults& results, int q);
double quantity(const StudyResults& results, int point, int q, UnitSystem units = UnitSystem::si);
QString quantityLabel(const StudyResults& results, int q, UnitSystem units = UnitSystem::si);
QString quantityToolTip(const StudyResults& results, int q);

// A point by its varied inputs: "pik 6.4, Tg 1400".
QString pointName(const StudyResults& results, int point, UnitSystem units = UnitSystem::si);

// One point in full for the point view: every input (the varied ones in
// bold) and every result with its unit, then the findings of its physical
// check and its range messages.
QString pointHtml(const StudyResults& results, int point, UnitSystem units = UnitSystem::si);
