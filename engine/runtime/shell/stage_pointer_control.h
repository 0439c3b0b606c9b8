#pragma once
// The pointer interface over the stage screen: the screen answers and moves
// the pointer in stage coordinates, the stage input knows where it was last
// seen.

#include "engine/runtime/shell/pointer_control.h"
#include "engine/runtime/shell/stage_input.h"
#include "platform/stage_screen.h"

namespace vardo {

class StagePointerControl final : public PointerControl {
public:
    // Both must outlive this object.
    StagePointerControl(platform::StageScreen& screen, const StageInput& input) : screen_(screen), input_(input) {}

    void PostPointerBack() override;
    Point GetPointerPosition() override;
    void SetPointerPosition(Point position) override;

private:
    platform::StageScreen& screen_;
    const StageInput& input_;
};

}  // namespace vardo
