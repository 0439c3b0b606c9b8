// Hit shapes: the rectangle's half-open edges, the polygon's even-odd rule
// with its half-open rows, the rectangle as the polygon's bound; the zone
// tables as built, against the rectangles and vertex counts listed for each
// piece; and the turns' variants, turned from variant 0.
#include "title/race/collision/hit_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "title/race/collision/zone_shapes.h"

namespace vardo {

// For the failure messages.
inline std::ostream& operator<<(std::ostream& out, const HitVertex& v) {
    // Stands outside the unnamed namespace so that argument-dependent lookup can find it from
    // within GoogleTest, also when it prints whole vectors of points.
    return out << "(" << v.x << ", " << v.y << ")";
}

namespace {

// Vertices are added in the order given, which fixes the polygon's edges. Without a rectangle the
// polygon alone decides what is inside.
HitShape Polygon(std::initializer_list<HitVertex> vertices, std::optional<HitRect> rect = std::nullopt) {
    HitShape shape = rect ? HitShape(rect->x, rect->y, rect->width, rect->height) : HitShape();
    for (const HitVertex& v : vertices) shape.AddVertex(v.x, v.y);
    return shape;
}

TEST(HitShapeTest, PointsInsideAndOutsideRectanglesAndPolygons) {
    // Covers x 10 to 39 and y 20 to 59: the left and top edges belong to it, the right and bottom
    // ones do not.
    const HitShape rect(10, 20, 30, 40);
    // Starts from the opposite corner with negative sizes and must cover the very same pixels as
    // the rectangle above.
    const HitShape turned(40, 60, -30, -40);
    // Two vertices enclose no area, so even a point on the line between them counts as outside.
    const HitShape segment = Polygon({{0, 0}, {10, 10}});
    // The half-open rule again, for a polygon: the edges at x 0 and y 0 are in, those at x 10 and
    // y 10 are out. Squares side by side therefore share no pixel.
    const HitShape square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The squeeze's left edge: the road bulges into it half way up.
    const HitShape squeeze = Polygon({{276, 0}, {280, 350}, {304, 402}, {323, 433}, {324, 451}, {318, 472},
                                      {281, 530}, {277, 903}, {0, 902}, {0, 0}, {276, 0}},
                                     HitRect(0, 0, 324, 903));
    const HitShape empty;
    struct Case {
        const char* what;
        // A reference, so the shapes declared above must outlive the table of cases.
        const HitShape& shape;
        int32_t x, y;
        bool inside;
    };
    // The squeeze points are chosen close to its slanted edge. From (276, 0) to (280, 350) the
    // edge stands at 276 + 4 * 200 / 350 on row 200, a little over 278, so 278 is inside and 279
    // outside. The last squeeze point, at x 324, is one past the rectangle's final column, 323.
    const Case cases[] = {
        {"left and top edges", rect, 10, 20, true},
        {"the last pixel", rect, 39, 59, true},
        {"the right edge", rect, 40, 20, false},
        {"the bottom edge", rect, 10, 60, false},
        {"left of it", rect, 9, 30, false},
        {"a negative size turned round", turned, 10, 20, true},
        {"turned: its right edge", turned, 40, 59, false},
        {"two vertices: an end", segment, 0, 0, false},
        {"two vertices: the middle", segment, 5, 5, false},
        {"on the upper horizontal edge", square, 5, 0, true},
        {"on the lower horizontal edge", square, 5, 10, false},
        {"on the left edge", square, 0, 5, true},
        {"on the right edge", square, 10, 5, false},
        {"squeeze: just inside the bulge", squeeze, 278, 200, true},
        {"squeeze: just outside the bulge", squeeze, 279, 200, false},
        {"squeeze: in the rectangle, not the polygon", squeeze, 300, 500, false},
        {"squeeze: deep inside", squeeze, 100, 500, true},
        {"squeeze: right of the rectangle", squeeze, 324, 451, false},
        {"no rectangle, no polygon", empty, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape.Contains(c.x, c.y), c.inside) << c.what;
    }
}

// One row of the expected table. The piece is the plain number of a PieceKind, and number is the
// shape's index in the ZoneShapes its builder returns.
struct Listed {
    const char* zone;
    int32_t piece;
    int number;
    int32_t x, y, width, height;
    size_t vertices;
};

// The tables as printed: every (zone, piece kind, shape) with its rectangle
// and its polygon's vertex count (0: no polygon).
constexpr Listed kListed[] = {
    {"edge", 0, 0, 0, 0, 277, 902, 0},          {"edge", 3, 0, 0, 0, 277, 902, 0},
    {"edge", 7, 0, 0, 0, 277, 902, 0},          {"edge", 0, 1, 626, 0, 277, 903, 0},
    {"edge", 3, 1, 626, 0, 277, 903, 0},        {"edge", 7, 1, 626, 0, 277, 903, 0},
    {"edge", 1, 0, 0, 0, 324, 903, 11},         {"edge", 1, 1, 574, 0, 328, 903, 12},
    {"edge", 2, 0, 0, 0, 640, 901, 14},         {"edge", 2, 1, 987, 0, 258, 901, 0},
    {"edge", 2, 2, 645, 416, 42, 71, 0},        {"edge", 2, 3, 937, 413, 50, 74, 0},
    {"edge", 4, 0, 0, 241, 275, 661, 11},       {"edge", 4, 1, 260, 0, 618, 901, 14},
    {"edge", 5, 0, 0, 0, 637, 904, 12},         {"edge", 5, 1, 624, 234, 278, 669, 12},
    {"edge", 6, 0, 0, 0, 331, 903, 15},         {"edge", 6, 1, 569, 0, 229, 903, 15},
    {"edge", 8, 0, 0, 0, 382, 904, 20},         {"edge", 8, 1, 506, 0, 397, 903, 21},
    {"rough", 0, 0, 570, 0, 56, 903, 0},        {"rough", 3, 0, 570, 0, 56, 903, 0},
    {"rough", 7, 0, 570, 0, 56, 903, 0},        {"rough", 0, 1, 277, 0, 53, 903, 0},
    {"rough", 3, 1, 277, 0, 53, 903, 0},        {"rough", 7, 1, 277, 0, 53, 903, 0},
    {"rough", 1, 0, 276, 0, 108, 904, 16},      {"rough", 1, 1, 516, 0, 109, 903, 17},
    {"rough", 2, 0, 934, 0, 53, 901, 9},        {"rough", 2, 1, 473, 0, 222, 110, 10},
    {"rough", 2, 2, 575, 219, 120, 465, 9},     {"rough", 2, 3, 477, 789, 218, 114, 10},
    {"rough", 4, 0, 0, 168, 331, 735, 21},      {"rough", 4, 1, 170, 0, 455, 902, 22},
    {"rough", 5, 0, 569, 167, 334, 737, 20},    {"rough", 5, 1, 271, 0, 457, 906, 19},
    {"rough", 6, 0, 570, 0, 54, 178, 0},        {"rough", 6, 1, 276, 0, 54, 180, 0},
    {"rough", 6, 2, 276, 730, 55, 174, 0},      {"rough", 6, 3, 569, 733, 57, 170, 0},
    {"rough", 8, 0, 106, 0, 354, 905, 37},      {"rough", 8, 1, 437, 0, 360, 902, 37},
    {"turn", 4, 0, 47, 375, 562, 150, 0},       {"turn", 5, 0, 306, 375, 578, 150, 0},
    {"jump", 3, 0, 180, 500, 530, 100, 0},      {"overpass", 6, 0, 228, 533, 441, 100, 0},
    {"overpass", 6, 1, 228, 433, 441, 100, 0},  {"overpass", 6, 2, 228, 333, 441, 100, 0},
    {"overpass", 6, 3, 228, 233, 441, 100, 0},  {"lap wrap", 2, 0, 308, 450, 300, 100, 0},
    {"lap line", 5, 0, 170, 700, 540, 200, 0},  {"pick-up", 0, 0, 418, 418, 64, 64, 0},
};

// Turns a table row's zone name into a call of its builder. The last five zones have a single set
// of shapes and ignore the piece. A name that matches nothing ends at PickupShapes, so a new zone
// needs its own line before that.
ZoneShapes Built(const std::string& zone, int32_t piece) {
    const auto kind = static_cast<PieceKind>(piece);
    if (zone == "edge") return EdgeZoneShapes(kind);
    if (zone == "rough") return RoughZoneShapes(kind);
    if (zone == "turn") return TurnZoneShapes(kind);
    if (zone == "jump") return JumpZoneShapes();
    if (zone == "overpass") return OverpassZoneShapes();
    if (zone == "lap wrap") return LapWrapZoneShapes();
    if (zone == "lap line") return LapLineShapes();
    return PickupShapes();
}

TEST(ZoneShapesTest, EveryShapeIsBuiltAsTheTablesListIt) {
    for (const Listed& listed : kListed) {
        SCOPED_TRACE(std::string(listed.zone) + " of piece " + std::to_string(listed.piece) + ", shape " +
                     std::to_string(listed.number));
        // The shapes stay in this local because the raw pointer taken from them below is only good
        // while they live.
        const ZoneShapes shapes = Built(listed.zone, listed.piece);
        const HitShape* shape = shapes[listed.number].get();
        // These two checks end the test on failure, since the lines after them follow the pointer
        // and read the rectangle.
        ASSERT_NE(shape, nullptr);
        ASSERT_TRUE(shape->Rect().has_value());
        EXPECT_EQ(shape->Rect()->x, listed.x);
        EXPECT_EQ(shape->Rect()->y, listed.y);
        EXPECT_EQ(shape->Rect()->width, listed.width);
        EXPECT_EQ(shape->Rect()->height, listed.height);
        // A shape without a polygon counts as 0 vertices, to match the table's way of writing it.
        EXPECT_EQ(shape->Polygon() ? shape->Polygon()->Vertices().size() : 0u, listed.vertices);
    }
    // And nothing the tables do not list: each zone's count of shapes.
    for (const char* zone : {"edge", "rough"}) {
        // Runs one kind past each end of the listed 0 to 8. For -1 and 9 no row is listed, so
        // nothing may be built either.
        for (int32_t piece = -1; piece <= 9; ++piece) {
            size_t listed = 0;
            // Adds 1 for each row of this zone and piece, the comparison counting as 0 or 1. Edge
            // of piece 2 has four rows and so must build four shapes; edge of piece 0 must build
            // two.
            for (const Listed& row : kListed) listed += std::string(row.zone) == zone && row.piece == piece;
            const ZoneShapes shapes = Built(zone, piece);
            size_t built = 0;
            for (const auto& shape : shapes) built += shape != nullptr;
            EXPECT_EQ(built, listed) << zone << " of piece " << piece;
        }
    }
    for (const int32_t piece : {0, 3, 9}) {
        const ZoneShapes turn = TurnZoneShapes(static_cast<PieceKind>(piece));
        EXPECT_EQ(turn[0], nullptr) << "a turn zone off a turn, piece " << piece;
    }
}

// The shape must have a polygon. The vertices are copied, so the result does not depend on the
// temporary shapes it came from, and a polygon with fewer than count gives a shorter list, which
// then fails the comparison instead of reading past the end.
std::vector<HitVertex> FirstVertices(const HitShape& shape, size_t count) {
    const std::vector<HitVertex>& all = shape.Polygon()->Vertices();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size()))};
}


TEST(ZoneShapesTest, ATurnsVariantsAreItsRoadTurnedStepByStepAboutTheTilesMiddle) {
    // The title's own turned vertices come out exactly: the right turn's
    // left edge, one step and four steps counter-clockwise.
    EXPECT_EQ(FirstVertices(*EdgeZoneShapes(PieceKind::kRightTurn, 1)[0], 3),
              (std::vector<HitVertex>{{546, -27}, {473, 87}, {426, 200}}));
    EXPECT_EQ(FirstVertices(*EdgeZoneShapes(PieceKind::kRightTurn, 4)[0], 3),
              (std::vector<HitVertex>{{264, 0}, {267, 135}, {291, 256}}));

    // Each variant has variant 0's shapes, vertex for vertex, and no
    // rectangles; past the fifth there are none, nor off a turn.
    for (const PieceKind turn : {PieceKind::kLeftTurn, PieceKind::kRightTurn}) {
        for (const bool edge : {true, false}) {
            // Lets the same checks run for both zones of both turns, four combinations in all,
            // with only the variant left to choose.
            const auto shapes_of = [&](int variant) {
                return edge ? EdgeZoneShapes(turn, variant) : RoughZoneShapes(turn, variant);
            };
            const ZoneShapes first = shapes_of(0);
            // Starts at 1 because variant 0 is the one the others are measured against.
            for (int variant = 1; variant < kTurnVariants; ++variant) {
                SCOPED_TRACE(std::string(edge ? "edge" : "rough") + " of piece " +
                             std::to_string(static_cast<int>(turn)) + ", variant " + std::to_string(variant));
                const ZoneShapes turned = shapes_of(variant);
                for (int number = 0; number < 4; ++number) {
                    // A turned variant must fill exactly the slots that variant 0 fills. Ending
                    // the test here on a mismatch also keeps the lines below from following a null
                    // pointer on either side.
                    ASSERT_EQ(turned[number] != nullptr, first[number] != nullptr) << number;
                    if (turned[number] == nullptr) continue;
                    // With no rectangle to bound it, the polygon alone decides, and a turned shape
                    // can reach beyond the tile, as the point at x -100 further down shows.
                    EXPECT_FALSE(turned[number]->Rect().has_value());
                    EXPECT_EQ(turned[number]->Polygon()->Vertices().size(), first[number]->Polygon()->Vertices().size());
                }
            }
            // One below the first variant and one past the last: both give a full set of null
            // shapes rather than falling back to variant 0.
            for (const int variant : {-1, 5}) {
                for (const auto& shape : shapes_of(variant)) EXPECT_EQ(shape, nullptr) << "variant " << variant;
            }
        }
    }
    for (const auto& shape : EdgeZoneShapes(PieceKind::kStraight, 1)) EXPECT_EQ(shape, nullptr) << "a straight turns not";

    // Two steps clockwise, the left turn's road: its inner edge (shape 0)
    // on the left, its outer edge (shape 1) on the right, both leaning.
    const ZoneShapes two = EdgeZoneShapes(PieceKind::kLeftTurn, 2);
    // The two flags are the expected answers of shape 0 and shape 1. A point with both false lies
    // on the road between them.
    struct Point {
        const char* what;
        int32_t x, y;
        bool inner, outer;
    };
    // Neighbouring pixels pin the borders down. On row 450 the inner edge ends at 184 and the road
    // begins at 185; the road still holds at 532 and the outer edge begins at 533. A turn that was
    // off by a pixel there would change an answer.
    const Point points[] = {
        {"the inner edge's last pixel across", 184, 450, true, false},
        {"the road beside it", 185, 450, false, false},
        {"the road's middle", 300, 450, false, false},
        {"the road before the outer edge", 532, 450, false, false},
        {"the outer edge's first pixel", 533, 450, false, true},
        {"the inner edge's tip", 108, 100, true, false},
        {"beside the tip", 107, 100, false, false},
        {"the inner edge before the turn, now road", 200, 600, false, false},
        {"the outer edge, high", 600, 300, false, true},
        {"the outer edge, low", 650, 900, false, true},
        {"the inner edge turned off the tile", -100, 694, true, false},
    };
    for (const Point& p : points) {
        EXPECT_EQ(two[0]->Contains(p.x, p.y), p.inner) << p.what;
        EXPECT_EQ(two[1]->Contains(p.x, p.y), p.outer) << p.what;
    }
    // The same point is road in variant 2 above, so the two answers together show that the turn
    // really moved the edge.
    EXPECT_TRUE(EdgeZoneShapes(PieceKind::kLeftTurn, 0)[0]->Contains(200, 600)) << "the inner edge before the turn";
}

}  // namespace
}  // namespace vardo
