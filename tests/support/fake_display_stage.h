#pragma once
// The stage as the display sees it, for tests of the display before the
// real stage: a dirty region the test sets, and counts of what the display
// asked of it.

#include "engine/devices/display/display_stage.h"

namespace vardo::test_support {

class FakeDisplayStage final : public DisplayStage {
public:
    RectList DirtyRects() const override { return dirty; }
    void ClearDirty() override {
        dirty.Clear();
        ++clears;
    }
    void RedrawDirty() override { ++dirty_redraws; }
    void RedrawAll() override { ++whole_redraws; }

    RectList dirty;
    int clears = 0;
    int dirty_redraws = 0;
    int whole_redraws = 0;
};

}  // namespace vardo::test_support
