#pragma once
// The platform's pointer for tests of what asks it: a position the test
// sets, the moves asked of it, and a count of the re-checks asked for (each
// also posted as a subtype-11 mouse event when `post_rechecks` is set and an
// event loop exists).

#include <vector>

#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/pointer_control.h"

namespace vardo::test_support {

class FakePointerControl final : public PointerControl {
public:
    void PostPointerBack() override {
        ++rechecks;
        if (post_rechecks) PostMouseEvent(kMouseBackInWindow, position, kNoButton);
    }
    Point GetPointerPosition() override { return position; }
    void SetPointerPosition(Point point) override {
        moves.push_back(point);
        position = point;
    }

    Point position;
    std::vector<Point> moves;
    int rechecks = 0;
    bool post_rechecks = false;
};

}  // namespace vardo::test_support
