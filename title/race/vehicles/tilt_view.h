#pragma once
// The car in the air: five pictures of it tilted ("cvs_8x10_<player>up1",
// "up2", "down1", "down2" and "level", frames 0 to 4), stepped every
// 0.15 s through a jump's seven steps (up1, up2, level, level, up1, up2,
// down1) while the car climbs the course by at least 20 units a step, with
// the jump's start and landing sounds. Landed, the car drives on in its
// steering view where the jump ended.
//
// The steering view borrows three of them for a bridge's ramps: up1,
// level and down1 as its frames 0, 1 and 2. They stay the tilt view's.

#include <cstdint>

#include "title/race/vehicles/vehicle_view.h"

namespace vardo {

class Vehicle;

class TiltView final : public VehicleView {
public:
    static constexpr int16_t kUp1 = 0;
    static constexpr int16_t kUp2 = 1;
    static constexpr int16_t kDown1 = 2;
    static constexpr int16_t kDown2 = 3;
    static constexpr int16_t kLevel = 4;
    static constexpr int kJumpSteps = 7;
    static constexpr int16_t kJumpFrames[kJumpSteps] = {kUp1, kUp2, kLevel, kLevel, kUp1, kUp2, kDown1};
    static constexpr double kStepSeconds = 0.15;
    // The least a jump climbs in a step.
    static constexpr int32_t kLeastClimb = 20;

    // The canvases of the player's car, handed to the stage; frame 0.
    TiltView(vardo::Vehicle* vehicle, int16_t player, StageProxy* stage);

    // One step of the jump; after the seventh, the landing.
    void Advance() override;
    // The jump begins where the car is: straight up, the steering view
    // stopped and hidden, the tilt picture shown, the steps timed.
    void Start() override;
    // The jump dropped where it stands (the race starts again): its timer
    // stopped, its picture hidden, back at its first; nothing of it steps
    // or lands later.
    void Cancel();

    int StepCount() const { return steps_; }

private:
    void Land();

    vardo::Vehicle* car_;
    int steps_ = 0;
};

}  // namespace vardo
