#pragma once
// What the race controller reaches of the race screen: the race timer it
// plays and stops, and the number of laps of the race.

#include <cstdint>

namespace vardo {

class RaceScreenSide {
public:
    virtual ~RaceScreenSide() = default;

    virtual void PlayRaceTimer() = 0;
    virtual void StopRaceTimer() = 0;
    virtual int16_t LapTotal() const = 0;
};

}  // namespace vardo
