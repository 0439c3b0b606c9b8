/*
 * Keeps one process-wide set of script services; binding replaces the whole set, and a scoped
 * binding saves the old one first and restores it on destruction.
 */
#include "engine/runtime/script/script_services.h"

namespace vardo {

namespace {

ScriptServices& Bound() {
    static ScriptServices services;
    return services;
}

}  // namespace

const ScriptServices& CurrentScriptServices() { return Bound(); }

void BindScriptServices(const ScriptServices& services) { Bound() = services; }

ScopedScriptServices::ScopedScriptServices(const ScriptServices& services) : previous_(Bound()) {
    Bound() = services;
}

ScopedScriptServices::~ScopedScriptServices() { Bound() = previous_; }

}  // namespace vardo
