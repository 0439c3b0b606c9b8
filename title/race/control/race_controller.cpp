/*
 * Runs a race tick by tick and decides when it ends. Tick moves the clock, then updates the racers
 * in list order, with the list's cursor on the one being updated, which MarkLeader relies on.
 * OnLapLine and OnFinish look the given racer up in the list and compare its lap with the lap
 * total. Outside a time trial the first finish starts the end timer, whose callback comes back
 * into OnFinish without a racer. Once running_ is false, OnFinish changes nothing and Tick moves
 * neither clock nor racers.
 */
#include "title/race/control/race_controller.h"

#include <span>
#include <vector>

#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_document.h"
#include "title/race/control/race_screen_side.h"
#include "title/race/course/race_course.h"
#include "title/race/display/race_hud.h"
#include "title/race/display/race_minimap.h"
#include "title/race/vehicles/vehicle.h"
#include "title/records/awards.h"

namespace vardo {
namespace {

constexpr uint16_t kStraightUp = 16;
// A time trial's second time, behind the car's own.
constexpr uint32_t kTimeTrialMargin = 1000;

// False when the item is gone: a full list deletes it.
template <typename Item>
bool AddOnce(ShortPtrList<Item>& list, Item* item) {
    if (item == nullptr) return false;
    for (int16_t i = 0; i < list.Count(); ++i) {
        if (list.ItemAt(i) == item) {
            list.SetCursor(i);
            return true;
        }
    }
    // Append returns 0 when the list did not take the item. The caller has handed it over by then,
    // so it is deleted here rather than leaked.
    if (list.Append(item) != 0) return true;
    delete item;
    return false;
}

std::vector<int16_t> Speeds(const ShortPtrList<int16_t>& log) {
    std::vector<int16_t> speeds;
    for (int16_t i = 0; i < log.Count(); ++i) speeds.push_back(*log.ItemAt(i));
    return speeds;
}

}  // namespace

RaceController::RaceController(RaceMode mode, RaceScreenSide* screen) : screen_(screen), mode_(mode) {
    courses_.SetOwnsItems(true);
    racers_.SetOwnsItems(true);
    huds_.SetOwnsItems(true);
    if (screen_ != nullptr) lap_total_ = screen_->LapTotal();
}

RaceController::~RaceController() {
    // The timer's callback captures this controller, so the timer goes before the lists that the
    // callback would reach.
    if (end_timer_ != nullptr) end_timer_->Stop();
    end_timer_.reset();
    // The racers drive on the courses: they go first.
    racers_.ClearOwned();
    courses_.ClearOwned();
    huds_.ClearOwned();
}

void RaceController::AddCourse(RaceCourse* course) { AddOnce(courses_, course); }
void RaceController::AddHud(RaceHud* hud) { AddOnce(huds_, hud); }

void RaceController::AddRacer(Vehicle* racer) {
    // After a false the racer may already be deleted and must not be touched. A racer added before
    // the minimap gets it later from SetMinimap, so the two calls work in either order.
    if (!AddOnce(racers_, racer) || minimap_ == nullptr) return;
    racer->SetMinimap(minimap_);
    minimap_->AddRacer(racer);
}

void RaceController::SetMinimap(RaceMinimap* minimap) {
    minimap_ = minimap;
    for (int16_t i = 0; i < racers_.Count(); ++i) {
        racers_.ItemAt(i)->SetMinimap(minimap);
        if (minimap != nullptr) minimap->AddRacer(racers_.ItemAt(i));
    }
}

void RaceController::PrepareAll() {
    for (int16_t i = 0; i < courses_.Count(); ++i) courses_.ItemAt(i)->PrepareTiles();
    for (int16_t i = 0; i < huds_.Count(); ++i) huds_.ItemAt(i)->Show();
    for (int16_t i = 0; i < racers_.Count(); ++i) {
        racers_.ItemAt(i)->Steering().Show();
        racers_.ItemAt(i)->RefreshMinimap();
    }
    if (minimap_ != nullptr) minimap_->Show();
    // The markers again, now that the canvas has its place.
    for (int16_t i = 0; i < racers_.Count(); ++i) racers_.ItemAt(i)->RefreshMinimap();
}

// Leaves running_, the lap total, the minimap and the input mode as they are. The markers are
// refreshed last, once the courses have placed the racers at the start.
void RaceController::Reset() {
    end_timer_fired_ = resuming_ = snapshot_taken_ = final_lap_ = false;
    winner_ = 0;
    tick_parity_ = 0;
    tenths_ = 0;
    clock_ = Clock();
    finish_times_[0] = finish_times_[1] = 0;
    recorded_.reset();
    // The end timer must be gone, not merely stopped: OnFinish makes one only while the pointer is
    // null, so a leftover would leave the next race without its time limit.
    if (end_timer_ != nullptr) end_timer_->Stop();
    end_timer_.reset();
    for (int16_t i = 0; i < courses_.Count(); ++i) courses_.ItemAt(i)->ResetTiles();
    for (int16_t i = 0; i < racers_.Count(); ++i) racers_.ItemAt(i)->Reset();
    if (courses_.Count() >= 1) courses_.ItemAt(0)->PlaceAtStart(kFirstPlayer);
    if (courses_.Count() >= 2) courses_.ItemAt(1)->PlaceAtStart(kSecondPlayer);
    for (int16_t i = 0; i < racers_.Count(); ++i) {
        racers_.ItemAt(i)->Steering().Show();
        racers_.ItemAt(i)->RefreshMinimap();
    }
}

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

// Undoes Pause. It does not set resuming_, so a race that was merely paused still records its
// results.
void RaceController::Resume() {
    running_ = true;
    if (screen_ != nullptr) screen_->PlayRaceTimer();
    for (int16_t i = 0; i < racers_.Count(); ++i) racers_.ItemAt(i)->Resume();
}

void RaceController::RestoreClock(int16_t tick_parity, uint32_t tenths) {
    // Tick compares the toggle with exactly 1, so any other non-zero value becomes 1 here.
    tick_parity_ = tick_parity != 0 ? 1 : 0;
    tenths_ = tenths;
    SetClockFields();
}

void RaceController::AdvanceClock() {
    ++tenths_;
    SetClockFields();
}

void RaceController::SetClockFields() {
    // Worked out from the total each time, with no carrying between fields: 754 tenths give 754 /
    // 600 = 1 minute, 75 % 60 = 15 seconds and 4 tenths.
    clock_.minutes = static_cast<int32_t>(tenths_ / 600);
    clock_.seconds = static_cast<int32_t>((tenths_ / 10) % 60);
    clock_.tenths = static_cast<int32_t>(tenths_ % 10);
}

void RaceController::Tick() {
    racers_.ResetCursor();
    if (running_) {
        // From 0, the first tick only raises the toggle and the second adds a tenth: after 7 ticks
        // the clock has 3 tenths and the toggle is 1. The clock moves before the racers, so a
        // finish in this tick is timed with the new value.
        if (tick_parity_ == 1) {
            tick_parity_ = 0;
            AdvanceClock();
        } else {
            tick_parity_ = 1;
        }
        // The cursor names the racer being updated.
        for (int16_t i = 0; i < racers_.Count(); ++i) {
            // running_ is not looked at again inside the loop: if the race stops during one
            // racer's update, the racers after it still get theirs.
            racers_.SetCursor(i);
            racers_.ItemAt(i)->Update();
        }
    }
    // After every racer of the tick has moved.
    if (final_lap_ && !snapshot_taken_) {
        snapshot_taken_ = true;
        if (screen_ != nullptr) screen_->SaveSnapshot();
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

// Compares addresses only. For a racer that is not in the list the result is null: OnLapLine then
// ignores it, and OnFinish does not count it as a finisher.
Vehicle* RaceController::Listed(const Racer* racer) {
    if (racer == nullptr) return nullptr;
    for (int16_t i = 0; i < racers_.Count(); ++i) {
        if (static_cast<const Racer*>(racers_.ItemAt(i)) == racer) return racers_.ItemAt(i);
    }
    return nullptr;
}

int RaceController::ListIndex(const Vehicle* racer) {
    // Stops at two because finish_times_ has two places, which follow the list order and not the
    // player numbers. For a racer further down, the -1 makes Finish store no time.
    for (int16_t i = 0; i < racers_.Count() && i < 2; ++i) {
        if (racers_.ItemAt(i) == racer) return i;
    }
    return -1;
}

uint32_t RaceController::FinishTime(int index) const { return index == 0 || index == 1 ? finish_times_[index] : 0; }

void RaceController::Finish(Vehicle& racer) {
    racer.MarkFinished();
    const int index = ListIndex(&racer);
    if (index >= 0) finish_times_[index] = tenths_;
}

void RaceController::OnLapLine(Racer* racer) {
    Vehicle* car = Listed(racer);
    if (car == nullptr || car->Lap() != lap_total_) return;
    if (screen_ != nullptr) {
        screen_->PlayFlagWaver(1);
        if (mode_ == kTwoPlayers) screen_->PlayFlagWaver(2);
    }
    // A resumed race waves the flag too but does not set final_lap_, which is what keeps Tick from
    // saving a snapshot for it.
    if (!final_lap_ && !resuming_) final_lap_ = true;
}

void RaceController::MarkLeader() {
    if (mode_ == kTimeTrial || racers_.Count() < 2) return;
    Vehicle* updated = racers_.Current();
    if (updated == nullptr) return;
    Vehicle* other = racers_.ItemAt(updated == racers_.ItemAt(0) ? 1 : 0);
    // The course runs towards smaller y: with the updated racer at 5200 and the other at 5000, the
    // updated one is behind.
    Vehicle* back = updated->CentreY() > other->CentreY() ? updated : other;
    Vehicle* forward = back == updated ? other : updated;
    back->SetPushedBack();
    forward->SetPushedForward();
}

bool RaceController::SameTile() const {
    if (courses_.Count() < 2) return false;
    return courses_.ItemAt(0)->GetPosition().index == courses_.ItemAt(1)->GetPosition().index;
}

void RaceController::OnEndTimer() {
    if (end_timer_fired_) return;
    // Set before the call because OnFinish reads it: with the flag up, an unfinished racer no
    // longer holds the race open. The null racer skips the finishing part and leaves only the
    // closing one.
    end_timer_fired_ = true;
    OnFinish(nullptr);
}

bool RaceController::OnFinish(Racer* racer) {
    // The closing part below calls Stop, so a later call, even in the same tick, leaves here and
    // does not record the results twice.
    if (!running_) return true;
    Vehicle* car = Listed(racer);
    bool result = false;
    if (!end_timer_fired_ && car != nullptr && car->Lap() == lap_total_) {
        if (screen_ != nullptr) screen_->ClearRaceStarted();
        Finish(*car);
        if (winner_ == 0) winner_ = car->PlayerNumber();
        car->Stop();
        car->RefreshHud();
        // Made for the first finisher only: the second finds the pointer set, and a time trial
        // does not wait for another racer.
        if (end_timer_ == nullptr && mode_ != kTimeTrial) {
            const double moments[] = {kEndSeconds};
            // Stopped from inside its own callback, which the timer allows;
            // deleted only by Reset and with the controller.
            end_timer_ = std::make_unique<CycleTimer>(std::span<const double>(moments), nullptr, nullptr,
                                                      [this] { OnEndTimer(); });
            end_timer_->Play();
        }
        result = true;
    }
    if (mode_ == kTimeTrial) {
        if (car == nullptr || !car->IsFinished()) return result;
        Stop();
        if (screen_ != nullptr) screen_->ClearRaceStarted();
        const uint32_t time = FinishTime(ListIndex(car));
        // The second time is derived from the car's own: 754 tenths give 1754, so 1:15.4 stands
        // against 2:55.4, and both are passed as finished.
        if (!resuming_) RecordResults(true, true, time, time + kTimeTrialMargin);
        if (car->PlayerNumber() == winner_) Celebrate(*car);
    } else {
        Vehicle* first = racers_.ItemAt(0);
        Vehicle* second = racers_.ItemAt(1);
        // Read before the late racer is marked as finished below, so the results still tell who
        // reached the end. A place without a racer counts as not finished, which leaves the ending
        // to the timer.
        const bool first_finished = first != nullptr && first->IsFinished();
        const bool second_finished = second != nullptr && second->IsFinished();
        if (!(first_finished && second_finished) && !end_timer_fired_) return result;
        if (end_timer_ != nullptr) end_timer_->Stop();
        Stop();
        if (screen_ != nullptr) screen_->ClearRaceStarted();
        // Who has not finished gets the clock.
        if (!first_finished) finish_times_[0] = tenths_;
        // With the first racer home at 1200 tenths and the clock at 1250 when the timer runs out,
        // the results get 1200 and 1250.
        if (!second_finished) finish_times_[1] = tenths_;
        if (!resuming_) RecordResults(first_finished, second_finished, finish_times_[0], finish_times_[1]);
        Vehicle* late = !first_finished ? first : !second_finished ? second : nullptr;
        if (late != nullptr) {
            late->MarkFinished();
            late->Stop();
            late->RefreshHud();
        }
        if (first != nullptr && winner_ == first->PlayerNumber()) {
            Celebrate(*first);
            if (screen_ != nullptr) screen_->ShowWinnerPicture("img_winner_p1");
        } else if (second != nullptr && winner_ == second->PlayerNumber()) {
            Celebrate(*second);
            if (screen_ != nullptr) screen_->ShowWinnerPicture(mode_ == kTwoPlayers ? "img_winner_p2" : "img_winner_tt");
        }
    }
    if (screen_ != nullptr) {
        screen_->ShowWinner(winner_);
        screen_->StopAmbientSound();
    }
    return true;
}

void RaceController::Celebrate(Vehicle& racer) {
    racer.SetHeading(kStraightUp);
    // A finished car's picture no longer follows its heading: the pose
    // shows its own.
    racer.Steering().SetFrame(static_cast<int16_t>(racer.Heading()));
    // MoveBy takes a distance, so the place is given as a difference: a centre at (800, 500) moves
    // by 13 and -160.
    racer.MoveBy(kWinnerX - racer.CentreX(), kWinnerY - racer.CentreY());
    racer.RefreshShadow();
}

void RaceController::RecordResults(bool first_finished, bool second_finished, uint32_t first_time,
                                   uint32_t second_time) {
    RootDocument* document = RaceDocument();
    // Without a document nothing goes to the awards and recorded_ stays empty.
    if (document == nullptr) return;
    RaceResult race;
    race.player1_finished = first_finished;
    race.second_finished = second_finished;
    race.player1_time = first_time;
    race.second_time = second_time;
    race.race_mode = mode_;
    race.player1_speeds = Speeds(document->speed_logs[0]);
    race.second_speeds = Speeds(document->speed_logs[1]);
    race.player1_name = document->current_player_name;
    race.player1_user_number = document->current_player_slot;
    recorded_ = race;
    document->award_results = RecordRaceResults(race, document->crash_count, document->player_files);
}

}  // namespace vardo
