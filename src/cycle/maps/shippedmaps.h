#pragma once

#include "cycle/maps/mapreader.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace maps {

// The generic maps compiled into the program, by name ("axi5", "fan",
// "lpt2269"), for scaling to an engine's design point.
QStringList shippedMapNames();
// A shipped map's text; empty for a name the program does not ship.
QString shippedMapText(const QString& name);
// A shipped map read; nothing for a name the program does not ship.
std::optional<ComponentMap> shippedMap(const QString& name);

} // namespace maps
