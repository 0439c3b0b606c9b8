#pragma once
// The codes a track's layout is made of: the terrain it lies on, what an
// editor cell holds and how it is turned, the steps of the path the race
// drives, and the sides of a cell the track walk leaves through.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vardo {

enum class Terrain : int32_t { kJungle = 0, kRural = 1, kTundra = 2, kDesert = 3 };
inline constexpr int32_t kTerrainCount = 4;

enum class EditorCellKind : int32_t {
    kEmpty = -1,
    kCrossing = 0,  // two roads, one on a bridge over the other
    kSCurve = 1,
    kCurve = 2,  // also the fixed curve of the start
    kSqueeze = 3,
    kStraight = 4,
    kJump = 5,
    kFinishCurve = 6,    // only in the finish cell
    kStartStraight = 7,  // only in the start cell
    kLandmark1 = 8,      // scenery of the terrain; no road
    kLandmark2 = 9,
    kLandmark3 = 10,
    kLandmark4 = 11,
};
inline constexpr int32_t kFirstCellKind = -1;
inline constexpr int32_t kLastCellKind = 11;
inline constexpr int kLandmarkKinds = 4;

// A piece stands in one of four orientations; orientation k shows the
// piece's k-th picture:
//
//   kind                        0      1      2      3
//   crossing (its bridge road)  U-D    L-R    U-D    L-R
//   S-curve, squeeze, straight  L-R    U-D    L-R    U-D
//   curve (the sides joined)    L-D    L-U    R-U    R-D
//   jump (the ramp's facing)    Left   Up     Right  Down
//
// A cell that shows no orientation has none.
inline constexpr int kOrientations = 4;
inline constexpr int8_t kNoOrientation = -1;

// The pieces a player places (kinds 0 to 5).
constexpr bool IsPlacedPiece(EditorCellKind kind) {
    return kind >= EditorCellKind::kCrossing && kind <= EditorCellKind::kJump;
}
// Pieces whose orientations 0 and 2, and 1 and 3, are one picture: they have
// two looks and are stored as orientation 0 or 1.
constexpr bool IsTwoWayPiece(EditorCellKind kind) {
    return kind == EditorCellKind::kCrossing || kind == EditorCellKind::kSCurve ||
           kind == EditorCellKind::kSqueeze || kind == EditorCellKind::kStraight;
}
constexpr bool IsLandmark(EditorCellKind kind) {
    return kind >= EditorCellKind::kLandmark1 && kind <= EditorCellKind::kLandmark4;
}

// One step of the path the race drives. The turns are named as they look on
// the editor's screen.
enum class TrackPathCode : int32_t {
    kUnused = -1,
    kStartLine = 0,  // the start straight
    kStraight = 1,
    kJump = 2,
    kSqueeze = 3,
    kClockwiseCurve = 4,
    kCounterClockwiseCurve = 5,
    kBridgeRoad = 6,  // a crossing driven along its bridge
    kUnderRoad = 7,   // a crossing driven under its bridge
    kSCurve = 8,
};
inline constexpr int32_t kFirstPathCode = -1;
inline constexpr int32_t kLastPathCode = 8;

// A finished path begins with the start line, follows the track once round
// and ends with the finish curve and the line again; unused entries follow.
inline constexpr size_t kTrackPathLength = 158;
using TrackPath = std::array<TrackPathCode, kTrackPathLength>;

constexpr TrackPath UnusedTrackPath() {
    TrackPath path{};
    path.fill(TrackPathCode::kUnused);
    return path;
}

// The side of a cell through which the track walk leaves it.
enum class TrackDirection : int32_t { kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };

}  // namespace vardo
