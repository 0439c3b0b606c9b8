#pragma once
// A track as the race takes it from its layout file: the race's piece of
// each path position, the number of pieces, the obstacles in file order
// with their kinds in the race's numbering for the track's terrain, and the
// terrain. The layout file's own reader checks every field, so a track
// that reads at all has a run of pieces from position 0 (no gaps), at most
// 600 obstacles, and kinds and a terrain inside the tables.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "title/race/base/race_kinds.h"
#include "title/race/course/obstacle_field.h"
#include "title/tracks/files/track_codes.h"

namespace vardo {

struct RaceTrack {
    // Positions 0 to piece_count - 1 hold the course; the rest stay
    // straights, as the list starts.
    std::array<PieceKind, kTrackPathLength> pieces{};
    int16_t piece_count = 0;
    std::vector<PlacedObstacle> obstacles;
    Terrain terrain = Terrain::kJungle;

    std::span<const PieceKind> Course() const {
        return std::span<const PieceKind>(pieces.data(), static_cast<size_t>(piece_count));
    }
};

// The race's piece of a path code; none for a code that is no piece.
std::optional<PieceKind> PieceOfPathCode(TrackPathCode code);
// The race's kind of obstacle 0 to 7 on the terrain (the rural's 3 and 4
// exchanged); none outside the tables.
std::optional<RaceObjectKind> ObstacleKindOnTerrain(Terrain terrain, int32_t file_kind);

// The track of the ".dat" file; none when the file does not open, is
// refused by its reader, or gives no piece.
std::optional<RaceTrack> ReadRaceTrack(std::string_view path);

}  // namespace vardo
