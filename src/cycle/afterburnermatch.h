#pragma once

#include "cycle/matching.h"

// What the afterburning engines share off the design: the afterburner lit at
// the operating point's Tf (NaN: the design's) or unlit (0), and the
// two-position nozzle behind it, its throat the design's when lit and, unlit,
// the throat the design's gas generator needs dry.
namespace afterburnerMatching {

// Whether the afterburner burns at the point.
bool lit(const OperatingPoint& p);

// Sets the afterburner's temperature: 0 leaves it unlit.
void prepare(const MatchContext& c, const OperatingPoint& p, CalcState& s);

// The nozzle's dry throat over its lit one: the design point run unlit, its
// flow through the nozzle's areas (the design's exit over throat kept).
double dryThroatScale(const MatchedNozzle& nozzle, const MatchContext& c);

} // namespace afterburnerMatching
