// A car's effects and engine sounds: the sprite of each heading and the
// offsets of smoke, fire and skid marks, the sprites' names and layers, a
// set's replay, loop and end, smoke and fire by damage, the engine's sound
// by speed and controls with its takes alternating at their cues, the bump
// and the rub, and the copies that have none of these.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/core/random_generator.h"
#include "tests/title/race/vehicles/car_world.h"
#include "title/race/vehicles/vehicle_effect.h"

namespace vardo {
namespace {

using test_support::Lines;

// A car of the computer's kind, as its driver will be.
class ComputerCar final : public Vehicle {
public:
    // Passes number 2 to the base with null for the four pointers after the course, so this car
    // has no copy to drive along with it.
    ComputerCar(RaceCourse* course, RaceReferee* referee)
        : Vehicle(2, referee, course, nullptr, nullptr, nullptr, nullptr, {60, 100, 60, 100}, DrivingKeys{}) {
        // The kind is set in the body, once the base has built the car as an ordinary player's.
        // The silence checked later in EngineSound therefore comes from the kind, not from the
        // number 2.
        SetKind(race_kinds::kComputerVehicle);
    }
};

// The checks read the host's log of actor events, so a test clears the log just before the call it
// examines. In the log 202 shows an actor, 203 hides it, 204 places it, 206 plays it, 207 stops
// it, 216 sets its layer, 219 returns it to its first frame and 372 asks whether it plays.
class VehicleEffectsTest : public test_support::CarWorld {
protected:
    // Whether the log since it was cleared last shows or hides the actor
    // last (the recording actors answer no visibility of their own).
    bool Visible(const std::string& name) {
        // An actor the log does not mention counts as hidden, even if it was shown before the log
        // was cleared.
        bool visible = false;
        for (const std::string& line : world_.host.Log()) {
            // The last matching line wins, so the pair 203 then 202 of a replay reads as visible.
            if (line == name + ": 202()") visible = true;
            if (line == name + ": 203()") visible = false;
        }
        return visible;
    }
    // Which of the nine sprites of the set show, so.
    std::vector<bool> Shown(const VehicleEffect& effect) {
        std::vector<bool> shown;
        for (int16_t i = 0; i < VehicleEffect::kSprites; ++i) shown.push_back(Visible(effect.Sprite(i)->Name()));
        return shown;
    }
    // Compares whole lines, arguments included, and ignores where in the log the line stands.
    bool Has(const std::string& line) {
        const Lines& log = world_.host.Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

// The headings 8 to 24 share the nine sprites in pairs, counted down from 8, except that 16,
// straight up, has sprite 4 to itself. Headings outside that range, negative ones too, fall back
// to sprite 4.
TEST_F(VehicleEffectsTest, EachHeadingHasItsSpriteAndEachSpriteItsOffset) {
    const std::pair<int32_t, int16_t> headings[] = {
        {8, 8},  {9, 8},  {10, 7}, {11, 7}, {12, 6}, {13, 6}, {14, 5}, {15, 5}, {16, 4},
        {17, 3}, {18, 3}, {19, 2}, {20, 2}, {21, 1}, {22, 1}, {23, 0}, {24, 0}, {0, 4},
        {7, 4},  {25, 4}, {31, 4}, {-1, 4},
    };
    for (const auto& [heading, index] : headings) EXPECT_EQ(VehicleEffect::SpriteIndexOf(heading), index) << heading;

    using Offset = VehicleEffect::Offset;
    // Smoke and fire share one table of offsets, while skid marks have their own: sprite 4 lies 38
    // to the right of the centre for the first two, but 23 for skid marks.
    for (const VehicleEffect::Kind kind : {VehicleEffect::kSmoke, VehicleEffect::kFire}) {
        EXPECT_EQ(VehicleEffect::OffsetOf(kind, 0), (Offset{-102, 55}));
        EXPECT_EQ(VehicleEffect::OffsetOf(kind, 4), (Offset{38, 114}));
        EXPECT_EQ(VehicleEffect::OffsetOf(kind, 8), (Offset{107, 57}));
    }
    EXPECT_EQ(VehicleEffect::OffsetOf(VehicleEffect::kSkid, 0), (Offset{-102, 45}));
    EXPECT_EQ(VehicleEffect::OffsetOf(VehicleEffect::kSkid, 4), (Offset{23, 114}));
    EXPECT_EQ(VehicleEffect::OffsetOf(VehicleEffect::kSkid, 8), (Offset{107, 47}));

    // Placed around the car's centre (814, 8630 at the start), by heading.
    Vehicle& car = Car();
    car.Skid()->Place();
    // Heading 16 takes sprite 4 with the skid offset (23, 114): 814 + 23 = 837 and 8630 + 114 =
    // 8744. Placing a set neither shows nor plays it.
    EXPECT_EQ(LogOf("skid15j"), Lines{"skid15j: 204(float 837, float 8744)"});
}

TEST_F(VehicleEffectsTest, TheSpritesAreNamedByPlayerAndTerrainAndMadeAtTheNewEffectsLayerBeforeTheirOwn) {
    // The terrain must be set before the car is built, because the names are fixed while it is
    // made.
    world_.document->terrain = static_cast<int32_t>(Terrain::kTundra);
    Vehicle tundra(1, &referee_, course_.get(), nullptr, nullptr, nullptr, nullptr, {60, 100, 60, 100}, DrivingKeys{});
    EXPECT_EQ(tundra.Skid()->Sprite(4)->Name(), "skid15t");
    EXPECT_EQ(tundra.Rub()->Name(), "tundra_rub1");
    // Back to jungle before the next cars are built, or their skid marks would carry the tundra's
    // letter.
    world_.document->terrain = static_cast<int32_t>(Terrain::kJungle);

    world_.host.ClearLog();
    Vehicle& car = Car();
    EXPECT_EQ(car.Smoke()->Sprite(0)->Name(), "smoke11");
    // The first digit is the player and the second the sprite's index plus one: player 1 and index
    // 2 give fire13.
    EXPECT_EQ(car.Fire()->Sprite(2)->Name(), "fire13");
    EXPECT_EQ(car.Skid()->Sprite(8)->Name(), "skid19j");
    Vehicle second(2, &referee_, course_.get(), nullptr, nullptr, nullptr, nullptr, {60, 100, 60, 100}, DrivingKeys{});
    EXPECT_EQ(second.Fire()->Sprite(2)->Name(), "fire23");
    EXPECT_EQ(second.Bump(3)->Name(), "crash24");
    // Engine sounds lie in pairs, two takes to a level. Index 9 is the odd half of the fifth pair,
    // hence level 5, player 2, take 2; 10 and 11 are the takes for accelerating, and 12 starts
    // those for braking.
    EXPECT_EQ(second.EngineSoundAt(9)->Name(), "snd_smallEngine5_2_2");
    EXPECT_EQ(second.EngineSoundAt(0)->Name(), "snd_smallEngine1_2_1");
    EXPECT_EQ(second.EngineSoundAt(11)->Name(), "snd_accel_2_2");
    EXPECT_EQ(second.EngineSoundAt(12)->Name(), "snd_decel_2_1");
}

TEST_F(VehicleEffectsTest, EachSpriteIsMadeAtTheNewEffectsLayerThenMovedToItsSetsLayer) {
    // The fixture's car goes first and the log is cleared after it, so that what follows comes
    // from the making of this one car.
    car_.reset();
    world_.host.ClearLog();
    Vehicle car(1, &referee_, course_.get(), nullptr, nullptr, nullptr, nullptr, {60, 100, 60, 100}, DrivingKeys{});
    EXPECT_EQ(LogOf("smoke17"), (Lines{"smoke17: 216(float 28005)", "smoke17: 216(float 28007)"}));
    EXPECT_EQ(LogOf("fire11"), (Lines{"fire11: 216(float 28005)", "fire11: 216(float 28003)"}));
    EXPECT_EQ(LogOf("skid19j"), (Lines{"skid19j: 216(float 28005)", "skid19j: 216(float 28011)"}));
    // The rub, the peel-out puff and the bumps go straight to their own layer, without the first
    // stop at 28005 that the nine-sprite sets make.
    EXPECT_EQ(LogOf("jungle_rub1"), (Lines{"jungle_rub1: 216(float 27990)"}));
    EXPECT_EQ(LogOf("jungle_peelout1"), (Lines{"jungle_peelout1: 216(float 28010)"}));
    EXPECT_EQ(LogOf("crash13"), (Lines{"crash13: 216(float 27990)"}));
}

TEST_F(VehicleEffectsTest, ShowAtReplaysTheCurrentSpriteAloneAndSmokeLoopsWhereSkidMarksHide) {
    Vehicle& car = Car();
    VehicleEffect& smoke = *car.Smoke();
    smoke.ShowAt(16);
    EXPECT_EQ(smoke.CurrentIndex(), 4);
    EXPECT_EQ(Shown(smoke), (std::vector<bool>{false, false, false, false, true, false, false, false, false}));
    EXPECT_EQ(Started(), Lines{"smoke15"});
    // The hiding comes from clearing the whole set before the new sprite is shown, rewound and
    // played.
    EXPECT_EQ(LogOf("smoke15"), (Lines{"smoke15: 203()", "smoke15: 202()", "smoke15: 219()", "smoke15: 206()"}));
    world_.host.ClearLog();

    // The current sprite again: shown, and replayed only when it stopped,
    // the others left as they are.
    world_.host.ClearLog();
    // The recording actors do not play by themselves, so the test sets the answer that the 372
    // query will get.
    world_.SetPlaying("smoke15", true);
    smoke.ShowAt(16);
    EXPECT_EQ(world_.host.Log(), (Lines{"smoke15: 202()", "smoke15: 372()"}));
    world_.host.ClearLog();
    world_.SetPlaying("smoke15", false);
    smoke.ShowAt(16);
    EXPECT_EQ(world_.host.Log(), (Lines{"smoke15: 202()", "smoke15: 372()", "smoke15: 219()", "smoke15: 206()"}));

    // Another heading's sprite hides the nine first.
    world_.host.ClearLog();
    // Heading 12 belongs to sprite 6, which is smoke17.
    smoke.ShowAt(12);
    EXPECT_EQ(Shown(smoke), (std::vector<bool>{false, false, false, false, false, false, true, false, false}));

    // At its clip's end smoke plays again at the car's heading (16 now);
    // another sprite's end changes nothing.
    world_.host.ClearLog();
    // smoke12 is sprite 1, while the set's current one is sprite 6, so this end is ignored.
    End("smoke12");
    EXPECT_EQ(world_.host.Log(), Lines{});
    // The set was last shown at heading 12, but the loop asks the car for its heading anew, so the
    // smoke moves from sprite 6 to sprite 4.
    End("smoke17");
    EXPECT_EQ(smoke.CurrentIndex(), 4);
    EXPECT_EQ(Started(), Lines{"smoke15"});

    // Skid marks hide at theirs.
    VehicleEffect& skid = *car.Skid();
    EXPECT_FALSE(skid.Looping());
    skid.ShowAt(16);
    EXPECT_TRUE(Visible("skid15j"));
    End("skid15j");
    EXPECT_EQ(Shown(skid), std::vector<bool>(9, false));
    world_.host.ClearLog();
    EXPECT_EQ(Started(), Lines{});

    smoke.ShowAt(16);
    smoke.Stop();
    EXPECT_EQ(smoke.CurrentIndex(), VehicleEffect::kNone);
    EXPECT_EQ(Shown(smoke), std::vector<bool>(9, false));
    // Stopping also halts the clip itself, besides hiding the sprites and forgetting the current
    // index.
    EXPECT_TRUE(Has("smoke15: 207()"));
}

TEST_F(VehicleEffectsTest, SmokeAboveAThirdOfTheDurabilityInDamageAndFireAboveTwoThirdsStoppingWhenItFalls) {
    struct Case {
        int32_t damage;
        bool smoke;
        bool fire;
    };
    // With a durability of 100 the limits are 33.3 and 66.7, so 33 and 66 are still below and 34
    // and 67 are past them. The last two cases go back down, to see fire and then smoke end.
    const Case cases[] = {{33, false, false}, {34, true, false}, {66, true, false}, {67, true, true},
                          {34, true, false},  {0, false, false}};
    Vehicle& car = Car({60, 100, 60, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Adds the difference to the damage so far, which is negative on the way down: from 67 to
        // 34 it adds -33.
        car.AddDamage(c.damage - car.Damage());
        // A turn step updates them.
        world_.host.ClearLog();
        // One step turns the car from heading 16 to 17, whose sprite is index 3, named smoke14 and
        // fire14.
        car.TurnStep(1);
        EXPECT_EQ(car.Smoke()->CurrentIndex() != VehicleEffect::kNone, c.smoke);
        EXPECT_EQ(car.Fire()->CurrentIndex() != VehicleEffect::kNone, c.fire);
        EXPECT_EQ(Visible("smoke14"), c.smoke) << "heading 17's sprite";
        EXPECT_EQ(Visible("fire14"), c.fire);
        // Step 0 brings the heading back to 16, so the next case again ends at 17 and the shadow
        // check after the loop finds sprite 4.
        car.TurnStep(0);
    }
    // So does a refreshed shadow, at the car's place.
    car.AddDamage(80);
    world_.host.ClearLog();
    car.RefreshShadow();
    // The fire offset (38, 114) from the centre (814, 8630) gives (852, 8744). The sprite is
    // placed before it is shown.
    EXPECT_EQ(LogOf("fire15"), (Lines{"fire15: 204(float 852, float 8744)", "fire15: 203()", "fire15: 202()",
                                      "fire15: 219()", "fire15: 206()"}));
}

TEST_F(VehicleEffectsTest, TheEngineSoundFollowsSpeedAndControls) {
    struct Case {
        uint16_t speed;
        uint16_t top;
        bool accelerate;
        bool brake;
        int16_t current;
        Lines started;
    };
    // Without controls the level follows the speed as a share of the top speed, and 35 and 36
    // percent lie on two sides of a limit. Accelerating outranks braking when both are held, gives
    // way to the steady level 5 at top speed, and makes no sound while the car stands. Speeds
    // above the top stay at level 5.
    const Case cases[] = {
        {0, 100, true, false, Vehicle::kNoEngineSound, {}},
        {50, 100, true, false, 10, {"snd_accel_1_1"}},
        {100, 100, true, false, 8, {"snd_smallEngine5_1_1"}},
        {50, 100, false, true, 12, {"snd_decel_1_1"}},
        {50, 100, true, true, 10, {"snd_accel_1_1"}},
        {86, 100, false, false, 8, {"snd_smallEngine5_1_1"}},
        {71, 100, false, false, 6, {"snd_smallEngine4_1_1"}},
        {51, 100, false, false, 4, {"snd_smallEngine3_1_1"}},
        {36, 100, false, false, 2, {"snd_smallEngine2_1_1"}},
        {35, 100, false, false, 0, {"snd_smallEngine1_1_1"}},
        {120, 100, false, false, 8, {"snd_smallEngine5_1_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " of " + std::to_string(c.top) + (c.accelerate ? " accelerating" : "") +
                     (c.brake ? " braking" : ""));
        Vehicle& car = Car({60, c.top, 60, 100});
        car.SetSpeed(c.speed);
        world_.host.ClearLog();
        car.EngineSound(c.accelerate, c.brake);
        EXPECT_EQ(car.CurrentEngineSound(), c.current);
        // The partner is the other take of the pair, one index on; with no current sound there is
        // no partner either.
        EXPECT_EQ(car.PartnerEngineSound(), c.current == Vehicle::kNoEngineSound ? Vehicle::kNoEngineSound
                                                                                 : c.current + 1);
        EXPECT_EQ(Started(), c.started);
    }

    // A computer's car has none.
    car_.reset();
    ComputerCar car(course_.get(), &referee_);
    car.SetSpeed(50);
    world_.host.ClearLog();
    // The same speed and control gave a player's car index 10 above, so the silence here is due to
    // the car's kind.
    car.EngineSound(true, false);
    EXPECT_EQ(car.CurrentEngineSound(), Vehicle::kNoEngineSound);
    EXPECT_EQ(world_.host.Log(), Lines{});
}

TEST_F(VehicleEffectsTest, TheSameEngineSoundRestartsNothingAndItsTwoTakesAlternateAtTheirCues) {
    Vehicle& car = Car();
    car.SetSpeed(60);
    car.EngineSound(false, false);
    EXPECT_EQ(car.CurrentEngineSound(), 4);
    world_.host.ClearLog();
    // Neither a stop nor a play is logged, so repeated calls at a steady speed do not cut the
    // sound short.
    car.EngineSound(false, false);
    EXPECT_EQ(world_.host.Log(), Lines{}) << "the same level again";

    // A cue of the current take plays the partner; the partner's plays the
    // current; another sound's cue does nothing.
    world_.host.MediaClock(Actor("snd_smallEngine3_1_1"), 0.4, 1);
    EXPECT_EQ(Started(), Lines{"snd_smallEngine3_1_2"});
    world_.host.ClearLog();
    // The partner's cue leads back to the first take, so the two hand over to each other for as
    // long as the level lasts.
    world_.host.MediaClock(Actor("snd_smallEngine3_1_2"), 0.4, 1);
    EXPECT_EQ(Started(), Lines{"snd_smallEngine3_1_1"});
    world_.host.ClearLog();
    world_.host.MediaClock(Actor("snd_smallEngine1_1_1"), 0.4, 1);
    EXPECT_EQ(world_.host.Log(), Lines{});

    // Another level stops the pair before.
    car.SetSpeed(90);
    world_.host.ClearLog();
    car.EngineSound(false, false);
    // Both takes of the old pair are stopped, whichever of them was sounding, before the new level
    // starts.
    EXPECT_EQ(world_.host.Log(), (Lines{"snd_smallEngine3_1_1: 207()", "snd_smallEngine3_1_2: 207()",
                                        "snd_smallEngine5_1_1: 206()"}));

    // Accelerating stops every sound first, and plays only when neither
    // take plays.
    world_.host.ClearLog();
    car.SetSpeed(60);
    car.EngineSound(true, false);
    EXPECT_EQ(Started(), Lines{"snd_accel_1_1"});
    EXPECT_EQ(LogOf("snd_smallEngine5_1_1").front(), "snd_smallEngine5_1_1: 207()");
    // The second take alone is marked as playing, which shows that the check covers the partner
    // and not just the current take.
    world_.SetPlaying("snd_accel_1_2", true);
    world_.host.ClearLog();
    car.EngineSound(true, false);
    EXPECT_EQ(Started(), Lines{});

    // Standing: every engine sound stops.
    world_.host.ClearLog();
    car.SetSpeed(0);
    car.EngineSound(false, false);
    EXPECT_EQ(car.CurrentEngineSound(), Vehicle::kNoEngineSound);
    EXPECT_TRUE(Has("snd_accel_1_1: 207()"));
    // This sound was never started here, so standing still stops the whole bank of engine sounds
    // and not just the current pair.
    EXPECT_TRUE(Has("snd_smallEngine2_1_2: 207()"));
}

TEST_F(VehicleEffectsTest, AfterAPauseTheEngineSoundsAgainAtTheSameLevel) {
    Vehicle& car = Car();
    car.Start();
    car.SetSpeed(60);
    car.EngineSound(false, false);
    car.Pause();
    car.Resume();
    world_.host.ClearLog();
    // Without the pause this second call at the same level would log nothing, as the test before
    // shows. The pause must therefore clear the current sound, or the car would drive on silently.
    car.EngineSound(false, false);
    EXPECT_EQ(Started(), Lines{"snd_smallEngine3_1_1"});
}

TEST_F(VehicleEffectsTest, TheBumpIsOneOfFourDrawnByTheDocumentAndTheRubPlaysUnderTheCarOnceAtATime) {
    Vehicle& car = Car();
    // The draws of the document's random integer from a seed.
    world_.host.Seed(7);
    std::vector<int32_t> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(world_.document->RandomInt(0, 3));
    // Four equal draws could not tell a random choice from a fixed one.
    ASSERT_NE(std::count(draws.begin(), draws.end(), draws[0]), 4) << "a seed whose draws differ";
    // Seeding again makes the car's own draws repeat the list just taken. This holds only if a
    // bump takes one draw and a bump refused while another plays takes none.
    world_.host.Seed(7);
    for (const int32_t k : draws) {
        SCOPED_TRACE(k);
        world_.host.ClearLog();
        car.ShowBump();
        // The draw counts from 0 and the names from 1, so a draw of 0 expects crash11.
        const std::string name = "crash1" + std::to_string(k + 1);
        EXPECT_EQ(Started(), Lines{name});
        EXPECT_TRUE(Has(name + ": 204(float 794, float 8630)")) << "the centre less (20, 0)";
        EXPECT_TRUE(Visible(name));
        // While it plays, a second bump shows nothing.
        world_.SetPlaying(name, true);
        world_.host.ClearLog();
        car.ShowBump();
        EXPECT_EQ(Started(), Lines{});
        // The bump must read as stopped before the next round, or the car would refuse to show
        // another.
        world_.SetPlaying(name, false);
        End(name);
        EXPECT_FALSE(Visible(name));
    }

    world_.host.ClearLog();
    car.ShowRub();
    // The query comes first, since a rub already playing is left alone. It is placed 40 below the
    // centre: 8630 + 40 = 8670.
    EXPECT_EQ(LogOf("jungle_rub1"), (Lines{"jungle_rub1: 372()", "jungle_rub1: 204(float 814, float 8670)",
                                           "jungle_rub1: 219()", "jungle_rub1: 202()", "jungle_rub1: 206()"}));
    world_.SetPlaying("jungle_rub1", true);
    world_.host.ClearLog();
    car.ShowRub();
    EXPECT_EQ(Started(), Lines{});
    // It follows the car, as does the peel-out puff, which nothing starts.
    world_.host.ClearLog();
    car.MoveBy(5, -30);
    // The centre moves to (819, 8600); the rub keeps its 40 below it, giving 8640, and the
    // peel-out puff its 120, giving 8720.
    EXPECT_EQ(LogOf("jungle_rub1"), Lines{"jungle_rub1: 204(float 819, float 8640)"});
    EXPECT_EQ(LogOf("jungle_peelout1"), Lines{"jungle_peelout1: 204(float 819, float 8720)"});
    End("jungle_rub1");
    EXPECT_EQ(LogOf("jungle_rub1").back(), "jungle_rub1: 219()") << "hidden, at its first frame";
    EXPECT_FALSE(Visible("jungle_rub1"));
}

TEST_F(VehicleEffectsTest, TheCopiesHaveNoEffectsNorEngineSoundsButTheirBumps) {
    // Number 3 is a copy's, which is made without the effect sets, the rub and the engine sounds.
    Vehicle& copy = Car({60, 100, 60, 100}, 3);
    EXPECT_EQ(copy.Smoke(), nullptr);
    EXPECT_EQ(copy.Rub(), nullptr);
    EXPECT_EQ(copy.EngineSoundAt(0), nullptr);
    EXPECT_NE(copy.Bump(0), nullptr);
    copy.SetSpeed(50);
    // Damage of 90 and a speed of 50 would give a player's car smoke, fire and an engine sound, so
    // the calls below must cope with pieces that are null.
    copy.AddDamage(90);
    world_.host.ClearLog();
    copy.TurnStep(1);
    copy.ShowSkid(true);
    copy.ShowRub();
    copy.EngineSound(true, false);
    copy.HideShadowsAndEffects();
    EXPECT_EQ(Started(), Lines{});
}

}  // namespace
}  // namespace vardo
