#pragma once
// The race's referee and clock. It holds the courses and the racers (the
// players' cars; their copies are theirs) and owns them; its tick, driven by
// the race timer, moves every racer once, in order, and every second tick
// counts a tenth of a second on the race clock. Starting and pausing play
// and stop the screen's race timer. While the race runs a racer at the end
// of a lap drives on into the next.
//
// Its input mode records the racers' controls into the document's input
// lists, or plays them back from there; the title leaves it off.

#include <cstdint>

#include "title/framework/base/short_ptr_list.h"
#include "title/race/objects/race_referee.h"

namespace vardo {

class RaceCourse;
class RaceScreenSide;
class Vehicle;

class RaceController final : public RaceReferee {
public:
    struct Clock {
        int32_t minutes = 0;
        int32_t seconds = 0;
        int32_t tenths = 0;
        bool operator==(const Clock&) const = default;
    };

    // The lap total is the screen's; none (for tests) counts no laps.
    RaceController(RaceMode mode, RaceScreenSide* screen);
    // Deletes its courses and racers, the racers first.
    ~RaceController() override;
    RaceController(const RaceController&) = delete;
    RaceController& operator=(const RaceController&) = delete;

    // Added once; one already listed only becomes the list's cursor.
    void AddCourse(RaceCourse* course);
    void AddRacer(Vehicle* racer);

    // The race timer played, every racer started, running.
    void Start();
    // Not running, the race timer stopped, every racer stopped.
    void Stop();
    // The same, each racer keeping its speed for the resume.
    void Pause();
    void Resume();
    // One race frame: the clock (every second tick), then each racer's
    // update in list order; nothing while not running.
    void Tick();

    RaceMode Mode() const override { return mode_; }
    InputMode Input() const override { return input_; }
    // Playback starts from each list's first word.
    void SetInputMode(InputMode mode);
    void LogSpeeds() override;
    // True when the race does not run; while it runs no racer finishes yet.
    bool OnFinish(Racer* racer) override;

    int16_t RacerCount() const { return racers_.Count(); }
    Clock GetClock() const { return clock_; }
    // The race time in tenths of a second.
    uint32_t ClockTenths() const { return tenths_; }
    bool IsRunning() const { return running_; }
    int16_t LapTotal() const { return lap_total_; }

private:
    void AdvanceClock();

    int16_t tick_parity_ = 0;
    int16_t lap_total_ = 0;
    ShortPtrList<RaceCourse> courses_;
    ShortPtrList<Vehicle> racers_;
    bool running_ = false;
    RaceScreenSide* screen_;
    RaceMode mode_;
    uint32_t tenths_ = 0;
    Clock clock_;
    InputMode input_ = InputMode::kOff;
};

}  // namespace vardo
