/*
 * Keeps a file-local pointer to the latest constructed PointerControl; destroying an earlier
 * object leaves a newer one in place.
 */
#include "engine/runtime/shell/pointer_control.h"

namespace vardo {
namespace {

PointerControl* the_pointer = nullptr;

}  // namespace

PointerControl::PointerControl() { the_pointer = this; }

PointerControl::~PointerControl() {
    if (the_pointer == this) the_pointer = nullptr;
}

PointerControl* PointerControl::Instance() { return the_pointer; }

}  // namespace vardo
