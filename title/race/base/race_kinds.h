#pragma once
// The kinds the race is made of: the kind of every race object (which is
// also the row of the race sound bank that serves it), the pieces of a
// course, the modes a race runs in, and the players' numbers.

#include <cstdint>

namespace vardo {

// A race object's kind: 0 to 31 the obstacles (eight a terrain), then the
// pick-ups, the two kinds of car and the zones laid over the tiles. The
// sound bank's rows 47 to 50 serve a car's own sounds.
using RaceObjectKind = int32_t;

namespace race_kinds {
inline constexpr RaceObjectKind kNone = -1;
inline constexpr RaceObjectKind kNitro = 32;
inline constexpr RaceObjectKind kSuperNitro = 33;
inline constexpr RaceObjectKind kTire = 34;
inline constexpr RaceObjectKind kWrench = 35;
inline constexpr RaceObjectKind kKeyboardVehicle = 36;
inline constexpr RaceObjectKind kComputerVehicle = 37;
inline constexpr RaceObjectKind kRoughZone = 38;
inline constexpr RaceObjectKind kEdgeZone = 41;
inline constexpr RaceObjectKind kTurnZone = 44;
inline constexpr RaceObjectKind kJumpZone = 45;
inline constexpr RaceObjectKind kOverpassZone = 46;
inline constexpr RaceObjectKind kJumpStart = 47;
inline constexpr RaceObjectKind kJumpLanding = 48;
inline constexpr RaceObjectKind kCrash = 49;
inline constexpr RaceObjectKind kEndOfCrash = 50;
inline constexpr RaceObjectKind kLapWrapZone = 51;
inline constexpr RaceObjectKind kLapLine = 52;
}  // namespace race_kinds

// A piece of a course, as the race numbers them (the track's path codes map
// onto them when a track is read). Any other value is no piece.
enum class PieceKind : int32_t {
    kStraight = 0,
    kSqueeze = 1,
    kStartFinish = 2,
    kJump = 3,
    kLeftTurn = 4,
    kRightTurn = 5,
    kBridgeCrossing = 6,  // a crossing driven along its bridge road
    kUnderCrossing = 7,   // a crossing driven along its under road
    kSCurve = 8,
};

// The mode a race runs in (the document's race mode); 3, a resumed race,
// runs the mode it saved.
enum RaceMode : int32_t { kVersus = 0, kTwoPlayers = 1, kTimeTrial = 2, kResumedRace = 3 };

// Players 1 and 2 drive; 3 and 4 are their copies in the other player's
// course. 1 and 3 start in the left lane, 2 and 4 in the right.
inline constexpr int16_t kFirstPlayer = 1;
inline constexpr int16_t kSecondPlayer = 2;

}  // namespace vardo
