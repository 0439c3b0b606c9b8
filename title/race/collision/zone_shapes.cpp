/*
 * Builds the hit shapes of a track tile's zones from constant tables and a few fixed rectangles.
 * An edge or rough request goes to VariantOf, which takes variant 0 from the table rows through
 * ShapesOf, has TurnedShapes rotate the polygons for a turn's other variants, and answers anything
 * else with empty places. Each call makes new shapes that the caller owns. The edge and rough
 * tables belong together: many of their outlines run along the same border, and moving it in one
 * table alone opens a gap or an overlap.
 */
#include "title/race/collision/zone_shapes.h"

#include <span>

#include "title/race/base/race_numbers.h"
#include "title/race/base/turn_steps.h"

namespace vardo {
namespace {

// One shape of a table: the piece kind, the shape's number, its rectangle
// (when it has one) and its polygon's vertices as the table lists them (the
// first often repeated last, which changes nothing).
struct ShapeRow {
    PieceKind piece;
    // Used directly as the index into ZoneShapes, so it has to be 0 to 3. Within one table a
    // second row of the same kind and number would replace the first.
    int number;
    // When false, the four numbers below are ignored and the polygon alone decides.
    bool has_rect;
    int32_t x, y, width, height;
    // Only a view, so the vertex arrays have to outlive the row, as the constants below do. Empty
    // for a plain rectangle.
    std::span<const HitVertex> vertices;
};

// This side bulges to x = 324 at row 451 and kEdgeSqueeze1 comes in to x = 574 at row 443, so the
// road narrows to about 250 columns, against 349 on a straight.
constexpr HitVertex kEdgeSqueeze0[] = {{276, 0},   {280, 350}, {304, 402}, {323, 433}, {324, 451}, {318, 472},
                                       {281, 530}, {277, 903}, {0, 902},   {0, 0},     {276, 0}};
constexpr HitVertex kEdgeSqueeze1[] = {{625, 0},   {623, 344}, {611, 375}, {592, 403}, {577, 417}, {574, 443},
                                       {593, 479}, {617, 524}, {625, 903}, {902, 902}, {902, 0},   {625, 0}};
// One outline for the whole left side: it draws back from x = 640 at the top to x = 329 between
// rows 359 and 536, then comes out to 640 again at the foot.
constexpr HitVertex kEdgeStartFinish0[] = {{640, 901}, {639, 861}, {477, 857}, {477, 790}, {338, 554},
                                           {329, 536}, {329, 359}, {474, 110}, {473, 45},  {639, 39},
                                           {640, 0},   {0, 0},     {0, 900},   {640, 901}};
// The inner corner of the bend, below the curve from (0, 241) to (275, 902); kEdgeLeftTurn1 is the
// outer side.
constexpr HitVertex kEdgeLeftTurn0[] = {{0, 241},   {85, 327},  {141, 412}, {185, 501}, {231, 615}, {261, 708},
                                        {274, 788}, {274, 873}, {275, 902}, {0, 901},   {0, 241}};
constexpr HitVertex kEdgeLeftTurn1[] = {{260, 0},   {343, 84},  {404, 172}, {453, 245}, {500, 339},
                                        {540, 455}, {570, 547}, {596, 637}, {613, 744}, {623, 833},
                                        {625, 901}, {878, 901}, {837, 0},   {260, 0}};
// Here number 0 is the outer side of the bend and number 1 the inner corner, the reverse of the
// left turn, because 0 stays the shape on the left.
constexpr HitVertex kEdgeRightTurn0[] = {{637, 0},   {543, 98},  {475, 200}, {416, 308}, {360, 450}, {322, 567},
                                         {295, 673}, {280, 778}, {271, 904}, {0, 903},   {0, 0},     {637, 0}};
constexpr HitVertex kEdgeRightTurn1[] = {{902, 234}, {859, 273}, {809, 339}, {755, 415}, {717, 491}, {688, 565},
                                         {661, 634}, {639, 704}, {625, 799}, {624, 903}, {902, 903}, {902, 234}};
// Between about rows 178 and 733 the outline comes in over the columns that are rough ground at
// the tile's top and foot; this piece's rough rectangles leave those rows out.
constexpr HitVertex kEdgeBridgeCrossing0[] = {{275, 0},   {275, 178}, {329, 178}, {331, 229}, {306, 331},
                                              {281, 425}, {292, 521}, {312, 600}, {328, 664}, {331, 730},
                                              {274, 733}, {275, 903}, {0, 903},   {0, 0},     {275, 0}};
constexpr HitVertex kEdgeBridgeCrossing1[] = {{625, 0},   {626, 173}, {569, 177}, {569, 241}, {589, 319},
                                              {612, 378}, {615, 473}, {598, 579}, {571, 652}, {569, 733},
                                              {625, 736}, {626, 903}, {798, 903}, {798, 0},   {625, 0}};
constexpr HitVertex kEdgeSCurve0[] = {{274, 0},   {285, 82},  {304, 140}, {341, 206}, {372, 247},
                                      {382, 296}, {373, 337}, {323, 375}, {223, 430}, {149, 495},
                                      {110, 573}, {105, 659}, {133, 727}, {184, 793}, {251, 859},
                                      {273, 887}, {273, 904}, {1, 903},   {0, 0},     {274, 0}};
// The last vertex is (628, 0), not a repeat of (627, 0). The edge that joins them is level, and
// level edges are never counted, so the outline loses nothing.
constexpr HitVertex kEdgeSCurve1[] = {{627, 0},   {641, 52},  {683, 104}, {732, 155}, {774, 217}, {798, 284},
                                      {781, 353}, {758, 411}, {726, 465}, {657, 513}, {584, 558}, {517, 599},
                                      {507, 623}, {506, 667}, {539, 713}, {588, 769}, {623, 824}, {624, 903},
                                      {902, 903}, {903, 0},   {628, 0}};
// A closed strip: the vertices run down the border with kEdgeSqueeze0, cross at the foot and come
// back up on the road side. The border points differ from the edge's by at most one.
constexpr HitVertex kRoughSqueeze0[] = {{276, 0},   {280, 350}, {305, 402}, {323, 433}, {324, 452}, {318, 472},
                                        {281, 531}, {277, 903}, {331, 904}, {330, 600}, {381, 472}, {384, 429},
                                        {335, 308}, {328, 288}, {330, 0},   {276, 0}};
constexpr HitVertex kRoughSqueeze1[] = {{625, 0},   {622, 344}, {611, 375}, {592, 404}, {577, 418}, {574, 443},
                                        {593, 479}, {617, 524}, {625, 903}, {570, 903}, {572, 605}, {520, 475},
                                        {516, 441}, {524, 408}, {571, 292}, {570, 0},   {625, 0}};
// A strip from x = 934 to 987 with a notch cut out at columns 937 to 987, rows 413 to 487. The
// notch is the place of the start piece's edge shape 3, so the two do not overlap.
constexpr HitVertex kRoughStartFinish0[] = {{987, 0},   {934, 0},   {934, 901}, {987, 901}, {987, 487},
                                            {937, 487}, {937, 413}, {987, 413}, {987, 0}};
constexpr HitVertex kRoughStartFinish1[] = {{640, 0},  {638, 39}, {473, 45}, {473, 110}, {526, 81},
                                            {588, 71}, {642, 60}, {680, 30}, {695, 0},   {640, 0}};
constexpr HitVertex kRoughStartFinish2[] = {{695, 683}, {624, 661}, {584, 617}, {575, 603}, {578, 297},
                                            {602, 263}, {648, 243}, {694, 219}, {695, 684}};
constexpr HitVertex kRoughStartFinish3[] = {{477, 789}, {477, 857}, {639, 862}, {640, 901}, {695, 903},
                                            {687, 878}, {659, 849}, {610, 830}, {537, 819}, {478, 789}};
constexpr HitVertex kRoughLeftTurn0[] = {{0, 242},   {85, 327},  {141, 412}, {184, 501}, {185, 501}, {231, 615},
                                         {261, 708}, {274, 788}, {274, 873}, {275, 901}, {331, 903}, {328, 840},
                                         {316, 745}, {289, 623}, {241, 499}, {180, 379}, {132, 309}, {72, 235},
                                         {7, 175},   {0, 168},   {0, 242}};
// The list ends at (170, 0) without returning to (236, 61), so the joining edge is a real sloping
// side of the strip. A vertex added at the end would change the outline.
constexpr HitVertex kRoughLeftTurn1[] = {{236, 61},  {307, 144}, {377, 237}, {433, 337}, {478, 434}, {510, 532},
                                         {540, 653}, {562, 760}, {571, 837}, {570, 902}, {625, 901}, {623, 833},
                                         {613, 745}, {596, 638}, {570, 547}, {540, 456}, {500, 338}, {453, 244},
                                         {404, 172}, {343, 84},  {261, 0},   {170, 0}};
constexpr HitVertex kRoughRightTurn0[] = {{903, 234}, {859, 273}, {809, 339}, {755, 415}, {717, 491},
                                          {688, 565}, {661, 634}, {639, 704}, {625, 799}, {624, 903},
                                          {569, 904}, {574, 806}, {595, 694}, {621, 587}, {669, 475},
                                          {719, 386}, {784, 291}, {863, 201}, {902, 167}, {902, 235}};
constexpr HitVertex kRoughRightTurn1[] = {{639, 0},   {542, 98},  {475, 200}, {416, 308}, {361, 450},
                                          {321, 567}, {295, 673}, {280, 778}, {271, 904}, {327, 906},
                                          {332, 804}, {355, 675}, {389, 527}, {443, 383}, {489, 289},
                                          {569, 174}, {660, 65},  {728, 0},   {638, 0}};
// From (276, 0) to (273, 904) the points follow kEdgeSCurve0; from (331, 905) they climb back on
// the road side.
constexpr HitVertex kRoughSCurve0[] = {
    {276, 0},   {285, 82},  {304, 140}, {341, 206}, {372, 247}, {382, 296}, {373, 337}, {324, 375},
    {223, 430}, {149, 493}, {110, 573}, {106, 658}, {133, 727}, {184, 793}, {251, 859}, {273, 887},
    {273, 904}, {331, 905}, {323, 881}, {293, 840}, {239, 786}, {182, 714}, {155, 631}, {163, 564},
    {210, 502}, {272, 452}, {351, 411}, {429, 367}, {456, 336}, {460, 282}, {440, 245}, {391, 205},
    {354, 156}, {333, 94},  {329, 20},  {329, 0},   {276, 0}};
constexpr HitVertex kRoughSCurve1[] = {
    {570, 0},   {626, 0},   {642, 52},  {683, 104}, {732, 155}, {774, 217}, {797, 285}, {781, 353},
    {756, 414}, {725, 464}, {657, 513}, {584, 558}, {517, 599}, {507, 623}, {506, 667}, {539, 713},
    {588, 769}, {623, 823}, {624, 902}, {570, 902}, {564, 836}, {536, 780}, {497, 738}, {454, 696},
    {437, 627}, {446, 584}, {494, 542}, {577, 502}, {663, 455}, {714, 399}, {739, 343}, {737, 267},
    {714, 209}, {674, 171}, {620, 125}, {582, 73},  {570, 0}};

// Number 0 is the left-hand shape and 1 the right-hand one for each kind; the start piece adds two
// small rectangles as 2 and 3. Straight, jump and under-crossing have equal rectangles, columns 0
// to 276 and 626 to 902, with the road between them.
constexpr ShapeRow kEdgeZoneRows[] = {
    {PieceKind::kStraight, 0, true, 0, 0, 277, 902, {}},
    {PieceKind::kJump, 0, true, 0, 0, 277, 902, {}},
    {PieceKind::kUnderCrossing, 0, true, 0, 0, 277, 902, {}},
    {PieceKind::kStraight, 1, true, 626, 0, 277, 903, {}},
    {PieceKind::kJump, 1, true, 626, 0, 277, 903, {}},
    {PieceKind::kUnderCrossing, 1, true, 626, 0, 277, 903, {}},
    {PieceKind::kSqueeze, 0, true, 0, 0, 324, 903, std::span<const HitVertex>(kEdgeSqueeze0)},
    {PieceKind::kSqueeze, 1, true, 574, 0, 328, 903, std::span<const HitVertex>(kEdgeSqueeze1)},
    {PieceKind::kStartFinish, 0, true, 0, 0, 640, 901, std::span<const HitVertex>(kEdgeStartFinish0)},
    {PieceKind::kStartFinish, 1, true, 987, 0, 258, 901, {}},
    {PieceKind::kStartFinish, 2, true, 645, 416, 42, 71, {}},
    {PieceKind::kStartFinish, 3, true, 937, 413, 50, 74, {}},
    {PieceKind::kLeftTurn, 0, true, 0, 241, 275, 661, std::span<const HitVertex>(kEdgeLeftTurn0)},
    {PieceKind::kLeftTurn, 1, true, 260, 0, 618, 901, std::span<const HitVertex>(kEdgeLeftTurn1)},
    {PieceKind::kRightTurn, 0, true, 0, 0, 637, 904, std::span<const HitVertex>(kEdgeRightTurn0)},
    {PieceKind::kRightTurn, 1, true, 624, 234, 278, 669, std::span<const HitVertex>(kEdgeRightTurn1)},
    {PieceKind::kBridgeCrossing, 0, true, 0, 0, 331, 903, std::span<const HitVertex>(kEdgeBridgeCrossing0)},
    {PieceKind::kBridgeCrossing, 1, true, 569, 0, 229, 903, std::span<const HitVertex>(kEdgeBridgeCrossing1)},
    {PieceKind::kSCurve, 0, true, 0, 0, 382, 904, std::span<const HitVertex>(kEdgeSCurve0)},
    {PieceKind::kSCurve, 1, true, 506, 0, 397, 903, std::span<const HitVertex>(kEdgeSCurve1)},
};
// The number tells no side here: on a straight 0 is the right strip (columns 570 to 625) and 1 the
// left (277 to 329), while on a squeeze 0 is the left. The strips begin where the edges end, which
// leaves columns 330 to 569 of a straight clear of both zones.
constexpr ShapeRow kRoughZoneRows[] = {
    {PieceKind::kStraight, 0, true, 570, 0, 56, 903, {}},
    {PieceKind::kJump, 0, true, 570, 0, 56, 903, {}},
    {PieceKind::kUnderCrossing, 0, true, 570, 0, 56, 903, {}},
    {PieceKind::kStraight, 1, true, 277, 0, 53, 903, {}},
    {PieceKind::kJump, 1, true, 277, 0, 53, 903, {}},
    {PieceKind::kUnderCrossing, 1, true, 277, 0, 53, 903, {}},
    {PieceKind::kSqueeze, 0, true, 276, 0, 108, 904, std::span<const HitVertex>(kRoughSqueeze0)},
    {PieceKind::kSqueeze, 1, true, 516, 0, 109, 903, std::span<const HitVertex>(kRoughSqueeze1)},
    {PieceKind::kStartFinish, 0, true, 934, 0, 53, 901, std::span<const HitVertex>(kRoughStartFinish0)},
    {PieceKind::kStartFinish, 1, true, 473, 0, 222, 110, std::span<const HitVertex>(kRoughStartFinish1)},
    {PieceKind::kStartFinish, 2, true, 575, 219, 120, 465, std::span<const HitVertex>(kRoughStartFinish2)},
    {PieceKind::kStartFinish, 3, true, 477, 789, 218, 114, std::span<const HitVertex>(kRoughStartFinish3)},
    {PieceKind::kLeftTurn, 0, true, 0, 168, 331, 735, std::span<const HitVertex>(kRoughLeftTurn0)},
    {PieceKind::kLeftTurn, 1, true, 170, 0, 455, 902, std::span<const HitVertex>(kRoughLeftTurn1)},
    {PieceKind::kRightTurn, 0, true, 569, 167, 334, 737, std::span<const HitVertex>(kRoughRightTurn0)},
    {PieceKind::kRightTurn, 1, true, 271, 0, 457, 906, std::span<const HitVertex>(kRoughRightTurn1)},
    {PieceKind::kBridgeCrossing, 0, true, 570, 0, 54, 178, {}},
    {PieceKind::kBridgeCrossing, 1, true, 276, 0, 54, 180, {}},
    {PieceKind::kBridgeCrossing, 2, true, 276, 730, 55, 174, {}},
    {PieceKind::kBridgeCrossing, 3, true, 569, 733, 57, 170, {}},
    {PieceKind::kSCurve, 0, true, 106, 0, 354, 905, std::span<const HitVertex>(kRoughSCurve0)},
    {PieceKind::kSCurve, 1, true, 437, 0, 360, 902, std::span<const HitVertex>(kRoughSCurve1)},
};

// A number without a row stays null in the result, so each place has to be tested before use.
ZoneShapes ShapesOf(std::span<const ShapeRow> rows, PieceKind kind) {
    ZoneShapes shapes;
    for (const ShapeRow& row : rows) {
        if (row.piece != kind) continue;
        auto shape = row.has_rect ? std::make_unique<HitShape>(row.x, row.y, row.width, row.height)
                                  : std::make_unique<HitShape>();
        // The first vertex makes the polygon, so a row without vertices stays a plain rectangle.
        for (const HitVertex& vertex : row.vertices) shape->AddVertex(vertex.x, vertex.y);
        shapes[row.number] = std::move(shape);
    }
    return shapes;
}

// Variant 0's polygons turned about the tile's middle; the turned point
// itself is rounded, as the title's tables of the turned steps are.
ZoneShapes TurnedShapes(std::span<const ShapeRow> rows, PieceKind kind, int variant) {
    constexpr int32_t kMiddle = 450;
    // With y downward, a positive angle turns clockwise on the tile. VariantOf lets only the two
    // turns through, so a kind that is not the left turn is the right turn here.
    const int32_t steps = kind == PieceKind::kLeftTurn ? variant : -variant;
    const double c = StepCos(steps);
    const double s = StepSin(steps);
    ZoneShapes shapes;
    for (const ShapeRow& row : rows) {
        if (row.piece != kind) continue;
        // The row's rectangle is left out because it bounds the unturned polygon and would cut
        // pieces off the turned one. This needs every turn row to have vertices: a shape with
        // neither part contains nothing.
        auto shape = std::make_unique<HitShape>();
        for (const HitVertex& vertex : row.vertices) {
            const double dx = vertex.x - kMiddle;
            const double dy = vertex.y - kMiddle;
            // Each vertex is turned from the table's own point, not from the variant before, so
            // rounding does not add up over the steps. Left variant 4 is 45 degrees: (0, 241) has
            // dx = -450 and dy = -209 and lands near (279.6, -16.0) before rounding, so a turned
            // vertex may lie outside the tile.
            shape->AddVertex(RotatedPart(kMiddle + dx * c - dy * s), RotatedPart(kMiddle + dx * s + dy * c));
        }
        shapes[row.number] = std::move(shape);
    }
    return shapes;
}

ZoneShapes VariantOf(std::span<const ShapeRow> rows, PieceKind kind, int variant) {
    // Variant 0 is settled before the kind is looked at, since every piece has it; a kind without
    // rows comes back from ShapesOf with all places null.
    if (variant == 0) return ShapesOf(rows, kind);
    const bool turn = kind == PieceKind::kLeftTurn || kind == PieceKind::kRightTurn;
    // Past this line the variant is 1 to 4 and the kind is a turn, which TurnedShapes relies on.
    if (!turn || variant < 0 || variant >= kTurnVariants) return {};
    return TurnedShapes(rows, kind, variant);
}

ZoneShapes OneRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    ZoneShapes shapes;
    // The single shape takes number 0; the other three places stay null.
    shapes[0] = std::make_unique<HitShape>(x, y, width, height);
    return shapes;
}

}  // namespace

ZoneShapes EdgeZoneShapes(PieceKind kind, int variant) { return VariantOf(kEdgeZoneRows, kind, variant); }
ZoneShapes RoughZoneShapes(PieceKind kind, int variant) { return VariantOf(kRoughZoneRows, kind, variant); }

// Both rectangles cover rows 375 to 524, centred on row 450. There is no variant to pass, so they
// do not turn with the road's shapes.
ZoneShapes TurnZoneShapes(PieceKind kind) {
    if (kind == PieceKind::kLeftTurn) return OneRectangle(47, 375, 562, 150);
    if (kind == PieceKind::kRightTurn) return OneRectangle(306, 375, 578, 150);
    return {};
}

// Columns 180 to 709 reach past the jump's road (277 to 625) on both sides, so no point of the
// road in rows 500 to 599 is outside the zone.
ZoneShapes JumpZoneShapes() { return OneRectangle(180, 500, 530, 100); }

ZoneShapes OverpassZoneShapes() {
    ZoneShapes shapes;
    // Ramp 0 is the lowest, rows 533 to 632, and each next one lies 100 higher, up to ramp 3 at
    // rows 233 to 332. The heights equal the step and a rectangle's bottom edge is outside it, so
    // the ramps meet without a gap and no row belongs to two.
    for (int ramp = 0; ramp < 4; ++ramp) shapes[ramp] = std::make_unique<HitShape>(228, 533 - 100 * ramp, 441, 100);
    return shapes;
}

ZoneShapes LapWrapZoneShapes() { return OneRectangle(308, 450, 300, 100); }
// Rows 700 to 899 lie wholly below the lap-wrap zone's rows 450 to 549, so in tile coordinates no
// point is in both.
ZoneShapes LapLineShapes() { return OneRectangle(170, 700, 540, 200); }
// Columns and rows 418 to 481, a square of 64 about the tile's middle: 418 + 32 = 450.
ZoneShapes PickupShapes() { return OneRectangle(418, 418, 64, 64); }

}  // namespace vardo
