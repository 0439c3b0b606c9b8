#pragma once
// The car as it drives: nine headings (frames 12 to 20, "cvs_8x10_<player>
// car<frame>_<sub>"), each with three pictures of its wheels turning
// (sub-frames 0 to 2), stepped round by one of five timers that the speed
// picks: every 0.4 s at speeds 0 to 9, 0.32 s, 0.24 s, 0.16 s, and every
// 0.08 s from 50 on. A picture taken into sub-frame 0 gives the heading's
// mask.

#include <cstdint>
#include <string>

#include "title/race/vehicles/vehicle_view.h"

namespace vardo {

class SteeringView final : public VehicleView {
public:
    static constexpr int16_t kFirstFrame = 12;
    static constexpr int16_t kLastFrame = 20;
    static constexpr int16_t kStraightFrame = 16;
    static constexpr double kPeriods[5] = {0.4, 0.32, 0.24, 0.16, 0.08};

    // The canvases of the player's car, handed to the stage; frame 16,
    // sub-frame 0, the first timer.
    SteeringView(Racer* vehicle, int16_t player, StageProxy* stage);

    // Sub-frame 0's mask built after the picture is taken.
    void DrawFrame(int32_t x, int32_t y, const ActorLink* actor, int16_t frame, int16_t sub) override;
    // The next sub-frame shown: 0, 1, 2, 0, ...
    void Advance() override;

    // Timer speed div 10, or 4 from speed 50; when that is not the running
    // one, the running one stops and the new one starts.
    void SetSpeedRate(int32_t speed);
    // Frame 16, sub-frame 0, the first timer.
    void Reset();
    // The mask of the frame's sub-frame 0; none without a canvas there.
    HitMaskCanvas* MaskCanvas(int16_t frame) const { return Canvas(frame, 0); }
    const HitMask* GetMask(int16_t frame) const;
    // The frame's sub-frame 0 takes another record's mask (the copy of a
    // car shows the masks of the car it copies).
    void AdoptMask(int16_t frame, const HitMask& mask);

    // A frame from its files: for sub-frame 0 the mask file, and the
    // picture, whose mask is built only when the mask file could not be
    // read; other sub-frames the picture alone. Whether the picture loaded.
    bool LoadFrame(const std::string& picture_path, const std::string& mask_path, int16_t frame, int16_t sub);
};

}  // namespace vardo
