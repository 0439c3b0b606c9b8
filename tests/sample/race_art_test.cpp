// The race's art shows what the race does: a tile's grass lies exactly
// under its edge shapes and its gravel under its rough shapes (a turn's
// pictures under those of their steps, see-through only off them), and a
// car's picture is solid at the front corners the zones test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/race_builder.h"
#include "title/race/collision/zone_shapes.h"
#include "title/race/objects/contact_points.h"

namespace vardo {
namespace {

namespace c = test_support::race_colours;

// Null entries are skipped, and a list with no shape that holds the point gives false.
bool AnyHolds(const ZoneShapes& shapes, int32_t x, int32_t y) {
    for (const auto& shape : shapes) {
        if (shape != nullptr && shape->Contains(x, y)) return true;
    }
    return false;
}

TEST(RaceArtTest, TheGrassAndTheGravelOfATileAreItsEdgeAndRoughShapes) {
    struct Tile {
        PieceKind kind;
        std::string picture;
        int variant;
    };
    // These tiles exist in variant 0 only; the turns are added below for every variant.
    std::vector<Tile> tiles = {
        {PieceKind::kStartFinish, "finish", 0},      {PieceKind::kStraight, "straight", 0},
        {PieceKind::kSqueeze, "squeeze", 0},         {PieceKind::kJump, "jump", 0},
        {PieceKind::kBridgeCrossing, "overPassFront", 0}, {PieceKind::kUnderCrossing, "overPassBottom", 0},
        {PieceKind::kSCurve, "curve", 0},
    };
    for (int variant = 0; variant < kTurnVariants; ++variant) {
        // Variants count from 0 but picture names from 1, so variant 0 is "leftCurve1".
        tiles.push_back({PieceKind::kLeftTurn, "leftCurve" + std::to_string(variant + 1), variant});
        tiles.push_back({PieceKind::kRightTurn, "rightCurve" + std::to_string(variant + 1), variant});
    }
    for (const Tile& tile : tiles) {
        SCOPED_TRACE(tile.picture);
        const PixelGrid grid = test_support::TilePicture(tile.kind, tile.picture, 2);
        EXPECT_EQ(grid.height, 900);
        EXPECT_EQ(grid.width, tile.kind == PieceKind::kStartFinish ? 1264 : 900);
        const ZoneShapes edges = EdgeZoneShapes(tile.kind, tile.variant);
        const ZoneShapes rough = RoughZoneShapes(tile.kind, tile.variant);
        // Mismatches are counted and checked once per tile, since an expectation per pixel could
        // report hundreds of thousands of failures.
        int wrong = 0;
        int see_through = 0;
        // Every third row is sampled over its full width: rows 0 to 897, which is 300 rows or
        // 270,000 pixels for a tile 900 wide.
        for (int32_t y = 0; y < grid.height; y += 3) {
            for (int32_t x = 0; x < grid.width; ++x) {
                const uint8_t colour = grid.At(x, y);
                const bool grass = colour == c::kGrass || colour == c::kGrassDark;
                const bool gravel = colour == c::kGravel || colour == c::kGravelDark;
                const bool edge = AnyHolds(edges, x, y);
                // The edge wins where the shapes overlap, so a point in both has to be painted as
                // grass and not as gravel.
                const bool on_rough = !edge && AnyHolds(rough, x, y);
                // A see-through pixel has no ground painted on it, so it counts as wrong if any
                // edge or rough shape covers it.
                if (colour == 0) {
                    ++see_through;
                    wrong += edge || on_rough;
                    continue;
                }
                // Checked both ways: grass outside an edge is as wrong as an edge without grass. A
                // pixel adds at most 1, even when grass is painted where gravel belongs and both
                // halves fail.
                wrong += grass != edge || gravel != on_rough;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(see_through > 0, tile.variant > 0) << "only a turned picture shows the background";
    }
}

TEST(RaceArtTest, EveryCarPictureIsSolidAtItsFrontCorners) {
    // Nine frames with three pictures each make 27 pictures. The corners depend on the frame
    // alone, so all three pictures of a frame have to be solid at the same two points.
    for (int frame = 12; frame <= 20; ++frame) {
        for (int sub = 0; sub < 3; ++sub) {
            SCOPED_TRACE(std::to_string(frame) + "_" + std::to_string(sub));
            const PixelGrid picture = test_support::CarPicture(frame, sub);
            const FrontCorners& corners = ContactPointsOf(frame);
            EXPECT_NE(picture.At(corners.a.x, corners.a.y), 0);
            EXPECT_NE(picture.At(corners.b.x, corners.b.y), 0);
            // Without this check a picture filled from edge to edge would pass the two above.
            EXPECT_EQ(picture.At(0, 0), 0) << "the rest is see-through";
        }
    }
}


// What the race shows over its views lies in front of them: the screen's
// own stage draws lower layers over higher ones.
TEST(RaceArtTest, TheRacesOwnPicturesLieInFrontOfItsViews) {
    const std::vector<test_support::AssetRow> rows = test_support::RaceScreenRows();
    // Gives the first row with that name, or null if there is none. The pointer leads into the
    // list above, which must stay unchanged while it is used.
    const auto row_of = [&rows](std::string_view name) -> const test_support::AssetRow* {
        for (const test_support::AssetRow& row : rows) {
            if (row.name == name) return &row;
        }
        return nullptr;
    };
    // Starts at the largest value so that the first view replaces it, and ends as the lower of the
    // two layers. With views on 30 and 40 it is 30, and a picture on 30 itself would fail the
    // strict comparison below.
    int16_t front_of_views = INT16_MAX;
    for (const char* view : {"stg_8x10_Stage_1", "stg_8x10_Stage_2"}) {
        const test_support::AssetRow* row = row_of(view);
        ASSERT_NE(row, nullptr) << view;
        front_of_views = std::min(front_of_views, row->layer);
    }
    for (const char* name :
         {"img_8x10_keys1", "img_8x10_keys2", "spr_8x10_ok", "img_paused", "img_8x10_checkFlag", "img_winner_p1",
          "img_winner_p2", "img_winner_tt", "spr_8x10_1flagDweeble", "spr_8x10_2flagDweeble", "mov_8x10_celeb1",
          "mov_8x10_celeb2", "img_8x10_LastFrameCeleb1", "img_8x10_LastFrameCeleb2", "img_8x10_raceAgain",
          "spr_8x10_raceAgainOk", "spr_8x10_raceAgainNoWay", "text_8x10_player1", "text_8x10_player2"}) {
        SCOPED_TRACE(name);
        const test_support::AssetRow* row = row_of(name);
        ASSERT_NE(row, nullptr);
        // Layers are compared with those of the views, which only means something for a picture
        // that is not assigned to another stage.
        EXPECT_TRUE(row->stage.empty());
        EXPECT_LT(row->layer, front_of_views);
    }
}

}  // namespace
}  // namespace vardo
