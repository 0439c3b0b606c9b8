#pragma once
// The race controller as the cars and the course reach it: the mode of the
// race, whether the cars' controls are recorded or played back, the speed
// logs, and whether a car at the end of its lap has finished.

#include "title/race/base/race_kinds.h"

namespace vardo {

class Racer;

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
};

}  // namespace vardo
