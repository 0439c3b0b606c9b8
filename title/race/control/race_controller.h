#pragma once
// The race's referee and clock. It holds the courses, the racers (the
// players' cars; their copies are theirs) and their heads-up displays and
// owns them; the minimap is the screen's. Its tick, driven by the race
// timer, moves every racer once, in order, and every second tick counts a
// tenth of a second on the race clock. Starting and pausing play and stop
// the screen's race timer.
//
// The laps: the lap line on a lap's last turn waves the flag when the lap is
// the race's last, and from then on the race is on its final lap (the screen
// saves its snapshot once, at the end of that tick). A racer at the end of
// its last lap finishes there, its time the clock; the first is the winner.
// With two racers the other has 5.0 s to finish, or gets the clock as its
// time. Then the race stops, the results go to the awards (unless the race
// was resumed), the winner stands at (813, 340) of its course, straight up,
// and the screen shows the winner.
//
// When the cars touch, the one behind is pushed back and the other forward.
//
// Its input mode records the racers' controls into the document's input
// lists, or plays them back from there; the title leaves it off.

#include <cstdint>
#include <memory>
#include <optional>

#include "title/framework/base/short_ptr_list.h"
#include "title/race/objects/race_referee.h"
#include "title/records/awards.h"

namespace vardo {

class CycleTimer;
class RaceCourse;
class RaceHud;
class RaceMinimap;
class RaceScreenSide;
class Vehicle;

class RaceController final : public RaceReferee {
public:
    using Clock = RaceClock;
    // The end timer's time, after the first finisher.
    static constexpr double kEndSeconds = 5.0;
    // The winner's place on its course.
    static constexpr int32_t kWinnerX = 813;
    static constexpr int32_t kWinnerY = 340;

    // The lap total is the screen's; none (for tests) counts no laps.
    RaceController(RaceMode mode, RaceScreenSide* screen);
    // Deletes the end timer, its racers, courses and heads-up displays.
    ~RaceController() override;
    RaceController(const RaceController&) = delete;
    RaceController& operator=(const RaceController&) = delete;

    // Added once; one already listed only becomes the list's cursor. A
    // racer added while a minimap is set gets it and its marker.
    void AddCourse(RaceCourse* course);
    void AddHud(RaceHud* hud);
    void AddRacer(Vehicle* racer);
    // The screen's minimap, given to every racer, each with its marker. The
    // controller never deletes it.
    void SetMinimap(RaceMinimap* minimap);

    // Every course's tiles, every HUD, every racer's picture and marker, and
    // the minimap shown.
    void PrepareAll();
    // Ready for another race: the clock, the winner and the flags back to 0
    // (resuming too), the end timer gone, the courses' tiles and the racers
    // reset, the racers at the start.
    void Reset();

    // The race timer played, every racer started, running.
    void Start();
    // Not running, the race timer stopped, every racer stopped.
    void Stop();
    // The same, each racer keeping its speed for the resume.
    void Pause();
    void Resume();
    // One race frame: the clock (every second tick), then each racer's
    // update in list order, nothing of which while not running; then, on
    // the race's final lap, the snapshot once.
    void Tick();

    RaceMode Mode() const override { return mode_; }
    InputMode Input() const override { return input_; }
    // Playback starts from each list's first word.
    void SetInputMode(InputMode mode);
    void LogSpeeds() override;
    // True when the race does not run, or when the racer finishes here.
    bool OnFinish(Racer* racer) override;
    void OnLapLine(Racer* racer) override;
    // The end timer has run out: the race ends.
    void OnEndTimer();
    // Not in a time trial: of the racer being updated and the other, the
    // one further down the course (the larger y) is pushed back and the
    // other forward; on the same y the racer being updated goes forward.
    void MarkLeader() override;
    // Course 1 and course 2 at the same tile.
    bool SameTile() const override;
    // A resumed race records no results and takes no snapshot.
    void SetResuming(bool resuming) { resuming_ = resuming; }
    bool IsResuming() const { return resuming_; }
    // The clock as a saved race had it: the half-tick toggle and the tenths.
    void RestoreClock(int16_t tick_parity, uint32_t tenths);
    int16_t TickParity() const { return tick_parity_; }

    int16_t RacerCount() const override { return racers_.Count(); }
    Clock GetClock() const override { return clock_; }
    // The race time in tenths of a second.
    uint32_t ClockTenths() const { return tenths_; }
    bool IsRunning() const { return running_; }
    int16_t LapTotal() const { return lap_total_; }
    // The player number of the first finisher, 0 while none.
    int16_t Winner() const { return winner_; }
    // The racer's finishing time in tenths (of racer 0 or 1).
    uint32_t FinishTime(int index) const;
    CycleTimer* EndTimer() const { return end_timer_.get(); }
    bool FinalLap() const { return final_lap_; }
    // What the race gave the awards; none before the finish, and none for a
    // resumed race.
    const std::optional<RaceResult>& RecordedResults() const { return recorded_; }

private:
    void AdvanceClock();
    // Minutes, seconds and tenths of the tenths counted.
    void SetClockFields();
    // The listed racer, none for another.
    Vehicle* Listed(const Racer* racer);
    int ListIndex(const Vehicle* racer);
    void Finish(Vehicle& racer);
    void RecordResults(bool first_finished, bool second_finished, uint32_t first_time, uint32_t second_time);
    // Straight up at the winner's place, with its shadow.
    void Celebrate(Vehicle& racer);

    bool resuming_ = false;
    bool snapshot_taken_ = false;
    int16_t tick_parity_ = 0;
    bool final_lap_ = false;
    int16_t lap_total_ = 0;
    ShortPtrList<RaceCourse> courses_;
    ShortPtrList<Vehicle> racers_;
    ShortPtrList<RaceHud> huds_;
    RaceMinimap* minimap_ = nullptr;
    bool running_ = false;
    RaceScreenSide* screen_;
    RaceMode mode_;
    bool end_timer_fired_ = false;
    std::unique_ptr<CycleTimer> end_timer_;
    int16_t winner_ = 0;
    uint32_t tenths_ = 0;
    Clock clock_;
    uint32_t finish_times_[2] = {0, 0};
    std::optional<RaceResult> recorded_;
    InputMode input_ = InputMode::kOff;
};

}  // namespace vardo
