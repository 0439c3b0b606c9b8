// The turns: the picture each step shows, the pivot of each step, the zones
// of the current step only, and what lies on the tile turning with the road
// (clockwise on a left turn, counter-clockwise on a right turn).
#include "title/race/course/turn_tiles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fake_racer.h"
#include "tests/support/race_test_world.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/race/objects/edge_zone.h"
#include "title/race/objects/rough_zone.h"
#include "title/race/objects/track_zones.h"

namespace vardo {
namespace {

using test_support::FakeRacer;
using test_support::Lines;
using test_support::RaceTestWorld;

// Curve k (1 to 5) stands with its centre at (813 + k, 440 + 10 k): each
// step's pivot is its own picture's.
constexpr int32_t CurveCentreX(int k) { return 813 + k; }
constexpr int32_t CurveCentreY(int k) { return 440 + 10 * k; }

std::string CurveName(int k) { return "img_curve" + std::to_string(k); }

// Which pictures a log leaves shown.
std::vector<std::string> Shown(const Lines& log) {
    std::map<std::string, bool> shown;
    for (const std::string& line : log) {
        const size_t colon = line.find(": ");
        if (line.compare(colon + 2, 5, "202()") == 0) shown[line.substr(0, colon)] = true;
        if (line.compare(colon + 2, 5, "203()") == 0) shown[line.substr(0, colon)] = false;
    }
    std::vector<std::string> names;
    for (const auto& [name, on] : shown) {
        if (on) names.push_back(name);
    }
    return names;
}

// An object with a picture, turned with the tile.
class PictureObject final : public RaceObject {
public:
    // Placed with its 40 x 40 picture's centre at (x, y).
    PictureObject(ActorProxy* picture, int32_t x, int32_t y) {
        SetPictures(picture, nullptr);
        SetPosition(x, y);
    }
};

class TurnTileTest : public ::testing::Test {
protected:
    TurnTileTest() {
        for (int k = 1; k <= 5; ++k) {
            world_.AddRecording(CurveName(k));
            world_.host.Answer(CurveName(k), 235, ScriptValue::OfFloat(900));
            world_.host.Answer(CurveName(k), 236, ScriptValue::OfFloat(900));
            world_.host.Answer(CurveName(k), 237, ScriptValue::OfFloat(CurveCentreX(k)));
            world_.host.Answer(CurveName(k), 238, ScriptValue::OfFloat(CurveCentreY(k)));
            curves_.push_back(std::make_unique<ImageProxy>(CurveName(k), nullptr, nullptr));
        }
        world_.AddRecording("img_background");
        background_ = std::make_unique<ImageProxy>("img_background", nullptr, nullptr);
    }

    // A turn centred at (814, 450), so its left and top are (364, 0), with
    // its pictures, its step zones and its band.
    template <typename Tile>
    std::unique_ptr<Tile> Turn() {
        auto tile = std::make_unique<Tile>(814, 450);
        for (const auto& curve : curves_) tile->AddImage(curve.get());
        tile->SetExtraImage(background_.get());
        for (int step = 0; step < 5; ++step) {
            tile->AddStepZones(new EdgeZone(tile->Kind(), step), new RoughZone(tile->Kind(), step));
        }
        tile->AddRaceObject(new TurnZone(tile->Kind()));
        return tile;
    }

    RaceTestWorld world_;
    std::vector<std::unique_ptr<ImageProxy>> curves_;
    std::unique_ptr<ImageProxy> background_;
};

TEST_F(TurnTileTest, AStepWhosePictureTheTitleLacksTurnsAboutTheTilesCentre) {
    // Curve 2 is missing: its step still turns, about the middle of the
    // tile, where each picture of the turn is centred.
    ImageProxy missing("img_curve_missing", nullptr, nullptr);
    auto tile = std::make_unique<LeftTurnTile>(814, 450);
    tile->AddImage(curves_[0].get());
    tile->AddImage(&missing);
    tile->Arm();
    PieceKind kind = PieceKind::kStraight;
    int32_t px = 0;
    int32_t py = 0;
    ASSERT_TRUE(tile->AdvanceCurve(kind, px, py));
    EXPECT_EQ(px, 814);
    EXPECT_EQ(py, 450);
}

TEST_F(TurnTileTest, EachStepShowsTheNextPictureAndTurnsAboutItsCentre) {
    auto tile = Turn<LeftTurnTile>();
    world_.host.ClearLog();
    tile->Arm();
    EXPECT_EQ(tile->CurveStep(), 0);
    EXPECT_EQ(Shown(world_.host.Log()), (std::vector<std::string>{CurveName(1)}));
    for (int k = 2; k <= 5; ++k) {
        SCOPED_TRACE(k);
        world_.host.ClearLog();
        PieceKind kind = PieceKind::kStraight;
        int32_t px = 0;
        int32_t py = 0;
        ASSERT_TRUE(tile->AdvanceCurve(kind, px, py));
        EXPECT_EQ(kind, PieceKind::kLeftTurn);
        EXPECT_EQ(px, CurveCentreX(k));
        EXPECT_EQ(py, CurveCentreY(k));
        EXPECT_EQ(tile->CurveStep(), k - 1);
        const Lines expected = {CurveName(k - 1) + ": 203()", CurveName(k) + ": 202()"};
        EXPECT_EQ(Lines(world_.host.Log().begin(), world_.host.Log().begin() + 2), expected);
    }
    PieceKind kind = PieceKind::kStraight;
    int32_t px = 0;
    int32_t py = 0;
    world_.host.ClearLog();
    EXPECT_FALSE(tile->AdvanceCurve(kind, px, py)) << "no step after the fifth picture";
    EXPECT_EQ(tile->CurveStep(), 4);
    EXPECT_TRUE(world_.host.Log().empty());

    tile->Reset();
    EXPECT_EQ(tile->CurveStep(), 0);
    world_.host.ClearLog();
    tile->SetPassed();
    EXPECT_EQ(tile->CurveStep(), 4);
    EXPECT_EQ(Shown(world_.host.Log()), (std::vector<std::string>{CurveName(5)}));
    EXPECT_FALSE(tile->AdvanceCurve(kind, px, py));
    world_.host.ClearLog();
    tile->Arm();
    EXPECT_EQ(Shown(world_.host.Log()), (std::vector<std::string>{CurveName(1)}));
    EXPECT_EQ(tile->CurveStep(), 0);
}

TEST_F(TurnTileTest, OnlyTheCurrentStepsEdgeBouncesTheCar) {
    auto tile = Turn<LeftTurnTile>();
    tile->Arm();
    // Front corner A at (240, 760) of the tile: inside the inner edge of the
    // turn's first picture, outside it in every later one; corner B, 55 to
    // the right, on the road in all five.
    FakeRacer car;
    car.left = 364 + 240 - 52;
    car.top = 760 - 34;
    std::vector<size_t> bounces;
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(tile->CurveStep(), step);
        tile->Collide(&car, 0, 0);
        bounces.push_back(car.bounces.size());
        EXPECT_TRUE(tile->OnEdge(240, 760)) << "the road is probed at the first step";
        PieceKind kind;
        int32_t px, py;
        tile->AdvanceCurve(kind, px, py);
    }
    EXPECT_EQ(bounces, (std::vector<size_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(car.bounces, std::vector<int32_t>{0});

    // The band turns the car: its corner on the band (y 375 to 524).
    FakeRacer turning;
    turning.left = 364 + 300 - 52;
    turning.top = 450 - 34;
    EXPECT_TRUE(tile->Collide(&turning, 0, 0));
    EXPECT_TRUE(turning.turning);
    EXPECT_TRUE(turning.bounces.empty());
}

TEST_F(TurnTileTest, WhatLiesOnTheTileTurnsWithTheRoad) {
    // A picture at (600, 300), turned one step about each new pivot, with
    // (dx, dy) its left and top from the pivot, C = 0.98078528 and S =
    // 0.195090322, each with a half added and cut toward zero: clockwise
    // (dx C - dy S, dy C + dx S), counter-clockwise (dx C + dy S, dy C - dx S).
    struct Case {
        const char* what;
        bool left_turn;
        std::vector<FakeRacer::Place> places;
    };
    const Case cases[] = {
        {"a left turn: clockwise", true, {{636, 262}, {681, 232}, {733, 211}, {790, 201}}},
        {"a right turn: counter-clockwise", false, {{574, 346}, {555, 397}, {545, 451}, {544, 505}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = c.left_turn ? "img_cone_left" : "img_cone_right";
        world_.AddImage(name, Rect(600, 300, 40, 40));
        ImageProxy cone(name, nullptr, nullptr);
        FakeRacer other;
        std::unique_ptr<TurnTile> tile;
        if (c.left_turn) {
            tile = Turn<LeftTurnTile>();
        } else {
            tile = Turn<RightTurnTile>();
        }
        tile->AddRaceObject(new PictureObject(&cone, 620, 320));
        tile->SetOtherVehicle(&other);
        tile->Arm();
        std::vector<FakeRacer::Place> places;
        std::vector<FakeRacer::Turn> turns;
        for (int k = 2; k <= 5; ++k) {
            PieceKind kind;
            int32_t px, py;
            ASSERT_TRUE(tile->AdvanceCurve(kind, px, py));
            places.push_back({cone.GetX(), cone.GetY()});
            turns.push_back({c.left_turn ? 1 : -1, CurveCentreX(k), CurveCentreY(k)});
        }
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(other.turns, turns) << "the other car turns the same way";
    }
}

}  // namespace
}  // namespace vardo
