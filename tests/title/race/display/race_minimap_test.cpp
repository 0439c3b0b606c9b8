// The minimap: the icons drawn for a track's pieces (the table of kinds
// and headings, row by row), the jungle's icons, a kind that is no piece
// and the map's edge, the markers on their cells, and the canvas's place.
#include "title/race/display/race_minimap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fake_racer.h"
#include "tests/support/race_test_world.h"
#include "title/race/objects/race_referee.h"

namespace vardo {
namespace {

using test_support::FakeRacer;
using test_support::Lines;
using test_support::RaceTestWorld;

constexpr const char* kIcons[] = {"mmStraightUD", "mmStraightLR", "mmRightUp",  "mmLeftUp",    "mmRightDown",
                                  "mmLeftDown",   "mmSCurveUD",   "mmSCurveLR", "mmOverUnder", "mmStart"};

class FakeReferee final : public RaceReferee {
public:
    RaceMode Mode() const override { return mode; }
    InputMode Input() const override { return InputMode::kOff; }
    void LogSpeeds() override {}
    bool OnFinish(Racer*) override { return false; }
    int16_t RacerCount() const override { return racers; }
    RaceMode mode = kTimeTrial;
    int16_t racers = 1;
};

class RaceMinimapWorld {
public:
    explicit RaceMinimapWorld(Terrain terrain) : world(terrain) {
        for (const char* icon : kIcons) {
            for (const std::string& name : {std::string(icon), std::string(icon) + "J"}) {
                names[world.AddRecording(name).Id()] = name;
            }
        }
        world.AddRecording("minimapCanvas");
        world.AddRecording("img_bluMini");
        world.AddRecording("img_redMini");
        world.host.Answer("minimapCanvas", 233, ScriptValue::OfFloat(480));
        world.host.Answer("minimapCanvas", 234, ScriptValue::OfFloat(0));
    }
    // The draws of a log as "icon x y".
    Lines Draws() const {
        Lines draws;
        for (const std::string& line : world.host.Log()) {
            if (line.rfind("minimapCanvas: 377(", 0) != 0) continue;
            int x = 0;
            int y = 0;
            int id = 0;
            if (std::sscanf(line.c_str(), "minimapCanvas: 377(float %d, float %d, aid %d)", &x, &y, &id) != 3) continue;
            draws.push_back(names.at(static_cast<uint16_t>(id)) + " " + std::to_string(x) + " " + std::to_string(y));
        }
        return draws;
    }
    Lines Matching(const std::string& prefix) const {
        Lines lines;
        for (const std::string& line : world.host.Log()) {
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    RaceTestWorld world;
    std::map<uint16_t, std::string> names;
};

using P = PieceKind;

// Up from the start, a right turn, right, a right turn, down through an
// S-curve, a left turn, right over a jump and a crossing.
const std::vector<PieceKind> kLoop = {P::kStartFinish, P::kStraight, P::kRightTurn, P::kSqueeze,       P::kRightTurn,
                                      P::kSCurve,      P::kLeftTurn, P::kJump,      P::kBridgeCrossing};

TEST(RaceMinimapTest, ThePiecesAreDrawnRowByRowByTheirKindAndHeading) {
    RaceMinimapWorld rural(Terrain::kRural);
    RaceMinimap map(kLoop, nullptr);
    EXPECT_EQ(rural.Draws(), (Lines{"mmLeftDown -3 53", "mmStraightLR 11 53", "mmRightDown 25 53",
                                    "mmStraightUD -3 67", "mmSCurveUD 25 67", "mmStart -3 81", "mmRightUp 25 81",
                                    "mmStraightLR 39 81", "mmOverUnder 53 81"}));

    // The jungle's icons, every name ending in "J".
    RaceMinimapWorld jungle(Terrain::kJungle);
    RaceMinimap jungle_map(kLoop, nullptr);
    const Lines draws = jungle.Draws();
    ASSERT_EQ(draws.size(), 9u);
    for (const std::string& draw : draws) EXPECT_EQ(draw.substr(0, draw.find(' ')).back(), 'J') << draw;
    EXPECT_EQ(draws[0], "mmLeftDownJ -3 53");
}

TEST(RaceMinimapTest, AKindThatIsNoPieceStaysAndTheWalkStopsAtTheEdge) {
    RaceMinimapWorld world(Terrain::kRural);
    // Piece 1 is no piece: piece 2 lands on its cell, which shows piece 2.
    const std::vector<PieceKind> odd = {P::kStartFinish, static_cast<PieceKind>(9), P::kSCurve};
    RaceMinimap map(odd, nullptr);
    EXPECT_EQ(world.Draws(), (Lines{"mmSCurveUD -3 67", "mmStart -3 81"}));
    EXPECT_EQ(map.Grid().At(5, 0).first_piece, 1);
    EXPECT_EQ(map.Grid().At(5, 0).second_piece, 2);

    // Seven pieces up from row 6 leave the map: the seventh is not drawn.
    world.world.host.ClearLog();
    const std::vector<PieceKind> tall(8, P::kStraight);
    RaceMinimap tall_map(tall, nullptr);
    const Lines draws = world.Draws();
    ASSERT_EQ(draws.size(), 7u);
    EXPECT_EQ(draws.front(), "mmStraightUD -3 -3");
    EXPECT_EQ(draws.back(), "mmStraightUD -3 81");
}

TEST(RaceMinimapTest, TheMarkersSitOnTheirRacersCellsAndTheCanvasByTheMode) {
    RaceMinimapWorld world(Terrain::kRural);
    FakeReferee referee;
    FakeRacer blue(race_kinds::kKeyboardVehicle, 1);
    FakeRacer red(race_kinds::kKeyboardVehicle, 2);
    FakeRacer third(race_kinds::kKeyboardVehicle, 3);
    blue.spot.tile = 4;
    red.spot.tile = 4;
    third.spot.tile = 0;
    RaceMinimap map(kLoop, &referee);
    world.world.host.ClearLog();
    map.AddRacer(&blue);
    map.AddRacer(&red);
    map.AddRacer(&blue);
    map.AddRacer(&third);
    // Piece 4 is at row 4, column 2, from the canvas at (480, 0).
    EXPECT_EQ(world.Matching("img_"), (Lines{"img_bluMini: 204(float 513, float 61)",
                                             "img_redMini: 204(float 514, float 62)"}));
    // A piece on no cell (or none) leaves the marker where it is.
    world.world.host.ClearLog();
    blue.spot.tile = 30;
    map.UpdateMarker(&blue);
    blue.spot.tile = -1;
    map.UpdateMarker(&blue);
    map.UpdateMarker(&third);
    EXPECT_EQ(world.Matching("img_"), Lines{});
    blue.spot.tile = 0;
    map.UpdateMarker(&blue);
    EXPECT_EQ(world.Matching("img_"), Lines{"img_bluMini: 204(float 485, float 89)"});

    struct Case {
        RaceMode mode;
        int16_t racers;
        const char* move;
    };
    const Case cases[] = {{kTwoPlayers, 2, "minimapCanvas: 204(float 243, float 0)"},
                          {kVersus, 2, "minimapCanvas: 204(float 480, float 0)"},
                          {kTwoPlayers, 1, "minimapCanvas: 204(float 480, float 0)"},
                          {kTimeTrial, 1, "minimapCanvas: 204(float 480, float 0)"}};
    for (const Case& c : cases) {
        world.world.host.ClearLog();
        referee.mode = c.mode;
        referee.racers = c.racers;
        map.Show();
        EXPECT_EQ(world.Matching("minimapCanvas: 204"), Lines{c.move}) << c.mode << " " << c.racers;
        EXPECT_EQ(world.Matching("img_").size(), 2u) << "both markers shown";
    }
}

TEST(RaceMinimapTest, ASingleRacerHasOnlyTheBlueMarker) {
    RaceMinimapWorld world(Terrain::kRural);
    FakeRacer car;
    car.spot.tile = 0;
    RaceMinimap map(kLoop, nullptr);
    map.AddRacer(&car);
    world.world.host.ClearLog();
    map.Show();
    EXPECT_EQ(world.Matching("img_"), Lines{"img_bluMini: 202()"});
}

}  // namespace
}  // namespace vardo
