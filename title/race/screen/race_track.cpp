/*
 * Turns a layout file's record into the race's own track data. The path codes are translated to
 * pieces until the first code that is no piece, and then the obstacle kinds are mapped with the
 * terrain already stored. A failed read, an empty course or a single obstacle outside the tables
 * gives no track at all, so a caller never gets a partial obstacle list.
 */
#include "title/race/screen/race_track.h"

#include "title/tracks/files/track_file.h"

namespace vardo {
namespace {

// The first race kind of each terrain's eight obstacles.
constexpr RaceObjectKind kFirstObstacleKind[kTerrainCount] = {24, 0, 16, 8};

}  // namespace

std::optional<PieceKind> PieceOfPathCode(TrackPathCode code) {
    switch (code) {
        case TrackPathCode::kStartLine: return PieceKind::kStartFinish;
        case TrackPathCode::kStraight: return PieceKind::kStraight;
        case TrackPathCode::kJump: return PieceKind::kJump;
        case TrackPathCode::kSqueeze: return PieceKind::kSqueeze;
        case TrackPathCode::kClockwiseCurve: return PieceKind::kRightTurn;
        case TrackPathCode::kCounterClockwiseCurve: return PieceKind::kLeftTurn;
        case TrackPathCode::kBridgeRoad: return PieceKind::kBridgeCrossing;
        case TrackPathCode::kUnderRoad: return PieceKind::kUnderCrossing;
        case TrackPathCode::kSCurve: return PieceKind::kSCurve;
        default: return std::nullopt;
    }
}

// Works by offset: each terrain owns eight consecutive race kinds, so terrain value 2 with file
// kind 5 gives 16 + 5 = 21. Both numbers are checked before the table is indexed.
std::optional<RaceObjectKind> ObstacleKindOnTerrain(Terrain terrain, int32_t file_kind) {
    const auto t = static_cast<int32_t>(terrain);
    if (t < 0 || t >= kTerrainCount || file_kind < 0 || file_kind >= kObstacleKinds) return std::nullopt;
    int32_t kind = file_kind;
    // 7 - kind swaps the pair, since 7 - 3 is 4 and 7 - 4 is 3.
    if (terrain == Terrain::kRural && (kind == 3 || kind == 4)) kind = 7 - kind;
    return kFirstObstacleKind[t] + kind;
}

std::optional<RaceTrack> ReadRaceTrack(std::string_view path) {
    const std::optional<TrackFileRecord> record = ReadTrackFile(path, TrackReadDepth::kWhole);
    if (!record.has_value()) return std::nullopt;
    RaceTrack track;
    track.terrain = record->terrain;
    for (size_t i = 0; i < record->path.size(); ++i) {
        const std::optional<PieceKind> piece = PieceOfPathCode(record->path[i]);
        // The reader refuses gaps; a code that is no piece ends the course.
        if (!piece.has_value()) break;
        // The count rises in step with i, so the filled positions are always 0 to piece_count - 1.
        track.pieces[i] = *piece;
        ++track.piece_count;
    }
    if (track.piece_count == 0) return std::nullopt;
    track.obstacles.reserve(record->obstacles.size());
    for (const TrackObstacleRecord& obstacle : record->obstacles) {
        const std::optional<RaceObjectKind> kind = ObstacleKindOnTerrain(track.terrain, obstacle.kind);
        if (!kind.has_value()) return std::nullopt;
        track.obstacles.push_back({obstacle.hit_x, obstacle.hit_y, *kind});
    }
    return track;
}

}  // namespace vardo
