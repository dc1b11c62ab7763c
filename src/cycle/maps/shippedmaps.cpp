#include "cycle/maps/shippedmaps.h"

#include <QDir>
#include <QFile>

// The maps' resource lives in this static library: registering it here
// keeps the linker from dropping it (outside the namespace, as Qt asks).
static void registerShippedMaps() {
    Q_INIT_RESOURCE(shippedmaps);
}

namespace maps {

namespace {
const QString folder = QStringLiteral(":/maps");

void ensureRegistered() {
    static const bool registered = (registerShippedMaps(), true);
    (void)registered;
}
} // namespace

QStringList shippedMapNames() {
    ensureRegistered();
    QStringList names;
    for (const QString& file :
         QDir(folder).entryList({QStringLiteral("*.map")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

QString shippedMapText(const QString& name) {
    ensureRegistered();
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".map"));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

std::optional<ComponentMap> shippedMap(const QString& name) {
    const QString text = shippedMapText(name);
    if (text.isEmpty())
        return std::nullopt;
    return readMap(text);
}

} // namespace maps
