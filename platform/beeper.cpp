/*
 * Hands out the installed beeper, or a process-wide counting one while the installed pointer is
 * null.
 */
#include "platform/beeper.h"

namespace vardo::platform {
namespace {
Beeper* installed_beeper = nullptr;
}

Beeper& SystemBeeper() {
    static CountingBeeper headless;
    return installed_beeper != nullptr ? *installed_beeper : headless;
}

void InstallBeeper(Beeper* beeper) { installed_beeper = beeper; }

}  // namespace vardo::platform
