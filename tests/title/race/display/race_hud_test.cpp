// The heads-up display: where construction moves its actors, what Show
// shows, the dial of a speed, the dots of the damage, and its three texts.
#include "title/race/display/race_hud.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/support/race_test_world.h"

namespace vardo {
namespace {

using test_support::Lines;
using test_support::RaceTestWorld;

// The fixture adds its actors before a test body builds a RaceHud, under the same "overlay_"
// prefix that the tests pass to the constructor. The expectations read only the log of calls on
// these actors, so a name changed here has to change in the expected lines too.
class RaceHudTest : public ::testing::Test {
protected:
    RaceHudTest() {
        for (const char* name : {"image", "lapText", "timeText", "speedText", "smalldial"}) Add(name);
        for (int i = 1; i <= 8; ++i) Add("bigdial" + std::to_string(i));
        // Together 85 dots, the 85u of the construction test. Each count is the longest run its
        // colour needs below: blue can fill all 43 places, yellow starts beside 15 blue dots and
        // fills 28, red starts beside 29 and fills 14.
        const std::pair<char, int> colours[] = {{'b', 43}, {'y', 28}, {'r', 14}};
        for (const auto& [colour, count] : colours) {
            for (int i = 1; i <= count; ++i) Add(Dot(colour, i));
        }
    }

    void Add(const std::string& name) { world_.AddRecording("overlay_" + name); }
    static std::string Dot(char colour, int number) {
        char name[16];
        // The number is padded to two digits, so Dot('b', 3) is "bdot03".
        std::snprintf(name, sizeof name, "%cdot%02d", colour, number);
        return name;
    }
    // The actors (without the prefix) that a log shows (202) or sets a text
    // of (291), in the log's order.
    static Lines Matching(const Lines& log, const std::string& method) {
        Lines names;
        for (const std::string& line : log) {
            const size_t at = line.find(": " + method + "(");
            // The 8 skips "overlay_". In "overlay_lapText: 205(float 0, float -2)" the match is at
            // 15, so the name is the 7 characters from 8, and the rest starts at 15 + 2 + 3, the
            // opening bracket.
            if (at != std::string::npos) names.push_back(line.substr(8, at - 8) + line.substr(at + 2 + method.size()));
        }
        return names;
    }
    // A set drops order and repeats, and a later hide does not take a name out again. Tests
    // therefore clear the log before the call whose shows they want to see.
    static std::set<std::string> Shown(const Lines& log) {
        std::set<std::string> shown;
        for (const std::string& line : log) {
            const size_t at = line.find(": 202(");
            if (at != std::string::npos) shown.insert(line.substr(8, at - 8));
        }
        return shown;
    }

    RaceTestWorld world_;
};

TEST_F(RaceHudTest, ConstructionMovesTheTextsAndSpreadsTheDots) {
    RaceHud hud("overlay_");
    const Lines moves = Matching(world_.host.Log(), "205");
    const Lines first = {"lapText(float 0, float -2)", "timeText(float -6, float -2)",
                         "speedText(float -6, float -11)"};
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(Lines(moves.begin(), moves.begin() + 3), first);
    // The time text is moved twice: to (-6, -2) among the texts, and once more after the last dot.
    EXPECT_EQ(moves.back(), "timeText(float 10, float 0)");
    // Dot NN of each colour moved by 5 x (NN - 1), from the highest down.
    EXPECT_EQ(moves[3], "bdot43(float 210, float 0)");
    EXPECT_EQ(moves[3 + 42], "bdot01(float 0, float 0)");
    EXPECT_EQ(moves[3 + 43], "ydot28(float 135, float 0)");
    // The index skips the 3 texts, the 43 blue and the 28 yellow moves; dot 14 then lies at 5 x 13
    // = 65.
    EXPECT_EQ(moves[3 + 43 + 28], "rdot14(float 65, float 0)");
    EXPECT_EQ(moves.size(), 3u + 85u + 1u);
    // The first texts: lap 1, the time with a colon, left aligned, speed 0.
    EXPECT_EQ(Matching(world_.host.Log(), "291"),
              (Lines{"lapText(str 1)", "timeText(str 00:00:0)", "speedText(str 000)"}));
    EXPECT_EQ(Matching(world_.host.Log(), "332"), Lines{"timeText(ptok 604)"});
    EXPECT_TRUE(Shown(world_.host.Log()).empty());
}

TEST_F(RaceHudTest, ShowShowsThePanelTheTextsTheSmallDialAndDialOneOnly) {
    RaceHud hud("overlay_");
    world_.host.ClearLog();
    hud.Show();
    EXPECT_EQ(Shown(world_.host.Log()),
              (std::set<std::string>{"image", "lapText", "timeText", "speedText", "smalldial", "bigdial1"}));
    EXPECT_EQ(Matching(world_.host.Log(), "203").size(), 8u) << "every dial hidden first";
}

TEST_F(RaceHudTest, TheDialOfASpeed) {
    struct Case {
        uint16_t speed;
        uint16_t top;
        int dial;
    };
    // Up to the top speed the rows fit 2 + speed / (top / 4) in whole numbers, at most 6, with
    // dial 1 kept for standing still. For top 10 the step is 2, so 7 gives 2 + 3 = 5; for top 100
    // it is 25, so 74 gives 2 + 2 = 4. Above the top, 120 of 100 is still dial 7 and 121 is dial
    // 8.
    const Case cases[] = {{0, 100, 1},  {100, 100, 6}, {120, 100, 7}, {121, 100, 8}, {1, 10, 2},  {2, 10, 3},
                          {3, 10, 3},   {4, 10, 4},    {5, 10, 4},    {6, 10, 5},    {7, 10, 5},  {8, 10, 6},
                          {10, 10, 6},  {24, 100, 2},  {25, 100, 3},  {74, 100, 4},  {99, 100, 5}};
    RaceHud hud("overlay_");
    for (const Case& c : cases) {
        world_.host.ClearLog();
        // Damage 0 shows no dot, so the set below can hold the dial alone.
        hud.Update({1, {}, c.speed, c.top, 0, 50});
        const std::set<std::string> shown = Shown(world_.host.Log());
        EXPECT_EQ(shown, (std::set<std::string>{"bigdial" + std::to_string(c.dial)}))
            << "speed " << c.speed << " of " << c.top;
    }
}

TEST_F(RaceHudTest, TheDotsOfTheDamage) {
    struct Case {
        uint16_t damage;
        uint16_t durability;
        int blue;
        char rest;  // the colour of the other places, or 0 for none
    };
    // With durability 430 the ratio is damage / 10: n = 14, 15, 28, 29, 42.
    const Case cases[] = {{0, 100, 0, 0},    {100, 100, 43, 0}, {150, 100, 43, 0}, {145, 430, 14, 0},
                          {155, 430, 15, 'y'}, {285, 430, 28, 'y'}, {295, 430, 29, 'r'}, {425, 430, 42, 'r'},
                          {1, 0, 43, 0}};
    RaceHud hud("overlay_");
    // The rows fit damage x 43 / durability, cut to a whole number and held at 43: 145 of 430 is
    // 14.5, so 14. They stand on both sides of each colour change, 14 to 15 and 28 to 29. A
    // durability of 0 counts as full damage.
    for (const Case& c : cases) {
        world_.host.ClearLog();
        // Speed 1 of 100 lights dial 2, which is why that name is in every expected set.
        hud.Update({1, {}, 1, 100, c.damage, c.durability});
        std::set<std::string> expected = {"bigdial2"};
        // Blue grows from place 43 downwards, and the other colour takes the places from 1 up to
        // where blue ends.
        for (int i = 43; i > 43 - c.blue; --i) expected.insert(Dot('b', i));
        if (c.rest != 0) {
            for (int i = 1; i <= 43 - c.blue; ++i) expected.insert(Dot(c.rest, i));
        }
        EXPECT_EQ(Shown(world_.host.Log()), expected) << "damage " << c.damage << " of " << c.durability;
        EXPECT_EQ(RaceHud::BlueDotsOf(c.damage, c.durability), c.blue);
    }
}

TEST_F(RaceHudTest, TheTextsOfTheLapTheTimeAndTheSpeed) {
    RaceHud hud("overlay_");
    world_.host.ClearLog();
    // The time is given as minutes, seconds and tenths. An update writes a point before the
    // tenths, where the constructor's first text has a colon, and the speed is padded to three
    // digits.
    hud.Update({2, {1, 0, 0}, 7, 100, 0, 50});
    hud.Update({3, {0, 59, 9}, 123, 100, 0, 50});
    EXPECT_EQ(Matching(world_.host.Log(), "291"),
              (Lines{"lapText(str 2)", "timeText(str 01:00.0)", "speedText(str 007)", "lapText(str 3)",
                     "timeText(str 00:59.9)", "speedText(str 123)"}));
    // The small dial starts again whenever it does not play.
    EXPECT_EQ(Matching(world_.host.Log(), "219").size(), 2u);
    EXPECT_EQ(Matching(world_.host.Log(), "206").size(), 2u);
}

}  // namespace
}  // namespace vardo
