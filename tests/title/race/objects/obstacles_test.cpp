// Obstacles and pick-ups: the first hit of an obstacle's mask knocks it
// and its partner over, slows the car and sounds; later contacts pass
// through; one without a knocked-over picture slows at every contact; a
// computer's car hears no random sound. Pick-ups taken at every sub-step,
// within the car's limits, and their sprites looping.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/core/chance_generator.h"
#include "tests/support/fake_racer.h"
#include "tests/support/race_test_world.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/race/collision/hit_mask_image.h"
#include "title/race/objects/obstacle.h"
#include "title/race/objects/pickups.h"
#include "title/race/sounds/race_sound_bank.h"

namespace vardo {
namespace {

using test_support::FakeRacer;
using test_support::HostActor;
using test_support::Lines;
using test_support::RaceTestWorld;

// A solid block of 32 x 4.
HitMask Block() {
    HitMask mask;
    mask.width = 32;
    mask.height = 4;
    mask.words_per_row = 1;
    mask.bits = std::make_shared<std::vector<uint32_t>>(4, 0xFFFFFFFFu);
    return mask;
}

// What the log shows of pictures and sounds: "img_a: 203()" for a hide,
// "snd_PalmTree1" for a sound started.
Lines Effects(const Lines& log) {
    Lines effects;
    for (const std::string& line : log) {
        const size_t at = line.find(": 206(");
        if (at != std::string::npos) {
            effects.push_back(line.substr(0, at));
        } else if (line.find(": 202()") != std::string::npos || line.find(": 203()") != std::string::npos) {
            effects.push_back(line);
        }
    }
    return effects;
}

class ObstaclesTest : public ::testing::Test {
protected:
    ObstaclesTest() {
        RaceSoundBank::SetCurrent(&bank_);
        world_.host.ClearLog();
    }
    ~ObstaclesTest() override { RaceSoundBank::SetCurrent(nullptr); }

    // An obstacle's pictures at (300, 500), sharing the block's outline.
    HitMaskImage& Normal(const std::string& name) {
        world_.AddRecording(name);
        world_.host.Answer(name, 233, ScriptValue::OfFloat(300));
        world_.host.Answer(name, 234, ScriptValue::OfFloat(500));
        return *images_.emplace_back(std::make_unique<HitMaskImage>(name, nullptr, nullptr, &block_));
    }
    ImageProxy& Hit(const std::string& name) {
        world_.AddRecording(name);
        return *hits_.emplace_back(std::make_unique<ImageProxy>(name, nullptr, nullptr));
    }
    static std::unique_ptr<FakeRacer> Car(RaceObjectKind kind = race_kinds::kKeyboardVehicle) {
        auto car = std::make_unique<FakeRacer>(kind);
        car->mask = Block();
        car->left = 290;
        car->top = 497;
        car->speed = 100;
        return car;
    }

    RaceTestWorld world_;
    bool sounds_ = [this] {
        for (const char* name : {"snd_Vines1", "snd_PalmTree1", "snd_Rocket", "snd_Rocket2", "snd_Tire", "snd_Wrench"}) {
            world_.AddRecording(name);
        }
        return true;
    }();
    ContextHolder holder_{"scr_8x10"};
    ChanceGenerator chance_;
    RaceSoundBank bank_{nullptr, &holder_, chance_};
    HitMask block_ = Block();
    std::vector<std::unique_ptr<HitMaskImage>> images_;
    std::vector<std::unique_ptr<ImageProxy>> hits_;
};

TEST_F(ObstaclesTest, TheFirstHitKnocksItAndItsPartnerOverSlowsTheCarAndSounds) {
    struct Case {
        const char* what;
        bool solid;
        RaceObjectKind kind;
        const char* sound;
        int32_t slowed;
    };
    const Case cases[] = {
        {"vines, soft", false, 26, "snd_Vines1", 90},
        {"a palm tree, solid", true, 28, "snd_PalmTree1", 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("img_") + c.what;
        HitMaskImage& normal = Normal(name + "_n");
        ImageProxy& hit = Hit(name + "_h");
        HitMaskImage& partner_normal = Normal(name + "_pn");
        ImageProxy& partner_hit = Hit(name + "_ph");
        std::unique_ptr<Obstacle> obstacle, partner;
        if (c.solid) {
            obstacle = std::make_unique<SolidObstacle>(316, 502, c.kind, &normal, &hit);
            partner = std::make_unique<SolidObstacle>(316, 502, c.kind, &partner_normal, &partner_hit);
        } else {
            obstacle = std::make_unique<Obstacle>(316, 502, c.kind, &normal, &hit);
            partner = std::make_unique<Obstacle>(316, 502, c.kind, &partner_normal, &partner_hit);
        }
        obstacle->SetPartner(partner.get());
        partner->SetPartner(obstacle.get());
        world_.host.ClearLog();

        auto car = Car();
        // The car's mask (rows 497 to 500) reaches the obstacle's first row.
        EXPECT_FALSE(obstacle->Collide(car.get(), 0, -1, 0, 0)) << "a row short";
        EXPECT_TRUE(obstacle->Collide(car.get(), 0, 0, 0, 0));
        EXPECT_EQ(car->speed, c.slowed);
        EXPECT_EQ(obstacle->GetHitState(), RaceObject::kHit);
        EXPECT_EQ(partner->GetHitState(), RaceObject::kHit);
        EXPECT_EQ(Effects(world_.host.TakeLog()), (Lines{name + "_n: 203()", name + "_h: 202()",
                                                         name + "_pn: 203()", name + "_ph: 202()", c.sound}));

        // Knocked over, it is passed through: a contact, nothing more.
        EXPECT_TRUE(obstacle->Collide(car.get(), 0, 0, 0, 0));
        EXPECT_TRUE(partner->Collide(car.get(), 0, 0, 0, 0));
        EXPECT_EQ(car->speed, c.slowed);
        EXPECT_EQ(Effects(world_.host.TakeLog()), Lines{});

        // A state other than 0 or 1 changes nothing.
        obstacle->SetHitState(2);
        EXPECT_EQ(obstacle->GetHitState(), RaceObject::kHit);
        EXPECT_EQ(world_.host.TakeLog(), Lines{});
    }
}

TEST_F(ObstaclesTest, WithoutAKnockedOverPictureItSlowsAtEveryContactAndOnlyTheComputerHearsNoRandomSound) {
    HitMaskImage& normal = Normal("img_jungleVines1_0");
    Obstacle obstacle(316, 502, 26, &normal, nullptr);
    auto car = Car();
    auto computer = Car(race_kinds::kComputerVehicle);
    EXPECT_TRUE(obstacle.Collide(car.get(), 0, 0, 0, 0));
    EXPECT_TRUE(obstacle.Collide(car.get(), 0, 0, 0, 0));
    EXPECT_EQ(car->speed, 81);
    EXPECT_EQ(obstacle.GetHitState(), RaceObject::kNormal);
    // Each contact its own sound, then a random one of the row (of one).
    EXPECT_EQ(Effects(world_.host.TakeLog()), (Lines{"snd_Vines1", "snd_Vines1", "snd_Vines1", "snd_Vines1"}));

    EXPECT_TRUE(obstacle.Collide(computer.get(), 0, 0, 0, 0));
    EXPECT_EQ(computer->speed, 90);
    EXPECT_EQ(Effects(world_.host.TakeLog()), Lines{"snd_Vines1"}) << "the hit's own sound alone";

    // Without a normal picture there is no mask, and no contact.
    Obstacle bare(316, 502, 26, nullptr, nullptr);
    EXPECT_FALSE(bare.Collide(car.get(), 0, 0, 0, 0));
    EXPECT_EQ(car->speed, 81);
}

TEST_F(ObstaclesTest, PickupsAreTakenAtEverySubStepWithinTheCarsLimits) {
    NitroPickup nitro(0, 0, "", nullptr);
    SuperNitroPickup super_nitro(0, 0, "", nullptr);
    TirePickup tire(0, 0, "", nullptr);
    WrenchPickup wrench(0, 0, "", nullptr);
    // Heading 16: corner A at (52, 34) of the picture, inside the square
    // (418, 418, 64, 64) of the tile at (0, 0).
    auto car = Car();
    car->left = 400;
    car->top = 420;
    for (int step = 0; step < 3; ++step) EXPECT_TRUE(nitro.Collide(car.get(), 0, -10 * step, 0, 0));
    EXPECT_EQ(car->speed, 109);
    EXPECT_FALSE(nitro.Collide(car.get(), 0, -40, 0, 0)) << "past the square";
    car->speed = 198;
    EXPECT_TRUE(nitro.Collide(car.get(), 0, 0, 0, 0));
    EXPECT_EQ(car->speed, 198) << "201 is not taken";
    car->speed = 100;
    EXPECT_TRUE(super_nitro.Collide(car.get(), 0, 0, 0, 0));
    EXPECT_EQ(car->speed, 106);
    EXPECT_TRUE(tire.Collide(car.get(), 0, 0, 0, 0));
    EXPECT_EQ(car->handling, 60);
    car->damage = 12;
    EXPECT_TRUE(wrench.Collide(car.get(), 0, 0, 0, 0));
    EXPECT_EQ(car->damage, 0);
    // Each take its sound, then the base's random one of the row.
    const Lines log = Effects(world_.host.TakeLog());
    EXPECT_EQ(std::count(log.begin(), log.end(), "snd_Rocket"), 8);
    EXPECT_EQ(log.back(), "snd_Wrench");
    EXPECT_EQ(nitro.GetHitState(), RaceObject::kNormal) << "never used up";
}

TEST_F(ObstaclesTest, APickupsSpriteGoesToTheCourseAndLoopsOnItsClipsEnd) {
    world_.AddRecording("stg_8x10_Stage");
    HostActor& sprite_actor = world_.AddRecording("spr_tire1");
    StageProxy stage("stg_8x10_Stage", nullptr, nullptr);
    world_.host.ClearLog();
    TirePickup tire(1318, 7618, "spr_tire1", &stage);
    ASSERT_NE(tire.Sprite(), nullptr);
    const std::string id = std::to_string(sprite_actor.Id());
    EXPECT_EQ(world_.host.TakeLog(), (Lines{"stg_8x10_Stage: 368(aid " + id + ")", "spr_tire1: 204(float 1318, float 7618)",
                                            "spr_tire1: 216(float 28020)", "spr_tire1: 202()", "spr_tire1: 206()"}));
    world_.host.SendActorEvent(sprite_actor, 15);
    world_.host.SendActorEvent(sprite_actor, 15);
    EXPECT_EQ(world_.host.TakeLog(),
              (Lines{"spr_tire1: 219()", "spr_tire1: 206()", "spr_tire1: 219()", "spr_tire1: 206()"}));
}

}  // namespace
}  // namespace vardo
