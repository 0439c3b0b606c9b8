/*
 * Keeps one shared cursor pointer; a scoped object copies it when built, so Show and Restore reach
 * the same cursor even after a rebind.
 */
#include "engine/devices/display/wait_cursor.h"

namespace vardo {

namespace {

WaitCursor* bound_cursor = nullptr;

}  // namespace

WaitCursor* WaitCursor::Instance() { return bound_cursor; }

void WaitCursor::Bind(WaitCursor* cursor) { bound_cursor = cursor; }

ScopedWaitCursor::ScopedWaitCursor() : cursor_(bound_cursor) {
    if (cursor_ != nullptr) cursor_->Show();
}

ScopedWaitCursor::~ScopedWaitCursor() {
    if (cursor_ != nullptr) cursor_->Restore();
}

}  // namespace vardo
