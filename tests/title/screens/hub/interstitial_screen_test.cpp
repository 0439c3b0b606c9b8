// The interlude on the title test host: the terrain picture it shows, the
// see-saw, and how the movie's end or a click leads back into the race.
#include "title/screens/hub/interstitial_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/runtime/events/events.h"
#include "tests/support/root_actors.h"
#include "tests/support/title_test_host.h"
#include "tests/support/screen_contexts.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/screens/hub/hub_screens.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::TitleTestHost;
using I = InterstitialScreen;

using test_support::ScreenContext;
// Each pair ties a context's id to the name of its screen actor: the id places actors in the
// context, the name is where the enter and leave events go.
constexpr ScreenContext kRace{36, "scr_8x10"};
constexpr ScreenContext kInterlude{37, "scr_8x50"};
constexpr ScreenContext kSignIn{34, "scr_8xp1"};

// The tests drive the document through host events alone. Entering a context makes its screen, a
// tick of the after-display timer displays it, and leaving the context ends it. What the screen
// does is read back from the host's log, one line of text per call, such as "mov_8x50_opening:
// 202()".
class InterstitialScreenTest : public ::testing::Test {
protected:
    struct World {
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            for (const ScreenContext& screen : {kSignIn, kRace, kInterlude}) host.DeclareScreen(screen.id, screen.name);
            for (const char* name : {I::kBackgroundName, I::kSnowName, I::kRuralName, I::kDesertName, I::kLastFrameName,
                                     I::kMovieName, I::kSoundFirstName, I::kSoundSecondName, I::kSeeSawTimerName}) {
                host.AddActor(name, kInterlude.id);
            }
        }
    };

    // The document already holds a reference to this factory, so the screens must be registered
    // before the first context is entered. Clearing the log drops what the setup sent.
    InterstitialScreenTest() {
        RegisterHubScreens(factory_);
        host_.ClearLog();
    }

    // The name must belong to an actor already on the host, as the pointer found is dereferenced
    // at once.
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    void Enter(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextEntered); }
    void Leave(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextLeft); }
    // With a context given, that screen is entered and left first, so the document has come from
    // somewhere; without one the interlude follows nothing. The result is null when the current
    // screen is of another type, hence the callers' asserts.
    InterstitialScreen* EnterInterlude(std::optional<ScreenContext> from = std::nullopt) {
        if (from) {
            Enter(*from);
            Leave(*from);
        }
        Enter(kInterlude);
        return dynamic_cast<InterstitialScreen*>(document_.CurrentScreen());
    }
    void Display() { host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue); }
    // Compares whole lines, so the arguments in the brackets must match too.
    static bool Has(const Lines& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // The top the terrain picture was moved to last.
    int32_t LastMove(std::string_view picture) const {
        const test_support::RecordedCall* move = host_.LastCall(picture, method_ids::kMoveTo);
        // Without a recorded move the result is INT32_MIN, which no expected top equals, so a
        // missing move fails the comparison.
        return move != nullptr ? static_cast<int32_t>(move->arguments.at(1).GetFloat()) : INT32_MIN;
    }

    // The order of these members matters: the host is built first, then its actors, then the
    // document that uses them. Destruction runs backwards, so the document goes while the host
    // still exists.
    TitleTestHost host_;
    World world_{host_};
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

// There is no jungle picture: the rural one stands for it.
TEST_F(InterstitialScreenTest, EachTerrainShowsItsPicture) {
    // Terrain 9 has no row of its own in the 0 to 3 range and still must end in a picture, the
    // rural one.
    const std::pair<int32_t, const char*> rows[] = {
        {0, I::kRuralName}, {1, I::kRuralName}, {2, I::kSnowName}, {3, I::kDesertName}, {9, I::kRuralName}};
    for (const auto& [terrain, picture] : rows) {
        SCOPED_TRACE(terrain);
        // Set before the entry, because the picture is chosen and shown while the screen is being
        // made.
        document_.interlude_terrain = terrain;
        InterstitialScreen* screen = EnterInterlude();
        ASSERT_NE(screen, nullptr);
        const Lines made = host_.TakeLog();
        for (const char* name : {I::kSnowName, I::kRuralName, I::kDesertName}) {
            // One comparison covers both sides: the chosen picture must be shown and the other two
            // must not. The std::string makes it compare text, not pointers.
            EXPECT_EQ(Has(made, std::string(name) + ": 202()"), name == std::string(picture)) << name;
        }
        for (const char* line : {"tmr_8x50_background: 206()", "mov_8x50_opening: 202()", "mov_8x00_Return: 203()",
                                 "mov_8x00_Help: 203()"}) {
            EXPECT_TRUE(Has(made, line)) << line;
        }
        ASSERT_NE(screen->TerrainPicture(), nullptr);
        EXPECT_EQ(screen->TerrainPicture()->Name(), picture);
        Leave(kInterlude);
    }
}

// The position makes a round trip through the host: the test answers the screen's question for the
// top, ticks the timer, and feeds the move it finds back as the next answer. No terrain is set, so
// the test relies on the document's initial one showing the rural picture.
TEST_F(InterstitialScreenTest, TheTerrainSeeSawsBetweenItsEnds) {
    struct Row {
        const char* what;
        int32_t authored;
        std::vector<int32_t> tops;
    };
    // One step a tick: 50 tops from -1 to -50, 50 more from -49 back to 0, then -1. These 101 tops
    // take in the turn at both ends.
    std::vector<int32_t> from_zero;
    for (int32_t y = -1; y >= -50; --y) from_zero.push_back(y);
    for (int32_t y = -49; y <= 0; ++y) from_zero.push_back(y);
    from_zero.push_back(-1);
    const Row rows[] = {
        {"from 0", 0, from_zero},
        // Placed outside its range it is brought to the nearer end first:
        // above it and moving up, it would rise for ever.
        {"from 12", 12, {0, -1}},
        {"from -70", -70, {-50, -49}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        InterstitialScreen* screen = EnterInterlude();
        ASSERT_NE(screen, nullptr);
        std::vector<int32_t> tops;
        int32_t y = row.authored;
        for (size_t step = 0; step < row.tops.size(); ++step) {
            host_.Answer(I::kRuralName, method_ids::kGetY, ScriptValue::OfFloat(y));
            host_.MediaClock(Actor(I::kSeeSawTimerName), 0.02, kMediaClockCue);
            y = LastMove(I::kRuralName);
            tops.push_back(y);
        }
        EXPECT_EQ(tops, row.tops);
        Leave(kInterlude);
    }
}

// The movie's end, or its stop by a click, leaves its last frame and
// resumes the race under the blimp; the race-exit flag only after the race
// screen itself.
TEST_F(InterstitialScreenTest, TheMoviesEndResumesTheRace) {
    struct Row {
        const char* what;
        std::optional<ScreenContext> from;
        bool click;
        bool race_exited;
        bool fails = false;  // the movie cannot start
    };
    const Row rows[] = {
        {"the end, after the race", kRace, false, true},
        {"a movie that cannot start, after the race", kRace, false, true, true},
        {"a click, after the race", kRace, true, true},
        {"the end, after the sign-in", kSignIn, false, false},
        {"the end, from the boot", std::nullopt, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One document serves all the rows. Without this reset the flag set by the rows after the
        // race would still be true in the sign-in row, and the race mode check could pass on an
        // old value.
        document_.race_mode = 0;
        document_.race_exited = false;
        ASSERT_NE(EnterInterlude(row.from), nullptr);
        Display();
        const Lines displayed = host_.TakeLog();
        for (const char* line : {"snd_8x50sa001all: 206()", "hsp_8x00_KeyboardAndScreenCover: 211()",
                                 "hsp_8x00_ScreenInterruptCover: 210()", "mov_8x50_opening: 206()"}) {
            EXPECT_TRUE(Has(displayed, line)) << line;
        }
        // The click merely asks the movie to stop (207), and for that the movie must answer that
        // it is playing. The screen goes on to leave at the stop event sent below.
        if (row.click) {
            host_.Answer(I::kMovieName, method_ids::kIsPlaying, ScriptValue::OfBool(1));
            host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName));
            EXPECT_TRUE(Has(host_.TakeLog(), "mov_8x50_opening: 207()"));
            host_.Answer(I::kMovieName, method_ids::kIsPlaying, ScriptValue::OfBool(0));
        }
        host_.SendActorEvent(Actor(I::kMovieName),
                             row.fails ? kMovieFailedToStart : row.click ? kMovieStoppedOnRequest : kMovieEnded);
        const Lines left = host_.TakeLog();
        // The order counts here: the movie is hidden, its last frame shown, then the see-saw timer
        // stopped. Later lines are free to vary.
        const Lines first = {"mov_8x50_opening: 203()", "img_8x50gg005all_lastFrame: 202()",
                             "tmr_8x50_background: 207()"};
        // An assert, since the next line would step past the end of a shorter log.
        ASSERT_GE(left.size(), first.size());
        EXPECT_EQ(Lines(left.begin(), left.begin() + 3), first);
        EXPECT_EQ(document_.race_mode, I::kResumeRaceMode);
        EXPECT_EQ(document_.race_exited, row.race_exited);
        EXPECT_EQ(document_.NextScreenName(), "scr_8x10");
        EXPECT_EQ(document_.GetTransitionMode(), RootDocument::kBlimp);
        EXPECT_TRUE(Has(left, "built-in 13(ptok 300, time 0.5, float 1, float 254)")) << "the blimp fades it out";

        // A click after the end is not taken, and stops nothing.
        EXPECT_EQ(host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName)), 0);
        for (const std::string& line : host_.TakeLog()) EXPECT_FALSE(line.ends_with(": 207()")) << line;
        // The blimp mode would otherwise stay in the shared document and carry over into the next
        // row.
        document_.SetTransitionMode(RootDocument::kNoTransition);
        Leave(kInterlude);
    }
}

}  // namespace
}  // namespace vardo
