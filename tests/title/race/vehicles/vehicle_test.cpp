// The vehicle: the offsets of its sub-steps, how it speeds up, brakes and
// steers (only while the keys are held, and straightening itself), its
// recorded and played-back controls, the intervals of its statistics, soft
// and hard edge hits, and its speed's limits and the stop sound.
#include "title/race/vehicles/vehicle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/shell/stage_input.h"
#include "tests/support/fake_picture_files.h"
#include "tests/support/hit_mask_file_builder.h"
#include "tests/support/race_test_world.h"
#include "tests/support/temp_root.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tiles.h"
#include "title/race/objects/pickups.h"
#include "title/race/objects/race_referee.h"

namespace vardo {
namespace {

using test_support::FakePictureFiles;
using test_support::HitMaskFileBuilder;
using test_support::RaceTestWorld;
using test_support::TempRoot;

// The stage and the course are made with this same name. The course constructor gets only the
// name, not the stage, so the two uses must stay equal.
constexpr const char* kStageName = "stg_8x10_Stage";

// Stands in for the referee with a fixed time trial. Tests switch the input field to choose
// whether the car's controls are read live, recorded or played back; finishing and speed logging
// do nothing.
class FakeReferee final : public RaceReferee {
public:
    RaceMode Mode() const override { return kTimeTrial; }
    InputMode Input() const override { return input; }
    void LogSpeeds() override {}
    bool OnFinish(Racer*) override { return false; }
    InputMode input = InputMode::kOff;
};

struct Offset {
    int32_t dx;
    int32_t dy;
    bool operator==(const Offset&) const = default;
};

// What the car's moves ask of the tile: each offset tested, and at the
// call given an edge's answer (a bounce to the right).
struct Script {
    std::vector<Offset> offsets;
    int bounce_at = -1;
};

// Each object keeps a reference to the fixture's one script, so whichever tile the car is over,
// its tests land in the same list in the order they were made.
class ScriptedObject final : public RaceObject {
public:
    explicit ScriptedObject(Script& script) : script_(script) {}
    bool Collide(Racer* vehicle, int32_t dx, int32_t dy, int32_t, int32_t) override {
        script_.offsets.push_back({dx, dy});
        // The offset was pushed just before, so size minus one is the index of this call, counted
        // from 0. With bounce_at 1 the second sub-step meets the edge; the default of -1 matches
        // no call, so the car runs free.
        if (static_cast<int>(script_.offsets.size()) - 1 != script_.bounce_at) return false;
        // The bounce direction has to be set on the car before true is returned, since the return
        // value says only that something was hit.
        vehicle->SetBounce(0);
        return true;
    }

private:
    Script& script_;
};

// A sound that knows it plays once it was played.
class CountingSound final : public SoundProxy {
public:
    CountingSound() : SoundProxy("snd_stopping", nullptr, nullptr) {}
    void Play() override {
        ++plays;
        playing = true;
    }
    // Nothing here sets playing back to false, so a caller that asks first plays the sound a
    // single time, while one that does not ask shows up as a higher count in plays.
    bool IsPlaying() override { return playing; }
    int plays = 0;
    bool playing = false;
};

StageKey Arrow(uint16_t code) {
    StageKey key;
    key.arrow = code;
    return key;
}

// Builds a stage, a ten-tile course and the canvases once for each test; the car comes later from
// Car(), so each test can choose its statistics. A test then drives it through Move for a single
// step, or through Hold and Update for whole ticks.
class VehicleTest : public ::testing::Test {
protected:
    VehicleTest() {
        // Frames 12 to 20 are the headings the car may take, each with three sub-frames, so 27
        // canvases are named here. A wider heading range would need more of them.
        for (int16_t frame = 12; frame <= 20; ++frame) {
            for (int sub = 0; sub < 3; ++sub) {
                world_.AddCanvas("cvs_8x10_1car" + std::to_string(frame) + "_" + std::to_string(sub),
                                 Rect(0, 0, 180, 180));
            }
        }
        // The stage is added before the course that is built on its name.
        stage_ = &world_.AddStage(kStageName, Rect(0, 0, 1764, 9500));
        course_ = std::make_unique<RaceCourse>(&referee_, kStageName);
        for (int i = 0; i < 10; ++i) {
            auto* tile = new StraightTile(814, PieceCentreY(10, i));
            tile->AddRaceObject(new ScriptedObject(script_));
            course_->AddTile(tile);
        }
    }

    // Makes a fresh car at the start line. The statistics are, in order, acceleration, top speed
    // and handling, then a fourth that these tests do not check. The previous car is destroyed
    // here, so a reference from an earlier call must not be used afterwards.
    Vehicle& Car(VehicleStats stats = {60, 100, 60, 50}) {
        // Default driving keys are the arrows: up accelerates, down brakes, left and right steer.
        // The car is not handed input_, yet Hold and Release still act on it.
        car_ = std::make_unique<Vehicle>(1, &referee_, course_.get(), nullptr, nullptr, nullptr, &stop_, stats,
                                         DrivingKeys{});
        // The course must point to the new car before placing it, because the pointer it held
        // belonged to the car just destroyed.
        course_->SetDrivingVehicle(car_.get());
        course_->PlaceAtStart(1);
        return *car_;
    }
    void Hold(uint16_t arrow) { input_.KeyPressed(Arrow(arrow)); }
    void Release(uint16_t arrow) { input_.KeyReleased(Arrow(arrow)); }
    // The speeds after each of that many ticks.
    std::vector<int> Speeds(Vehicle& car, int ticks) {
        std::vector<int> speeds;
        for (int i = 0; i < ticks; ++i) {
            car.Update();
            speeds.push_back(car.Speed());
        }
        return speeds;
    }

    // Members are destroyed from the last to the first, so the car goes before the sound, course
    // and referee it points to, the course before the script its objects refer to, and the world
    // last.
    RaceTestWorld world_;
    StageActor* stage_ = nullptr;
    FakeReferee referee_;
    Script script_;
    std::unique_ptr<RaceCourse> course_;
    CountingSound stop_;
    StageInput input_;
    std::unique_ptr<Vehicle> car_;
};

TEST_F(VehicleTest, ATickMovesInSubStepsOfTenCountedByTheDistanceDivTwelve) {
    struct Case {
        int32_t speed;
        int32_t heading;
        std::vector<Offset> offsets;
    };
    // The distance is three quarters of the speed, cut to a whole number: 48 gives 36 and so does
    // 49 (36.75). 36 div 12 is 3, and one more makes four sub-steps: 10, 20, 30, and the last at
    // the full 36. Speed 12 gives 9, under 12, so a single step. Headings 12 and 20 are the
    // diagonals, where 36 becomes 25 on each axis.
    const Case cases[] = {
        {12, 16, {{0, -9}}},
        {48, 16, {{0, -10}, {0, -20}, {0, -30}, {0, -36}}},
        {49, 16, {{0, -10}, {0, -20}, {0, -30}, {0, -36}}},
        {52, 16, {{0, -10}, {0, -20}, {0, -30}, {0, -39}}},
        {48, 12, {{-7, -7}, {-14, -14}, {-21, -21}, {-25, -25}}},
        {48, 20, {{7, -7}, {14, -14}, {21, -21}, {25, -25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", heading " + std::to_string(c.heading));
        Vehicle& car = Car();
        // Drops the offsets of the previous case and puts bounce_at back to -1. Assigning in place
        // keeps the objects' references to the script valid.
        script_ = {};
        const int32_t x = car.CentreX(), y = car.CentreY();
        const int32_t stage_x = course_->StageX(), stage_y = course_->StageY();
        car.Move(c.speed, c.heading);
        EXPECT_EQ(script_.offsets, c.offsets);
        // The car goes the whole way; the course scrolls the other way.
        EXPECT_EQ(car.CentreX(), x + c.offsets.back().dx);
        EXPECT_EQ(car.CentreY(), y + c.offsets.back().dy);
        EXPECT_EQ(course_->StageX(), stage_x - c.offsets.back().dx);
        EXPECT_EQ(course_->StageY(), stage_y - c.offsets.back().dy);
    }
}

TEST_F(VehicleTest, AcceleratingBrakingAndTheFlyingStart) {
    Vehicle& car = Car();
    // The key must be down before the car's first update, as only that update can give the flying
    // start.
    Hold(kKeyUpArrow);
    EXPECT_EQ(Speeds(car, 1), std::vector<int>{50}) << "the flying start: half the top speed";
    Release(kKeyUpArrow);
    // Back at a standstill, but no longer on the first update, so the same key now gives the
    // ordinary start.
    car.SetSpeed(0);
    Hold(kKeyUpArrow);
    // From standstill the car jumps to 0.3 of its top speed of 100, then gains 3 a tick until it
    // passes half of it: 48 becomes 51. From there it gains 1 every second tick, the acceleration
    // interval being 1 at 60.
    EXPECT_EQ(Speeds(car, 13), (std::vector<int>{30, 33, 36, 39, 42, 45, 48, 51, 51, 52, 52, 53, 53}));
    Release(kKeyUpArrow);
    car.SetSpeed(14);
    Hold(kKeyDownArrow);
    // Braking takes 2 a tick from 14 down to 10, then 1 a tick, and rests at 0 without going below
    // it.
    EXPECT_EQ(Speeds(car, 12), (std::vector<int>{12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    Release(kKeyDownArrow);

    // With an acceleration interval of 0 the flying start is undone in its
    // own tick: the standstill's 0.3 of the top speed.
    Vehicle& quick = Car({80, 100, 60, 50});
    Hold(kKeyUpArrow);
    EXPECT_EQ(Speeds(quick, 2), (std::vector<int>{30, 33}));
}

// Steering and acceleration act only while their keys are held.
TEST_F(VehicleTest, WithoutAKeyHeldTheCarNeitherSpeedsUpNorTurns) {
    // Statistics of 100 give intervals of 0, so an unwanted step would show on the very next tick
    // instead of being hidden by a timer.
    Vehicle& car = Car({100, 100, 100, 50});
    car.Update();  // the first update, without the flying start
    car.SetSpeed(40);
    EXPECT_EQ(Speeds(car, 6), (std::vector<int>{40, 40, 40, 40, 40, 40}));
    EXPECT_EQ(car.Heading(), 16);
    EXPECT_EQ(car.AccelerationTimer(), 0);
    EXPECT_EQ(car.SteeringTimer(), 0);
    // Left held alone turns it left, a step a tick at handling 100; the
    // right key that is up does nothing.
    Hold(kKeyLeftArrow);
    std::vector<int> headings;
    for (int i = 0; i < 5; ++i) {
        car.Update();
        headings.push_back(car.Heading());
    }
    // The fifth tick still has the key held but leaves 12, the lowest heading. The car does not
    // straighten itself while the key is down.
    EXPECT_EQ(headings, (std::vector<int>{15, 14, 13, 12, 12}));
    EXPECT_EQ(car.Speed(), 40);
}

TEST_F(VehicleTest, HeadingsKeepWithinTwelveAndTwentyAndTheCarStraightensItself) {
    Vehicle& car = Car();
    // -1 ends at the upper limit and not the lower one, so a caller that subtracts past zero would
    // swing the car fully right.
    const std::pair<int32_t, uint16_t> clamps[] = {{0, 12}, {11, 12}, {16, 16}, {21, 20}, {31, 20}, {-1, 20}};
    for (const auto& [heading, kept] : clamps) {
        car.SetHeading(heading);
        EXPECT_EQ(car.Heading(), kept) << heading;
    }
    EXPECT_EQ(car.Steering().Frame(), 20);

    // At heading 14 with no key held: one step right a steering interval (1
    // tick at handling 60), recorded as a held right key.
    referee_.input = RaceReferee::InputMode::kRecording;
    car.SetHeading(14);
    std::vector<int> headings;
    for (int i = 0; i < 5; ++i) {
        car.Update();
        headings.push_back(car.Heading());
    }
    // With an interval of 1 the first tick only counts and the second turns, so 14 takes four
    // ticks to reach 16.
    EXPECT_EQ(headings, (std::vector<int>{14, 15, 15, 16, 16}));
    EXPECT_EQ(car.Steering().Frame(), 16);
    // The car made with number 1 uses list 0, both for recording and for playback.
    ShortPtrList<int32_t>& words = world_.document->input_lists[0];
    std::vector<int32_t> recorded;
    for (int16_t i = 0; i < words.Count(); ++i) recorded.push_back(*words.ItemAt(i));
    // Each word is taken before the tick turns the car. The headings seen are 14, 14, 15, 15 and
    // 16, hence four right keys (4) and then nothing once the car is straight.
    EXPECT_EQ(recorded, (std::vector<int32_t>{4, 4, 4, 4, 0}));

    // Held keys are recorded with it.
    words.ClearOwned();
    Hold(kKeyUpArrow);
    Hold(kKeyLeftArrow);
    car.ReadInput();
    Release(kKeyLeftArrow);
    Hold(kKeyDownArrow);
    car.ReadInput();
    // The bits are 8 for left, 4 for right, 2 for accelerate and 1 for brake. Accelerate and brake
    // held together are both recorded; neither cancels the other.
    EXPECT_EQ(*words.ItemAt(0), 8 | 2);
    EXPECT_EQ(*words.ItemAt(1), 2 | 1);
}

TEST_F(VehicleTest, PlaybackReadsTheRecordedWordsRoundAndRoundAndAnEmptyListGivesNone) {
    Vehicle& car = Car();
    referee_.input = RaceReferee::InputMode::kPlayback;
    Hold(kKeyRightArrow);  // a held key is not read in playback
    std::vector<Controls> read;
    // Off straight on purpose: with live or recorded input this heading would add a right key,
    // which playback must not do, or a recorded run would be steered twice.
    car.SetHeading(14);
    read.push_back(car.ReadInput());
    EXPECT_EQ(read.back(), Controls{}) << "an empty list, and no straightening";

    ShortPtrList<int32_t>& words = world_.document->input_lists[0];
    for (const int32_t word : {2, 8, 1}) words.Append(new int32_t(word));
    // Puts reading at the first word. Seven reads of three words then go round twice and end on
    // the first word again.
    words.ResetCursor();
    read.clear();
    for (int i = 0; i < 7; ++i) read.push_back(car.ReadInput());
    // The fields are left, right, accelerate and brake, in that order.
    const Controls accelerate{false, false, true, false};
    const Controls left{true, false, false, false};
    const Controls brake{false, false, false, true};
    EXPECT_EQ(read, (std::vector<Controls>{accelerate, left, brake, accelerate, left, brake, accelerate}));
}

TEST_F(VehicleTest, TheIntervalsOfHandlingAndAcceleration) {
    Vehicle& car = Car();
    // Values on both sides of each boundary: up to 25 waits three ticks between steps, up to 50
    // two, up to 75 one, and from 76 on none.
    const std::pair<int32_t, uint16_t> cases[] = {{25, 3}, {26, 2}, {50, 2}, {51, 1}, {75, 1}, {76, 0}};
    for (const auto& [value, interval] : cases) {
        car.SetHandling(value);
        car.SetAcceleration(value);
        EXPECT_EQ(car.SteeringInterval(), interval) << value;
        EXPECT_EQ(car.AccelerationInterval(), interval) << value;
    }
}

TEST_F(VehicleTest, TyresChangeHandlingAccelerationAndTopSpeedByTheTerrain) {
    struct Case {
        int32_t code;
        Terrain terrain;
        uint16_t handling, acceleration, top_speed;  // from 60, 60, 100
    };
    // Codes 41, 42, 43 and 74 each have their own row of changes by terrain, while 75 and 0 leave
    // the statistics alone. Code 41 in the jungle adds 10 to all three; on tundra it takes 20, 20
    // and 10.
    const Case cases[] = {
        {41, Terrain::kJungle, 70, 70, 110}, {41, Terrain::kRural, 50, 50, 95},   {41, Terrain::kTundra, 40, 40, 90},
        {41, Terrain::kDesert, 65, 65, 105}, {42, Terrain::kJungle, 65, 65, 105}, {42, Terrain::kRural, 60, 60, 100},
        {42, Terrain::kTundra, 50, 50, 95},  {42, Terrain::kDesert, 70, 70, 110}, {43, Terrain::kJungle, 50, 50, 95},
        {43, Terrain::kRural, 70, 70, 110},  {43, Terrain::kTundra, 40, 40, 90},  {43, Terrain::kDesert, 55, 55, 95},
        {74, Terrain::kJungle, 50, 50, 95},  {74, Terrain::kRural, 50, 50, 95},   {74, Terrain::kTundra, 70, 70, 110},
        {74, Terrain::kDesert, 50, 50, 95},  {75, Terrain::kJungle, 60, 60, 100}, {0, Terrain::kTundra, 60, 60, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " on terrain " + std::to_string(static_cast<int>(c.terrain)));
        world_.document->terrain = static_cast<int32_t>(c.terrain);
        // The change is applied to the car's current statistics, so each case needs a new car to
        // start from 60, 60 and 100.
        Vehicle& car = Car({60, 100, 60, 50});
        car.AdjustForTires(c.code);
        EXPECT_EQ(car.Handling(), c.handling);
        EXPECT_EQ(car.Acceleration(), c.acceleration);
        EXPECT_EQ(car.TopSpeed(), c.top_speed);
        EXPECT_EQ(car.TireCode(), c.code);
    }
    // The intervals follow; a statistic lowered past 0 stays at 0.
    world_.document->terrain = static_cast<int32_t>(Terrain::kTundra);
    // Handling goes from 80 to 60, acceleration from 15 to -5 and top speed from 5 to -5; the last
    // two are held at 0, where an unsigned value would otherwise wrap to a huge one.
    Vehicle& slow = Car({15, 5, 80, 50});
    slow.AdjustForTires(41);
    EXPECT_EQ(slow.Handling(), 60);
    EXPECT_EQ(slow.SteeringInterval(), 1);
    EXPECT_EQ(slow.Acceleration(), 0);
    EXPECT_EQ(slow.AccelerationInterval(), 3);
    EXPECT_EQ(slow.TopSpeed(), 0);
}

TEST_F(VehicleTest, ATirePickupRaisesTheHandlingAndTheSteeringIntervalFollows) {
    Vehicle& car = Car({60, 100, 45, 50});
    // 45 lies in the band of 26 to 50; the pickup's 10 lifts it to 55, in the next band, so the
    // interval has to be worked out again.
    EXPECT_EQ(car.SteeringInterval(), 2);
    TirePickup tire(0, 0, "", nullptr);
    // The tile placed so that corner A of heading 16, (52, 34) of the
    // picture, falls at (430, 430) of its square.
    EXPECT_TRUE(tire.Collide(&car, 0, 0, car.PictureLeft() + 52 - 430, car.PictureTop() + 34 - 430));
    EXPECT_EQ(car.Handling(), 55);
    EXPECT_EQ(car.SteeringInterval(), 1);
}

TEST_F(VehicleTest, AFrameTakesItsMaskFileOrElseTheMaskOfItsPicture) {
    Vehicle& car = Car();
    SteeringView& view = car.Steering();
    TempRoot root;  // after the world's, so that it is the one in use
    std::filesystem::create_directories(root.DriveC());
    // The file's mask is 33 wide and the pictures below are 34, so the width alone tells which of
    // the two a frame took.
    const std::vector<uint8_t> mask_file = HitMaskFileBuilder().Header(0, 0, 1, 33, 2, 0).Words({0x0A, 0x0A}).Build();
    root.Write("drive_c/car.b16", std::string(mask_file.begin(), mask_file.end()));
    root.Write("drive_c/bad.b16", "\x01\x02");
    FakePictureFiles files;
    struct Case {
        const char* what;
        const char* mask_path;
        int32_t width;  // of the mask the frame has
    };
    // The second good read comes after a refused file, to show that a mask made from the picture
    // is replaced once a file can be read.
    const Case cases[] = {
        {"read", "C:\\car.b16", 33},
        {"refused", "C:\\bad.b16", 34},
        {"read again", "C:\\car.b16", 33},
        {"missing", "C:\\missing.b16", 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.next_picture = test_support::OneColourPicture(34, 2, 9);
        EXPECT_TRUE(view.LoadFrame("C:\\car.016", c.mask_path, 16, 0));
        ASSERT_NE(view.GetMask(16), nullptr);
        EXPECT_EQ(view.GetMask(16)->width, c.width);
        EXPECT_TRUE(view.GetMask(16)->HasBits());
    }
    // Another sub-frame takes its picture alone; so does every view's
    // LoadPicture.
    files.next_picture = test_support::OneColourPicture(34, 2, 9);
    EXPECT_TRUE(view.LoadFrame("C:\\car.017", "C:\\car.b16", 16, 1));
    EXPECT_FALSE(view.Canvas(16, 1)->GetMask().HasBits());
    files.next_picture = test_support::OneColourPicture(34, 2, 9);
    EXPECT_TRUE(view.LoadPicture("C:\\car.018", 17, 0));
    EXPECT_FALSE(view.GetMask(17)->HasBits());
    EXPECT_FALSE(view.LoadPicture("C:\\car.018", 5, 0)) << "no such frame";
    EXPECT_EQ(view.GetMask(5), nullptr);

    // A frame adopts another's mask, and the car collides with it.
    view.AdoptMask(17, *view.GetMask(16));
    EXPECT_EQ(view.GetMask(17)->bits, view.GetMask(16)->bits);
    // Frame 17 had a mask without bits until it adopted one, and the car's own mask is that of its
    // heading's frame.
    car.SetHeading(17);
    EXPECT_EQ(car.GetMask(0)->bits, view.GetMask(16)->bits);
}

TEST_F(VehicleTest, ASoftEdgeHitBouncesSidewaysOnTheNextTick) {
    Vehicle& car = Car();
    const int32_t x = car.CentreX(), y = car.CentreY();
    // Speed 40: a distance of 30, within half the top speed.
    script_.bounce_at = 1;
    car.Move(40, 16);
    EXPECT_EQ(script_.offsets, (std::vector<Offset>{{0, -10}, {0, -20}}));
    EXPECT_TRUE(car.BouncePending());
    EXPECT_FALSE(car.CrashPending());
    EXPECT_EQ(car.CentreY(), y - 10) << "back to the sub-step before the edge";

    // Takes the edge away, so that the next move shows the pending bounce alone: 15 to the right
    // and nothing forward.
    script_ = {};
    car.Move(40, 16);
    EXPECT_EQ(script_.offsets, (std::vector<Offset>{{15, 0}}));
    EXPECT_EQ(car.CentreX(), x + 15);
    EXPECT_EQ(car.CentreY(), y - 10);
    EXPECT_FALSE(car.BouncePending());
    EXPECT_FALSE(car.BounceRight());
}

TEST_F(VehicleTest, OfFourHardHitsOnlyTheOneThatReadsTheRotatingCounterAtZeroMakesACrashPending) {
    Vehicle& car = Car();
    std::vector<bool> crashes;
    for (int hit = 0; hit < 4; ++hit) {
        // The counter runs on through Reset. If it began again at zero, each of the four hits
        // would make a crash pending.
        car.Reset();
        script_ = {};
        script_.bounce_at = 0;
        // Speed 80: a distance of 60, more than half the top speed.
        car.Move(80, 16);
        EXPECT_FALSE(car.BouncePending());
        crashes.push_back(car.CrashPending());
    }
    EXPECT_EQ(crashes, (std::vector<bool>{true, false, false, false}));
}

TEST_F(VehicleTest, ASpeedAboveTwoHundredIsRefusedAndZeroStopsTheCarWithOneStopSound) {
    Vehicle& car = Car();
    // Accepted although this car's top speed is 100: SetSpeed checks against 200, not against the
    // car's own limit.
    car.SetSpeed(120);
    car.SetSpeed(201);
    EXPECT_EQ(car.Speed(), 120);
    car.SetSpeed(-1);
    EXPECT_EQ(car.Speed(), 120) << "-1 is 65535 as a speed";
    car.SetSpeed(1);
    Hold(kKeyDownArrow);
    car.Update();
    EXPECT_EQ(car.Speed(), 0);
    EXPECT_EQ(stop_.plays, 1) << "stopped by the brake and at the tick's standstill: once";
    EXPECT_FALSE(car.Steering().IsRunning());
}

}  // namespace
}  // namespace vardo
