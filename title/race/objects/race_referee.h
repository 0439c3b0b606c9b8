#pragma once
// The race controller as the cars and the course reach it: the mode of the
// race, whether the cars' controls are recorded or played back, the speed
// logs, the race clock, the lap line, whether a car at the end of its lap
// has finished, and, when two cars touch, which was ahead.

#include <cstdint>

#include "title/race/base/race_kinds.h"

namespace vardo {

class Racer;

// The race time as the heads-up display shows it.
struct RaceClock {
    int32_t minutes = 0;
    int32_t seconds = 0;
    int32_t tenths = 0;
    bool operator==(const RaceClock&) const = default;
};

class RaceReferee {
public:
    // Off in the title; tests and benchmarks record a race and play it back.
    enum class InputMode { kOff, kRecording, kPlayback };

    virtual ~RaceReferee() = default;

    virtual RaceMode Mode() const = 0;
    virtual InputMode Input() const = 0;
    // Each racer's speed into its player's speed log.
    virtual void LogSpeeds() = 0;
    // The racer has come to the end of a lap: true when it stops there (the
    // race is over for it), false when it drives on into its next lap.
    virtual bool OnFinish(Racer* racer) = 0;
    // A referee without a clock reads 00:00.0, one without laps ignores
    // the lap line, and one without racers counts none.
    virtual RaceClock GetClock() const { return {}; }
    // The racer is on the lap line of the last turn of its lap.
    virtual void OnLapLine(Racer* /*racer*/) {}
    virtual int16_t RacerCount() const { return 0; }
    // The racer being updated has touched the other racer: the one further
    // down the course is pushed back, the other forward. A referee without
    // two racers, or of a time trial, does nothing.
    virtual void MarkLeader() {}
    // Whether the two courses stand at the same tile; false with one course.
    virtual bool SameTile() const { return false; }
};

}  // namespace vardo
