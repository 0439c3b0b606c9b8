/*
 * Plays a car's jump as a run of timed steps. Start takes the car over from its steering view, and
 * the timer then calls Advance. Once steps_ has gone through the seven jump frames, the next call
 * lands, gives the place back to the steering view and frees the car through EndJump.
 */
#include "title/race/vehicles/tilt_view.h"

#include <string>

#include "title/framework/proxies/cycle_timer.h"
#include "title/race/base/race_kinds.h"
#include "title/race/base/race_numbers.h"
#include "title/race/sounds/race_sound_bank.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

void PlayRow(RaceObjectKind row) {
    if (RaceSoundBank* bank = RaceSoundBank::Current()) bank->Play(row, 0);
}

}  // namespace

TiltView::TiltView(vardo::Vehicle* vehicle, int16_t player, StageProxy* stage) : VehicleView(vehicle), car_(vehicle) {
    const std::string prefix = "cvs_8x10_" + std::to_string(player);
    MakeCanvas(prefix + "up1", kUp1, 0, stage);
    MakeCanvas(prefix + "up2", kUp2, 0, stage);
    MakeCanvas(prefix + "down1", kDown1, 0, stage);
    MakeCanvas(prefix + "down2", kDown2, 0, stage);
    MakeCanvas(prefix + "level", kLevel, 0, stage);
    // The seven steps and the landing, each at its time from the start.
    double moments[kJumpSteps + 1];
    // Eight moments, from 0.15 s to 1.2 s: the first seven each show a jump frame, and the eighth
    // finds steps_ at 7 and lands.
    for (int step = 0; step <= kJumpSteps; ++step) moments[step] = kStepSeconds * (step + 1);
    MakeTimer(std::span<const double>(moments), [this] { Advance(); });
    SetCurrent(kUp1, 0);
}

void TiltView::Start() {
    MoveTo(car_->CentreX(), car_->CentreY());
    car_->SetHeading(16);
    car_->Steering().Stop();
    car_->Steering().Hide();
    Show();
    VehicleView::Start();
    PlayRow(race_kinds::kJumpStart);
}

void TiltView::Cancel() {
    Stop();
    Hide();
    steps_ = 0;
    SetCurrent(kUp1, 0);
}

void TiltView::Advance() {
    const int32_t cx = CentreX();
    const int32_t cy = CentreY();
    Hide();
    if (steps_ >= kJumpSteps) {
        MoveTo(cx, cy);
        Land();
        return;
    }
    SetCurrent(kJumpFrames[steps_++], 0);
    // Speed 20 gives 15, so the car climbs the least, 20; speed 100 gives 75 and climbs 75.
    const int32_t distance = WholePart(car_->Speed() * 0.75);
    const int32_t offset = distance < kLeastClimb ? -kLeastClimb : -distance;
    MoveTo(cx, cy + offset);
    // The copies are brought along by their cars.
    if (car_->PlayerNumber() == kFirstPlayer || car_->PlayerNumber() == kSecondPlayer) {
        car_->FollowCourse(offset);
        // The steering view is moved along although it is hidden, and this also scrolls the course
        // under the jump.
        car_->MoveBy(0, offset);
    }
    car_->RefreshShadow();
    Show();
}

void TiltView::Land() {
    PlayRow(race_kinds::kJumpLanding);
    Stop();
    car_->Steering().MoveTo(StoredX(), StoredY());
    car_->RefreshShadow();
    SetCurrent(kUp1, 0);
    steps_ = 0;
    car_->Steering().Show();
    car_->Steering().Start();
    car_->EndJump();
}

}  // namespace vardo
