/*
 * Shows the car by heading frame, each with sub-frames that a timer cycles through. The
 * constructor makes the canvases and one timer for each period; the speed then selects which timer
 * runs. Hit masks are looked up by frame alone, and loading reads a mask file only for sub-frame
 * 0.
 */
#include "title/race/vehicles/steering_view.h"

#include "title/framework/proxies/cycle_timer.h"

namespace vardo {

SteeringView::SteeringView(Racer* vehicle, int16_t player, StageProxy* stage) : VehicleView(vehicle) {
    for (int16_t frame = kFirstFrame; frame <= kLastFrame; ++frame) {
        for (int16_t sub = 0; sub < kSubFrames; ++sub) {
            MakeCanvas("cvs_8x10_" + std::to_string(player) + "car" + std::to_string(frame) + "_" +
                           std::to_string(sub),
                       frame, sub, stage);
        }
    }
    // A timer's place in kPeriods is the index SetSpeedRate picks, so the order of the periods
    // matters.
    for (const double period : kPeriods) MakeTimer(period, [this] { Advance(); });
    SetCurrent(kStraightFrame, 0);
}

void SteeringView::DrawFrame(int32_t x, int32_t y, const ActorLink* actor, int16_t frame, int16_t sub) {
    if (HitMaskCanvas* canvas = Canvas(frame, sub)) canvas->DrawActor(x, y, actor, sub == 0);
}

void SteeringView::Advance() {
    Hide();
    // Wraps to 0 after the last sub-frame, while the heading frame stays.
    SetCurrent(Frame(), static_cast<int16_t>((Sub() + 1) % kSubFrames));
    Show();
}

void SteeringView::SetSpeedRate(int32_t speed) {
    // One timer for each ten units of speed: 37 gives 3, and everything from 40 up gives 4.
    const auto index = static_cast<int16_t>(speed < 50 ? speed / 10 : 4);
    // The same timer is left running, since stopping and playing it again at each call would
    // disturb its period.
    if (index == RunningTimer()) return;
    if (CycleTimer* running = Timer(RunningTimer())) running->Stop();
    SetRunningTimer(index);
    if (CycleTimer* timer = Timer(index)) timer->Play();
}

void SteeringView::Reset() {
    SetCurrent(kStraightFrame, 0);
    SetRunningTimer(0);
}

const HitMask* SteeringView::GetMask(int16_t frame) const {
    const HitMaskCanvas* canvas = MaskCanvas(frame);
    return canvas != nullptr ? &canvas->GetMask() : nullptr;
}

void SteeringView::AdoptMask(int16_t frame, const HitMask& mask) {
    if (HitMaskCanvas* canvas = MaskCanvas(frame)) canvas->AdoptMask(mask);
}

bool SteeringView::LoadFrame(const std::string& picture_path, const std::string& mask_path, int16_t frame,
                             int16_t sub) {
    HitMaskCanvas* canvas = Canvas(frame, sub);
    if (canvas == nullptr) return false;
    if (sub != 0) return canvas->LoadPicture(picture_path, false);
    // A failed mask read does not fail the load: the picture is still loaded, with the flag set,
    // and the result is the picture's alone.
    const bool mask_read = canvas->ReadMaskFile(mask_path);
    return canvas->LoadPicture(picture_path, !mask_read);
}

}  // namespace vardo
