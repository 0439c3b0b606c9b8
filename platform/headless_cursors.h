#pragma once
// Cursors without a display, for tests and runs with no window: the device
// records which cursor shows, each time one is shown, and how many of its
// cursors exist.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/cursors.h"

namespace vardo::platform {

class HeadlessCursorDevice final : public CursorDevice {
public:
    std::unique_ptr<PlatformCursor> MakeCursor(CursorShape shape) override;

    // The shape of every show, in order.
    const std::vector<CursorShape>& Shown() const { return shown_; }
    // What shows now; none before the first show, or after the cursor shown
    // last was destroyed.
    std::optional<CursorShape> Current() const;
    // Cursors made and not yet destroyed.
    size_t LiveCursors() const { return live_; }
    void ClearRecording() { shown_.clear(); }

private:
    class RecordedCursor;

    std::vector<CursorShape> shown_;
    const PlatformCursor* current_ = nullptr;
    size_t live_ = 0;
};

}  // namespace vardo::platform
