// The course: where the next tile is armed and the current one changes,
// the lap wrap at the last tile's centre, the start, the tiles' sizes and
// kinds, the laying of a track's pieces, and the pictures the tiles share.
#include "title/race/course/race_course.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/support/fake_racer.h"
#include "tests/support/race_test_world.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/track_tiles.h"
#include "title/race/course/turn_tiles.h"
#include "title/race/objects/race_referee.h"

namespace vardo {
namespace {

using test_support::FakeRacer;
using test_support::Lines;
using test_support::RaceTestWorld;

constexpr const char* kStageName = "stg_8x10_Stage";

// The tests set mode and finishes to choose what the course is told. LogSpeeds only counts, so a
// test can tell exactly which check logged. OnFinish gives the same answer for whichever racer is
// passed.
class FakeReferee final : public RaceReferee {
public:
    RaceMode Mode() const override { return mode; }
    InputMode Input() const override { return InputMode::kOff; }
    void LogSpeeds() override { ++speed_logs; }
    bool OnFinish(Racer*) override { return finishes; }

    RaceMode mode = kTimeTrial;
    int speed_logs = 0;
    bool finishes = false;
};

// An object that counts how often its tile placed it (armed the tile).
class ArmCount final : public RaceObject {
public:
    explicit ArmCount(int& count) : count_(count) {}
    void Place() override { ++count_; }

private:
    // Refers to an element of the test's own vector, so that vector must not grow or be reassigned
    // while the tile may still arm this object.
    int& count_;
};

class RaceCourseTest : public ::testing::Test {
protected:

    // A course of straights without pictures, each counting its arming.
    void LayStraights(int pieces) {
        // Sized in one go before any ArmCount is made: growing the vector inside the loop could
        // move its elements and leave earlier counters referring to freed memory.
        arms_.assign(pieces, 0);
        for (int i = 0; i < pieces; ++i) {
            auto* tile = new StraightTile(814, PieceCentreY(pieces, i));
            tile->AddRaceObject(new ArmCount(arms_[i]));
            course_.AddTile(tile);
        }
        course_.SetDrivingVehicle(&car_);
    }

    // Members are built in this order: the stage exists before course_ is given its name, and
    // referee_ before course_ is given its address.
    RaceTestWorld world_;
    StageActor& stage_actor_ = world_.AddStage(kStageName, Rect(0, 0, 1764, 9500));
    FakeReferee referee_;
    RaceCourse course_{&referee_, kStageName};
    FakeRacer car_;
    std::vector<int> arms_;
};

// With ten tiles of 900, tile 0 has its centre at 8550 and its top at 8100, tile 1 at 7650 and
// 7200. Driving forward makes y smaller.
TEST_F(RaceCourseTest, TheNextTileIsArmedAtTheCurrentsCentreAndTakesOverAtItsTopEdge) {
    LayStraights(10);
    course_.PlaceAtStart(1);
    // The start is 80 below tile 0's centre: 8550 + 80 = 8630. Comparing the whole list also
    // proves the car was placed just once.
    EXPECT_EQ(car_.places, (std::vector<FakeRacer::Place>{{814, 8630}}));
    struct Step {
        int32_t y;
        bool switched;
        int32_t current;
        std::vector<int> arms;
        int speed_logs;
    };
    // Both limits are strict. At 8550 nothing happens, at 8549 tile 1 is armed; at 8100 tile 0 is
    // still current, at 8099 tile 1 takes over. Arming and switching each log the speeds once,
    // which gives two logs a tile. Going on to 8300 arms nothing again, and tile 0 is not armed by
    // the start.
    const Step steps[] = {
        {8630, false, 0, {0, 0, 0}, 0},  {8550, false, 0, {0, 0, 0}, 0}, {8549, false, 0, {0, 1, 0}, 1},
        {8300, false, 0, {0, 1, 0}, 1},  {8100, false, 0, {0, 1, 0}, 1}, {8099, true, 1, {0, 1, 0}, 2},
        {7650, false, 1, {0, 1, 0}, 2},  {7649, false, 1, {0, 1, 1}, 3}, {7199, true, 2, {0, 1, 1}, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.y);
        // The steps form one drive: each check goes on from the state the one before left, so the
        // rows can't be reordered or run alone.
        EXPECT_EQ(course_.ScrollCheck(step.y), step.switched);
        EXPECT_EQ(course_.GetPosition().index, step.current);
        EXPECT_EQ(std::vector<int>(arms_.begin(), arms_.begin() + 3), step.arms);
        EXPECT_EQ(referee_.speed_logs, step.speed_logs);
    }
}

TEST_F(RaceCourseTest, PastTheLastTilesCentreTheLapWrapsToTileZeroWithoutSwitching) {
    LayStraights(10);
    course_.PlaceAtStart(1);
    // Taken after the start, where it is 240 - 8550 = -8310. The checks up to the last tile must
    // leave it alone, since the wrap is measured from this value.
    const int32_t stage_y = course_.StageY();
    // Up to the last tile (centre 450, top 0).
    for (int32_t y = 8100; y >= 900; y -= 900) course_.ScrollCheck(y - 1);
    // Nine checks, at 8099, 7199 and so on down to 899, each pass one top edge and so move one
    // tile on. The rest of the test means nothing unless the last tile is current, hence the
    // assert.
    ASSERT_EQ(course_.GetPosition().index, 9);
    car_.PlaceAt(800, 460);
    EXPECT_FALSE(course_.ScrollCheck(450));
    EXPECT_EQ(course_.GetPosition().index, 9) << "not past the centre yet";

    car_.PlaceAt(800, 449);
    // The drive up the course has already armed tiles, so the wrap is judged by the change in
    // these counts and not by their totals.
    const int armed = arms_[0];
    const int next_armed = arms_[1];
    // The index goes from 9 to 0 and yet the result is false: a caller can't learn of a wrap from
    // the return value, which reports a switch at a top edge.
    EXPECT_FALSE(course_.ScrollCheck(449));
    EXPECT_EQ(course_.GetPosition().index, 0);
    EXPECT_EQ(car_.laps, 1);
    EXPECT_EQ(arms_[0], armed + 1);
    // The car moves by tile 0's top (8100) minus the last tile's (0), the
    // stage by the opposite.
    EXPECT_EQ(car_.places.back(), (FakeRacer::Place{800, 8549}));
    // The stage goes from -8310 to -16410 while the car goes from 449 to 8549. Their sum stays
    // -7861, so the car keeps its place on the screen and the jump can't be seen.
    EXPECT_EQ(course_.StageY(), stage_y - 8100);
    // It lands past tile 0's centre, where tile 1 is armed: a fast car's
    // next move would show tile 1 before the next check arms it.
    EXPECT_EQ(arms_[1], next_armed + 1);
    // Tile 1 was already armed by the wrap, but that must not use up the log due past tile 0's
    // centre: 8400 is beyond 8550, so this check still logs once.
    const int speed_logs = referee_.speed_logs;
    course_.ScrollCheck(8400);
    EXPECT_EQ(referee_.speed_logs, speed_logs + 1) << "the look-ahead's speed log as before";

    // A race that ends here: no lap, and the car stays.
    for (int32_t y = 8100; y >= 900; y -= 900) course_.ScrollCheck(y - 1);
    // The second drive has brought the course to the last tile again, and 440 is past its centre
    // at 450, so the referee's answer is what decides between a lap and a finish.
    referee_.finishes = true;
    car_.PlaceAt(800, 440);
    course_.ScrollCheck(440);
    EXPECT_EQ(car_.laps, 1);
    // A wrap would have added 8100 and left the car at 8540.
    EXPECT_EQ(car_.places.back(), (FakeRacer::Place{800, 440}));
    // The referee now lets the race go on, so the car's own finished flag is what must hold the
    // lap back.
    car_.finished = true;
    referee_.finishes = false;
    course_.ScrollCheck(440);
    EXPECT_EQ(car_.laps, 1) << "a finished car counts no lap";
}

TEST_F(RaceCourseTest, TheStartPutsTheStageAndTheCarAsTheModeAndTheRacerSay) {
    LayStraights(10);
    struct Case {
        RaceMode mode;
        int16_t racer;
        int32_t stage_x;
        int32_t car_x;
    };
    // A car alone starts at x 814. With two cars, racer 1 starts 40 to the left (774) and racer 2
    // 40 to the right (854), in both modes. Two players sharing the game have the stage 160
    // further left: -654 in place of -494.
    const Case cases[] = {
        {kTimeTrial, 1, -494, 814}, {kVersus, 1, -494, 774},     {kVersus, 2, -494, 854},
        {kTwoPlayers, 1, -654, 774}, {kTwoPlayers, 2, -654, 854},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " racer " + std::to_string(c.racer));
        referee_.mode = c.mode;
        // Set to something other than 16 before every start, so that the 16 expected below must
        // come from PlaceAtStart and not from the case before.
        car_.heading = 13;
        course_.PlaceAtStart(c.racer);
        EXPECT_EQ(course_.StageX(), c.stage_x);
        // Puts tile 0's centre, 8550 on the stage, at y 240 of the screen, whatever the mode or
        // racer.
        EXPECT_EQ(course_.StageY(), 240 - 8550);
        EXPECT_EQ(car_.places.back(), (FakeRacer::Place{c.car_x, 8630}));
        EXPECT_EQ(car_.heading, 16);
    }
}

// ---- A race saved and resumed ----

// A tile that tells which of its two ways it was readied.
class ReadiedTile final : public TrackTile {
public:
    // Every tile is a straight, even in the rows about a turn, so those rows show that the saved
    // step decides and not the tile's kind. The overrides just set flags, which nothing clears.
    ReadiedTile(int32_t x, int32_t y) : TrackTile(PieceKind::kStraight, x, y) {}
    void Arm() override { armed = true; }
    void SetPassed() override { passed = true; }
    bool armed = false;
    bool passed = false;
};

// Which tiles the restore arms and sets passed, by mode, racer and the
// saved tile; the stage and the car go where the racer's blocks say.
TEST_F(RaceCourseTest, TheRestoreArmsTheSavedTileAndPassesTheOneBefore) {
    struct Row {
        const char* what;
        RaceMode mode;
        int16_t racer;
        int16_t index;
        int16_t step;
        std::vector<int> armed;
        std::vector<int> passed;
    };
    // A time trial arms the saved tile and passes the one before, whatever the step. With two
    // racers the next tile is armed too: saved at 2, tiles 2 and 3 are armed and 1 is passed. If
    // the saved step is 2, the saved tile 3 counts as passed with tile 2, and just 4 is armed. On
    // tile 5 there is no next tile, and at 0 none before.
    const Row rows[] = {
        {"time trial at 0", kTimeTrial, 1, 0, 0, {0}, {}},
        {"time trial in the middle", kTimeTrial, 1, 2, 0, {2}, {1}},
        {"time trial in a turn", kTimeTrial, 1, 3, 2, {3}, {2}},
        {"time trial on the last", kTimeTrial, 1, 5, 0, {5}, {4}},
        {"two racers at 0", kVersus, 1, 0, 0, {0, 1}, {}},
        {"two racers in the middle", kTwoPlayers, 1, 2, 0, {2, 3}, {1}},
        {"two racers in a turn", kTwoPlayers, 1, 3, 2, {4}, {2, 3}},
        {"two racers on the last", kVersus, 1, 5, 0, {5}, {4}},
        {"racer 2 in a turn", kTwoPlayers, 2, 3, 2, {4}, {2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new course with new tiles for each row, because the armed and passed flags of an
        // earlier row would otherwise show up in this one.
        RaceCourse course(&referee_, kStageName);
        std::vector<ReadiedTile*> tiles;
        for (int i = 0; i < 6; ++i) {
            tiles.push_back(new ReadiedTile(814, PieceCentreY(6, i)));
            course.AddTile(tiles.back());
        }
        FakeRacer car;
        course.SetDrivingVehicle(&car);
        referee_.mode = row.mode;
        // The other racer's blocks hold other values.
        RaceSnapshot snapshot;
        const size_t mine = row.racer == 2 ? 1 : 0;
        // In order: the stage's x and y, the current tile's index and the step saved with it.
        // Racer 1 reads block 0 and racer 2 block 1.
        snapshot.courses[mine] = {-654, -3100, row.index, row.step};
        // Reading the wrong block would put the stage at (-1, -1) and make tile 1 current, so a
        // mix-up fails in every row.
        snapshot.courses[1 - mine] = {-1, -1, 1, 1};
        snapshot.racers[mine].x = 854;
        snapshot.racers[mine].y = 2000;
        // The mode, the tiles and the car must be set before this call, since it picks tiles by
        // the mode and places the car at once.
        course.RestoreFromSnapshot(row.racer, snapshot);
        std::vector<int> armed, passed;
        for (int i = 0; i < 6; ++i) {
            if (tiles[i]->armed) armed.push_back(i);
            if (tiles[i]->passed) passed.push_back(i);
        }
        EXPECT_EQ(armed, row.armed);
        EXPECT_EQ(passed, row.passed);
        EXPECT_EQ(course.GetPosition().index, row.index);
        EXPECT_EQ(course.StageX(), -654);
        EXPECT_EQ(course.StageY(), -3100);
        // One placement in the whole list: the restore must not put the car at the start first.
        EXPECT_EQ(car.places, (std::vector<FakeRacer::Place>{{854, 2000}}));
    }
}

// A race object of a kind, for its hit state.
class KindObject final : public RaceObject {
public:
    explicit KindObject(RaceObjectKind kind) { SetKind(kind); }
};

// Each tile reads on from where the tile before stopped, so the obstacles
// knocked over on tiles 3 and 7 come back so, and only they; the pick-ups
// are not saved and come back whole.
TEST_F(RaceCourseTest, EachTileGetsBackItsOwnObjectsStates) {
    std::vector<KindObject*> obstacles, pickups;
    for (int i = 0; i < 10; ++i) {
        auto* tile = new StraightTile(814, PieceCentreY(10, i));
        // The kinds run from 24 to 31 and begin again at tile 8, so tiles 0 and 8 hold the same
        // kind and a state can't be matched to its obstacle by kind alone.
        obstacles.push_back(new KindObject(24 + i % 8));
        pickups.push_back(new KindObject(race_kinds::kNitro + i % 4));
        // The pick-up goes in ahead of the obstacle, so saving and restoring must both skip an
        // object to reach the one that counts. If just one of them did, the states would shift.
        tile->AddRaceObject(pickups.back());
        tile->AddRaceObject(obstacles.back());
        course_.AddTile(tile);
    }
    for (const int knocked : {3, 7}) obstacles[knocked]->SetHitState(RaceObject::kHit);
    pickups[5]->SetHitState(RaceObject::kHit);
    ShortPtrList<int32_t>& states = world_.document->tile_states[0];
    course_.SaveTileStates(0);
    // Twenty objects give ten entries, one for each obstacle.
    EXPECT_EQ(states.Count(), 10);
    // Clears the hits first; otherwise obstacles 3 and 7 would still be hit and the checks below
    // would pass without any restore.
    course_.ResetTiles();
    // Twice: each restore reads the list from its start.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        course_.RestoreTileStates(0);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(obstacles[i]->GetHitState(), i == 3 || i == 7 ? RaceObject::kHit : RaceObject::kNormal) << i;
            EXPECT_EQ(pickups[i]->GetHitState(), RaceObject::kNormal) << i;
        }
    }
    // Course 2's row is its own.
    course_.RestoreTileStates(1);
    // This test saves nothing to row 1, so restoring from it must leave obstacle 3 as row 0 set
    // it.
    EXPECT_EQ(obstacles[3]->GetHitState(), RaceObject::kHit);
}

TEST_F(RaceCourseTest, ATileMeasuresItsCurrentPictureAndACrossingItsFirst) {
    // Without a picture a tile counts as 900 by 900, so its left is 814 - 450 = 364 and its top
    // 450 - 450 = 0.
    StraightTile bare(814, 450);
    EXPECT_EQ(bare.Width(), 900);
    EXPECT_EQ(bare.Height(), 900);
    EXPECT_EQ(bare.Left(), 364);
    EXPECT_EQ(bare.Top(), 0);

    world_.AddRecording("img_below");
    world_.AddRecording("img_above");
    world_.host.Answer("img_below", 235, ScriptValue::OfFloat(900));
    world_.host.Answer("img_below", 236, ScriptValue::OfFloat(904));
    world_.host.Answer("img_above", 235, ScriptValue::OfFloat(300));
    ImageProxy below("img_below", nullptr, nullptr);
    ImageProxy above("img_above", nullptr, nullptr);
    CrossingTile under(814, 450);
    under.AddImage(&below);
    under.AddImage(&above);
    // Makes the second picture, 300 wide, the current one. A crossing that measured its current
    // picture would then give 300 below and not 900.
    under.Images().SetCursor(1);
    EXPECT_EQ(under.Kind(), PieceKind::kBridgeCrossing) << "the under road reports the crossing's one kind";
    EXPECT_EQ(under.Width(), 900);
    EXPECT_EQ(under.Height(), 904);
    world_.host.ClearLog();
    under.Show();
    // Show reaches both pictures, in the order they were added, wherever the cursor stands. The
    // log was cleared first so that calls made while measuring don't count.
    EXPECT_EQ(world_.host.TakeLog(), (Lines{"img_below: 202()", "img_above: 202()"}));
}

// The pictures of two image sets, as recording actors.
class CourseLayingTest : public RaceCourseTest {
protected:
    CourseLayingTest() {
        for (const int set : {1, 2}) {
            for (const char* picture : {"finish", "straight", "jump", "overPassFront", "overPassTop",
                                        "overPassBottom", "squeeze", "background", "curve"}) {
                world_.AddRecording(TileImageName("jungle", set, picture));
            }
            for (int step = 1; step <= 5; ++step) {
                for (const char* turn : {"leftCurve", "rightCurve"}) {
                    world_.AddRecording(TileImageName("jungle", set, turn + std::to_string(step)));
                }
            }
        }
        stage_ = std::make_unique<StageProxy>(kStageName, nullptr, nullptr);
        // Element 0 holds image set 1 and element 1 holds set 2, which is worth remembering when
        // reading the names expected below.
        sets_[0] = MakeTileImageSet("jungle", 1, nullptr, holder_.get(), *stage_);
        sets_[1] = MakeTileImageSet("jungle", 2, nullptr, holder_.get(), *stage_);
    }

    std::unique_ptr<ContextHolder> holder_ = std::make_unique<ContextHolder>("scr_8x10");
    std::unique_ptr<StageProxy> stage_;
    TileImageSet sets_[2];
};

std::vector<RaceObjectKind> ZoneKinds(ShortPtrList<RaceObject>& objects) {
    std::vector<RaceObjectKind> kinds;
    for (int16_t i = 0; i < objects.Count(); ++i) kinds.push_back(objects.ItemAt(i)->Kind());
    return kinds;
}

std::vector<std::string> ImageNames(TrackTile& tile) {
    std::vector<std::string> names;
    for (int16_t i = 0; i < tile.Images().Count(); ++i) names.push_back(tile.Images().ItemAt(i)->Name());
    // The extra picture is kept apart from the tile's list, so it gets a prefix: a background laid
    // as an ordinary picture would not compare equal.
    if (tile.ExtraImage() != nullptr) names.push_back("extra " + tile.ExtraImage()->Name());
    return names;
}

std::vector<std::string> Curves(int set, const char* turn) {
    std::vector<std::string> names;
    for (int step = 1; step <= 5; ++step) names.push_back(TileImageName("jungle", set, turn + std::to_string(step)));
    names.push_back("extra " + TileImageName("jungle", set, "background"));
    return names;
}

TEST_F(CourseLayingTest, EachPieceIsLaidAsItsTileWithItsPicturesAndZones) {
    const PieceKind pieces[] = {PieceKind::kStartFinish,    PieceKind::kStraight,      PieceKind::kSqueeze,
                                PieceKind::kJump,           PieceKind::kBridgeCrossing, PieceKind::kUnderCrossing,
                                PieceKind::kSCurve,         PieceKind::kLeftTurn,      PieceKind::kRightTurn,
                                PieceKind::kStraight,       PieceKind::kStartFinish};
    FakeRacer copy;
    LayCourse(course_, pieces, sets_[0], sets_[1], &copy);
    using namespace race_kinds;
    const std::vector<RaceObjectKind> road = {kEdgeZone, kRoughZone};
    struct Expected {
        // A reference is enough, as type_info objects last until the program ends.
        const std::type_info& type;
        int32_t x;
        std::vector<std::string> images;
        std::vector<RaceObjectKind> zones;
    };
    // The sets alternate by place: even places take set 1 and odd ones set 2. The closing
    // start/finish breaks this, at place 10 with set 2. Start/finish tiles are also centred at x
    // 632, not 814, and the closing one has its lap wrap zone ahead of the road's zones.
    const Expected expected[] = {
        {typeid(StartFinishTile), 632, {"img_8x10_jungle_1finish"}, road},
        {typeid(StraightTile), 814, {"img_8x10_jungle_2straight"}, road},
        {typeid(SqueezeTile), 814, {"img_8x10_jungle_1squeeze"}, road},
        {typeid(JumpTile), 814, {"img_8x10_jungle_2jump"}, {kEdgeZone, kRoughZone, kJumpZone}},
        {typeid(CrossingTile), 814, {"img_8x10_jungle_1overPassFront"}, {kEdgeZone, kRoughZone, kOverpassZone}},
        {typeid(CrossingTile), 814, {"img_8x10_jungle_2overPassBottom", "img_8x10_jungle_2overPassTop"}, road},
        {typeid(SCurveTile), 814, {"img_8x10_jungle_1curve", "extra img_8x10_jungle_1background"}, road},
        {typeid(LeftTurnTile), 814, Curves(2, "leftCurve"), {kTurnZone}},
        {typeid(RightTurnTile), 814, Curves(1, "rightCurve"), {kTurnZone}},
        {typeid(StraightTile), 814, {"img_8x10_jungle_2straight"}, road},
        {typeid(StartFinishTile), 632, {"img_8x10_jungle_2finish"}, {kLapWrapZone, kEdgeZone, kRoughZone}},
    };
    ASSERT_EQ(course_.Tiles().Count(), 11);
    for (int16_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        TrackTile& tile = *course_.Tiles().ItemAt(i);
        // Through a reference to a polymorphic class, typeid gives the type of the object itself,
        // so this tells which tile class was made.
        EXPECT_EQ(typeid(tile), expected[i].type);
        EXPECT_EQ(tile.Index(), i);
        EXPECT_EQ(tile.CentreX(), expected[i].x);
        // Written out rather than taken from PieceCentreY, so the laying is checked against plain
        // numbers: 9450 for tile 0 down to 450 for tile 10.
        EXPECT_EQ(tile.CentreY(), 11 * 900 - 450 - 900 * i);
        EXPECT_EQ(ImageNames(tile), expected[i].images);
        EXPECT_EQ(ZoneKinds(tile.RaceObjects()), expected[i].zones);
        EXPECT_EQ(tile.OtherVehicle(), &copy);
    }
    // A turn's step zones: an edge and a rough zone for each of its five
    // pictures, of the turn's own variants.
    for (const int16_t i : {7, 8}) {
        SCOPED_TRACE(i);
        auto& turn = static_cast<TurnTile&>(*course_.Tiles().ItemAt(i));
        EXPECT_EQ(ZoneKinds(turn.StepEdgeZones()), std::vector<RaceObjectKind>(5, kEdgeZone));
        EXPECT_EQ(ZoneKinds(turn.StepRoughZones()), std::vector<RaceObjectKind>(5, kRoughZone));
        // Steps count from 0, so 2 is the third picture. Comparing its corners shows the zones
        // were added in step order, which the kinds alone can't show, being all alike.
        const ZoneShapes third = EdgeZoneShapes(turn.Kind(), 2);
        const HitShape* laid = turn.StepEdgeZones().ItemAt(2)->Shape(0);
        ASSERT_NE(laid, nullptr);
        EXPECT_EQ(laid->Polygon()->Vertices(), third[0]->Polygon()->Vertices());
    }
    EXPECT_EQ(course_.GetPosition().index, 0);
    EXPECT_EQ(CourseStageHeight(9), 8600);
    EXPECT_EQ(kCourseStageWidth, 1764);
    // The under road's zones are the straight's: its left edge ends at 277.
    EXPECT_TRUE(course_.Tiles().ItemAt(5)->OnEdge(276, 450));
    // Tile 5's centre is at 4950 on the stage, so the 450 here is counted from the tile's own top.
    // The edge is strict: 276 is on it, 277 is not.
    EXPECT_FALSE(course_.Tiles().ItemAt(5)->OnEdge(277, 450));
    EXPECT_FALSE(course_.Tiles().ItemAt(5)->OnEdge(300, 200));
    EXPECT_TRUE(course_.Tiles().ItemAt(4)->OnEdge(300, 200)) << "the bridge road's edge reaches in there";

    // What is no piece lays no tile; the places stay.
    RaceCourse other(&referee_, kStageName);
    const PieceKind gaps[] = {PieceKind::kStartFinish, static_cast<PieceKind>(9), PieceKind::kStraight,
                              PieceKind::kStartFinish};
    LayCourse(other, gaps, sets_[0], sets_[1], nullptr);
    ASSERT_EQ(other.Tiles().Count(), 3);
    // The straight is the second tile but keeps place 2 of four: 4 * 900 - 450 - 2 * 900 = 1350.
    // Its picture goes by the place as well: 2 is even, so set 1, where counting tiles would give
    // set 2.
    EXPECT_EQ(other.Tiles().ItemAt(1)->CentreY(), 1350);
    EXPECT_EQ(ImageNames(*other.Tiles().ItemAt(1)), std::vector<std::string>{"img_8x10_jungle_1straight"});
    EXPECT_EQ(ZoneKinds(other.Tiles().ItemAt(2)->RaceObjects()), (std::vector<RaceObjectKind>{kLapWrapZone, kEdgeZone, kRoughZone}))
        << "any start/finish tile after the first has the lap wrap";

    // The right turn before the last piece carries the lap line; the one at
    // index 8 above does not.
    RaceCourse lap(&referee_, kStageName);
    const PieceKind last_turn[] = {PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kRightTurn,
                                   PieceKind::kStartFinish};
    LayCourse(lap, last_turn, sets_[0], sets_[1], nullptr);
    EXPECT_EQ(ZoneKinds(lap.Tiles().ItemAt(2)->RaceObjects()), (std::vector<RaceObjectKind>{kTurnZone, kLapLine}));
}

// One picture of a set serves every tile of that kind and set: the tiles
// only refer to it, and the holder deletes it once.
TEST_F(CourseLayingTest, TilesThatShareAPictureLeaveItToItsHolder) {
    const size_t pictures = holder_->ChildCount();
    {
        RaceCourse course(&referee_, kStageName);
        const PieceKind pieces[] = {PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kSqueeze,
                                    PieceKind::kStraight};
        LayCourse(course, pieces, sets_[0], sets_[1], nullptr);
        // Places 1 and 3 are both odd, so both straights take set 2's picture, and it must be the
        // very same object.
        EXPECT_EQ(course.Tiles().ItemAt(1)->Images().ItemAt(0), course.Tiles().ItemAt(3)->Images().ItemAt(0));
    }
    // The course and its tiles are gone by now. An equal count means that laying them added no
    // picture to the holder and deleting them took none away.
    EXPECT_EQ(holder_->ChildCount(), pictures);
    world_.host.ClearLog();
    sets_[1].straight->Show();
    EXPECT_EQ(world_.host.TakeLog(), (Lines{"img_8x10_jungle_2straight: 202()"}));
    // Deletes the pictures inside the test, after the tiles that used them, so that a second
    // deletion would show up here.
    holder_.reset();
}

}  // namespace
}  // namespace vardo
