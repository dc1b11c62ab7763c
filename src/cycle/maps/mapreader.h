#pragma once

#include "cycle/maps/compressormap.h"
#include "cycle/maps/turbinemap.h"

#include <QString>

#include <optional>
#include <variant>

namespace maps {

using ComponentMap = std::variant<CompressorMap, TurbineMap>;

// Why a map text was refused: the line (counted from 1) and the reason.
struct MapError {
    int line = 0;
    QString reason;
    QString text() const; // "line 12: ..."
};

// Reads a map from its text (the format of help/maps.htm):
//   # a comment, to the end of the line
//   kind compressor                  or: kind turbine
//   design <speed> <R-line>          turbine: design <speed> <pressure ratio>
//   speeds <values, rising>
//   rlines <values, rising>          turbine: pressureratios <values above 1, rising>
//   surge <R-line>                   compressor only, optional (else the lowest R-line)
//   table wc | pr | eff              turbine: wc | eff
//   <one row per speed, one value per R-line or pressure ratio>
// The kind comes first, the axes before the tables. Nothing on a refusal,
// with *error (when given) saying where and why.
std::optional<ComponentMap> readMap(const QString& text, MapError* error = nullptr);

} // namespace maps
