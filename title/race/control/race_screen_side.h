#pragma once
// What the race controller reaches of the race screen: the race timer it
// plays and stops, the number of laps of the race, and what the race's end
// shows: the flag waver of a course on a last lap, the winner's picture, the
// winner, the snapshot of a race on its final lap. The screen keeps a flag
// that its race has started, which the finish clears, and its ambient
// sound, which the finish stops. What a screen has nothing for does nothing.

#include <cstdint>
#include <string_view>

namespace vardo {

class RaceScreenSide {
public:
    virtual ~RaceScreenSide() = default;

    virtual void PlayRaceTimer() = 0;
    virtual void StopRaceTimer() = 0;
    virtual int16_t LapTotal() const = 0;

    // "spr_8x10_1flagDweeble" for course 1, "spr_8x10_2flagDweeble" for 2:
    // shown and played.
    virtual void PlayFlagWaver(int16_t /*course*/) {}
    // "img_winner_p1", "img_winner_p2" or "img_winner_tt".
    virtual void ShowWinnerPicture(std::string_view /*name*/) {}
    virtual void ClearRaceStarted() {}
    virtual void StopAmbientSound() {}
    // The winner's player number.
    virtual void ShowWinner(int16_t /*winner*/) {}
    virtual void SaveSnapshot() {}
};

}  // namespace vardo
