#pragma once
// The wait cursor of the cursor manager's device: shown while a page prints,
// then the manager's current cursor again (the arrow when it has none to
// show, as before the title set one).

#include <memory>

#include "engine/devices/display/wait_cursor.h"
#include "platform/cursors.h"

namespace vardo {

class CursorManager;

class ManagedWaitCursor final : public WaitCursor {
public:
    // Both must outlive it; without a device nothing shows.
    ManagedWaitCursor(CursorManager& manager, platform::CursorDevice* device);
    ~ManagedWaitCursor() override;

    void Show() override;
    void Restore() override;

private:
    CursorManager& manager_;
    platform::CursorDevice* device_;
    std::unique_ptr<platform::PlatformCursor> wait_;
    std::unique_ptr<platform::PlatformCursor> arrow_;
};

}  // namespace vardo
