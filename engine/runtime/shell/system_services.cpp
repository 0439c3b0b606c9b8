/*
 * Registers the newest services object as the one Instance() returns.
 */
#include "engine/runtime/shell/system_services.h"

namespace vardo {
namespace {

SystemServices* the_services = nullptr;

}  // namespace

SystemServices::SystemServices() { the_services = this; }

SystemServices::~SystemServices() {
    // An older object destroyed after a newer one was made leaves the newer registration alone.
    if (the_services == this) the_services = nullptr;
}

SystemServices* SystemServices::Instance() { return the_services; }

void SystemServices::SetSoundMode(int32_t mode, const String& file_name) {
    (void)mode;
    (void)file_name;
}

}  // namespace vardo
