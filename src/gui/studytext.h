#pragma once

#include "outputs/study.h"

#include <QString>

// How a study reads on screen. The quantities that its plot shows are the
// varied inputs first, in axis order, then every result column; the window's
// choices and the plot count them alike.

// "Pressure ratio of compressor pik", with ", unit" where there is one.
QString quantityName(const char* stem, const char* caption, const char* tooltip);

int quantityCount(const StudyResults& results);
// The value of quantity q at a point.
double quantity(const StudyResults& results, int point, int q);
QString quantityLabel(const StudyResults& results, int q);

// One point in full for the point view: every input (the varied ones in
// bold) and every result with its unit, then the findings of its physical
// check and its range messages.
QString pointHtml(const StudyResults& results, int point);
