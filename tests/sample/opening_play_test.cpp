// The sample title's opening played end to end through the end-to-end kit
// (tests/support/title_run.h): the publisher's bumper, the maker's bumper
// and the title movie lead by themselves to the sign-in; space on the first
// bumper skips the rest; the credits scroll their names and a key ends
// them. Each screen shows its probe, its frame just after its fade-in has
// its golden hash, and no screen leaves a proxy unbound.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/title/context_manager.h"
#include "sample/sample_title.h"
#include "tests/support/golden_frames.h"
#include "tests/support/title_run.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;

uint32_t ReadAhead() { return ContextManager::Instance()->PreloadFeedRate(); }

class OpeningPlayTest : public test_support::TitleRun {
protected:
    // What a screen showed once displayed: the screen its probe names, the
    // frame, and its proxies that found no actor.
    struct Shown {
        std::string probe;
        RecordedFrame frame;
        Names unbound;
    };
    Shown Look() const {
        return {std::string(ProbedScreen().value_or("none")), Snapshot(), UnboundProxies()};
    }
    static void ExpectShown(const Shown& shown, const char* screen, const GoldenFrame& golden) {
        SCOPED_TRACE(screen);
        EXPECT_EQ(shown.probe, screen);
        EXPECT_EQ(shown.unbound, Names{});
        test_support::ExpectGoldenFrame(shown.frame, golden);
    }
};

TEST_F(OpeningPlayTest, TheSampleRunsByItselfFromTheBumpersThroughTheTitleMovieToTheSignIn) {
    BootAt("scr_8xb1");
    Shown publisher, maker, title_movie, sign_in;
    uint32_t read_ahead_in_movie = 1;
    uint32_t read_ahead_after = 0;
    std::vector<Step> steps;
    steps.push_back({"the publisher's bumper", Displayed("scr_8xb1"), [&] { publisher = Look(); }});
    steps.push_back({"its movie's end", ClipEnded("mov_8xb1_PellamBumper"), [] {}});
    steps.push_back({"the maker's bumper", Displayed("scr_8xb2"), [&] { maker = Look(); }});
    steps.push_back({"the title movie", Displayed("scr_8xt1"), [&] {
                         title_movie = Look();
                         read_ahead_in_movie = ReadAhead();
                     }});
    steps.push_back({"the sign-in", Displayed("scr_8xp1"), [&] {
                         sign_in = Look();
                         read_ahead_after = ReadAhead();
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{"scr_8xb1", "scr_8xb2", "scr_8xt1", "scr_8xp1"}));

    const GoldenFrame golden[] = {
        {"publisher's bumper", 0x1e4fd82bd30b3d8full},
        {"maker's bumper", 0x50da40261df07914ull},
        {"title movie", 0xe56e9bc07bd41925ull},
    };
    ExpectShown(publisher, "scr_8xb1", golden[0]);
    ExpectShown(maker, "scr_8xb2", golden[1]);
    ExpectShown(title_movie, "scr_8xt1", golden[2]);
    // The sign-in: its probe and its proxies (its frames are the sign-in's
    // play test's).
    EXPECT_EQ(sign_in.probe, "scr_8xp1");
    EXPECT_EQ(sign_in.unbound, Names{});
    EXPECT_EQ(read_ahead_in_movie, 0u) << "the title movie reads its movie without read-ahead";
    EXPECT_EQ(read_ahead_after, ContextManager::kDefaultPreloadFeedRate);
}

TEST_F(OpeningPlayTest, SpaceOnThePublishersBumperGoesStraightToTheSignIn) {
    BootAt("scr_8xb1");
    std::string probe;
    std::vector<Step> steps;
    steps.push_back({"the publisher's bumper", Displayed("scr_8xb1"), [&] { Key(' '); }});
    steps.push_back({"the sign-in", Displayed("scr_8xp1"), [&] {
                         probe = std::string(ProbedScreen().value_or("none"));
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(ScreensShown(), (Names{"scr_8xb1", "scr_8xp1"}));
    EXPECT_EQ(probe, "scr_8xp1");
}

TEST_F(OpeningPlayTest, APressOnTheMakersMovieCutsItShort) {
    BootAt("scr_8xb2");
    std::vector<Step> steps;
    steps.push_back({"the maker's bumper", Displayed("scr_8xb2"), [&] { Click("hsp_8xb2_exitScreen"); }});
    steps.push_back({"the title movie", Displayed("scr_8xt1"), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(ScreensShown(), (Names{"scr_8xb2", "scr_8xt1"}));
}

// The names scroll up through their window over the scroll's 82 seconds;
// half way through, a key ends the credits.
TEST_F(OpeningPlayTest, TheCreditsScrollTheirNamesAndAKeyEndsThem) {
    BootAt("scr_8xc1");
    // Longer passes, so the scroll takes fewer of them.
    SetPassStep(20'000);
    Shown credits;
    std::optional<RecordedFrame> half_way;
    double scrolled_for = 0.0;
    double displayed_at = 0.0;
    std::vector<Step> steps;
    steps.push_back({"the credits", Displayed("scr_8xc1"), [&] {
                         credits = Look();
                         displayed_at = ClockSeconds();
                     }});
    steps.push_back({"41 s of the scroll", SecondsLater(41.0), [&] {
                         half_way = Snapshot();
                         scrolled_for = ClockSeconds() - displayed_at;
                         Key('a');
                     }});
    steps.push_back({"the sign-in", Displayed("scr_8xp1"), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(ScreensShown(), (Names{"scr_8xc1", "scr_8xp1"}));

    const GoldenFrame golden[] = {
        {"credits", 0x8ac765d626775abdull},
        {"credits at 41 s", 0xd5fe1e3329b5db5dull},
    };
    ExpectShown(credits, "scr_8xc1", golden[0]);
    ASSERT_TRUE(half_way.has_value());
    EXPECT_GE(scrolled_for, 41.0);
    EXPECT_LT(scrolled_for, 41.1);
    test_support::ExpectGoldenFrame(*half_way, golden[1]);
}

}  // namespace
}  // namespace vardo
