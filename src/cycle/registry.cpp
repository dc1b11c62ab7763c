/*
 * Gathers the engines, each defined in its own file, into one list and answers lookups by id, type
 * name or address. The list is a static vector copied from the constant array on first use, which
 * addEngineForTests may extend; every lookup walks it from the front.
 */
#include "cycle/registry.h"

#include <QtGlobal>

#include <cstring>
#include <iterator>
#include <vector>

// Each defined in the engine's own file.
extern const Engine turbojetEngine;
extern const Engine turbojetAbEngine;
extern const Engine turbofanEngine;
extern const Engine turbofanAbEngine;
extern const Engine turbopropEngine;
extern const Engine ramjetEngine;

namespace {

// This order is the index engineIndex returns: turbojet 0, ramjet 5.
constexpr const Engine* registry[] = {
    &turbojetEngine,   &turbojetAbEngine, &turbofanEngine,
    &turbofanAbEngine, &turbopropEngine,  &ramjetEngine,
};

// The registered engines and those a test added after them.
std::vector<const Engine*>& allEngines() {
    static std::vector<const Engine*> all(std::begin(registry), std::end(registry));
    return all;
}

} // namespace

Rows<const Engine*> engines() {
    const std::vector<const Engine*>& all = allEngines();
    return {all.data(), all.size()};
}

const Engine* engineOfType(const QString& engineType) {
    for (const Engine* engine : allEngines())
        if (engineType == QLatin1String(engine->engineType))
            return engine;
    return nullptr;
}

const Engine* engineNamed(const QString& id) {
    for (const Engine* engine : allEngines())
        if (id == QLatin1String(engine->id))
            return engine;
    return nullptr;
}

// Compares addresses, not ids: a copy of a registered Engine gives -1.
int engineIndex(const Engine& engine) {
    const std::vector<const Engine*>& all = allEngines();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == &engine)
            return int(i);
    return -1;
}

void addEngineForTests(const Engine& engine) {
    // A clash on either id or type name stops the program through qFatal; a first added engine
    // gets index 6.
    for (const Engine* other : allEngines())
        if (std::strcmp(other->id, engine.id) == 0 ||
            std::strcmp(other->engineType, engine.engineType) == 0)
            qFatal("an engine named %s is registered already", engine.id);
    allEngines().push_back(&engine);
}
