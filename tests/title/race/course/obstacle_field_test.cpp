// What lies on a course: the walk of the track's pieces on the editor's
// map and the place of a map point in its piece, the obstacles put on
// their tiles (at most 75 a kind, twice and partnered in races of two
// courses, bound by their kind's picture names), and the pick-ups drawn
// over the straights and squeezes.
#include "title/race/course/obstacle_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fake_racer.h"
#include "tests/support/race_test_world.h"
#include "title/race/collision/hit_mask_image.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_grid.h"
#include "title/race/course/track_tiles.h"
#include "title/race/objects/obstacle.h"
#include "title/race/objects/pickups.h"
#include "title/race/objects/race_referee.h"

namespace vardo {
namespace {

using test_support::FakeRacer;
using test_support::Lines;
using test_support::RaceTestWorld;

constexpr PieceKind kStart = PieceKind::kStartFinish;
constexpr PieceKind kStraight = PieceKind::kStraight;
constexpr PieceKind kSqueeze = PieceKind::kSqueeze;
constexpr PieceKind kRight = PieceKind::kRightTurn;
constexpr PieceKind kLeft = PieceKind::kLeftTurn;

// Up from the start, across the crossing, three right turns and back
// across it going left, off the map's left edge.
const std::vector<PieceKind> kCrossingLoop = {kStart, PieceKind::kBridgeCrossing, kRight, kRight, kRight,
                                              PieceKind::kUnderCrossing, kStraight};

// Traces the loop cell by cell. The walk enters at row 6, column 0 with heading 0, which steps a
// row up; headings 1, 2 and 3 step a column right, a row down and a column left. A piece is stored
// with the heading it is entered by, so a turn changes the heading only for the piece after it.
TEST(TrackGridTest, TheWalkStoresEachPieceWhereItStandsWithItsHeading) {
    TrackGrid grid;
    grid.Build(kCrossingLoop);
    struct Expected {
        int row, column;
        int16_t kind, heading, first, second;
    };
    // Each row reads row, column, kind, heading, first piece, second piece, with -1 for no second
    // piece. Pieces 0 to 4 go to (6, 0), (5, 0), (4, 0), (4, 1) and (5, 1). Piece 5 then enters
    // (5, 0) again with heading 3: the cell keeps 1 as its first piece, gets 5 as its second, and
    // its kind and heading are those of the later visit.
    const Expected cells[] = {
        {6, 0, 2, 0, 0, -1}, {4, 0, 5, 0, 2, -1}, {4, 1, 5, 1, 3, -1}, {5, 1, 5, 2, 4, -1},
        // The crossing, once along each road.
        {5, 0, 7, 3, 1, 5},
    };
    // A kind of -1 marks an empty cell. Seven pieces fill only five cells, because pieces 1 and 5
    // share the crossing and piece 6 would stand at column -1.
    int stored = 0;
    for (int row = 0; row < TrackGrid::kSide; ++row) {
        for (int column = 0; column < TrackGrid::kSide; ++column) stored += grid.At(row, column).kind != -1;
    }
    EXPECT_EQ(stored, 5) << "the walk left the map after the crossing";
    for (const Expected& e : cells) {
        const TrackGrid::Cell& cell = grid.At(e.row, e.column);
        EXPECT_EQ(cell.kind, e.kind) << e.row << ", " << e.column;
        EXPECT_EQ(cell.heading, e.heading) << e.row << ", " << e.column;
        EXPECT_EQ(cell.first_piece, e.first) << e.row << ", " << e.column;
        EXPECT_EQ(cell.second_piece, e.second) << e.row << ", " << e.column;
    }

    // A kind that is no piece is stored but does not move the walk; a left
    // turn steps to the heading's left.
    grid.Build(std::vector<PieceKind>{kRight, kLeft, static_cast<PieceKind>(9), kStraight});
    // The second Build starts over on the same grid: cell (5, 1) held piece 4 before and now has 2
    // as its first piece. The right turn at (6, 0) leads to (6, 1) with heading 1, and the left
    // turn there brings the heading back to 0 and the walk up to (5, 1). Kind 9 stays in place, so
    // the straight after it lands on the same cell and replaces its kind.
    EXPECT_EQ(grid.At(6, 0).heading, 0);
    EXPECT_EQ(grid.At(6, 1).kind, 4);
    EXPECT_EQ(grid.At(6, 1).heading, 1);
    EXPECT_EQ(grid.At(5, 1).first_piece, 2);
    EXPECT_EQ(grid.At(5, 1).second_piece, 3);
    EXPECT_EQ(grid.At(5, 1).kind, 0);
    EXPECT_EQ(grid.At(5, 1).heading, 0);
}

// The map is drawn as a diamond: a row down moves a point by (-32, +32) on the screen and a column
// right by (+32, +32). That is why (137, 45) in cell (5, 0) and (169, 77) in cell (5, 1) have the
// same place within their cells. The cell's heading then turns this place into the piece's own 900
// by 900 square.
TEST(TrackGridTest, AMapPointLiesInItsCellsPieceByTheCellsHeading) {
    TrackGrid grid;
    grid.Build(kCrossingLoop);
    // Each point is 0.3 of a cell down its row and 0.6 across: (u, v) =
    // (268, 551) in every cell.
    const std::pair<std::pair<int32_t, int32_t>, TrackGrid::Spot> cases[] = {
        {{105, 77}, {551, 268, 0}},   // heading 0: (v, u)
        {{201, 45}, {268, 349, 3}},   // heading 1: (u, 900 - v)
        {{169, 77}, {349, 632, 4}},   // heading 2: (900 - v, 900 - u)
        {{137, 45}, {632, 551, 1}},   // heading 3: (900 - u, v), the crossing's first piece
        {{256, 200}, {0, 0, -1}},     // an empty cell
        {{0, 0}, {0, 0, -1}},         // outside the diamond
        {{511, 511}, {0, 0, -1}},
        {{512, 100}, {0, 0, -1}},     // beyond the screen's range
        {{100, -1}, {0, 0, -1}},
    };
    // A miss is told by the piece of -1 alone, since (0, 0) could also be a place in a piece. On
    // the crossing the spot combines the heading of the second visit with the number of the first
    // piece, so nothing is ever located on piece 5 here.
    for (const auto& [point, spot] : cases) {
        EXPECT_EQ(grid.Locate(point.first, point.second), spot) << point.first << ", " << point.second;
    }
}

// Stands in for the race so that courses can be built without a controller. Its mode is fixed when
// it is made; the tests choose the mode under test through the field's own constructor argument
// instead.
class FakeReferee final : public RaceReferee {
public:
    explicit FakeReferee(RaceMode mode) : mode_(mode) {}
    RaceMode Mode() const override { return mode_; }
    InputMode Input() const override { return InputMode::kOff; }
    void LogSpeeds() override {}
    bool OnFinish(Racer*) override { return false; }

private:
    RaceMode mode_;
};

class ObstacleFieldTest : public ::testing::Test {
protected:
    // Both stages are recorded under the names the courses are built with, and the picture test
    // finds those names again in the host's log.
    ObstacleFieldTest() {
        world_.AddRecording("stg_8x10_Stage");
        world_.AddRecording("stg_8x10_Stage2");
    }

    // Courses of plain tiles, one a piece.
    void MakeCourses(const std::vector<PieceKind>& pieces) {
        // The list is copied because callers also pass temporaries, and the tests go on using
        // pieces_ after this call. The new pair of courses starts with nothing placed on it, so a
        // test that calls this again does not count earlier objects.
        pieces_ = pieces;
        first_ = std::make_unique<RaceCourse>(&referee_, "stg_8x10_Stage");
        second_ = std::make_unique<RaceCourse>(&referee_, "stg_8x10_Stage2");
        const auto count = static_cast<int32_t>(pieces.size());
        // One tile is added for each piece, in the same order, so a tile's index is its piece's
        // number. Every tile is a straight, whatever the piece's kind: the kinds reach the field
        // only through the piece list.
        for (int32_t i = 0; i < count; ++i) {
            first_->AddTile(new StraightTile(814, PieceCentreY(count, i)));
            second_->AddTile(new StraightTile(814, PieceCentreY(count, i)));
        }
    }
    // The item is dereferenced unchecked, so the index must be below the number of pieces given to
    // MakeCourses.
    TrackTile& Tile(RaceCourse& course, int16_t index) { return *course.Tiles().ItemAt(index); }
    std::vector<RaceObject*> Objects(RaceCourse& course, int16_t index) {
        std::vector<RaceObject*> objects;
        ShortPtrList<RaceObject>& list = Tile(course, index).RaceObjects();
        for (int16_t i = 0; i < list.Count(); ++i) objects.push_back(list.ItemAt(i));
        return objects;
    }

    // The order matters: members are destroyed from the last to the first, so the courses go
    // before the referee they point to and before the world.
    RaceTestWorld world_;
    FakeReferee referee_{kVersus};
    std::vector<PieceKind> pieces_;
    std::unique_ptr<RaceCourse> first_;
    std::unique_ptr<RaceCourse> second_;
};

TEST_F(ObstacleFieldTest, EightyConesGiveSeventyFiveAndAnEmptyListBuildsNoGrid) {
    MakeCourses(kCrossingLoop);
    // All eighty entries name the same point, in piece 0, so the limit of 75 a kind shows as the
    // length of a single tile's list.
    const std::vector<PlacedObstacle> cones(80, PlacedObstacle{105, 77, 0});
    ObstacleField field(pieces_, cones, kTimeTrial);
    ASSERT_NE(field.Grid(), nullptr);
    field.PlaceObstacles(*first_, nullptr);
    EXPECT_EQ(field.CountOf(0), 75);
    EXPECT_EQ(Objects(*first_, 0).size(), 75u);
    // Index 74 is the last cone accepted, which shows that the one at the limit is still fully
    // placed.
    const RaceObject* cone = Objects(*first_, 0)[74];
    EXPECT_EQ(cone->Kind(), 0);
    // (551, 268) of tile 0, whose top-left corner is (364, 5850).
    EXPECT_EQ(cone->X(), 364 + 551);
    // The first of seven tiles has its centre at 7 * 900 - 450 = 5850 and its top 450 above that,
    // at 5400, so the cone stands at y 5400 + 268 = 5668.
    EXPECT_EQ(cone->Y(), 7 * 900 - 450 - 450 + 268);

    const std::vector<PlacedObstacle> none;
    ObstacleField empty(pieces_, none, kVersus);
    EXPECT_EQ(empty.Grid(), nullptr);
    empty.PlaceObstacles(*first_, second_.get());
    // Only the second course can show that nothing was placed, because the first still carries the
    // 75 cones from above.
    EXPECT_EQ(Objects(*second_, 0).size(), 0u);
}

TEST_F(ObstacleFieldTest, EntriesOffTheMapOnEmptyCellsOrOfNoKindAreLeftOut) {
    MakeCourses(kCrossingLoop);
    const std::vector<PlacedObstacle> entries = {
        {256, 200, 26},  // an empty cell: piece -1
        {0, 0, 26},      // off the map
        {105, 77, 32},   // a pick-up's kind
        {105, 77, -1},   // no kind
        {137, 45, 26},   // the crossing: piece 1
        {105, 77, 26},   // piece 0
    };
    ObstacleField field(pieces_, entries, kTimeTrial);
    field.PlaceObstacles(*first_, nullptr);
    // Four entries on usable or unusable points have kind 26, and only two are counted: an entry
    // whose point lies in no piece does not use up its kind's limit.
    EXPECT_EQ(field.CountOf(26), 2);
    // The crossing's obstacle goes to the tile of the first piece to pass there, 1, and not to
    // that of piece 5.
    EXPECT_EQ(Objects(*first_, 1).size(), 1u);
    EXPECT_EQ(Objects(*first_, 0).size(), 1u);
    EXPECT_EQ(Objects(*first_, 0)[0]->X(), 364 + 551);
}

TEST_F(ObstacleFieldTest, InARaceOfTwoCoursesThePartnersShareTheirHits) {
    MakeCourses(kCrossingLoop);
    // The first entry lies in piece 0 and the second in piece 3, hence the tile indices checked
    // below.
    const std::vector<PlacedObstacle> entries = {{105, 77, 28}, {201, 45, 26}};
    for (const RaceMode mode : {kVersus, kTwoPlayers, kTimeTrial}) {
        SCOPED_TRACE(mode);
        MakeCourses(kCrossingLoop);
        ObstacleField field(pieces_, entries, mode);
        // The second course is handed over in the time trial too, so its empty tiles there are due
        // to the field's mode and not to a missing course.
        field.PlaceObstacles(*first_, second_.get());
        const bool two = mode != kTimeTrial;
        ASSERT_EQ(Objects(*first_, 0).size(), 1u);
        EXPECT_EQ(Objects(*second_, 0).size(), two ? 1u : 0u);
        EXPECT_EQ(Objects(*second_, 3).size(), two ? 1u : 0u);
        auto* palm = dynamic_cast<Obstacle*>(Objects(*first_, 0)[0]);
        ASSERT_NE(palm, nullptr);
        EXPECT_NE(dynamic_cast<SolidObstacle*>(palm), nullptr) << "palm trees are solid";
        EXPECT_EQ(dynamic_cast<SolidObstacle*>(Objects(*first_, 3)[0]), nullptr) << "vines are not";
        if (!two) {
            // The round ends here for a time trial, as the second course's list is empty and
            // taking its first object below would read past the end.
            EXPECT_EQ(palm->Partner(), nullptr);
            continue;
        }
        RaceObject* partner = Objects(*second_, 0)[0];
        EXPECT_EQ(palm->Partner(), partner);
        EXPECT_EQ(partner->Partner(), palm);
        EXPECT_EQ(partner->X(), palm->X());
        FakeRacer car;
        car.speed = 100;
        // Only the first course's tree is hit; its partner must take the hit state through the
        // link, without a call of its own.
        palm->OnHit(&car);
        EXPECT_EQ(palm->GetHitState(), RaceObject::kHit);
        EXPECT_EQ(partner->GetHitState(), RaceObject::kHit);
    }
}

TEST_F(ObstacleFieldTest, EveryObstacleBindsItsFourImagesByItsKindsNames) {
    // The arguments are the kind, whether the picture is for the second course (img2 for img),
    // whether it is the hit picture, and the number at the end. Kinds run from 0 to 31, and one
    // beyond gives an empty name.
    EXPECT_EQ(ObstacleField::ImageName(0, false, false, 0), "img_ruralTrafficCone1_0");
    EXPECT_EQ(ObstacleField::ImageName(0, true, false, 0), "img2_ruralTrafficCone1_0");
    EXPECT_EQ(ObstacleField::ImageName(0, false, true, 12), "img_ruralTrafficCone1Hit_12");
    EXPECT_EQ(ObstacleField::ImageName(31, true, true, 74), "img2_jungleQuicksand2Hit_74");
    EXPECT_EQ(ObstacleField::ImageName(32, false, false, 0), "");

    MakeCourses(kCrossingLoop);
    std::vector<std::string> ids;
    for (const char* name : {"img_junglePalmTree1_0", "img_junglePalmTree1Hit_0", "img2_junglePalmTree1_0",
                             "img2_junglePalmTree1Hit_0", "img_junglePalmTree1_1", "img_junglePalmTree1Hit_1",
                             "img2_junglePalmTree1_1", "img2_junglePalmTree1Hit_1"}) {
        ids.push_back(std::to_string(world_.AddRecording(name).Id()));
    }
    // Cleared so that the log read below holds only what the placing itself causes.
    world_.host.ClearLog();
    // Both trees are of kind 28 but lie in pieces 0 and 4. Their pictures end in 0 and 1, so the
    // number counts the obstacles of a kind over the whole course and not within a tile.
    const std::vector<PlacedObstacle> entries = {{105, 77, 28}, {169, 77, 28}};
    ObstacleField field(pieces_, entries, kTwoPlayers);
    field.PlaceObstacles(*first_, second_.get());
    Lines adopted;
    for (const std::string& line : world_.host.TakeLog()) {
        if (line.find(": 368(") != std::string::npos) adopted.push_back(line);
    }
    // The second course's first, each normal image before its hit image.
    EXPECT_EQ(adopted, (Lines{
                           "stg_8x10_Stage2: 368(aid " + ids[2] + ")",
                           "stg_8x10_Stage2: 368(aid " + ids[3] + ")",
                           "stg_8x10_Stage: 368(aid " + ids[0] + ")",
                           "stg_8x10_Stage: 368(aid " + ids[1] + ")",
                           "stg_8x10_Stage2: 368(aid " + ids[6] + ")",
                           "stg_8x10_Stage2: 368(aid " + ids[7] + ")",
                           "stg_8x10_Stage: 368(aid " + ids[4] + ")",
                           "stg_8x10_Stage: 368(aid " + ids[5] + ")",
                       }));
}

// The pick-ups of each tile of the first course, as "3 tire".
Lines PickupsOf(RaceCourse& course) {
    Lines found;
    ShortPtrList<TrackTile>& tiles = course.Tiles();
    for (int16_t t = 0; t < tiles.Count(); ++t) {
        ShortPtrList<RaceObject>& objects = tiles.ItemAt(t)->RaceObjects();
        for (int16_t i = 0; i < objects.Count(); ++i) {
            const RaceObjectKind kind = objects.ItemAt(i)->Kind();
            const char* names[] = {"nitro", "super nitro", "tire", "wrench"};
            // The range check must come before the lookup, since obstacles have kinds outside the
            // table. The names have to stay in the order of the kinds from nitro to wrench.
            if (kind >= race_kinds::kNitro && kind <= race_kinds::kWrench) {
                found.push_back(std::to_string(t) + " " + names[kind - race_kinds::kNitro]);
            }
        }
    }
    return found;
}

TEST_F(ObstacleFieldTest, PickupsAreDrawnOverTheStraightsAndSqueezesOneOfEachTypeAtMost) {
    const std::vector<PieceKind> mixed = {kStart, kStraight, kRight, kSqueeze, kStraight, kStraight, kLeft,
                                          kSqueeze, kStraight, kStraight, kSqueeze, kStraight, kStart};
    const std::vector<PlacedObstacle> none;
    struct Case {
        uint32_t seed;
        Lines placed;
    };
    // The tiles that may get a pick-up are 1, 3, 4, 5 and 7 to 11. Seeds 2 and 3 leave out the
    // wrench and the tire, so a type may be missing. These lists depend on the order and number of
    // the random draws, and a change to either means new expected values even if the rules stay
    // the same.
    const Case cases[] = {
        {1, {"1 super nitro", "4 wrench", "7 nitro", "10 tire"}},
        {2, {"1 tire", "7 super nitro", "9 nitro"}},
        {3, {"1 super nitro", "3 wrench", "11 nitro"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        MakeCourses(mixed);
        // Seeded just before the placing, so that each case starts from a known state whatever was
        // drawn earlier.
        world_.host.Seed(c.seed);
        // With no obstacles the field has no grid, and the pick-ups must do without one: they go
        // by the piece list alone.
        ObstacleField field(pieces_, none, kVersus);
        field.PlacePickups(pieces_, *first_, second_.get());
        const Lines placed = PickupsOf(*first_);
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(PickupsOf(*second_), placed);
    }

    // Twenty straights: one of each type at most, at the tile's square.
    MakeCourses(std::vector<PieceKind>(20, kStraight));
    world_.host.Seed(7);
    ObstacleField field(pieces_, none, kTimeTrial);
    field.PlacePickups(pieces_, *first_, second_.get());
    const Lines placed = PickupsOf(*first_);
    // Checked as a range and not as an exact list: four is the limit by type, while the lower
    // bound only holds for this seed's draws.
    EXPECT_LE(placed.size(), 4u);
    EXPECT_GE(placed.size(), 3u) << "twenty draws should find most types";
    EXPECT_EQ(PickupsOf(*second_), Lines{}) << "a time trial's one course";
    for (int16_t t = 0; t < 20; ++t) {
        for (RaceObject* object : Objects(*first_, t)) {
            EXPECT_EQ(object->X(), Tile(*first_, t).Left() + 418);
            EXPECT_EQ(object->Y(), Tile(*first_, t).Top() + 418);
            EXPECT_EQ(object->Partner(), nullptr);
        }
    }

    // No straight and no squeeze: nothing.
    MakeCourses({kStart, kRight, kRight, PieceKind::kJump, kLeft, PieceKind::kSCurve, kStart});
    // No seed is set, because with no tile that can take a pick-up the result is the same for
    // every draw.
    ObstacleField curves(pieces_, none, kVersus);
    curves.PlacePickups(pieces_, *first_, second_.get());
    EXPECT_EQ(PickupsOf(*first_), Lines{});
}

}  // namespace
}  // namespace vardo
