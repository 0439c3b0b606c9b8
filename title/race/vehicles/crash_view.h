#pragma once
// The car spinning out: sixteen pictures of it turning ("cvs_8x10_<player>
// crash_0" to "crash_15", frames 25 to 40), stepped every 0.05 s while the
// picture drifts along the car's heading at a third of its speed a step,
// with one of the crash's sounds at random. After the last picture the
// end-of-crash puff ("spr_8x10_<player>endOfCrash") plays where the car
// stopped, with its sound, and 0.3 s later the crash picture hides. The
// puff's end gives the car back to its steering view.
//
// A puff the title lacks, or one that cannot play, gives the car back at
// once: a crash always ends.

#include <cstdint>
#include <memory>

#include "title/framework/base/event_target.h"
#include "title/race/vehicles/vehicle_view.h"

namespace vardo {

class SpriteProxy;
class Vehicle;

class CrashView final : public VehicleView, public EventTarget {
public:
    static constexpr int16_t kFirstFrame = 25;
    static constexpr int16_t kLastFrame = 40;
    static constexpr double kStepSeconds = 0.05;
    static constexpr double kHideSeconds = 0.3;

    // The canvases and the puff of the player's car, handed to the stage;
    // frame 25.
    CrashView(vardo::Vehicle* vehicle, int16_t player, StageProxy* stage);
    ~CrashView() override;

    // The crash begins where the car is.
    void Start() override;
    // One step of the spin; at the last picture, the puff.
    void Advance() override;
    // The crash step timer stopped, and the hide timer with it.
    void Stop() override;
    // The crash dropped where it stands (the race starts again): nothing of
    // it shows or ends later, and the car is not given back.
    void Cancel();
    // From its start until the car is given back.
    bool InProgress() { return IsRunning() || puff_playing_; }

    SpriteProxy* EndSprite() const { return end_sprite_.get(); }
    // The puff's end.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

private:
    static constexpr int16_t kStepTimer = 0;
    static constexpr int16_t kHideTimer = 1;

    void PlayEndSprite();
    // The car recovers; the view back at its first picture.
    void Finish();

    vardo::Vehicle* car_;
    std::unique_ptr<SpriteProxy> end_sprite_;
    bool puff_playing_ = false;
};

}  // namespace vardo
