#pragma once
// The slow see-saw of an interlude's terrain picture: its top travels a
// pixel a tick from 0 up to -50 and back. A picture placed outside that
// range is first brought to the nearer end; else, moving away from the
// range, it would never turn.

#include <cstdint>

namespace vardo {

class SeeSaw {
public:
    static constexpr int32_t kTop = 0;
    static constexpr int32_t kBottom = -50;

    // The picture's next top from its top now.
    int32_t Step(int32_t y);
    bool MovingUp() const { return moving_up_; }

private:
    bool moving_up_ = true;
};

}  // namespace vardo
