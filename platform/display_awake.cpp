/*
 * Passes each call on to a single process-wide function pointer, which is null until something is
 * installed.
 */
#include "platform/display_awake.h"

namespace vardo::platform {

namespace {
KeepAwakeFunction installed_keep_awake = nullptr;
}

void KeepDisplayAwake() {
    if (installed_keep_awake != nullptr) installed_keep_awake();
}

void InstallKeepDisplayAwake(KeepAwakeFunction function) { installed_keep_awake = function; }

}  // namespace vardo::platform
