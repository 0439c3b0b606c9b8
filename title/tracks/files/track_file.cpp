/*
 * Reads and writes a track's layout file. Reading goes front to back through one RecordReader:
 * each helper takes its own section and answers false at the first value that breaks a rule, so
 * the helpers have to run in the order of the file. Writing gathers the whole record in memory
 * first and then replaces the file in one call. Both directions reduce a two-way piece to
 * orientation 0 or 1.
 */
#include "title/tracks/files/track_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_system.h"
#include "engine/runtime/io/record_bytes.h"
#include "platform/stage_geometry.h"

namespace vardo {

namespace {

constexpr uint8_t kObstacleFollows = 1;
constexpr uint8_t kEndByte = 0;

using Flags = std::array<uint8_t, kOrientations>;

bool IsCorner(int cell) { return std::find(kCornerCells.begin(), kCornerCells.end(), cell) != kCornerCells.end(); }

EditorCellKind StartCellKind(int cell) {
    switch (cell) {
    case kStartCurveCell: return EditorCellKind::kCurve;
    case kStartStraightCell: return EditorCellKind::kStartStraight;
    case kFinishCurveCell: return EditorCellKind::kFinishCurve;
    default: return EditorCellKind::kEmpty;
    }
}

bool IsStartCell(int cell) { return cell == kStartCurveCell || cell == kStartStraightCell || cell == kFinishCurveCell; }

Flags StoredFlags(int cell, const TrackCell& content) {
    Flags flags{};
    // Tested first because the start curve is also a placed kind and would otherwise get a flag
    // from its orientation.
    if (IsFixedCell(cell)) return flags;
    if (IsLandmark(content.kind)) {
        flags[0] = 1;
    } else if (IsPlacedPiece(content.kind) && content.orientation >= 0 && content.orientation < kOrientations) {
        // A straight turned to 3 sets flag 1 (3 % 2), while a curve turned to 3 sets flag 3.
        flags[static_cast<size_t>(IsTwoWayPiece(content.kind) ? content.orientation % 2 : content.orientation)] = 1;
    }
    return flags;
}

bool ReadByte(RecordReader& in, uint8_t& value) { return in.Bytes(&value, 1); }

bool ReadName(RecordReader& in, std::string& name) {
    char field[TrackFileRecord::kNameFieldBytes];
    if (!in.Bytes(field, sizeof field)) return false;
    // The search covers 99 of the 100 bytes, so a field without a zero there gives a name of 99.
    // All 100 are read whatever the name's length, which leaves the reader at the terrain.
    const void* zero = std::memchr(field, 0, TrackFileRecord::kMaxNameBytes);
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - field)
                                          : TrackFileRecord::kMaxNameBytes;
    name.assign(field, length);
    return true;
}

// One cell as stored, checked on its own and against its place.
bool ReadCell(RecordReader& in, int cell, TrackCell& content) {
    int32_t kind = 0;
    Flags flags{};
    if (!in.Int32(kind) || !in.Bytes(flags.data(), flags.size())) return false;
    // The range is checked before the cast below, so the enum never holds an unknown kind.
    if (kind < kFirstCellKind || kind > kLastCellKind) return false;
    int8_t orientation = kNoOrientation;
    for (int k = 0; k < kOrientations; ++k) {
        const uint8_t flag = flags[static_cast<size_t>(k)];
        if (flag > 1) return false;
        if (flag == 0) continue;
        // The orientation doubles as the mark that a flag was seen: flags 1, 0, 1, 0 are refused
        // at the third.
        if (orientation != kNoOrientation) return false;
        orientation = static_cast<int8_t>(k);
    }
    content.kind = static_cast<EditorCellKind>(kind);
    // Stays so for all but placed pieces outside the start cells; flags of other cells are checked
    // for form and then dropped.
    content.orientation = kNoOrientation;
    // StartCellKind answers kEmpty outside the three start cells, so one comparison covers the
    // corners too.
    if (IsCorner(cell) || IsStartCell(cell)) return content.kind == StartCellKind(cell);
    if (content.kind == EditorCellKind::kFinishCurve || content.kind == EditorCellKind::kStartStraight) return false;
    if (IsPlacedPiece(content.kind)) {
        if (orientation == kNoOrientation) return false;
        content.orientation = IsTwoWayPiece(content.kind) ? static_cast<int8_t>(orientation % 2) : orientation;
    }
    return true;
}

bool ReadCells(RecordReader& in, EditorGrid& cells) {
    std::array<int, kLandmarkKinds> landmarks{};
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        TrackCell& content = cells[static_cast<size_t>(cell)];
        if (!ReadCell(in, cell, content)) return false;
        if (IsLandmark(content.kind)) {
            const auto landmark = static_cast<size_t>(static_cast<int32_t>(content.kind) -
                                                      static_cast<int32_t>(EditorCellKind::kLandmark1));
            // Landmark kinds 8 to 11 use counters 0 to 3. The count is raised before the test, so
            // the fifth of a kind fails.
            if (++landmarks[landmark] > kMaxLandmarksOfAKind) return false;
        }
    }
    return true;
}

bool ReadPath(RecordReader& in, TrackPath& path) {
    // Set at the first unused entry and never cleared, so a gap in the path is refused. The loop
    // still reads all 158 entries, which brings the reader to the obstacles.
    bool ended = false;
    for (TrackPathCode& step : path) {
        int32_t code = 0;
        if (!in.Int32(code) || code < kFirstPathCode || code > kLastPathCode) return false;
        if (code == static_cast<int32_t>(TrackPathCode::kUnused)) {
            ended = true;
        } else if (ended) {
            return false;
        }
        step = static_cast<TrackPathCode>(code);
    }
    // An unused first entry means an empty path, since no code may follow it.
    return path[0] != TrackPathCode::kUnused;
}

// The drop bounds are inclusive, so a left edge of 31 or 543 passes; the hit position has to stay
// below the stage's width and height. The two positions are not compared with each other.
bool IsPlaceable(const TrackObstacleRecord& obstacle) {
    return obstacle.kind >= 0 && obstacle.kind < kObstacleKinds && obstacle.draw_x >= kObstacleLeftMin &&
           obstacle.draw_x <= kObstacleLeftMax && obstacle.draw_y >= kObstacleTopMin &&
           obstacle.draw_y <= kObstacleTopMax && obstacle.hit_x >= 0 && obstacle.hit_x < platform::kStageWidth &&
           obstacle.hit_y >= 0 && obstacle.hit_y < platform::kStageHeight;
}

// Records follow while the lead byte is 1, up to the end byte 0.
bool ReadObstacles(RecordReader& in, std::vector<TrackObstacleRecord>& obstacles) {
    std::array<int, kObstacleKinds> per_kind{};
    for (;;) {
        uint8_t lead = 0;
        if (!ReadByte(in, lead)) return false;
        if (lead == kEndByte) return true;
        // Checked before the record is read: with 600 obstacles held, only the end byte is
        // accepted, which also bounds the loop.
        if (lead != kObstacleFollows || obstacles.size() == static_cast<size_t>(kMaxObstacles)) return false;
        TrackObstacleRecord obstacle;
        if (!in.Int32(obstacle.hit_x) || !in.Int32(obstacle.hit_y) || !in.Int32(obstacle.draw_x) ||
            !in.Int32(obstacle.draw_y) || !in.Int16(obstacle.kind)) {
            return false;
        }
        // IsPlaceable comes first so that the kind is known to be 0 to 7 before it indexes
        // per_kind.
        if (!IsPlaceable(obstacle) || ++per_kind[static_cast<size_t>(obstacle.kind)] > kMaxObstaclesOfAKind) {
            return false;
        }
        obstacles.push_back(obstacle);
    }
}

}  // namespace

std::optional<TrackFileRecord> ReadTrackFile(std::string_view path, TrackReadDepth depth) {
    BinaryFile file;
    if (!file.Open(path, BinaryFile::kOpenRead)) return std::nullopt;
    RecordReader in(file);
    TrackFileRecord record;
    if (!ReadName(in, record.name)) return std::nullopt;
    // Nothing past the name is read, so a track with damage further on still gives its name.
    if (depth == TrackReadDepth::kName) return record;

    int32_t terrain = 0;
    if (!in.Int32(terrain) || terrain < 0 || terrain >= kTerrainCount) return std::nullopt;
    record.terrain = static_cast<Terrain>(terrain);
    if (depth == TrackReadDepth::kNameAndTerrain) return record;

    // Evaluated left to right, which is the order of the sections in the file. A failure drops the
    // partly filled record.
    if (!ReadCells(in, record.cells) || !ReadPath(in, record.path) || !ReadObstacles(in, record.obstacles)) {
        return std::nullopt;
    }
    return record;
}

bool WriteTrackFile(std::string_view path, const TrackFileRecord& record) {
    RecordWriter out;
    // Zeroed in full, and at most 99 bytes are copied in, so the stored name is padded and ends in
    // a zero byte.
    char name[TrackFileRecord::kNameFieldBytes] = {};
    std::memcpy(name, record.name.data(), std::min(record.name.size(), TrackFileRecord::kMaxNameBytes));
    out.Bytes(name, sizeof name);
    out.Int32(static_cast<int32_t>(record.terrain));
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const TrackCell& content = record.cells[static_cast<size_t>(cell)];
        const Flags flags = StoredFlags(cell, content);
        out.Int32(static_cast<int32_t>(content.kind)).Bytes(flags.data(), flags.size());
    }
    for (const TrackPathCode step : record.path) out.Int32(static_cast<int32_t>(step));
    for (const TrackObstacleRecord& obstacle : record.obstacles) {
        out.Bytes(&kObstacleFollows, 1);
        out.Int32(obstacle.hit_x).Int32(obstacle.hit_y).Int32(obstacle.draw_x).Int32(obstacle.draw_y);
        out.Int16(obstacle.kind);
    }
    out.Bytes(&kEndByte, 1);
    // The first touch of the disk. Two obstacles make 1400 + 2 × 19 + 1 = 1439 bytes.
    return ReplaceFileContents(path, out.Data().data(), out.Data().size());
}

}  // namespace vardo
