/*
 * Holds one program-wide set of service pointers, all null until bound, which a scope can replace
 * and later restore.
 */
#include "engine/runtime/title/builtin_services.h"

namespace vardo {

namespace {

BuiltinServices& Bound() {
    static BuiltinServices services;
    return services;
}

}  // namespace

const BuiltinServices& CurrentBuiltinServices() { return Bound(); }

void BindBuiltinServices(const BuiltinServices& services) { Bound() = services; }

// The old set is copied before the body overwrites it, so nested scopes must end in reverse order.
ScopedBuiltinServices::ScopedBuiltinServices(const BuiltinServices& services) : previous_(Bound()) {
    Bound() = services;
}

ScopedBuiltinServices::~ScopedBuiltinServices() { Bound() = previous_; }

}  // namespace vardo
