/*
 * Keeps the pointer to the current hooks object and gives the hooks harmless defaults, so a
 * subclass overrides only those it needs.
 */
#include "engine/runtime/title/platform_hooks.h"

namespace vardo {
namespace {

PlatformHooks* the_hooks = nullptr;

}  // namespace

PlatformHooks::PlatformHooks() { the_hooks = this; }

PlatformHooks::~PlatformHooks() {
    // Another object may have been constructed since and taken over the pointer; destroying this
    // one must then leave it alone.
    if (the_hooks == this) the_hooks = nullptr;
}

PlatformHooks* PlatformHooks::Instance() { return the_hooks; }

void PlatformHooks::SwitchBegun(uint16_t, int32_t) {}
void PlatformHooks::ScreenEntered(uint16_t) {}
void PlatformHooks::LoadRequested(uint16_t, int32_t) {}
void PlatformHooks::ContextLoaded(uint16_t) {}
void PlatformHooks::LoadCancelled(uint16_t) {}
void PlatformHooks::RequestEnded(uint16_t) {}
void PlatformHooks::ContextUnloaded(uint16_t) {}

String PlatformHooks::TitleName() { return String(std::string_view()); }

std::string_view PlatformHooks::LanguageName() { return std::string_view(); }

}  // namespace vardo
