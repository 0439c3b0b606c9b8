// The race sound bank: which sound a row and variant play, what a playing
// sound and the random draw change, the rows outside the bank, and the
// terrain's edge and rough-ground sounds.
#include "title/race/sounds/race_sound_bank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/core/chance_generator.h"
#include "tests/support/race_test_world.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/media_proxies.h"

namespace vardo {
namespace {

using test_support::Lines;
using test_support::RaceTestWorld;

// Runs the sound bank in a simulated race world and compares the names of the sounds it starts
// with a table. Each playing test first registers the recordings, then builds a holder and a bank
// on them, clears the host's log and calls Play, so the log holds only what Play caused. The
// random generator is chosen by seed, which makes a drawn variant predictable. The last test looks
// at lifetime instead: which bank is current, and who owns the sounds once the bank is gone.
constexpr const char* kSounds[] = {"snd_Crash1", "snd_Crash2", "snd_Crash3", "snd_Vehicle1", "snd_Vehicle5",
                                   "snd_Edge",   "snd_EdgeD",  "snd_EdgeT",  "snd_Rough",    "snd_RoughT",
                                   "snd_RoughD", "snd_Rock1",  "snd_JumpLand"};

// A generator whose next draw of 0 to n is the one wanted.
ChanceGenerator DrawingNext(int32_t n, int32_t wanted) {
    // Tries seeds from 1 upwards. The match is rebuilt from its seed, because the probe has
    // already spent the wanted draw. A wanted value outside 0 to n would loop without end.
    for (uint32_t seed = 1;; ++seed) {
        ChanceGenerator probe(seed);
        if (probe.UpTo(n) == wanted) return ChanceGenerator(seed);
    }
}

// The sounds the bank started, as "snd_Crash3".
Lines Started(test_support::TitleTestHost& host) {
    Lines started;
    for (const std::string& line : host.TakeLog()) {
        // A start is logged as the actor's name followed by this marker, so the text before the
        // colon is the name; other lines are skipped.
        const size_t colon = line.find(": 206(");
        if (colon != std::string::npos) started.push_back(line.substr(0, colon));
    }
    return started;
}

TEST(RaceSoundBankTest, ARowPlaysItsVariantOrADrawnOneUnlessItIsPlaying) {
    // An empty `playing` marks no sound as playing, and variant -1 asks for a draw.
    struct Case {
        const char* what;
        RaceObjectKind row;
        int32_t variant;
        const char* playing;
        int32_t draw;
        Lines started;
    };
    // Variants count from 0: on row 49 variant 1 is snd_Crash2, a draw of 2 gives snd_Crash3, and
    // 3 is already one past the end.
    const Case cases[] = {
        {"a drawn variant that plays already", 49, -1, "snd_Crash2", 1, {}},
        {"another drawn variant", 49, -1, "snd_Crash2", 2, {"snd_Crash3"}},
        {"a chosen variant", 49, 1, "", 0, {"snd_Crash2"}},
        {"a chosen variant that plays already", 49, 1, "snd_Crash2", 0, {}},
        {"past the row's variants", 49, 3, "", 0, {}},
        {"a variant below -1", 49, -2, "", 0, {}},
        {"the fifth of a car's sounds", 36, 4, "", 0, {"snd_Vehicle5"}},
        {"an obstacle's", 8, 0, "", 0, {"snd_Rock1"}},
        {"a jump's landing", 48, 0, "", 0, {"snd_JumpLand"}},
        {"the computer's car: an empty row", 37, 0, "", 0, {}},
        {"the last row, empty", 59, -1, "", 0, {}},
        {"row 60", 60, 0, "", 0, {}},
        {"row -1", -1, 0, "", 0, {}},
        {"row -7", -7, 0, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceTestWorld world;
        for (const char* name : kSounds) world.AddRecording(name);
        if (*c.playing != '\0') world.SetPlaying(c.playing, true);
        ContextHolder holder("scr_8x10");
        // Row 49 has three variants, so its draw runs from 0 to 2. The draw decides nothing where
        // the case names a variant.
        ChanceGenerator chance = DrawingNext(2, c.draw);
        RaceSoundBank bank(nullptr, &holder, chance);
        world.host.ClearLog();
        bank.Play(c.row, c.variant);
        EXPECT_EQ(Started(world.host), c.started);
    }
}

TEST(RaceSoundBankTest, TheEdgeAndTheRoughGroundSoundAsTheTerrainSays) {
    struct Case {
        Terrain terrain;
        const char* edge;
        const char* rough;
    };
    const Case cases[] = {
        {Terrain::kJungle, "snd_Edge", "snd_Rough"},
        {Terrain::kRural, "snd_Edge", "snd_Rough"},
        {Terrain::kTundra, "snd_EdgeT", "snd_RoughT"},
        {Terrain::kDesert, "snd_EdgeD", "snd_RoughD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // The terrain goes in with the world, before the bank is built on it.
        RaceTestWorld world(c.terrain);
        for (const char* name : kSounds) world.AddRecording(name);
        ContextHolder holder("scr_8x10");
        ChanceGenerator chance;
        RaceSoundBank bank(nullptr, &holder, chance);
        world.host.ClearLog();
        bank.Play(race_kinds::kEdgeZone, 0);
        bank.Play(race_kinds::kRoughZone, 0);
        // Comparing whole lists checks the order of the two calls and that neither started a
        // second sound.
        EXPECT_EQ(Started(world.host), (Lines{c.edge, c.rough}));
    }
}

TEST(RaceSoundBankTest, TheBankIsTheRacesUntilItGoesAndItsSoundsAreTheHolders) {
    RaceTestWorld world;
    ChanceGenerator chance;
    // Held by pointer so that the test decides when the holder goes, after the bank's scope has
    // closed.
    auto holder = std::make_unique<ContextHolder>("scr_8x10");
    {
        RaceSoundBank bank(nullptr, holder.get(), chance);
        RaceSoundBank::SetCurrent(&bank);
        EXPECT_EQ(RaceSoundBank::Current(), &bank);
        // 32 obstacles, 4 pick-ups, 5 car sounds, rough and edge, 2 jump
        // sounds, 3 crashes and the crash's end.
        EXPECT_EQ(holder->ChildCount(), 49u);
        EXPECT_EQ(bank.Row(race_kinds::kCrash)->size(), 3u);
        EXPECT_EQ(bank.Row(-1), nullptr);
    }
    // Nothing called SetCurrent(nullptr): the bank withdrew itself when its scope ended.
    EXPECT_EQ(RaceSoundBank::Current(), nullptr);
    EXPECT_EQ(holder->ChildCount(), 49u) << "the bank only referred to them";
    holder.reset();
}

}  // namespace
}  // namespace vardo
