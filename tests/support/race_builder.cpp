/*
 * Paints the race's sample pictures pixel by pixel, as grids of palette entries, and lists the
 * asset rows of the race screen and of the jungle's courses. Ground tiles start as zone shapes cut
 * into row spans, become a grid of marks, and are then coloured and decorated; cars, shadows and
 * obstacles are drawn from simple geometry. Entry 0 stands for see-through. The painters use no
 * random numbers, so the same arguments give the same picture. Several steps recolour only pixels
 * that are still plain road, so their order matters. The two row lists are built on first use,
 * kept, and handed out as copies.
 */
#include "tests/support/race_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>

#include "engine/actors/text/text_layout.h"
#include "title/race/collision/zone_shapes.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/obstacle_field.h"
#include "title/race/objects/contact_points.h"
#include "title/race/screen/race_screen.h"

namespace vardo::test_support {
namespace {

namespace c = race_colours;

// FromTheTile turns points about 450.0, half of this side written out as a number, so the two have
// to change together.
constexpr int32_t kTileSize = 900;
// A higher layer lies further back: the background is 100 behind the tiles, while the start arches
// (30000), the obstacles (29000) and the pick-ups (28020) come in front of them in that order.
constexpr int16_t kTileLayer = 30500;
constexpr int32_t kStartFinishWidth = 1264;
// The car's body: its length behind the front corners.
constexpr double kCarLength = 100.0;
// One heading step in radians: 11.25 degrees, so 32 steps make a full circle. Turn variants, car
// headings and crash pictures all count in it.
constexpr double kStep = 11.25 * 3.14159265358979323846 / 180.0;

// The part of each row a shape holds, found as its point test finds it:
// the polygon's crossings of the row (cut toward zero, half-open in y), and
// the rectangle's span.
std::vector<std::pair<int32_t, int32_t>> RowSpans(const HitShape& shape, int32_t y) {
    // Without a rectangle these limits stay at the widest, so the polygon's crossings pass through
    // uncut.
    int32_t left = INT32_MIN;
    int32_t right = INT32_MAX;
    if (const auto& rect = shape.Rect()) {
        // A row outside the rectangle holds nothing, even where a polygon reaches further. The
        // bottom row is excluded: y 10 with height 5 covers rows 10 to 14.
        if (y < rect->y || y >= rect->y + rect->height) return {};
        left = rect->x;
        right = rect->x + rect->width;
    }
    std::vector<std::pair<int32_t, int32_t>> spans;
    // Without a polygon the rectangle alone is the span; with neither, the shape holds nothing.
    if (!shape.Polygon()) {
        if (shape.Rect()) spans.push_back({left, right});
        return spans;
    }
    const std::vector<HitVertex>& v = shape.Polygon()->Vertices();
    // Fewer than three vertices enclose no area, so the row is empty even when there is a
    // rectangle.
    if (v.size() < 3) return {};
    std::vector<int64_t> crossings;
    // j trails i and starts at the last vertex, so the edge that closes the polygon is walked too.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        // Widened to 64 bits because the product in the crossing could overflow 32.
        const int64_t xi = v[i].x, yi = v[i].y, xj = v[j].x, yj = v[j].y;
        // Each edge holds its upper end but not its lower one, so a vertex on the row is not
        // counted twice where the outline passes through it, and a level edge never gets here to
        // divide by zero. Only the quotient is cut, so the edge's direction matters: at y 1, from
        // (20,4) to (10,0) with i at (10,0) gives 10 + 10/4 = 12, but with i at (20,4) gives 20 +
        // 30/-4 = 13.
        if ((yi <= y && y < yj) || (yj <= y && y < yi)) crossings.push_back(xi + (y - yi) * (xj - xi) / (yj - yi));
    }
    // Sorted, the crossings pair up as entry and exit; a closed outline crosses a row an even
    // number of times.
    std::sort(crossings.begin(), crossings.end());
    // A point is inside when an odd number of crossings lie right of it.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        // Cutting to the rectangle also keeps both ends within 32 bits whenever the span is not
        // empty, so the casts below lose nothing.
        const int64_t from = std::max<int64_t>(crossings[k], left);
        const int64_t to = std::min<int64_t>(crossings[k + 1], right);
        if (from < to) spans.push_back({static_cast<int32_t>(from), static_cast<int32_t>(to)});
    }
    return spans;
}

// Overwrites whatever is there, so when two sets of shapes overlap the one painted last wins. Null
// shapes are skipped, and spans are cut to the grid because shapes may reach beyond the tile.
void PaintShapes(PixelGrid& grid, const ZoneShapes& shapes, uint8_t kind) {
    for (const auto& shape : shapes) {
        if (shape == nullptr) continue;
        for (int32_t y = 0; y < grid.height; ++y) {
            for (const auto& [from, to] : RowSpans(*shape, y)) {
                for (int32_t x = std::max(0, from); x < std::min(grid.width, to); ++x) grid.At(x, y) = kind;
            }
        }
    }
}

// The speckle is a hash of the place, so it comes out the same in every build. Set 2 adds diagonal
// stripes 24 wide, measured along x + y: at (1, 0) the stripe is number 0 and h % 5 is 3, giving
// dark grass, where set 1 gives light.
uint8_t Grass(int32_t x, int32_t y, int set) {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    if (set == 2 && ((x + y) / 24) % 2 == 0) return h % 5 == 0 ? c::kGrass : c::kGrassDark;
    return h % 9 == 0 ? c::kGrassDark : c::kGrass;
}

// About a quarter of the pixels come out dark. The unsigned products wrap round, which is well
// defined; signed ones would overflow.
uint8_t Gravel(int32_t x, int32_t y) {
    const uint32_t h = static_cast<uint32_t>(x) * 83492791u ^ static_cast<uint32_t>(y) * 2654435761u;
    return h % 4 == 0 ? c::kGravelDark : c::kGravel;
}

// Marks: 0 road, 1 rough, 2 edge; then the colours.
constexpr uint8_t kRoadMark = 0;
constexpr uint8_t kRoughMark = 1;
// Marks live in a grid of their own until PaintedTile turns them into colours, so their small
// numbers are never mixed with palette entries.
constexpr uint8_t kEdgeMark = 2;

// Whether a point of a turn's picture in the variant comes from the
// tile's own square when turned back to variant 0.
bool FromTheTile(PieceKind kind, int variant, int32_t x, int32_t y) {
    // With y going down, a positive angle turns clockwise. Left turns are turned back the other
    // way from right turns, since their pictures were turned in opposite directions.
    const int32_t steps = kind == PieceKind::kLeftTurn ? -variant : variant;
    const double angle = steps * kStep;
    // Adding 0.5 tests the pixel's centre. For variant 2 of a right turn, 22.5 degrees, pixel (0,
    // 0) lies (-449.5, -449.5) from the middle and goes back to about (207, -137): above the
    // square, so not from the tile.
    const double dx = x + 0.5 - 450.0, dy = y + 0.5 - 450.0;
    const double ox = 450.0 + dx * std::cos(angle) - dy * std::sin(angle);
    const double oy = 450.0 + dx * std::sin(angle) + dy * std::cos(angle);
    return ox >= 0 && ox < kTileSize && oy >= 0 && oy < kTileSize;
}

// A turn's later pictures leave the road that came from beyond the tile's
// square see-through, for the background under them.
PixelGrid PaintedTile(PieceKind kind, int32_t width, int set, int variant = 0) {
    PixelGrid marks(width, kTileSize, kRoadMark);
    // Rough goes on first and edge over it, so where the zones overlap the pixel becomes grass.
    // Whatever neither covers keeps the road mark.
    PaintShapes(marks, RoughZoneShapes(kind, variant), kRoughMark);
    PaintShapes(marks, EdgeZoneShapes(kind, variant), kEdgeMark);
    PixelGrid grid(width, kTileSize);
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) {
            const uint8_t mark = marks.At(x, y);
            uint8_t colour = mark == kEdgeMark ? Grass(x, y, set) : mark == kRoughMark ? Gravel(x, y) : c::kRoad;
            // Only road is cleared; gravel and grass stay opaque in every variant. Variant 0 is
            // not turned, so it needs no test.
            if (mark == kRoadMark && variant != 0 && !FromTheTile(kind, variant, x, y)) colour = 0;
            grid.At(x, y) = colour;
        }
    }
    return grid;
}

// "leftCurve3" is variant 2 of the left turn; none for another picture.
std::optional<std::pair<PieceKind, int>> CurveOf(std::string_view picture) {
    for (const auto& [prefix, kind] : {std::pair{std::string_view("leftCurve"), PieceKind::kLeftTurn},
                                       std::pair{std::string_view("rightCurve"), PieceKind::kRightTurn}}) {
        // Exactly one character may follow the prefix, so only variants numbered 1 to 9 can be
        // named this way.
        if (picture.size() == prefix.size() + 1 && picture.substr(0, prefix.size()) == prefix) {
            // Pictures count from 1 and variants from 0: "rightCurve1" is variant 0, while
            // "leftCurve0" gives -1 and is refused.
            const int step = picture.back() - '1';
            if (step >= 0 && step < kTurnVariants) return std::pair{kind, step};
        }
    }
    return std::nullopt;
}

// Compares with the plain road colour, so a pixel that one decoration has recoloured is left alone
// by the next. Callers rely on this through the order of their steps.
bool IsRoad(const PixelGrid& grid, int32_t x, int32_t y) { return grid.At(x, y) == c::kRoad; }

// A dashed line up the road's middle.
void DashCentre(PixelGrid& grid, int32_t centre) {
    for (int32_t y = 0; y < grid.height; ++y) {
        // Dashes and gaps are 40 rows each: rows 0 to 39 are painted, 40 to 79 are not. The line
        // is five pixels wide, and since columns are not cut to the grid, the centre must lie at
        // least two pixels inside it.
        if ((y / 40) % 2 != 0) continue;
        for (int32_t x = centre - 2; x <= centre + 2; ++x) {
            if (IsRoad(grid, x, y)) grid.At(x, y) = c::kRoadLine;
        }
    }
}

// A band across the road's pixels.
template <typename Colour>
void BandOnRoad(PixelGrid& grid, int32_t top, int32_t bottom, int32_t left, int32_t right, Colour colour) {
    // The right and bottom limits are excluded. Limits beyond the picture are cut, so callers can
    // ask for a band across the full width without knowing where the road lies.
    for (int32_t y = std::max(0, top); y < std::min(grid.height, bottom); ++y) {
        for (int32_t x = std::max(0, left); x < std::min(grid.width, right); ++x) {
            if (IsRoad(grid, x, y)) grid.At(x, y) = colour(x, y);
        }
    }
}

PixelGrid StartFinish(int set) {
    PixelGrid grid = PaintedTile(PieceKind::kStartFinish, kStartFinishWidth, set);
    // The pit lane: the road inside the left edge's notch.
    BandOnRoad(grid, 0, kTileSize, 0, 640, [](int32_t, int32_t) { return c::kPitLane; });
    // The chequered line across the main road.
    BandOnRoad(grid, 560, 580, 695, 934,
               [](int32_t x, int32_t y) { return ((x / 10) + (y / 10)) % 2 == 0 ? c::kLineWhite : c::kLineBlack; });
    // Drawn last, so that the dash of rows 560 to 599 skips the chequered rows 560 to 579, which
    // are no longer plain road, and shows only from 580 on. 814 is the middle of the chequered
    // line's 695 to 934.
    DashCentre(grid, 814);
    return grid;
}

PixelGrid OverPassTop() {
    // Only the bridge across; the road below shows through.
    PixelGrid grid(kTileSize, kTileSize, 0);
    // These are the rows TilePicture darkens on the road below, so the shade lies right under the
    // bridge. Rows 380 to 387 and 512 to 519 are the rails.
    for (int32_t y = 380; y < 520; ++y) {
        for (int32_t x = 0; x < kTileSize; ++x) grid.At(x, y) = y < 388 || y >= 512 ? c::kRail : c::kBridge;
    }
    return grid;
}

PixelGrid Background(int set) {
    PixelGrid grid(kTileSize, kTileSize);
    for (int32_t y = 0; y < grid.height; ++y) {
        // Grass depends only on place and set, so this picture has the same speckle as a tile's
        // own grass at the same pixel.
        for (int32_t x = 0; x < grid.width; ++x) grid.At(x, y) = Grass(x, y, set);
    }
    return grid;
}

// A point or a direction in picture pixels, with y going down.
struct Vec {
    double x;
    double y;
};

// The forward direction of a heading on the screen (y down).
Vec Forward(int heading) {
    // Heading 16 points straight up, (0, -1), and higher headings turn clockwise: 24 is 90 degrees
    // on and points right, 8 points left.
    const double angle = (heading - 16) * kStep;
    return {std::sin(angle), -std::cos(angle)};
}

// A parallelogram from the front corners a, b backward along -forward:
// every pixel with its place (s across from a to b, t back from the front),
// both 0 to 1 inside it.
template <typename Paint>
void Parallelogram(PixelGrid& grid, Vec a, Vec b, Vec forward, double length, double widen, Paint paint) {
    // Solves point = a + s * across + t * back for each pixel centre by Cramer's rule. With a (30,
    // 20), b (80, 20), forward up and length 100, det is 5000 and pixel (54, 69) has s = 2450 /
    // 5000 = 0.49 and t = 2475 / 5000 = 0.495. The corners must differ and must not lie along the
    // forward direction, or det is 0.
    const Vec across{b.x - a.x, b.y - a.y};
    const Vec back{-forward.x * length, -forward.y * length};
    const double det = across.x * back.y - across.y * back.x;
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            const double s = (px * back.y - py * back.x) / det;
            const double t = (across.x * py - across.y * px) / det;
            // Widening applies to the sides only, never to front or back, and is a share of the
            // width rather than a number of pixels; callers that think in pixels divide by the
            // width.
            if (s < -widen || s > 1 + widen || t < 0 || t > 1) continue;
            // A paint result of 0 leaves the pixel as it was, so a later layer can be drawn over
            // an earlier one with holes in it.
            if (const uint8_t colour = paint(s, t, x, y)) grid.At(x, y) = colour;
        }
    }
}


// The heads-up display's and the minimap's pictures: plain shapes in the
// race's colours.
PixelGrid Filled(int32_t width, int32_t height, uint8_t fill, uint8_t frame) {
    PixelGrid grid(width, height, fill);
    // The frame is one pixel wide and lies inside the given size: a 5 by 5 marker keeps a 3 by 3
    // middle. Both sides must be at least 1, since row 0 and row height - 1 are written without a
    // check.
    for (int32_t x = 0; x < width; ++x) grid.At(x, 0) = grid.At(x, height - 1) = frame;
    for (int32_t y = 0; y < height; ++y) grid.At(0, y) = grid.At(width - 1, y) = frame;
    return grid;
}

// Dial picture k: a half disc with its needle at the k-th of eight places
// from the left.
PixelGrid DialPicture(int k) {
    constexpr int32_t kWidth = 56, kHeight = 32;
    PixelGrid grid(kWidth, kHeight, 0);
    // The hub is at (28, 30), two rows above the bottom, and the radius is 29.
    const double cx = kWidth / 2.0, cy = kHeight - 2.0, radius = kHeight - 3.0;
    // Places are a seventh of a half turn apart: k = 1 gives 0 and points left, k = 8 gives 180
    // degrees and points right, and those between pass over the top.
    const double angle = 3.14159265358979323846 * (k - 1) / 7.0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            // Rows 30 and 31 lie below the hub and stay see-through, which makes the disc a half.
            if (r > radius || dy > 0) continue;
            // The needle's distance from the point.
            const double along = -dx * std::cos(angle) - dy * std::sin(angle);
            const double across = std::abs(dx * std::sin(angle) - dy * std::cos(angle));
            // Requiring `along` to be positive keeps the needle on one side of the hub. The needle
            // is tested before the rim, so it runs across the rim to the edge.
            grid.At(x, y) = along > 0 && across < 1.5 ? c::kBody : r > radius - 2 ? c::kRail : c::kLineBlack;
        }
    }
    return grid;
}

// A minimap icon: the road from the cell's middle to each edge it joins
// (up, right, down, left), on grass for the jungle's set. The icon reaches
// three pixels into each neighbouring cell.
PixelGrid MinimapIcon(int icon, bool jungle) {
    // The size is the cell plus an inset on both sides: 3 + 14 + 3 = 20, the size the minimap rows
    // give their icons.
    constexpr int32_t kSize = 20, kCell = 14, kInset = 3, kHalfRoad = 3;
    struct Joins {
        bool up, right, down, left;
    };
    // The icon number that indexes this table also indexes the names in MinimapIconName, so a
    // change of order has to be made in both. The number is not checked and must be 0 to 9.
    constexpr Joins kJoins[] = {
        {true, false, true, false}, {false, true, false, true}, {true, true, false, false},
        {true, false, false, true}, {false, false, true, true}, {false, true, true, false},
        {true, false, true, false}, {false, true, false, true}, {true, true, true, true},
        {true, false, true, false},
    };
    const Joins joins = kJoins[icon];
    PixelGrid grid(kSize, kSize, 0);
    if (jungle) {
        for (int32_t y = kInset; y < kInset + kCell; ++y) {
            for (int32_t x = kInset; x < kInset + kCell; ++x) grid.At(x, y) = c::kGrassDark;
        }
    }
    // With these sizes the middle is 10, and the road covers pixels 7 to 12 across.
    const int32_t mid = kInset + kCell / 2;
    const auto road = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) grid.At(x, y) = c::kRoad;
        }
    };
    // The middle square is drawn for every icon because the arms only start at the middle line. A
    // bend joining up and right would otherwise lack its inner corner's opposite, pixels 7 to 9
    // across and 10 to 12 down.
    road(mid - kHalfRoad, mid - kHalfRoad, mid + kHalfRoad, mid + kHalfRoad);
    if (joins.up) road(mid - kHalfRoad, kInset, mid + kHalfRoad, mid);
    if (joins.down) road(mid - kHalfRoad, mid, mid + kHalfRoad, kInset + kCell);
    if (joins.left) road(kInset, mid - kHalfRoad, mid, mid + kHalfRoad);
    if (joins.right) road(mid, mid - kHalfRoad, kInset + kCell, mid + kHalfRoad);
    // The line jumps sideways at the middle to hint at the bend: icon 6 has column 9 on rows 6 to
    // 9, then column 11 on rows 10 to 13. Icon 7 is the same with rows and columns exchanged.
    if (icon == 6 || icon == 7) {
        // The S-curve's line.
        for (int32_t t = -4; t < 4; ++t) {
            const int32_t wiggle = t < 0 ? -1 : 1;
            if (icon == 6) grid.At(mid + wiggle, mid + t) = c::kRoadLine;
            if (icon == 7) grid.At(mid + t, mid + wiggle) = c::kRoadLine;
        }
    }
    // The rails run the cell's full height on columns 7 and 12, the outer pixels of the upright
    // road, and so cut across the level road.
    if (icon == 8) {
        // The bridge over the crossing.
        for (int32_t y = kInset; y < kInset + kCell; ++y) grid.At(mid - kHalfRoad, y) = grid.At(mid + kHalfRoad - 1, y) = c::kRail;
    }
    // Two rows, 9 and 10, with opposite colours in each column, make the smallest chequered line.
    if (icon == 9) {
        for (int32_t x = mid - kHalfRoad; x < mid + kHalfRoad; ++x) {
            grid.At(x, mid - 1) = (x % 2) != 0 ? c::kLineWhite : c::kLineBlack;
            grid.At(x, mid) = (x % 2) != 0 ? c::kLineBlack : c::kLineWhite;
        }
    }
    return grid;
}

}  // namespace

std::vector<uint8_t> RaceColours() {
    std::vector<uint8_t> colours = PlaceholderColours();
    constexpr uint8_t kOwn[][3] = {
        {92, 92, 98},    {214, 214, 200}, {62, 140, 52},  {44, 112, 38},  {176, 146, 104}, {138, 110, 78},
        {118, 116, 122}, {242, 242, 242}, {22, 22, 22},   {28, 44, 28},   {204, 40, 36},   {138, 22, 22},
        {120, 172, 222}, {26, 26, 26},    {96, 96, 96},   {250, 236, 150}, {150, 120, 88},  {88, 66, 46},
        {196, 160, 64},
    };
    // Entry 0 is skipped and keeps its placeholder colour: the first triple fills bytes 3 to 5.
    // Pictures store entries, not colours, so a triple inserted in the middle would shift the
    // colours of those after it. Entries beyond this list also keep the placeholder's colours.
    for (size_t i = 0; i < std::size(kOwn); ++i) {
        for (int k = 0; k < 3; ++k) colours[3 * (i + 1) + k] = kOwn[i][k];
    }
    return colours;
}

std::string MinimapIconName(int icon, bool jungle) {
    constexpr const char* kNames[] = {
        "mmStraightUD", "mmStraightLR", "mmRightUp",  "mmLeftUp",    "mmRightDown",
        "mmLeftDown",   "mmSCurveUD",   "mmSCurveLR", "mmOverUnder", "mmStart",
    };
    // The jungle's icons differ in name only by a final J: icon 6 is "mmSCurveUD" or
    // "mmSCurveUDJ". The number must be 0 to 9.
    return std::string(kNames[icon]) + (jungle ? "J" : "");
}

PixelGrid TilePicture(PieceKind kind, std::string_view picture, int set) {
    // Names are looked at before the kind. For the finish, the bridge's top, the background and
    // the curves the kind passed in has no effect; a curve takes its own from its name.
    if (picture == "finish") return StartFinish(set);
    if (picture == "overPassTop") return OverPassTop();
    if (picture == "background") return Background(set);
    if (const auto curve = CurveOf(picture)) return PaintedTile(curve->first, kTileSize, set, curve->second);
    PixelGrid grid = PaintedTile(kind, kTileSize, set);
    switch (kind) {
        // The ramp goes on before the dashes, so the centre line breaks off on rows 500 to 599
        // instead of running over the stripes. The stripes are 12 rows each.
        case PieceKind::kJump:
            BandOnRoad(grid, 500, 600, 180, 710,
                       [](int32_t, int32_t y) { return (y / 12) % 2 == 0 ? c::kRamp : c::kRoadLine; });
            DashCentre(grid, 451);
            break;
        case PieceKind::kBridgeCrossing:
            BandOnRoad(grid, 178, 733, 0, kTileSize, [](int32_t, int32_t) { return c::kBridge; });
            break;
        // Here the dashes come first and so survive in the shaded part, on rows 400 to 439 and 480
        // to 519. Shading first would leave no plain road there for them.
        case PieceKind::kUnderCrossing:
            DashCentre(grid, 451);
            BandOnRoad(grid, 380, 520, 0, kTileSize, [](int32_t, int32_t) { return c::kPitLane; });
            break;
        case PieceKind::kStraight:
        case PieceKind::kSqueeze:
            DashCentre(grid, 451);
            break;
        // The remaining kinds keep just their painted zones, with no centre line.
        default:
            break;
    }
    return grid;
}

// The frame is a heading, 16 being upright, and picks the front corners from the contact points,
// so the painted car agrees with the points used for contact. `sub` only moves the tyres' tread.
PixelGrid CarPicture(int frame, int sub) {
    PixelGrid grid(kCarPictureSize, kCarPictureSize, 0);
    const FrontCorners& corners = ContactPointsOf(frame);
    const Vec a{static_cast<double>(corners.a.x), static_cast<double>(corners.a.y)};
    const Vec b{static_cast<double>(corners.b.x), static_cast<double>(corners.b.y)};
    const Vec forward = Forward(frame);
    // Turns the margins below from pixels into shares of the width, as Parallelogram wants them.
    const double width = std::hypot(b.x - a.x, b.y - a.y);
    // The wheels, a little wider than the body; their tread turns with the
    // sub-frame.
    Parallelogram(grid, a, b, forward, kCarLength, 5.0 / width, [&](double s, double t, int32_t, int32_t) -> uint8_t {
        // The axles lie 10 to 30 and 70 to 90 pixels behind the front.
        const bool axle = (t > 0.1 && t < 0.3) || (t > 0.7 && t < 0.9);
        // Paints only beyond the sides, so each wheel is the strip that sticks out. The body is
        // drawn afterwards and takes back the pixel nearest to it.
        if (!axle || (s >= 0.0 && s <= 1.0)) return 0;
        // Tread bars are 4 pixels long and repeat every third, so sub-frames 0 to 2 make one full
        // cycle. At t = 0.22 the bar is 5: sub 0 gives 5 % 3 = 2, plain tyre, and sub 1 gives 6 %
        // 3 = 0, tread.
        const int tread = static_cast<int>(t * kCarLength / 4.0);
        return (tread + sub) % 3 == 0 ? c::kTread : c::kTyre;
    });
    // The body, to the corners' own pixels.
    Parallelogram(grid, a, b, forward, kCarLength, 1.0 / width, [](double s, double t, int32_t, int32_t) -> uint8_t {
        // The first match wins, and what matches nothing is plain body. t counts from the front,
        // so the lamps take the first 6 pixels at both corners.
        if (t < 0.06 && (s < 0.2 || s > 0.8)) return c::kLamp;
        if (t > 0.22 && t < 0.36 && s > 0.12 && s < 0.88) return c::kGlass;
        if (t > 0.36 && t < 0.72 && s > 0.15 && s < 0.85) return c::kRoof;
        return c::kBody;
    });
    return grid;
}

PixelGrid TiltPicture(int frame) {
    // Nearer the eye the higher it is: the car of heading 16, larger.
    constexpr double kScales[] = {1.12, 1.24, 1.16, 1.06, 1.32};
    // A frame outside 0 to 4 takes the nearest end of the table instead of reading past it.
    const double scale = kScales[std::clamp(frame, 0, 4)];
    const PixelGrid car = CarPicture(16, 0);
    PixelGrid grid(kCarPictureSize, kCarPictureSize, 0);
    constexpr double kMiddle = kCarPictureSize / 2.0;
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) {
            // Works backward, from each new pixel to the one it shows, so enlarging leaves no
            // holes. At scale 1.32 a pixel centre 33 from the middle reads the car 25 from its
            // middle.
            const auto sx = static_cast<int32_t>(std::floor(kMiddle + (x + 0.5 - kMiddle) / scale));
            const auto sy = static_cast<int32_t>(std::floor(kMiddle + (y + 0.5 - kMiddle) / scale));
            if (sx >= 0 && sx < car.width && sy >= 0 && sy < car.height) grid.At(x, y) = car.At(sx, sy);
        }
    }
    return grid;
}

PixelGrid CrashPicture(int index) {
    const PixelGrid car = CarPicture(16, 0);
    PixelGrid grid(kCarPictureSize, kCarPictureSize, 0);
    constexpr double kMiddle = kCarPictureSize / 2.0;
    // Each picture is 22.5 degrees on from the last, clockwise, so 16 would close the circle:
    // index 4 is a quarter turn and the car's nose points right.
    const double angle = index * 2.0 * kStep;
    // This c hides the namespace alias for the colours, which therefore cannot be named below in
    // this function.
    const double c = std::cos(angle), s = std::sin(angle);
    // Each pixel from the upright car's, turned back.
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) {
            const double dx = x + 0.5 - kMiddle, dy = y + 0.5 - kMiddle;
            // Turned corners can fall outside the car's picture. Flooring before the cast keeps
            // -0.4 at -1, to be refused below; a bare cast would make it 0 and smear the edge
            // pixels.
            const auto sx = static_cast<int32_t>(std::floor(kMiddle + dx * c + dy * s));
            const auto sy = static_cast<int32_t>(std::floor(kMiddle - dx * s + dy * c));
            if (sx >= 0 && sx < car.width && sy >= 0 && sy < car.height) grid.At(x, y) = car.At(sx, sy);
        }
    }
    return grid;
}

PixelGrid ShadowPicture(int index) {
    // Index 0 to 16 covers headings 8 to 24, from pointing left to pointing right, with the
    // upright car at index 8.
    const int heading = 8 + index;
    PixelGrid grid(kCarPictureSize, kCarPictureSize, 0);
    const FrontCorners& corners = ContactPointsOf(heading);
    // Both corners move 5 right and 6 down, so the shadow keeps the car's shape and direction and
    // shows past its side.
    const Vec a{corners.a.x + 5.0, corners.a.y + 6.0};
    const Vec b{corners.b.x + 5.0, corners.b.y + 6.0};
    Parallelogram(grid, a, b, Forward(heading), kCarLength, 0.08,
                  [](double, double, int32_t, int32_t) -> uint8_t { return c::kShadow; });
    return grid;
}

PixelGrid ObstaclePicture(RaceObjectKind kind, bool hit) {
    constexpr int32_t n = kObstaclePictureSize;
    PixelGrid grid(n, n, 0);
    // Fills an ellipse by testing every pixel of the picture, so centres near the edge need no
    // cutting.
    const auto disc = [&](double cx, double cy, double rx, double ry, uint8_t colour) {
        for (int32_t y = 0; y < n; ++y) {
            for (int32_t x = 0; x < n; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) grid.At(x, y) = colour;
            }
        }
    };
    // Right and bottom are excluded, and parts outside the picture are cut off.
    const auto box = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
        for (int32_t y = std::max(0, top); y < std::min(n, bottom); ++y) {
            for (int32_t x = std::max(0, left); x < std::min(n, right); ++x) grid.At(x, y) = colour;
        }
    };
    // Kinds come in pairs, the odd one being a slightly different drawing of the even one.
    const bool second = kind % 2 != 0;
    // Kinds 24 to 31 fall into four pairs: kind 27 gives 3 / 2 = 1, the vines, and being odd gets
    // the extra disc in the middle.
    switch ((kind - 24) / 2) {
        case 0:  // a fallen tree: a log across, its rings at the ends
            box(6, second ? 30 : 34, 74, second ? 50 : 46, c::kBridge);
            disc(8, 40, 5, 8, c::kRail);
            disc(72, 40, 5, 8, c::kRamp);
            break;
        case 1:  // vines: a tangle of green
            // The centres step 10 to the right from 16 to 66 and alternate between rows 28 and 52.
            for (int i = 0; i < 6; ++i) disc(16 + 10 * i, 40 + (i % 2 ? 12 : -12), 9, 18, i % 2 ? c::kGrassDark : c::kShadow);
            if (second) disc(40, 40, 12, 30, c::kGrassDark);
            break;
        case 2:  // a palm tree: its trunk and its fronds
            box(36, 30, 44, 78, c::kBridge);
            for (int i = 0; i < 5; ++i) disc(16 + 12 * i, 22 + (i % 2) * 6, 10, 6, c::kGrassDark);
            disc(40, 24, second ? 14 : 10, 10, c::kShadow);
            break;
        default:  // quicksand: a pool of sand, darker inside
            disc(40, 40, 36, second ? 30 : 24, c::kGravel);
            disc(40, 40, 20, second ? 16 : 12, c::kGravelDark);
            break;
    }
    if (!hit) return grid;
    // Knocked over: lying on its side, darker.
    PixelGrid lying(n, n, 0);
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            // A quarter turn clockwise: the top row of the upright picture becomes the right-hand
            // column.
            uint8_t colour = grid.At(y, n - 1 - x);
            // None of the new colours is one that a later test looks for, so a pixel is darkened
            // at most once.
            if (colour == c::kGrassDark) colour = c::kShadow;
            if (colour == c::kBridge) colour = c::kRail;
            if (colour == c::kGravel) colour = c::kGravelDark;
            lying.At(x, y) = colour;
        }
    }
    return lying;
}

namespace {

// A heads-up display under its prefix, moved right by the offset; all
// hidden until the race shows it.
void AppendHudRows(std::vector<AssetRow>& list, const std::string& hud, int32_t offset) {
    using text_alignment::kLeft;
    using text_alignment::kTop;
    // Both players' displays share one layout; the second is these same rectangles shifted
    // sideways.
    const auto moved = [offset](Rect rect) { return Rect(rect.x + offset, rect.y, rect.width, rect.height); };
    // The panel is on layer 8, behind the texts and dials on 6 and the dots on 5.
    list.push_back({.kind = AssetKind::kPicture, .name = hud + "image", .rect = moved(kHudPanelRect), .layer = 8,
                    .visible = false,
                    .picture = Filled(kHudPanelRect.width, kHudPanelRect.height, c::kLineBlack, c::kRail)});
    const auto text = [&](const char* name, Rect rect, uint16_t length, const char* first) {
        list.push_back({.kind = AssetKind::kText, .name = hud + name, .rect = moved(rect), .layer = 6,
                        .visible = false, .horizontal = kLeft, .vertical = kTop, .max_length = length,
                        .text = first});
    };
    text("lapText", {24, 370, 40, 32}, 4, "1");
    text("timeText", {72, 370, 110, 32}, 12, "00:00.0");
    text("speedText", {190, 420, 56, 32}, 4, "000");
    // The eight pictures stand at the same place and differ only in the needle, so showing another
    // one moves the dial.
    for (int k = 1; k <= 8; ++k) {
        list.push_back({.kind = AssetKind::kPicture, .name = hud + "bigdial" + std::to_string(k),
                        .rect = moved({184, 372, 56, 32}), .layer = 6, .visible = false, .picture = DialPicture(k)});
    }
    list.push_back({.kind = AssetKind::kSprite, .name = hud + "smalldial", .rect = moved({20, 404, 32, 32}),
                    .layer = 6, .visible = false, .frames = 4});
    // The dots of each colour, at their common place; the display spreads them.
    const struct {
        char letter;
        int count;
        uint8_t colour;
    } dots[] = {{'b', 43, c::kGlass}, {'y', 28, c::kLamp}, {'r', 14, c::kBody}};
    for (const auto& dot : dots) {
        for (int n = dot.count; n >= 1; --n) {
            // The part after the prefix is six characters, such as "bdot43", so prefixes of up to
            // 25 fit; a longer one would be cut and names could then clash.
            char name[32];
            std::snprintf(name, sizeof name, "%s%cdot%02d", hud.c_str(), dot.letter, n);
            list.push_back({.kind = AssetKind::kPicture, .name = name, .rect = moved(kHudDotRect), .layer = 5,
                            .visible = false,
                            .picture = PixelGrid(kHudDotRect.width, kHudDotRect.height, dot.colour)});
        }
    }
}

void AppendRaceDisplayRows(std::vector<AssetRow>& list) {
    // Player 1's heads-up display, in front of the views at the bottom left.
    AppendHudRows(list, kHudPrefix, 0);
    // The minimap's canvas at the top right, its icons (drawn into it,
    // never shown) and the racers' markers.
    list.push_back({.kind = AssetKind::kCanvas, .name = "minimapCanvas", .rect = kMinimapCanvasRect, .layer = 8,
                    .visible = false});
    for (const bool jungle : {false, true}) {
        for (int icon = 0; icon < 10; ++icon) {
            // The rectangle must match the picture size MinimapIcon draws, 20 by 20.
            list.push_back({.kind = AssetKind::kPicture, .name = MinimapIconName(icon, jungle),
                            .rect = {0, 0, 20, 20}, .layer = 9, .visible = false,
                            .picture = MinimapIcon(icon, jungle)});
        }
    }
    // The blue marker is one layer behind the red, so where the two meet the red one shows. Both
    // lie in front of the minimap's canvas on layer 8.
    list.push_back({.kind = AssetKind::kPicture, .name = "img_bluMini", .rect = {0, 0, 5, 5}, .layer = 4,
                    .visible = false, .picture = Filled(5, 5, c::kGlass, c::kLineWhite)});
    list.push_back({.kind = AssetKind::kPicture, .name = "img_redMini", .rect = {0, 0, 5, 5}, .layer = 3,
                    .visible = false, .picture = Filled(5, 5, c::kBody, c::kLineWhite)});
    // What the race's end shows: the flag wavers over each view and the
    // winner's pictures in the middle.
    list.push_back({.kind = AssetKind::kSprite, .name = "spr_8x10_1flagDweeble", .rect = {40, 40, 96, 96},
                    .layer = 7, .visible = false, .frames = 4});
    // The second view starts at x 800, so 840 gives this waver the same margin of 40 as the first
    // has at its own view.
    list.push_back({.kind = AssetKind::kSprite, .name = "spr_8x10_2flagDweeble", .rect = {840, 40, 96, 96},
                    .layer = 7, .visible = false, .frames = 4});
    for (const char* winner : {"img_winner_p1", "img_winner_p2", "img_winner_tt"}) {
        list.push_back({.kind = AssetKind::kPicture, .name = winner, .rect = {200, 160, 240, 80}, .layer = 2,
                        .visible = false});
    }
}

// The rest of the screen's own: the key explanation and its OK, the
// opening and the narrator's lines, the pause, the chequered flag, the
// celebrations and their last frames, the start arches, the race-again
// question, the names, the split bar, the fade timer, the jungle's ambient
// sound and the opponents' portraits; all hidden until the race shows them.
void AppendRaceFlowRows(std::vector<AssetRow>& list) {
    using text_alignment::kCentre;
    using text_alignment::kTop;
    const auto picture = [&](const char* name, Rect rect, int16_t layer) {
        list.push_back({.kind = AssetKind::kPicture, .name = name, .rect = rect, .layer = layer, .visible = false});
    };
    // A button is a sprite to look at and a hotspot of the same rectangle one layer in front,
    // which is the part that takes the mouse.
    const auto button = [&](const char* sprite, const char* hotspot, Rect rect) {
        list.push_back({.kind = AssetKind::kSprite, .name = sprite, .rect = rect, .layer = 2, .visible = false,
                        .frames = 3});
        list.push_back({.kind = AssetKind::kHotspot, .name = hotspot, .rect = rect, .layer = 1, .visible = false,
                        .takes_mouse = true});
    };
    picture("img_8x10_keys1", {140, 110, 360, 200}, 3);
    picture("img_8x10_keys2", {140, 110, 360, 200}, 3);
    button("spr_8x10_ok", "hsp_8x10_ok", {280, 330, 80, 50});
    picture("img_paused", {220, 210, 200, 60}, 2);
    picture("img_8x10_checkFlag", {260, 20, 120, 60}, 2);
    picture("img_8x10_raceAgain", {170, 140, 300, 120}, 2);
    button("spr_8x10_raceAgainOk", "hsp_8x10_raceAgainOk", {200, 280, 100, 50});
    button("spr_8x10_raceAgainNoWay", "hsp_8x10_raceAgainNoWay", {340, 280, 100, 50});
    // In front of the views (and of the flag wavers), behind the winner's
    // picture.
    for (const char* name : {"mov_8x10_celeb1", "mov_8x10_celeb2"}) {
        list.push_back({.kind = AssetKind::kMovie, .name = name, .rect = {0, 0, 300, 200}, .layer = 3,
                        .visible = false, .seconds = 2.0});
    }
    // Same place, size and layer as the celebration movies, so a still can stand in for its movie
    // without a jump.
    picture("img_8x10_LastFrameCeleb1", {0, 0, 300, 200}, 3);
    picture("img_8x10_LastFrameCeleb2", {0, 0, 300, 200}, 3);
    // Over the start line, in their courses' stages.
    for (int set = 1; set <= 4; ++set) {
        // Layer 30000 puts the arches in front of the tiles but behind the obstacles and pick-ups.
        list.push_back({.kind = AssetKind::kMovie, .name = "mov_8x10_finishArch" + std::to_string(set),
                        .rect = {632, 0, 500, 160}, .layer = 30000, .visible = false, .seconds = 2.0});
    }
    // Player 1's name stands in its own half in two-player mode.
    list.push_back({.kind = AssetKind::kText, .name = "text_8x10_player1", .rect = {40, 62, 240, 32}, .layer = 2,
                    .visible = false, .horizontal = kCentre, .vertical = kTop, .max_length = 98});
    // Starts 40 to the right of the middle, 320, as player 1's name starts 40 from the left edge.
    // The split bar, 316 to 323, is centred on that middle.
    list.push_back({.kind = AssetKind::kText, .name = "text_8x10_player2", .rect = {360, 62, 240, 32}, .layer = 2,
                    .visible = false, .horizontal = kCentre, .vertical = kTop, .max_length = 98});
    list.push_back({.kind = AssetKind::kPicture, .name = "img_splitbar", .rect = {316, 0, 8, 470}, .layer = 4,
                    .visible = false, .picture = Filled(8, 470, c::kLineBlack, c::kLineWhite)});
    list.push_back({.kind = AssetKind::kTimer, .name = kFadeTimerName, .period = 0.5});
    for (const char* name : {"snd_opening", "snd_chad_keys", "snd_chad_Player1Won", "snd_chad_Player2Won",
                             "snd_chad_VersusWon1", "snd_chad_VersusWon2", "snd_chad_VersusWon3",
                             "snd_chad_raceAgain"}) {
        list.push_back({.kind = AssetKind::kSound, .name = name, .seconds = 1.0});
    }
    list.push_back({.kind = AssetKind::kSound, .name = "snd_8x00_okClick", .seconds = 0.2});
    list.push_back({.kind = AssetKind::kSound, .name = "snd_jungle_ambient_nofx", .seconds = 2.0});
    // Each opponent's portrait, at the top right.
    for (int32_t index = 0; index < 24; ++index) {
        const std::string name = RaceScreen::PortraitName(index);
        // Indexes may share a portrait name, and asset names should not appear twice, so a name
        // already listed is skipped. The search covers the whole list, not just the portraits.
        if (std::any_of(list.begin(), list.end(), [&](const AssetRow& row) { return row.name == name; })) continue;
        list.push_back({.kind = AssetKind::kPicture, .name = name, .rect = {548, 20, 80, 80}, .layer = 8,
                        .visible = false});
    }
}

}  // namespace

std::vector<AssetRow> RaceScreenRows() {
    // Built on the first call and kept, since painting the pictures is costly. The return by value
    // gives the caller a copy it may change without touching the kept list.
    static const std::vector<AssetRow> rows = [] {
        std::vector<AssetRow> list;
        list.push_back({.kind = AssetKind::kStage, .name = kViewStage1, .rect = {0, 0, 640, 480}, .layer = 10});
        // Stands at x 800, clear of the first view's 640, and is half as wide for the split
        // screen.
        list.push_back({.kind = AssetKind::kStage, .name = kViewStage2, .rect = {800, 0, 320, 480}, .layer = 11});
        // The course stages name a view stage as their parent and are larger than it, so a view
        // shows a part of its course at a time.
        list.push_back({.kind = AssetKind::kStage, .name = kCourseStage1, .rect = {0, 0, 1764, 500}, .stage = kViewStage1});
        list.push_back({.kind = AssetKind::kStage, .name = kCourseStage2, .rect = {0, 0, 1764, 500}, .stage = kViewStage2});
        list.push_back({.kind = AssetKind::kTimer, .name = kRaceTimerName, .period = kRaceTimerSeconds});
        const Rect frame(0, 0, kCarPictureSize, kCarPictureSize);
        // Every car's canvases (steering, tilt, crash), shadows, end-of-
        // crash puff and bump flashes: players 1 and 2 and their copies.
        for (int p = 1; p <= 4; ++p) {
            const std::string player = std::to_string(p);
            // Nine headings around the upright 16, with three tread steps each, make 27 canvases a
            // player: "cvs_8x10_1car16_0" is player 1 upright at the first step.
            for (int f = 12; f <= 20; ++f) {
                for (int s = 0; s < 3; ++s) {
                    list.push_back({.kind = AssetKind::kCanvas,
                                    .name = "cvs_8x10_" + player + "car" + std::to_string(f) + "_" + std::to_string(s),
                                    .rect = frame, .layer = 100, .visible = false});
                }
            }
            for (int i = 0; i < 17; ++i) {
                char name[32];
                // Numbers in the names start at 1 while ShadowPicture counts from 0, so the
                // upright shadow, index 8, is "vehicleShadow1_09".
                std::snprintf(name, sizeof name, "vehicleShadow%d_%02d", p, i + 1);
                list.push_back({.kind = AssetKind::kPicture, .name = name, .rect = frame, .layer = 200,
                                .visible = false, .picture = ShadowPicture(i)});
            }
            for (int f = 0; f < 5; ++f) {
                list.push_back({.kind = AssetKind::kCanvas, .name = "cvs_8x10_" + player + kTiltNames[f],
                                .rect = frame, .layer = 100, .visible = false});
            }
            for (int k = 0; k < kCrashPictures; ++k) {
                list.push_back({.kind = AssetKind::kCanvas, .name = "cvs_8x10_" + player + "crash_" + std::to_string(k),
                                .rect = frame, .layer = 100, .visible = false});
            }
            list.push_back({.kind = AssetKind::kSprite, .name = "spr_8x10_" + player + "endOfCrash",
                            .rect = {0, 0, 100, 80}, .layer = 90, .visible = false, .frames = 5});
            for (int i = 1; i <= 4; ++i) {
                list.push_back({.kind = AssetKind::kSprite, .name = "crash" + player + std::to_string(i),
                                .rect = {0, 0, 40, 40}, .layer = 90, .visible = false, .frames = 2});
            }
        }
        // The players' pit stops and repairs, behind the car; from the
        // car's centre less (320, 320) they cover the view down to line 400.
        for (const char* movie : {kPitStopMovie, kSecondPitStopMovie}) {
            list.push_back({.kind = AssetKind::kMovie, .name = movie, .rect = {0, 0, 640, 400}, .layer = 100,
                            .visible = false, .seconds = kPitStopSeconds});
        }
        for (const char* movie : {kRepairMovie, kSecondRepairMovie}) {
            list.push_back({.kind = AssetKind::kMovie, .name = movie, .rect = {0, 0, 640, 400}, .layer = 100,
                            .visible = false, .seconds = kRepairSeconds});
        }
        // The players' effects around the car, and their engines' takes,
        // each with its cue.
        for (int p = 1; p <= 2; ++p) {
            const std::string player = std::to_string(p);
            for (int i = 1; i <= 9; ++i) {
                const std::string number = std::to_string(i);
                list.push_back({.kind = AssetKind::kSprite, .name = "smoke" + player + number, .rect = {0, 0, 36, 36},
                                .layer = 90, .visible = false, .frames = 3});
                list.push_back({.kind = AssetKind::kSprite, .name = "fire" + player + number, .rect = {0, 0, 30, 40},
                                .layer = 90, .visible = false, .frames = 3});
                list.push_back({.kind = AssetKind::kSprite, .name = "skid" + player + number + "j",
                                .rect = {0, 0, 40, 20}, .layer = 90, .visible = false, .frames = 3});
            }
            list.push_back({.kind = AssetKind::kSprite, .name = "jungle_rub" + player, .rect = {0, 0, 50, 30},
                            .layer = 90, .visible = false, .frames = 3});
            list.push_back({.kind = AssetKind::kSprite, .name = "jungle_peelout" + player, .rect = {0, 0, 50, 30},
                            .layer = 90, .visible = false, .frames = 3});
            // Collects 14 names a player, ten engine takes and four for speeding up and slowing
            // down, so that all get the same length and cue below.
            std::vector<std::string> engine;
            for (int level = 1; level <= 5; ++level) {
                for (int take = 1; take <= 2; ++take) {
                    // The name holds level, player, then take: "snd_smallEngine3_1_2" is level 3
                    // of player 1, second take.
                    engine.push_back("snd_smallEngine" + std::to_string(level) + "_" + player + "_" +
                                     std::to_string(take));
                }
            }
            for (const char* kind : {"snd_accel_", "snd_decel_"}) {
                for (int take = 1; take <= 2; ++take) engine.push_back(kind + player + "_" + std::to_string(take));
            }
            for (const std::string& name : engine) {
                list.push_back({.kind = AssetKind::kSound, .name = name, .seconds = kEngineTakeSeconds,
                                .cues = {kEngineCueSeconds}});
            }
        }
        for (const char* name : {"snd_Crash1", "snd_Crash2", "snd_Crash3"}) {
            list.push_back({.kind = AssetKind::kSound, .name = name, .seconds = 0.6});
        }
        list.push_back({.kind = AssetKind::kSound, .name = "snd_8x10_endOfCrash", .seconds = 0.4});
        list.push_back({.kind = AssetKind::kSound, .name = "snd_starting", .seconds = 0.5});
        list.push_back({.kind = AssetKind::kSound, .name = "snd_stopping", .seconds = 0.5});
        list.push_back({.kind = AssetKind::kSound, .name = "snd_JumpStart", .seconds = 0.3});
        list.push_back({.kind = AssetKind::kSound, .name = "snd_JumpLand", .seconds = 0.3});
        AppendRaceDisplayRows(list);
        // Repeats player 1's display under another prefix, which keeps the names apart, and moved
        // by the second display's offset.
        AppendHudRows(list, kHud2Prefix, kHud2Offset);
        AppendRaceFlowRows(list);
        // Layer 0 is in front of the layers the rows above are given, so the probe's colour stays
        // uncovered for a test that reads the screen.
        list.push_back({.kind = AssetKind::kProbe, .name = "img_8x10_probe", .layer = 0});
        return list;
    }();
    return rows;
}

std::vector<AssetRow> JungleRows() {
    // Kept and copied like the race screen's rows; building it paints every tile for four sets.
    static const std::vector<AssetRow> rows = [] {
        // The kind and the picture's name together choose what TilePicture paints; the layer is
        // set piece by piece because the bridge's top has to be in front of the car.
        struct Piece {
            const char* picture;
            PieceKind kind;
            int16_t layer;
        };
        // Behind the car's movies and effects; only the bridge over the
        // under road lies in front of the car.
        const Piece pieces[] = {
            {"finish", PieceKind::kStartFinish, kTileLayer},        {"straight", PieceKind::kStraight, kTileLayer},
            {"jump", PieceKind::kJump, kTileLayer},                 {"overPassFront", PieceKind::kBridgeCrossing, kTileLayer},
            {"overPassTop", PieceKind::kUnderCrossing, 50},         {"overPassBottom", PieceKind::kUnderCrossing, kTileLayer},
            {"squeeze", PieceKind::kSqueeze, kTileLayer},           {"background", PieceKind::kSCurve, kTileLayer + 100},
            {"curve", PieceKind::kSCurve, kTileLayer},
        };
        std::vector<std::string> curves;
        for (const char* turn : {"leftCurve", "rightCurve"}) {
            for (int step = 1; step <= kTurnVariants; ++step) curves.push_back(turn + std::to_string(step));
        }
        std::vector<AssetRow> list;
        // Course 2's sets 3 and 4 look as course 1's 1 and 2.
        for (const int set : {1, 2, 3, 4}) {
            // Sets 1, 2, 3, 4 give looks 1, 2, 1, 2. Only the look changes the grass; the set
            // itself goes into the asset's name.
            const int look = (set - 1) % 2 + 1;
            for (const std::string& curve : curves) {
                // The left turn is passed for right curves as well, which does no harm:
                // TilePicture reads a curve's direction from its name.
                PixelGrid picture = TilePicture(PieceKind::kLeftTurn, curve, look);
                // Taken before the picture is moved into its row, so the size does not depend on
                // what the move leaves behind.
                const Rect rect(0, 480, picture.width, picture.height);
                list.push_back({.kind = AssetKind::kPicture, .name = TileImageName("jungle", set, curve), .rect = rect,
                                .layer = kTileLayer, .visible = false, .picture = std::move(picture)});
            }
            for (const Piece& piece : pieces) {
                PixelGrid picture = TilePicture(piece.kind, piece.picture, look);
                // Below the stage until a course takes them.
                const Rect rect(0, 480, picture.width, picture.height);
                list.push_back({.kind = AssetKind::kPicture, .name = TileImageName("jungle", set, piece.picture),
                                .rect = rect, .layer = piece.layer, .visible = false, .picture = std::move(picture)});
            }
        }
        // Below the stage until a course places them; in front of the
        // tiles, behind the pick-ups.
        constexpr int16_t kObstacleLayer = 29000;
        for (RaceObjectKind kind = 24; kind < 32; ++kind) {
            for (int16_t number = 0; number < kSampleObstaclesOfAKind; ++number) {
                // ObstaclePicture is told neither `second` nor the number, so rows that differ
                // only in these carry the same drawing. Each kind gets four rows for every number.
                for (const bool second : {false, true}) {
                    for (const bool hit : {false, true}) {
                        list.push_back({.kind = AssetKind::kPicture,
                                        .name = ObstacleField::ImageName(kind, second, hit, number),
                                        .rect = {0, 480, kObstaclePictureSize, kObstaclePictureSize},
                                        .layer = kObstacleLayer, .visible = false,
                                        .picture = ObstaclePicture(kind, hit)});
                    }
                }
            }
        }
        // Layer 28020 keeps the pick-ups in front of the obstacles. Each course has its own sprite
        // of every sort, such as "spr_tire1" and "spr_tire2".
        for (const char* sprite : {"spr_nitro", "spr_supernitro", "spr_tire", "spr_wrench"}) {
            for (const char* course : {"1", "2"}) {
                list.push_back({.kind = AssetKind::kSprite, .name = std::string(sprite) + course,
                                .rect = {0, 480, kPickupSpriteSize, kPickupSpriteSize}, .layer = 28020,
                                .visible = false, .frames = 4});
            }
        }
        // The pictures above hold entries of this palette, so they show rightly only with it.
        list.push_back({.kind = AssetKind::kPalette, .name = "pal_8x10_jungle", .colours = RaceColours()});
        list.push_back({.kind = AssetKind::kSound, .name = "snd_Edge", .seconds = 0.3});
        list.push_back({.kind = AssetKind::kSound, .name = "snd_Rough", .seconds = 0.4});
        // The bank's rows 0 to 35: the obstacles' sounds, then the pick-ups'.
        for (const char* name : {
                 "snd_TrafficCone1", "snd_TrafficCone2", "snd_LeafyTree1", "snd_LeafyTree2", "snd_LeafyTree3",
                 "snd_Hydrant", "snd_Haystack1", "snd_Haystack2", "snd_Rock1", "snd_Rock2", "snd_Cactus1",
                 "snd_Cactus2", "snd_Weed1", "snd_Weed2", "snd_Crevace1", "snd_Crevace2", "snd_Snowman1",
                 "snd_Snowman2", "snd_FirTree1", "snd_FirTree2", "snd_FirTree3", "snd_GravelPatch1",
                 "snd_GravelPatch2", "snd_SnowDrift", "snd_FallenTree1", "snd_FallenTree2", "snd_Vines1",
                 "snd_Vines2", "snd_PalmTree1", "snd_PalmTree2", "snd_QuickSand1", "snd_QuickSand2", "snd_Rocket",
                 "snd_Rocket2", "snd_Tire", "snd_Wrench"}) {
            // The order matters: a sound's row in the bank is its object's kind. Row 24 is
            // "snd_FallenTree1", and 24 is the kind ObstaclePicture draws as a fallen tree, so
            // inserting a name would shift every sound after it.
            list.push_back({.kind = AssetKind::kSound, .name = name, .seconds = 0.3});
        }
        return list;
    }();
    return rows;
}

}  // namespace vardo::test_support
