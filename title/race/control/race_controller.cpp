#include "title/race/control/race_controller.h"

#include "title/framework/screens/root_document.h"
#include "title/race/base/race_document.h"
#include "title/race/control/race_screen_side.h"
#include "title/race/course/race_course.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

template <typename Item>
void AddOnce(ShortPtrList<Item>& list, Item* item) {
    if (item == nullptr) return;
    for (int16_t i = 0; i < list.Count(); ++i) {
        if (list.ItemAt(i) == item) {
            list.SetCursor(i);
            return;
        }
    }
    if (list.Append(item) == 0) delete item;
}

}  // namespace

RaceController::RaceController(RaceMode mode, RaceScreenSide* screen) : screen_(screen), mode_(mode) {
    courses_.SetOwnsItems(true);
    racers_.SetOwnsItems(true);
    if (screen_ != nullptr) lap_total_ = screen_->LapTotal();
}

RaceController::~RaceController() {
    // The racers drive on the courses: they go first.
    racers_.ClearOwned();
    courses_.ClearOwned();
}

void RaceController::AddCourse(RaceCourse* course) { AddOnce(courses_, course); }
void RaceController::AddRacer(Vehicle* racer) { AddOnce(racers_, racer); }

void RaceController::Start() {
    if (screen_ != nullptr) screen_->PlayRaceTimer();
    for (int16_t i = 0; i < racers_.Count(); ++i) racers_.ItemAt(i)->Start();
    running_ = true;
}

void RaceController::Stop() {
    running_ = false;
    if (screen_ != nullptr) screen_->StopRaceTimer();
    for (int16_t i = 0; i < racers_.Count(); ++i) racers_.ItemAt(i)->Stop();
}

void RaceController::Pause() {
    running_ = false;
    if (screen_ != nullptr) screen_->StopRaceTimer();
    for (int16_t i = 0; i < racers_.Count(); ++i) racers_.ItemAt(i)->Pause();
}

void RaceController::Resume() {
    running_ = true;
    if (screen_ != nullptr) screen_->PlayRaceTimer();
    for (int16_t i = 0; i < racers_.Count(); ++i) racers_.ItemAt(i)->Resume();
}

void RaceController::AdvanceClock() {
    ++tenths_;
    clock_.minutes = static_cast<int32_t>(tenths_ / 600);
    clock_.seconds = static_cast<int32_t>((tenths_ / 10) % 60);
    clock_.tenths = static_cast<int32_t>(tenths_ % 10);
}

void RaceController::Tick() {
    racers_.ResetCursor();
    if (!running_) return;
    if (tick_parity_ == 1) {
        tick_parity_ = 0;
        AdvanceClock();
    } else {
        tick_parity_ = 1;
    }
    // The cursor names the racer being updated.
    for (int16_t i = 0; i < racers_.Count(); ++i) {
        racers_.SetCursor(i);
        racers_.ItemAt(i)->Update();
    }
}

void RaceController::SetInputMode(InputMode mode) {
    input_ = mode;
    if (mode != InputMode::kPlayback) return;
    if (RootDocument* document = RaceDocument()) {
        for (ShortPtrList<int32_t>& list : document->input_lists) list.ResetCursor();
    }
}

void RaceController::LogSpeeds() {
    RootDocument* document = RaceDocument();
    if (document == nullptr) return;
    for (int16_t i = 0; i < racers_.Count(); ++i) {
        const Vehicle* racer = racers_.ItemAt(i);
        const int16_t player = racer->PlayerNumber();
        if (player != kFirstPlayer && player != kSecondPlayer) continue;
        auto* speed = new int16_t(static_cast<int16_t>(racer->Speed()));
        // A full log keeps no more.
        if (document->speed_logs[player - 1].Append(speed) == 0) delete speed;
    }
}

bool RaceController::OnFinish(Racer* /*racer*/) { return !running_; }

}  // namespace vardo
