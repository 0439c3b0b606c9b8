#pragma once
// A track's layout file, the ".dat" of its file set (the ".map" and ".ma2"
// beside it are its pictures at 128 × 96 and 256 × 192). Every integer is
// little-endian:
//
//   offset  size     field
//   0       100      name, ending in a zero byte
//   100     4        terrain (int32)
//   104     83 × 8   cells 0 to 82: kind (int32), then a flag byte for each
//                    orientation 0 to 3
//   768     158 × 4  path (int32 each)
//   1400    19 × n   obstacles: lead byte 1, hit x, hit y, draw x, draw y
//                    (int32 each), kind (int16)
//   +19·n   1        end byte 0
//
// A placed piece has the one flag of its orientation set (0 or 1 for a
// two-way piece); the corners, the start cells and empty cells have none; a
// landmark has flags 1, 0, 0, 0.
//
// The file comes from other installations and the floppy drive, and its
// values index picture banks, asset tables and the race's tables, so a
// reader refuses a file that breaks the layout's rules. The editor keeps
// them all (a track is saved only after a successful check), so only
// damaged or hand-made files are refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "title/tracks/files/track_codes.h"
#include "title/tracks/files/track_grid.h"

namespace vardo {

// One obstacle, in stage pixels: the hit position is the centre of its
// picture (left plus half the width, top plus half the height), the draw
// position the picture's top-left corner. The race uses the hit position,
// the editor the draw position.
struct TrackObstacleRecord {
    int32_t hit_x = 0;
    int32_t hit_y = 0;
    int32_t draw_x = 0;
    int32_t draw_y = 0;
    int16_t kind = 0;  // 0 to 7 in the obstacle palette of the track's terrain

    friend bool operator==(const TrackObstacleRecord&, const TrackObstacleRecord&) = default;
};

inline constexpr int kObstacleKinds = 8;
inline constexpr int kMaxObstaclesOfAKind = 75;
inline constexpr int kMaxObstacles = kObstacleKinds * kMaxObstaclesOfAKind;
inline constexpr int kMaxLandmarksOfAKind = 4;
// Where an obstacle's picture may be dropped: its left edge and top edge.
// Its hit position lies on the stage.
inline constexpr int32_t kObstacleLeftMin = 31;
inline constexpr int32_t kObstacleLeftMax = 543;
inline constexpr int32_t kObstacleTopMin = 16;
inline constexpr int32_t kObstacleTopMax = 400;

struct TrackFileRecord {
    static constexpr size_t kNameFieldBytes = 100;
    static constexpr size_t kMaxNameBytes = kNameFieldBytes - 1;
    static constexpr size_t kCellBytes = 8;
    static constexpr size_t kObstacleBytes = 19;  // with its lead byte
    static constexpr size_t kCellsOffset = 104;
    static constexpr size_t kPathOffset = kCellsOffset + kGridCellCount * kCellBytes;
    static constexpr size_t kObstaclesOffset = kPathOffset + kTrackPathLength * 4;

    std::string name;  // at most 99 bytes
    Terrain terrain = Terrain::kJungle;
    EditorGrid cells = StartGrid();
    TrackPath path = UnusedTrackPath();
    std::vector<TrackObstacleRecord> obstacles;

    friend bool operator==(const TrackFileRecord&, const TrackFileRecord&) = default;
};

// The bytes of a file of n obstacles.
constexpr size_t TrackFileBytes(size_t obstacles) {
    return TrackFileRecord::kObstaclesOffset + TrackFileRecord::kObstacleBytes * obstacles + 1;
}
static_assert(TrackFileBytes(0) == 1401);

enum class TrackReadDepth {
    kName,            // the first 100 bytes: the track lists
    kNameAndTerrain,  // the first 104 bytes: the editor opening a track
    kWhole,           // the race, and the editor once the terrain's pictures exist
};

// The record as far as the depth reaches; the fields beyond it keep their
// defaults. Nothing when the file does not open, ends inside the fields of
// the depth or breaks a rule of the layout; callers treat that as a file
// that did not open. The whole record is refused for:
//   - a terrain outside 0 to 3 (also at the name-and-terrain depth);
//   - a cell kind outside -1 to 11; a corner that is not empty; start cells
//     not holding the curve, the start straight and the finish curve; a
//     finish curve or start straight elsewhere; a flag byte other than 0 or
//     1, or two flags set; a placed piece outside the start cells with no
//     flag set; more than four cells of one landmark kind;
//   - a path code outside -1 to 8, a code after an unused entry, or a path
//     with no code at all;
//   - a lead byte other than 1 or the end byte 0, no end byte, a 601st
//     obstacle, an obstacle kind outside 0 to 7 or a 76th of one kind, a
//     draw position outside the drop bounds or a hit position off the stage.
// The name is taken up to its first zero byte, or as the first 99 bytes of
// a field without one. A two-way piece flagged in orientation 2 or 3 (a file
// made by hand) shows the same picture in 0 or 1 and reads as that.
// Bytes after the end byte are never read.
std::optional<TrackFileRecord> ReadTrackFile(std::string_view path, TrackReadDepth depth);

// Replaces the file with the record, whole or not at all: the file then
// holds exactly TrackFileBytes(obstacles) bytes, and a failed write answers
// false and leaves the old file as it was. The name is cut to 99 bytes.
// Flags are stored by the layout's rules, whatever the cells of the start
// and the landmarks say of their orientation; a two-way piece turned to
// orientation 2 or 3 is stored as 0 or 1.
bool WriteTrackFile(std::string_view path, const TrackFileRecord& record);

}  // namespace vardo
