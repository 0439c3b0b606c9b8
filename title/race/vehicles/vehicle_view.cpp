/*
 * Keeps a car's pictures in a flat table of canvases and works on the one that frame_ and sub_
 * select. A derived class fills the table through MakeCanvas and adds timers through MakeTimer;
 * the public calls then show, move and animate the current choice. Where the table has no canvas,
 * or there is no running timer, the calls do nothing or give 0 or false.
 */
#include "title/race/vehicles/vehicle_view.h"

#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/stage_proxy.h"

namespace vardo {
namespace {

bool InTable(int16_t frame, int16_t sub) {
    return frame >= 0 && frame < VehicleView::kFrames && sub >= 0 && sub < VehicleView::kSubFrames;
}

}  // namespace

VehicleView::VehicleView(Racer* vehicle) : vehicle_(vehicle) {}

VehicleView::~VehicleView() {
    // The timers first, so that none steps a view on its way out.
    for (std::unique_ptr<CycleTimer>& timer : timers_) timer->Stop();
    timers_.clear();
}

HitMaskCanvas* VehicleView::Canvas(int16_t frame, int16_t sub) const {
    // Three sub-frames lie side by side for each frame: frame 12, sub-frame 1 is entry 12 * 3 + 1
    // = 37.
    return InTable(frame, sub) ? canvases_[frame * kSubFrames + sub] : nullptr;
}

CycleTimer* VehicleView::Timer(int16_t index) const {
    return index >= 0 && static_cast<size_t>(index) < timers_.size() ? timers_[index].get() : nullptr;
}

void VehicleView::MakeCanvas(const std::string& name, int16_t frame, int16_t sub, StageProxy* stage) {
    if (!InTable(frame, sub)) return;
    auto canvas = std::make_unique<HitMaskCanvas>(name, nullptr, nullptr);
    if (stage != nullptr) stage->AdoptActor(canvas.get());
    // The table takes the plain pointer before the move below empties the unique_ptr.
    canvases_[frame * kSubFrames + sub] = canvas.get();
    own_canvases_.push_back(std::move(canvas));
}

// Timers are numbered in the order they are made, from 0; that number is what SetRunningTimer
// takes.
void VehicleView::MakeTimer(double period, std::function<void()> step) {
    const double moments[] = {period};
    auto timer = std::make_unique<CycleTimer>(std::span<const double>(moments), nullptr, nullptr, std::move(step));
    timer->SetRepeatMode(CycleTimer::kRepeatForEver);
    timers_.push_back(std::move(timer));
}

void VehicleView::MakeTimer(std::span<const double> moments, std::function<void()> step) {
    timers_.push_back(std::make_unique<CycleTimer>(moments, nullptr, nullptr, std::move(step)));
}

void VehicleView::DrawFrame(int32_t x, int32_t y, const ActorLink* actor, int16_t frame, int16_t sub) {
    if (HitMaskCanvas* canvas = Canvas(frame, sub)) canvas->DrawActor(x, y, actor, false);
}

void VehicleView::Show() {
    if (HitMaskCanvas* canvas = CurrentCanvas()) {
        // MoveTo shifts only the canvas current at the time, so one that becomes current later
        // must be centred before it shows.
        canvas->CentreOn(x_, y_);
        canvas->Show();
    }
}

void VehicleView::Hide() {
    if (HitMaskCanvas* canvas = CurrentCanvas()) canvas->Hide();
}

void VehicleView::Start() {
    if (CycleTimer* timer = Timer(running_)) timer->Play();
}

// Reaches only the timer that running_ names. Stop the old one before SetRunningTimer names
// another, or it plays on.
void VehicleView::Stop() {
    if (CycleTimer* timer = Timer(running_)) timer->Stop();
}

void VehicleView::SetFrame(int16_t frame) {
    if (!((frame >= 0 && frame <= 2) || (frame >= 12 && frame <= 20))) return;
    // Hide works on the current canvas, so it must run before frame_ changes; afterwards the old
    // picture would stay on the screen.
    Hide();
    frame_ = frame;
    Show();
}

void VehicleView::SetSub(int16_t sub) {
    if (sub < 0 || sub >= kSubFrames) return;
    // The same order as in SetFrame: hide by the old sub-frame, show by the new.
    Hide();
    sub_ = sub;
    Show();
}

bool VehicleView::LoadPicture(const std::string& path, int16_t frame, int16_t sub) {
    HitMaskCanvas* canvas = Canvas(frame, sub);
    return canvas != nullptr && canvas->LoadPicture(path, false);
}

// The canvas is not added to own_canvases_, so its lender must keep it alive while it is in the
// table.
void VehicleView::SetCanvas(HitMaskCanvas* canvas, int16_t frame) {
    if (InTable(frame, 0)) canvases_[frame * kSubFrames] = canvas;
}

int32_t VehicleView::CentreX() {
    HitMaskCanvas* canvas = CurrentCanvas();
    return canvas != nullptr ? canvas->GetCentreX() : 0;
}

int32_t VehicleView::CentreY() {
    HitMaskCanvas* canvas = CurrentCanvas();
    return canvas != nullptr ? canvas->GetCentreY() : 0;
}

int32_t VehicleView::Left() {
    HitMaskCanvas* canvas = CurrentCanvas();
    return canvas != nullptr ? canvas->GetX() : 0;
}

int32_t VehicleView::Top() {
    HitMaskCanvas* canvas = CurrentCanvas();
    return canvas != nullptr ? canvas->GetY() : 0;
}

bool VehicleView::IsRunning() {
    CycleTimer* timer = Timer(running_);
    return timer != nullptr && timer->IsPlaying();
}

void VehicleView::MoveTo(int32_t x, int32_t y) {
    // Stored even without a canvas, so that a later Show finds the right place.
    x_ = x;
    y_ = y;
    if (HitMaskCanvas* canvas = CurrentCanvas()) canvas->CentreOn(x, y);
}

// Tells a missing canvas from one that really is at 0, which CentreX, CentreY, Left and Top
// cannot.
bool VehicleView::HasFrame() { return CurrentCanvas() != nullptr; }

}  // namespace vardo
