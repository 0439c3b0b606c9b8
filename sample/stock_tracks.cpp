#include "sample/stock_tracks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "engine/runtime/core/geometry.h"
#include "tests/support/picture_builder.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/track_file_image.h"

namespace vardo::sample {
namespace {

using test_support::TrackFileImage;

// Cell kinds and orientations as the layout stores them.
enum Kind : int32_t { kCrossing = 0, kSCurve = 1, kCurve = 2, kSqueeze = 3, kStraight = 4, kJump = 5 };
constexpr int32_t kFirstLandmark = 8;
constexpr int32_t kJungle = 0;

struct Piece {
    int cell;
    Kind kind;
    int orientation;
};

struct StockTrack {
    std::vector<Piece> pieces;
    // The path the track check writes for the pieces.
    std::vector<int32_t> path;
    // Four cells for each landmark kind in turn.
    std::array<int, 16> landmarks;
    // Cells with an obstacle, of kinds 0, 1, 2, … in turn.
    std::vector<int> obstacles;
};

// Out along the top towards R over a jump, down through a squeeze, back
// along the bottom through an S-curve and up into the finish.
const StockTrack kTempleLoop = {
    {{9, kStraight, 0}, {17, kStraight, 0}, {25, kJump, 0}, {33, kStraight, 0}, {41, kStraight, 0},
     {49, kCurve, 0}, {56, kStraight, 1}, {63, kSqueeze, 1}, {70, kCurve, 1}, {62, kStraight, 0},
     {54, kSCurve, 0}, {46, kStraight, 0}, {38, kStraight, 0}, {30, kCurve, 2}, {23, kCurve, 0}},
    {0, 4, 1, 1, 2, 1, 1, 4, 1, 3, 4, 1, 8, 1, 1, 4, 5, 4, 0},
    {22, 27, 31, 35, 39, 43, 47, 51, 55, 59, 64, 67, 71, 74, 78, 81},
    {17, 33, 41, 56, 63, 62, 46, 38},
};

// Over the crossing's bridge towards R, round and down under it.
const StockTrack kVineEight = {
    {{9, kStraight, 0}, {17, kCrossing, 1}, {25, kCurve, 1}, {18, kCurve, 0}, {10, kCurve, 3},
     {24, kStraight, 1}, {31, kCurve, 1}, {23, kStraight, 0}},
    {0, 4, 1, 6, 5, 5, 5, 7, 1, 4, 1, 4, 0},
    {35, 38, 41, 44, 47, 50, 53, 56, 59, 62, 65, 68, 71, 74, 78, 81},
    {},
};

// Up and along over a jump, down through an S-curve, back through a squeeze.
const StockTrack kSnakePath = {
    {{9, kStraight, 0}, {17, kCurve, 1}, {10, kCurve, 3}, {18, kJump, 0}, {26, kCurve, 0}, {33, kStraight, 1},
     {40, kSCurve, 1}, {47, kCurve, 1}, {39, kStraight, 0}, {31, kSqueeze, 0}, {23, kStraight, 0}},
    {0, 4, 1, 5, 4, 2, 4, 1, 8, 4, 1, 3, 1, 4, 0},
    {30, 35, 38, 43, 46, 50, 53, 56, 59, 62, 65, 68, 71, 74, 78, 81},
    {},
};

const StockTrack* const kStockTracks[] = {&kTempleLoop, &kVineEight, &kSnakePath};

// Obstacles stand a little inside their cell's picture square; their
// pictures are taken as 24 pixels square.
constexpr Point kGridOrigin(31, 16);
constexpr int32_t kObstacleInset = 20;
constexpr int32_t kObstacleHalf = 12;

Point CellCorner(int cell) {
    const int pair = cell / 15;
    const int k = cell % 15;
    return k < 8 ? Point(64 * k, 64 * pair) : Point(32 + 64 * (k - 8), 64 * pair + 32);
}

TrackFileImage Layout(int track) {
    const StockTrack& stock = *kStockTracks[track];
    TrackFileImage image;
    image.Name(kStockTrackTitles[track]).Terrain(kJungle).Path(stock.path);
    for (const Piece& piece : stock.pieces) image.Piece(static_cast<size_t>(piece.cell), piece.kind, piece.orientation);
    for (size_t i = 0; i < stock.landmarks.size(); ++i) {
        image.Landmark(static_cast<size_t>(stock.landmarks[i]), kFirstLandmark + static_cast<int32_t>(i / 4));
    }
    for (size_t i = 0; i < stock.obstacles.size(); ++i) {
        const Point corner = CellCorner(stock.obstacles[i]);
        const int32_t left = kGridOrigin.x + corner.x + kObstacleInset;
        const int32_t top = kGridOrigin.y + corner.y + kObstacleInset;
        image.Obstacle(left + kObstacleHalf, top + kObstacleHalf, left, top, static_cast<int16_t>(i % 8));
    }
    return image;
}

// The track's pictures: the grid at a fraction of its 512 × 384 pixels,
// the road's cells as diamonds on the ground, the landmarks as smaller ones,
// the obstacles as squares. Palette indices of the screens showing them.
constexpr uint8_t kGroundColour = 60;
constexpr uint8_t kRoadColour = 200;
constexpr uint8_t kStartColour = 250;
constexpr uint8_t kLandmarkColour = 120;
constexpr uint8_t kObstacleColour = 20;
constexpr int32_t kGridWidth = 512;
constexpr int32_t kGridHeight = 384;

void FillDiamond(PixelGrid& picture, int cell, int32_t half, uint8_t colour, int32_t divisor) {
    const Point corner = CellCorner(cell);
    const int32_t cx = (corner.x + 32) / divisor;
    const int32_t cy = (corner.y + 32) / divisor;
    const int32_t reach = half / divisor;
    for (int32_t y = std::max(0, cy - reach); y < std::min(picture.height, cy + reach); ++y) {
        for (int32_t x = std::max(0, cx - reach); x < std::min(picture.width, cx + reach); ++x) {
            if (std::abs(x - cx) + std::abs(y - cy) < reach) picture.At(x, y) = colour;
        }
    }
}

PixelGrid TrackPicture(int track, int32_t divisor) {
    const StockTrack& stock = *kStockTracks[track];
    PixelGrid picture(kGridWidth / divisor, kGridHeight / divisor, kGroundColour);
    for (const int cell : {1, 8, 15}) FillDiamond(picture, cell, 32, kStartColour, divisor);
    for (const Piece& piece : stock.pieces) FillDiamond(picture, piece.cell, 32, kRoadColour, divisor);
    for (const int cell : stock.landmarks) FillDiamond(picture, cell, 20, kLandmarkColour, divisor);
    for (const int cell : stock.obstacles) {
        const Point corner = CellCorner(cell);
        for (int32_t y = 0; y < 2 * kObstacleHalf / divisor; ++y) {
            for (int32_t x = 0; x < 2 * kObstacleHalf / divisor; ++x) {
                picture.At((corner.x + kObstacleInset) / divisor + x, (corner.y + kObstacleInset) / divisor + y) =
                    kObstacleColour;
            }
        }
    }
    return picture;
}

}  // namespace

std::vector<uint8_t> StockTrackLayout(int track) {
    if (track < 0 || track >= static_cast<int>(std::size(kStockTracks))) return {};
    return Layout(track).Bytes();
}

void WriteStockTracks(const std::filesystem::path& title_folder) {
    const std::filesystem::path folder = title_folder / kStockTrackFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    for (int track = 0; track < static_cast<int>(std::size(kStockTracks)); ++track) {
        const std::string name = kStockTrackNames[track];
        WriteBytesToFile(folder / (name + ".dat"), StockTrackLayout(track));
        // Raw rows, as the editor saves its canvases: 128 × 96 and 256 × 192.
        const PixelGrid small = TrackPicture(track, 4);
        const PixelGrid large = TrackPicture(track, 2);
        WriteBytesToFile(folder / (name + ".map"), RawPictureFile(small, small.width));
        WriteBytesToFile(folder / (name + ".ma2"), RawPictureFile(large, large.width));
    }
}

}  // namespace vardo::sample
