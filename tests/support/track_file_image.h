#pragma once
// Byte images of a track's ".dat" file, written field by field from the
// layout below, never through the program's writer. Any field takes any raw
// value, an image can be cut at any offset, lose its end byte or gain bytes
// after it, so the same builder makes good files and damaged ones:
//
//   TrackFileImage()
//       .Name("Loop")
//       .Piece(9, 2, 0)        // a curve, orientation 0
//       .Path({0, 4, 4, 1, 4, 4, 0})
//       .Obstacle(100, 90, 80, 70, 3)
//       .AsString();

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::test_support {

// The layout: offsets and sizes in bytes, every integer little-endian.
struct TrackFileLayout {
    static constexpr size_t kName = 0;
    static constexpr size_t kNameBytes = 100;
    static constexpr size_t kTerrain = 100;
    static constexpr size_t kCells = 104;     // 83 cells: int32 kind, four flag bytes
    static constexpr size_t kCellBytes = 8;
    static constexpr size_t kCellCount = 83;
    static constexpr size_t kPath = 768;      // 158 int32 path codes
    static constexpr size_t kPathEntries = 158;
    static constexpr size_t kObstacles = 1400;  // lead byte, hit x, hit y, draw x, draw y (int32), kind (int16)
    static constexpr size_t kObstacleBytes = 19;

    static constexpr size_t Cell(size_t cell) { return kCells + kCellBytes * cell; }
    static constexpr size_t Obstacle(size_t index) { return kObstacles + kObstacleBytes * index; }
    // The end byte's offset, and the file's size, with n obstacles.
    static constexpr size_t End(size_t obstacles) { return Obstacle(obstacles); }
    static constexpr size_t FileBytes(size_t obstacles) { return End(obstacles) + 1; }
};

class TrackFileImage {
public:
    using Flags = std::array<uint8_t, 4>;

    // A new track: no name, terrain 0, the corners empty, cells 1, 8 and 15
    // holding 2, 7 and 6, all other cells empty (-1), every flag 0, the path
    // unused (-1), no obstacles, the end byte 0.
    TrackFileImage();

    // The text, then zeros; a text of 100 bytes or more fills the field with
    // its first 100 bytes and no zero.
    TrackFileImage& Name(std::string_view text);
    TrackFileImage& Terrain(int32_t terrain);
    TrackFileImage& Cell(size_t cell, int32_t kind, Flags flags);
    // A piece standing in the orientation: its one flag set.
    TrackFileImage& Piece(size_t cell, int32_t kind, int orientation);
    // A landmark: flags 1, 0, 0, 0.
    TrackFileImage& Landmark(size_t cell, int32_t kind);
    // The codes from entry 0 on; the others unused.
    TrackFileImage& Path(std::initializer_list<int32_t> codes);
    TrackFileImage& Path(const std::vector<int32_t>& codes);
    TrackFileImage& PathEntry(size_t index, int32_t code);
    TrackFileImage& Obstacle(int32_t hit_x, int32_t hit_y, int32_t draw_x, int32_t draw_y, int16_t kind,
                             uint8_t lead = 1);
    TrackFileImage& EndByte(uint8_t value);
    TrackFileImage& WithoutEndByte();
    // Bytes after the end byte.
    TrackFileImage& Tail(std::string_view bytes);

    std::vector<uint8_t> Bytes() const;
    std::string AsString() const;
    // The first `size` bytes.
    std::string CutAt(size_t size) const;

private:
    struct CellFields {
        int32_t kind = -1;
        Flags flags{};
    };
    struct ObstacleFields {
        uint8_t lead = 1;
        int32_t hit_x = 0;
        int32_t hit_y = 0;
        int32_t draw_x = 0;
        int32_t draw_y = 0;
        int16_t kind = 0;
    };

    std::array<uint8_t, TrackFileLayout::kNameBytes> name_{};
    int32_t terrain_ = 0;
    std::array<CellFields, TrackFileLayout::kCellCount> cells_{};
    std::array<int32_t, TrackFileLayout::kPathEntries> path_{};
    std::vector<ObstacleFields> obstacles_;
    bool end_byte_written_ = true;
    uint8_t end_byte_ = 0;
    std::string tail_;
};

}  // namespace vardo::test_support
