#include "cycle/registry.h"

// Each defined in the engine's own file.
extern const Engine turbojetEngine;
extern const Engine turbojetAbEngine;
extern const Engine turbofanEngine;
extern const Engine turbofanAbEngine;
extern const Engine turbopropEngine;
extern const Engine ramjetEngine;

namespace {

constexpr const Engine* registry[] = {
    &turbojetEngine,   &turbojetAbEngine, &turbofanEngine,
    &turbofanAbEngine, &turbopropEngine,  &ramjetEngine,
};

} // namespace

Rows<const Engine*> engines() {
    return registry;
}

const Engine* engineOfType(const QString& engineType) {
    for (const Engine* engine : registry)
        if (engineType == QLatin1String(engine->engineType))
            return engine;
    return nullptr;
}

const Engine* engineNamed(const QString& id) {
    for (const Engine* engine : registry)
        if (id == QLatin1String(engine->id))
            return engine;
    return nullptr;
}

int engineIndex(const Engine& engine) {
    for (std::size_t i = 0; i < std::size(registry); ++i)
        if (registry[i] == &engine)
            return int(i);
    return -1;
}
