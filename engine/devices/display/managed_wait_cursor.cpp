/*
 * Makes each of its two cursors at first use and keeps it for later calls; after the wait, the
 * manager chooses what shows whenever it has a cursor for its current id.
 */
#include "engine/devices/display/managed_wait_cursor.h"

#include "engine/devices/display/cursor_manager.h"

namespace vardo {

ManagedWaitCursor::ManagedWaitCursor(CursorManager& manager, platform::CursorDevice* device)
    : manager_(manager), device_(device) {}

ManagedWaitCursor::~ManagedWaitCursor() = default;

void ManagedWaitCursor::Show() {
    if (device_ == nullptr) return;
    if (wait_ == nullptr) wait_ = device_->MakeCursor(platform::CursorShape::kWait);
    wait_->Show();
}

void ManagedWaitCursor::Restore() {
    if (device_ == nullptr) return;
    if (manager_.CursorOf(manager_.CurrentId()) != nullptr) {
        manager_.ApplyCursor();
        return;
    }
    if (arrow_ == nullptr) arrow_ = device_->MakeCursor(platform::CursorShape::kArrow);
    arrow_->Show();
}

}  // namespace vardo
