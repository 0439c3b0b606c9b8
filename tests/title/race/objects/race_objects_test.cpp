// The race objects: the test points of a car's front corners, the shape an
// edge answers with and its bounce, rough ground that sounds while a car
// is on it, the bands of turns, jumps and a bridge's ramps, the lap wrap in
// the pit lane, the shape path of the base contact test with its sound, and
// a picture's placing, knocking over and turning.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/core/chance_generator.h"
#include "tests/support/fake_racer.h"
#include "tests/support/race_test_world.h"
#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/context_holder.h"
#include "title/race/objects/edge_zone.h"
#include "title/race/objects/race_object.h"
#include "title/race/objects/rough_zone.h"
#include "title/race/objects/track_zones.h"
#include "title/race/sounds/race_sound_bank.h"

namespace vardo {
namespace {

using test_support::FakeRacer;
using test_support::Lines;
using test_support::RaceTestWorld;

// An object whose shape 0 is one pixel, counting its hits.
class PixelObject final : public RaceObject {
public:
    // The pixel is in the tile's coordinates, so a contact proves that a test point of the car
    // lies on exactly this spot.
    PixelObject(int32_t x, int32_t y) {
        ZoneShapes shapes;
        shapes[0] = std::make_unique<HitShape>(x, y, 1, 1);
        SetShapes(std::move(shapes));
    }
    // Counting without touching the car shows whether Collide got as far as OnHit, apart from what
    // it returns.
    void OnHit(Racer*) override { ++hits; }
    int hits = 0;
};

// A picture's object: the test gives its kind, place, pictures and shapes.
class PictureObject final : public RaceObject {
public:
    // The pictures may be null and stay with the caller, while the shapes are moved in. The
    // position (400, 300) is the one that Place sends to both pictures in the last test.
    PictureObject(RaceObjectKind kind, ActorProxy* normal, ActorProxy* hit, ZoneShapes shapes = {}) {
        SetKind(kind);
        SetPictures(normal, hit);
        SetShapes(std::move(shapes));
        SetPosition(400, 300);
    }
    void OnHit(Racer*) override { ++hits; }
    int hits = 0;
};

// The sounds a log started, as "snd_Edge".
Lines Started(const Lines& log) {
    Lines started;
    for (const std::string& line : log) {
        const size_t colon = line.find(": 206(");
        if (colon != std::string::npos) started.push_back(line.substr(0, colon));
    }
    return started;
}

class RaceObjectsTest : public ::testing::Test {
protected:
    // The members are complete when this body runs, so the bank can be made current here. Clearing
    // the log drops the calls made while the members were set up, and each test starts from an
    // empty one.
    RaceObjectsTest() {
        RaceSoundBank::SetCurrent(&bank_);
        world_.host.ClearLog();
    }
    // This body runs before the members are destroyed, so the current bank is unset while bank_
    // still exists. Otherwise the pointer would outlive the fixture.
    ~RaceObjectsTest() override { RaceSoundBank::SetCurrent(nullptr); }

    static std::unique_ptr<FakeRacer> Car(uint16_t heading, int32_t left, int32_t top,
                                          RaceObjectKind kind = race_kinds::kKeyboardVehicle) {
        auto car = std::make_unique<FakeRacer>(kind);
        car->heading = heading;
        car->left = left;
        car->top = top;
        car->speed = 50;
        return car;
    }

    RaceTestWorld world_;
    // The sounds are there before the bank binds them.
    bool sounds_ = [this] {
        // The value of this member means nothing. It is a member so that its initializer runs in
        // declaration order, after world_ and ahead of bank_, and moving it would change that
        // order.
        for (const char* name : {"snd_Edge", "snd_Rough", "snd_Rocket"}) world_.AddRecording(name);
        return true;
    }();
    ContextHolder holder_{"scr_8x10"};
    ChanceGenerator chance_;
    RaceSoundBank bank_{nullptr, &holder_, chance_};
};

TEST_F(RaceObjectsTest, TheTestPointsAreTheFrontCornersOfTheMovedPictureInTheTile) {
    struct Case {
        uint16_t heading;
        int32_t left, top, dx, dy, tile_left, tile_top;
        int32_t px, py, qx, qy;
    };
    // A test point is the picture's place plus the step, less the tile's corner, plus the
    // heading's offset. In the first row x is 590 + 0 - 364 + 52 = 278 and y is 7500 - 10 - 7200 +
    // 34 = 324. The second point has the offset (107, 34), which gives 333.
    const Case cases[] = {
        {16, 590, 7500, 0, -10, 364, 7200, 278, 324, 333, 324},
        {13, 600, 7300, -7, -7, 364, 7200, 250, 160, 287, 125},
        {20, 850, 7500, 7, -7, 364, 7200, 596, 325, 633, 359},
        {0, 0, 0, 0, 0, 0, 0, 112, 140, 52, 140},
        {31, 100, 50, 5, 5, 10, 20, 223, 162, 177, 179},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + std::to_string(c.heading));
        auto car = Car(c.heading, c.left, c.top);
        // Both corners must touch, and the pixels one to the right of and one above the first
        // corner must not, which pins the point down exactly.
        for (const auto& [x, y, touched] :
             {std::tuple{c.px, c.py, true}, {c.qx, c.qy, true}, {c.px + 1, c.py, false}, {c.px, c.py - 1, false}}) {
            PixelObject pixel(x, y);
            EXPECT_EQ(pixel.Collide(car.get(), c.dx, c.dy, c.tile_left, c.tile_top), touched) << x << ", " << y;
            EXPECT_EQ(pixel.hits, touched ? 1 : 0);
        }
    }
}

TEST_F(RaceObjectsTest, AnEdgeAnswersWithTheFirstShapeThatHoldsATestPoint) {
    struct Case {
        const char* what;
        PieceKind piece;
        uint16_t heading;
        int32_t left, top, dx, dy, tile_left, tile_top;
        std::vector<int32_t> bounces;
    };
    // On the straight, left 587 puts the first corner at 587 - 364 + 52 = 275, inside the left
    // edge that ends at 276. Left 590 puts it at 278, on the road. An empty list of bounces also
    // means that Collide answers false.
    const Case cases[] = {
        {"on the road", PieceKind::kStraight, 16, 590, 7500, 0, -10, 364, 7200, {}},
        {"the left edge", PieceKind::kStraight, 16, 587, 7500, 0, -10, 364, 7200, {0}},
        {"the right edge", PieceKind::kStraight, 20, 850, 7500, 7, -7, 364, 7200, {1}},
        {"the pit box and the right edge: the first", PieceKind::kStartFinish, 16, 898, 400, 0, 0, 0, 0, {1}},
        {"no piece: no shapes", static_cast<PieceKind>(9), 16, 587, 7500, 0, -10, 364, 7200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EdgeZone edge(c.piece);
        auto car = Car(c.heading, c.left, c.top);
        EXPECT_EQ(edge.Collide(car.get(), c.dx, c.dy, c.tile_left, c.tile_top), !c.bounces.empty());
        EXPECT_EQ(car->bounces, c.bounces);
        EXPECT_EQ(Started(world_.host.TakeLog()), c.bounces.empty() ? Lines{} : Lines{"snd_Edge"});
    }
    // The computer's car bounces without a sound.
    EdgeZone edge(PieceKind::kStraight);
    // The same place as the row of the left edge, so only the kind of car can account for the
    // missing sound.
    auto computer = Car(16, 587, 7500, race_kinds::kComputerVehicle);
    EXPECT_TRUE(edge.Collide(computer.get(), 0, -10, 364, 7200));
    EXPECT_EQ(computer->bounces, std::vector<int32_t>{0});
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{});
    // The tiles probe the road with the same shapes.
    EXPECT_TRUE(edge.ContainsPoint(276, 10));
    EXPECT_FALSE(edge.ContainsPoint(277, 10));
    EXPECT_TRUE(edge.ContainsPoint(626, 902));
}

TEST_F(RaceObjectsTest, ABounceTurnsTheCarAwayFromItsEdgeSlowsItDamagesItAndRubsIt) {
    struct Case {
        int32_t shape;
        uint16_t heading;
        uint16_t speed;
        uint16_t heading_after;
        uint16_t speed_after;
    };
    // Shape 0 turns heading 16 to 18 but leaves 20 alone, shape 1 turns 16 to 14, shape 2 leaves
    // 12 alone and shape 3 turns 19 to 17. The speeds fit four fifths, cut to a whole number: 50
    // becomes 40, and 11 becomes 8 from 8.8.
    const Case cases[] = {
        {0, 16, 50, 18, 40}, {0, 20, 11, 20, 8}, {1, 16, 50, 14, 40}, {2, 12, 11, 12, 8}, {3, 19, 0, 17, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        EdgeZone edge(PieceKind::kStraight);
        auto car = Car(c.heading, 0, 0);
        car->speed = c.speed;
        car->damage = 4;
        // Bounce is called directly, so the row picks the shape and the car's place plays no part.
        // The damage of one point and the rub come even when the car does not turn, or stands
        // still as in the last row.
        edge.Bounce(*car, c.shape);
        EXPECT_EQ(car->heading, c.heading_after);
        EXPECT_EQ(car->speed, c.speed_after);
        EXPECT_EQ(car->damage, 5);
        EXPECT_EQ(car->bounces, std::vector<int32_t>{c.shape});
        EXPECT_EQ(car->rubs, 1);
    }
}

TEST_F(RaceObjectsTest, RoughGroundSoundsWhileTouchedWithoutStartingItsSoundAgain) {
    RoughZone rough(PieceKind::kStraight);
    // Front corner A on shape 0, x 570 to 625 of the tile.
    auto car = Car(16, 892, 7500);
    // Corner A is at 892 - 364 + 52 = 580, on shape 0, and corner B, 55 further right, at 635 is
    // past it.
    EXPECT_TRUE(rough.Collide(car.get(), 0, 0, 364, 7200));
    EXPECT_TRUE(rough.IsInside(0));
    EXPECT_FALSE(rough.IsInside(1));
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{"snd_Rough"});

    // The fake host does not start playback by itself here; the test has to say that the sound is
    // playing before the next contact can find it so.
    world_.SetPlaying("snd_Rough", true);
    EXPECT_TRUE(rough.Collide(car.get(), 0, -10, 364, 7200));
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{}) << "still playing";
    EXPECT_EQ(car->speed, 50) << "rough ground does not slow the car";

    // The corners are now at 388 and 443, between the two strips. A Collide that finds no contact
    // must also clear the inside flag left by the one before.
    car->left = 700;  // back on the road
    EXPECT_FALSE(rough.Collide(car.get(), 0, 0, 364, 7200));
    EXPECT_FALSE(rough.IsInside(0));

    // The left rough strip, x 277 to 329; the computer's car makes no sound.
    world_.SetPlaying("snd_Rough", false);
    // With the sound no longer playing, the silence can only come from the kind of car. Corner A
    // is at 278 on shape 1, and the flag is set for the computer's car as well.
    auto computer = Car(16, 590, 7500, race_kinds::kComputerVehicle);
    EXPECT_TRUE(rough.Collide(computer.get(), 0, 0, 364, 7200));
    EXPECT_TRUE(rough.IsInside(1));
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{});
    // ResetHit clears the flag without another Collide, though the car has not moved.
    rough.ResetHit();
    EXPECT_FALSE(rough.IsInside(1));
}

// A car whose front corner A (heading 16: 52, 34 of its picture) is at the
// tile's point.
std::unique_ptr<FakeRacer> CornerAt(int32_t x, int32_t y, int16_t player = 1) {
    auto car = std::make_unique<FakeRacer>(race_kinds::kKeyboardVehicle, player);
    // This solves the sum of the test points for x and y, with the tile at (0, 0) and no step: x
    // 100 gives left 48. Corner B then lies at x + 55 on the same row, so a point chosen to miss
    // has to miss with both corners.
    car->left = x - 52;
    car->top = y - 34;
    car->heading = 16;
    car->speed = 50;
    return car;
}

TEST_F(RaceObjectsTest, TheBandsOfATurnAJumpAndABridgesRampsTellTheCarSilently) {
    struct Band {
        const char* what;
        std::unique_ptr<RaceObject> zone;
        int32_t x, y;
        bool touched;
    };
    // The rows 524 and 525 stand on both sides of the lower end of a turn's band. A TurnZone for a
    // piece that is no turn is allowed and touches nothing.
    Band bands[] = {
        {"a left turn's band", std::make_unique<TurnZone>(PieceKind::kLeftTurn), 100, 400, true},
        {"below it", std::make_unique<TurnZone>(PieceKind::kLeftTurn), 100, 525, false},
        {"a right turn's band", std::make_unique<TurnZone>(PieceKind::kRightTurn), 800, 524, true},
        {"no turn, no band", std::make_unique<TurnZone>(PieceKind::kStraight), 100, 400, false},
        {"a jump's band", std::make_unique<JumpZone>(), 300, 599, true},
        {"above it", std::make_unique<JumpZone>(), 300, 499, false},
    };
    for (Band& band : bands) {
        SCOPED_TRACE(band.what);
        auto car = CornerAt(band.x, band.y);
        EXPECT_EQ(band.zone->Collide(car.get(), 0, 0, 0, 0), band.touched);
        // The zone's kind tells which of the two flags a touch has to set, and the other must stay
        // false.
        const bool turn = band.zone->Kind() == race_kinds::kTurnZone;
        EXPECT_EQ(car->turning, band.touched && turn);
        EXPECT_EQ(car->jump_pending, band.touched && !turn);
    }

    // The ramps, from the one met first: raised on 0 to 2, down on 3; only
    // ramp 0 points the car straight ahead.
    struct Ramp {
        int32_t y;
        FakeRacer::Ramp ramp;
        uint16_t heading;
    };
    // Ramp 0 is met from row 632 to 533 and ramp 1 from 532 to 433, 100 rows each, counted upwards
    // as the car drives.
    const Ramp ramps[] = {{632, {true, 0}, 16}, {533, {true, 0}, 16}, {532, {true, 1}, 17},
                          {433, {true, 1}, 17}, {333, {true, 2}, 17}, {300, {false, 3}, 17}};
    OverpassZone overpass;
    for (const Ramp& r : ramps) {
        SCOPED_TRACE(r.y);
        // Heading 17 has the front corners of 16.
        auto car = CornerAt(300, r.y);
        // CornerAt leaves the car at 16, the straight heading. Starting from 17 makes the
        // correction on ramp 0 visible, and shows that the other ramps leave the heading alone.
        car->heading = 17;
        EXPECT_TRUE(overpass.Collide(car.get(), 0, 0, 0, 0));
        // Comparing the whole list also proves that one contact reports one ramp and no more.
        EXPECT_EQ(car->ramps, std::vector<FakeRacer::Ramp>{r.ramp});
        EXPECT_EQ(car->heading, r.heading);
    }
    auto past = CornerAt(300, 232);
    EXPECT_FALSE(overpass.Collide(past.get(), 0, 0, 0, 0));
    EXPECT_TRUE(past->ramps.empty());
    // Nothing above takes the log, so this one check covers the bands and the ramps together.
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{});
}

TEST_F(RaceObjectsTest, TheLapWrapStopsTheCarStraightUpInItsLaneOfThePit) {
    // The last start/finish tile's centre; the pit lane's band is x 308 to
    // 607, y 450 to 549 of the tile.
    const Racer::CourseSpot spot{9, PieceKind::kStartFinish, 0, 632, 450};
    struct Case {
        int16_t player;
        int32_t x, y;
        int32_t lane_x;
    };
    // The first two rows put corner A on opposite corners of the band, (308, 549) and (607, 450).
    // Players 1 and 3 share the lane at 421, players 2 and 4 the one at 503, whatever x they
    // arrive at.
    const Case cases[] = {{1, 308, 549, 421}, {3, 607, 450, 421}, {2, 400, 500, 503}, {4, 400, 500, 503}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        LapWrapZone wrap;
        auto car = CornerAt(c.x, c.y, c.player);
        // The car comes in at heading 17 and speed 50, so the 16 and the 0 below are the wrap's
        // work.
        car->heading = 17;
        car->spot = spot;
        EXPECT_TRUE(wrap.Collide(car.get(), 0, 0, 0, 0));
        EXPECT_EQ(car->CentreX(), c.lane_x);
        // One less than the 450 of the spot's centre.
        EXPECT_EQ(car->CentreY(), 449);
        EXPECT_EQ(car->speed, 0);
        EXPECT_EQ(car->heading, 16);
        EXPECT_EQ(car->shadow_refreshes, 1);
        EXPECT_TRUE(car->lap_wrap);
    }
    // One column past the band's right end at 607; corner B is further right still.
    auto beside = CornerAt(608, 500);
    EXPECT_FALSE(LapWrapZone().Collide(beside.get(), 0, 0, 0, 0));
    EXPECT_FALSE(beside->lap_wrap);
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{});
}

TEST_F(RaceObjectsTest, AShapeContactHitsAndPlaysARandomVariantOfItsKindWhileNormal) {
    PictureObject nitro(race_kinds::kNitro, nullptr, nullptr, PickupShapes());
    // Corner A at (430, 430) of the tile.
    auto car = Car(16, 378, 396);
    // The object is in its normal state, has shapes and no pictures, so the contact is decided by
    // the shapes alone.
    EXPECT_TRUE(nitro.Collide(car.get(), 0, 0, 0, 0));
    EXPECT_EQ(nitro.hits, 1);
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{"snd_Rocket"});
    auto computer = Car(16, 378, 396, race_kinds::kComputerVehicle);
    // The computer's car still touches the object; only the sound is left out.
    EXPECT_TRUE(nitro.Collide(computer.get(), 0, 0, 0, 0));
    EXPECT_EQ(Started(world_.host.TakeLog()), Lines{});
    // Without a shape and without masks nothing is touched.
    PictureObject plain(race_kinds::kNitro, nullptr, nullptr);
    EXPECT_FALSE(plain.Collide(car.get(), 0, 0, 0, 0));
    // An object with neither shapes nor masks answers false even for a null racer.
    EXPECT_FALSE(plain.Collide(nullptr, 0, 0, 0, 0));
}

TEST_F(RaceObjectsTest, ThePicturesArePlacedKnockedOverAndTurned) {
    world_.AddRecording("img_normal");
    world_.AddRecording("img_hit");
    // The normal picture keeps answering x 100 and y 0, whatever moves are logged later. Both
    // turns at the end therefore start from (100, 0), and the second does not undo the first.
    world_.host.Answer("img_normal", 233, ScriptValue::OfFloat(100));
    world_.host.Answer("img_normal", 234, ScriptValue::OfFloat(0));
    ActorProxy normal("img_normal", nullptr);
    ActorProxy hit("img_hit", nullptr);
    PictureObject object(3, &normal, &hit);
    world_.host.ClearLog();

    object.Place();
    object.ShowHit();
    object.ShowHit();  // once only
    // A state other than 0 or 1 is ignored: the state stays hit and no call is logged.
    object.SetHitState(2);
    EXPECT_EQ(object.GetHitState(), RaceObject::kHit);
    // Placing again in the hit state sends the same position but keeps the knocked-over picture
    // visible, where the first Place showed the normal one.
    object.Place();
    object.ResetHit();
    object.SetHitState(1);
    // Turned about (0, 0): 100 * 0.98078528 = 98.08, -100 * 0.195090322 =
    // -19.51, each with a half added before the cut toward zero.
    object.RotateLeft(0, 0);
    // The other turn gives y +19.51, and the added half makes it 20.01, cut to 20. The half is
    // added for both signs, so the two turns end at -19 and 20 rather than at mirrored values.
    object.RotateRight(0, 0);
    // The log in order: Place makes four calls, the first ShowHit two and its repeat none, the
    // second Place four, ResetHit three with the normal picture shown twice, and SetHitState(1)
    // two. Each turn then reads the place of the normal picture only and moves both pictures to
    // the one result, so they stay on top of each other.
    EXPECT_EQ(world_.host.TakeLog(), (Lines{
                                         "img_normal: 230(float 400, float 300)",
                                         "img_normal: 202()",
                                         "img_hit: 230(float 400, float 300)",
                                         "img_hit: 203()",
                                         "img_normal: 203()",
                                         "img_hit: 202()",
                                         "img_normal: 230(float 400, float 300)",
                                         "img_normal: 203()",
                                         "img_hit: 230(float 400, float 300)",
                                         "img_hit: 202()",
                                         "img_normal: 202()",
                                         "img_hit: 203()",
                                         "img_normal: 202()",
                                         "img_normal: 203()",
                                         "img_hit: 202()",
                                         "img_normal: 233()",
                                         "img_normal: 234()",
                                         "img_normal: 204(float 98, float -19)",
                                         "img_hit: 204(float 98, float -19)",
                                         "img_normal: 233()",
                                         "img_normal: 234()",
                                         "img_normal: 204(float 98, float 20)",
                                         "img_hit: 204(float 98, float 20)",
                                     }));
}

}  // namespace
}  // namespace vardo
