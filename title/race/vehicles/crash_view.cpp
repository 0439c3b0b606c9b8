/*
 * Runs the car's crash as a chain driven first by timers and then by an event. Starting hides the
 * steering picture, shows the crash picture and runs the step timer; each step moves on one frame,
 * until the last starts the hide timer and the puff. The puff's end, or its absence, finishes the
 * crash and hands the car back. Cancelling breaks the chain without that hand-over.
 */
#include "title/race/vehicles/crash_view.h"

#include <string>

#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/race/base/race_kinds.h"
#include "title/race/base/race_numbers.h"
#include "title/race/sounds/race_sound_bank.h"
#include "title/race/vehicles/directions.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

constexpr int kSteps = CrashView::kLastFrame - CrashView::kFirstFrame + 1;

void PlayRow(RaceObjectKind row, int32_t variant) {
    if (RaceSoundBank* bank = RaceSoundBank::Current()) bank->Play(row, variant);
}

}  // namespace

CrashView::CrashView(vardo::Vehicle* vehicle, int16_t player, StageProxy* stage)
    : VehicleView(vehicle), car_(vehicle) {
    const std::string prefix = "cvs_8x10_" + std::to_string(player) + "crash_";
    for (int16_t frame = kFirstFrame; frame <= kLastFrame; ++frame) {
        MakeCanvas(prefix + std::to_string(frame - kFirstFrame), frame, 0, stage);
    }
    // The sixteen steps, each at its time from the start; the last brings
    // the puff.
    double steps[kSteps];
    // There are 40 - 25 + 1 = 16 steps, so the times run from 0.05 to 0.80 seconds.
    for (int step = 0; step < kSteps; ++step) steps[step] = kStepSeconds * (step + 1);
    // Made before the hide timer because the timers are addressed by number, 0 for the steps and 1
    // for hiding.
    MakeTimer(std::span<const double>(steps), [this] { Advance(); });
    const double hide[] = {kHideSeconds};
    // The last picture, whichever frame is current by then.
    MakeTimer(std::span<const double>(hide), [this] {
        if (HitMaskCanvas* last = Canvas(kLastFrame, 0)) last->Hide();
    });
    end_sprite_ = std::make_unique<SpriteProxy>("spr_8x10_" + std::to_string(player) + "endOfCrash", this, nullptr);
    if (stage != nullptr) stage->AdoptActor(end_sprite_.get());
    SetCurrent(kFirstFrame, 0);
}

CrashView::~CrashView() = default;

void CrashView::Start() {
    MoveTo(car_->CentreX(), car_->CentreY());
    car_->HideShadowsAndEffects();
    car_->Steering().Hide();
    Show();
    SetRunningTimer(kStepTimer);
    VehicleView::Start();
    PlayRow(race_kinds::kCrash, RaceSoundBank::kRandomVariant);
}

void CrashView::Stop() {
    VehicleView::Stop();
    if (CycleTimer* hide = Timer(kHideTimer)) hide->Stop();
}

void CrashView::Cancel() {
    Stop();
    Hide();
    // The puff may end before the 0.3 seconds are up; the current frame is then 25 again while the
    // last picture still shows, so hiding the current one is not enough.
    if (HitMaskCanvas* last = Canvas(kLastFrame, 0)) last->Hide();
    if (puff_playing_ && end_sprite_ != nullptr) {
        end_sprite_->Stop();
        end_sprite_->Hide();
        end_sprite_->Rewind();
    }
    puff_playing_ = false;
    SetCurrent(kFirstFrame, 0);
}

void CrashView::Advance() {
    // Taken before the picture changes, so that the next one is placed from the same centre.
    const int32_t cx = CentreX();
    const int32_t cy = CentreY();
    Hide();
    // The first fifteen steps go from frame 25 to 40; the sixteenth finds 40 and ends the spin.
    if (Frame() >= kLastFrame) {
        Show();
        VehicleView::Stop();
        PlayRow(race_kinds::kEndOfCrash, 0);
        if (CycleTimer* hide = Timer(kHideTimer)) hide->Play();
        if (end_sprite_ != nullptr) end_sprite_->MoveTo(cx, cy);
        PlayEndSprite();
        return;
    }
    SetCurrent(static_cast<int16_t>(Frame() + 1), 0);
    // On along the heading at a third of the speed, in whole units.
    const int32_t third = car_->Speed() / 3;
    const Direction direction = DirectionEntry(DirectionOfHeading(car_->Heading()));
    // At speed 100 and heading 16 the third is 33, and the move is 0 across and 33 up.
    MoveTo(cx + WholePart(third * direction.cos), cy + WholePart(-third * direction.sin));
    Show();
}

void CrashView::PlayEndSprite() {
    // With no actor to play there would be no end event to wait for, so the crash finishes
    // directly.
    if (end_sprite_ == nullptr || end_sprite_->BoundActor() == nullptr) {
        Finish();
        return;
    }
    // Set before Play, so that an end reported during the call itself is already recognised by
    // HandleEvent.
    puff_playing_ = true;
    end_sprite_->Show();
    end_sprite_->Play();
}

bool CrashView::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // Any end of the puff, a failed start among them, ends the crash.
    if (!puff_playing_ || !IsMediaEnd(event) || end_sprite_ == nullptr || !end_sprite_->IsSource(source)) {
        return EventTarget::HandleEvent(event, source, argument);
    }
    end_sprite_->Hide();
    end_sprite_->Rewind();
    Finish();
    return true;
}

void CrashView::Finish() {
    // Cleared before the car is told, so the puff no longer counts as in progress when EndCrash
    // runs.
    puff_playing_ = false;
    SetCurrent(kFirstFrame, 0);
    car_->EndCrash();
}

}  // namespace vardo
