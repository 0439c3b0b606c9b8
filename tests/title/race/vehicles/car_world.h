#pragma once
// The world of the tests of a car's crash, effects and engine sounds: the
// race's world with player 1's car pictures as engine canvases (steering,
// tilt and crash), every sprite, movie and sound the car binds as a
// recording actor, the race's sound bank, and a course of straight tiles
// whose only object hits the car's move where the test says: at the calls
// of `edge_at` an edge's bounce (to the right).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/core/chance_generator.h"
#include "tests/support/race_test_world.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tiles.h"
#include "title/race/objects/race_referee.h"
#include "title/race/sounds/race_sound_bank.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo::test_support {

class CarWorldReferee final : public RaceReferee {
public:
    RaceMode Mode() const override { return kTimeTrial; }
    InputMode Input() const override { return input; }
    void LogSpeeds() override {}
    bool OnFinish(Racer*) override { return false; }
    InputMode input = InputMode::kPlayback;
};

class EdgeHits final : public RaceObject {
public:
    explicit EdgeHits(std::vector<int>& edge_at, int& calls) : edge_at_(edge_at), calls_(calls) {}
    bool Collide(Racer* vehicle, int32_t, int32_t, int32_t, int32_t) override {
        const int call = calls_++;
        if (std::find(edge_at_.begin(), edge_at_.end(), call) == edge_at_.end()) return false;
        vehicle->SetBounce(0);
        return true;
    }

private:
    std::vector<int>& edge_at_;
    int& calls_;
};

// Every name the first player's car binds beyond its steering canvases.
inline std::vector<std::string> FirstCarMediaNames() {
    std::vector<std::string> names = {"jungle_rub1", "jungle_peelout1", "spr_8x10_1endOfCrash", "fixit1",
                                      "pitstop1",    "snd_starting",    "snd_stopping"};
    for (int i = 1; i <= 9; ++i) {
        for (const std::string base : {"smoke1", "fire1", "skid1"}) {
            names.push_back(base + std::to_string(i) + (base == "skid1" ? "j" : ""));
        }
    }
    for (int i = 1; i <= 4; ++i) names.push_back("crash1" + std::to_string(i));
    for (int level = 1; level <= 5; ++level) {
        for (int take = 1; take <= 2; ++take) {
            names.push_back("snd_smallEngine" + std::to_string(level) + "_1_" + std::to_string(take));
        }
    }
    for (const char* kind : {"snd_accel_1_", "snd_decel_1_"}) {
        for (int take = 1; take <= 2; ++take) names.push_back(kind + std::to_string(take));
    }
    for (const char* sound : {"snd_Crash1", "snd_Crash2", "snd_Crash3", "snd_8x10_endOfCrash"}) names.push_back(sound);
    return names;
}

class CarWorld : public ::testing::Test {
protected:
    static constexpr const char* kStageName = "stg_8x10_Stage";

    CarWorld() {
        const Rect picture(0, 0, 180, 180);
        for (int16_t frame = 12; frame <= 20; ++frame) {
            for (int sub = 0; sub < 3; ++sub) {
                world_.AddCanvas("cvs_8x10_1car" + std::to_string(frame) + "_" + std::to_string(sub), picture);
            }
        }
        for (const char* tilt : {"up1", "up2", "down1", "down2", "level"}) {
            world_.AddCanvas(std::string("cvs_8x10_1") + tilt, picture);
        }
        for (int k = 0; k < 16; ++k) world_.AddCanvas("cvs_8x10_1crash_" + std::to_string(k), picture);
        stage_ = &world_.AddStage(kStageName, Rect(0, 0, 1764, 9500));
        RaceSoundBank::SetCurrent(&bank_);
        course_ = std::make_unique<RaceCourse>(&referee_, kStageName);
        for (int i = 0; i < 10; ++i) {
            auto* tile = new StraightTile(814, PieceCentreY(10, i));
            tile->AddRaceObject(new EdgeHits(edge_at_, collide_calls_));
            course_->AddTile(tile);
        }
    }
    ~CarWorld() override {
        car_.reset();
        RaceSoundBank::SetCurrent(nullptr);
        // The recording actors leave the engine's stage before they go.
        for (const std::string& name : FirstCarMediaNames()) stage_->RemoveChild(world_.host.FindActor(name));
    }

    // Player 1's car (or another player's) at its start, its first update
    // taken without a flying start, the log cleared.
    Vehicle& Car(VehicleStats stats = {60, 100, 60, 100}, int16_t player = 1) {
        car_.reset();
        Words({});
        car_ = std::make_unique<Vehicle>(player, &referee_, course_.get(), nullptr, Sound("snd_starting"), nullptr,
                                         Sound("snd_stopping"), stats, DrivingKeys{});
        course_->SetDrivingVehicle(car_.get());
        course_->PlaceAtStart(player);
        car_->Update();
        world_.host.ClearLog();
        return *car_;
    }
    SoundProxy* Sound(const char* name) {
        sounds_.push_back(std::make_unique<SoundProxy>(name, nullptr, nullptr));
        return sounds_.back().get();
    }
    // The played-back words.
    void Words(std::vector<int32_t> words) {
        ShortPtrList<int32_t>& list = world_.document->input_lists[0];
        list.ClearOwned();
        for (const int32_t word : words) list.Append(new int32_t(word));
        list.ResetCursor();
    }
    int16_t WordCursor() { return world_.document->input_lists[0].Cursor(); }
    HostActor& Actor(std::string_view name) { return *world_.host.FindActor(name); }
    // The clip of the actor ends.
    void End(std::string_view name) { world_.host.MediaClock(Actor(name), 1.0, 3); }
    // The lines of the log for actors whose names begin so.
    Lines LogOf(std::string_view prefix) {
        Lines lines;
        for (const std::string& line : world_.host.Log()) {
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    // The actors started (206) in the log, in order.
    Lines Started() {
        Lines started;
        for (const std::string& line : world_.host.Log()) {
            const size_t at = line.find(": 206(");
            if (at != std::string::npos) started.push_back(line.substr(0, at));
        }
        return started;
    }

    RaceTestWorld world_;
    // There before the bank and the car bind them.
    bool recordings_ = [this] {
        for (const std::string& name : FirstCarMediaNames()) world_.AddRecording(name);
        return true;
    }();
    StageActor* stage_ = nullptr;
    CarWorldReferee referee_;
    ContextHolder holder_{"scr_8x10"};
    ChanceGenerator chance_;
    RaceSoundBank bank_{nullptr, &holder_, chance_};
    std::vector<int> edge_at_;
    int collide_calls_ = 0;
    std::unique_ptr<RaceCourse> course_;
    std::vector<std::unique_ptr<SoundProxy>> sounds_;
    std::unique_ptr<Vehicle> car_;
};

}  // namespace vardo::test_support
