/*
 * Deletes an object with its last reference and keeps its live counter in step.
 */
#include "platform/scene/scene_object.h"

namespace vardo::platform::scene {

Object::~Object() {
    if (live_ != nullptr) --*live_;
}

void Object::Release() {
    if (--references_ == 0) delete this;
}

void Object::CountIn(std::shared_ptr<int64_t> live) {
    // Leaving the old counter first keeps repeated calls from counting twice.
    if (live_ != nullptr) --*live_;
    live_ = std::move(live);
    if (live_ != nullptr) ++*live_;
}

}  // namespace vardo::platform::scene
