/*
 * Collects a track's fields in memory and turns them into bytes only when asked. The setters touch
 * just the builder's members and return it, so calls chain; a fixed field keeps its last value,
 * while obstacles and tail bytes pile up. Bytes() alone decides the order in the file, and
 * AsString() and CutAt() go through it.
 */
#include "tests/support/track_file_image.h"

#include <algorithm>

#include "tests/support/record_image.h"

namespace vardo::test_support {

TrackFileImage::TrackFileImage() {
    // Zero would be written as a path code, so unused entries need -1; the cells get theirs from
    // CellFields.
    path_.fill(-1);
    cells_[1].kind = 2;
    cells_[8].kind = 7;
    cells_[15].kind = 6;
}

TrackFileImage& TrackFileImage::Name(std::string_view text) {
    name_.fill(0);
    std::copy_n(text.begin(), std::min(text.size(), name_.size()), name_.begin());
    return *this;
}

TrackFileImage& TrackFileImage::Terrain(int32_t terrain) {
    terrain_ = terrain;
    return *this;
}

TrackFileImage& TrackFileImage::Cell(size_t cell, int32_t kind, Flags flags) {
    cells_.at(cell) = {kind, flags};
    return *this;
}

TrackFileImage& TrackFileImage::Piece(size_t cell, int32_t kind, int orientation) {
    Flags flags{};
    // A negative orientation becomes a huge index, so at() throws for it as for 4 and up.
    // Orientation 2 gives 0, 0, 1, 0.
    flags.at(static_cast<size_t>(orientation)) = 1;
    return Cell(cell, kind, flags);
}

TrackFileImage& TrackFileImage::Landmark(size_t cell, int32_t kind) { return Cell(cell, kind, {1, 0, 0, 0}); }

TrackFileImage& TrackFileImage::Path(std::initializer_list<int32_t> codes) {
    return Path(std::vector<int32_t>(codes));
}

TrackFileImage& TrackFileImage::Path(const std::vector<int32_t>& codes) {
    path_.fill(-1);
    std::copy_n(codes.begin(), std::min(codes.size(), path_.size()), path_.begin());
    return *this;
}

TrackFileImage& TrackFileImage::PathEntry(size_t index, int32_t code) {
    // Call this after Path(), which resets all the entries.
    path_.at(index) = code;
    return *this;
}

TrackFileImage& TrackFileImage::Obstacle(int32_t hit_x, int32_t hit_y, int32_t draw_x, int32_t draw_y, int16_t kind,
                                         uint8_t lead) {
    obstacles_.push_back({lead, hit_x, hit_y, draw_x, draw_y, kind});
    return *this;
}

TrackFileImage& TrackFileImage::EndByte(uint8_t value) {
    end_byte_written_ = true;
    end_byte_ = value;
    return *this;
}

TrackFileImage& TrackFileImage::WithoutEndByte() {
    end_byte_written_ = false;
    return *this;
}

TrackFileImage& TrackFileImage::Tail(std::string_view bytes) {
    tail_.append(bytes);
    return *this;
}

std::vector<uint8_t> TrackFileImage::Bytes() const {
    // Written field by field because ObstacleFields has padding in memory: an obstacle takes 1 + 4
    // * 4 + 2 = 19 bytes here.
    RecordImage out;
    for (const uint8_t byte : name_) out.U8(byte);
    out.I32(terrain_);
    for (const CellFields& cell : cells_) {
        out.I32(cell.kind);
        for (const uint8_t flag : cell.flags) out.U8(flag);
    }
    for (const int32_t code : path_) out.I32(code);
    for (const ObstacleFields& obstacle : obstacles_) {
        out.U8(obstacle.lead).I32(obstacle.hit_x).I32(obstacle.hit_y).I32(obstacle.draw_x).I32(obstacle.draw_y);
        out.I16(obstacle.kind);
    }
    if (end_byte_written_) out.U8(end_byte_);
    // Without an end byte the tail starts at that byte's offset.
    out.Text(tail_);
    return out.Bytes();
}

std::string TrackFileImage::AsString() const {
    const std::vector<uint8_t> bytes = Bytes();
    return std::string(bytes.begin(), bytes.end());
}

std::string TrackFileImage::CutAt(size_t size) const { return AsString().substr(0, size); }

}  // namespace vardo::test_support
