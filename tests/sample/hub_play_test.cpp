// The sample's hub played end to end through the end-to-end kit: a new
// player signs in and is greeted under the interrupt cover before the idle
// movies come; the blimp bobs and help makes the main buttons blink; the
// race, layout and return buttons lead where they should; after a race the
// blimp leads through the interlude back into the race. Its frames have
// their golden hashes, and no proxy of the hub or the interlude is unbound.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/title/context_manager.h"
#include "sample/sample_title.h"
#include "tests/support/golden_frames.h"
#include "tests/support/title_run.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;

constexpr const char* kSignIn = "scr_8xp1";
constexpr const char* kHub = "scr_8xn1";
constexpr const char* kLoadTrack = "scr_8x11";
constexpr const char* kRaceSetup = "scr_8x12";
constexpr const char* kInterlude = "scr_8x50";
constexpr const char* kRace = "scr_8x10";

constexpr const char* kIdleMovies[] = {
    "mov_8xn1_Rec_40", "mov_8xn1_Rec_4",  "mov_8xn1_Rec_38", "mov_8xn1_Rec_6",  "mov_8xn1_Rec_42", "mov_8xn1_Rec_42",
    "mov_8xn1_Rec_10", "mov_8xn1_Rec_36", "mov_8xn1_Rec_13", "mov_8xn1_Rec_35", "mov_8xn1_Rec_37", "mov_8xn1_Rec_11",
    "mov_8xn1_Rec_39", "mov_8xn1_Rec_12", "mov_8xn1_Rec_41", "mov_8xn1_Rec_7",  "mov_8xn1_Rec_43"};

uint32_t ReadAhead() { return ContextManager::Instance()->PreloadFeedRate(); }

class HubPlayTest : public test_support::TitleRun {
protected:
    static bool Asks(std::string_view actor_name, uint16_t method) {
        Actor* actor = ActorNamed(actor_name);
        if (actor == nullptr) return false;
        ScriptValue answer;
        actor->HandleMethod(method, answer, 0, nullptr);
        return answer.IsTrue();
    }
    static bool Visible(std::string_view actor) { return Asks(actor, method_ids::kIsVisible); }
    bool InterruptCoverOn() const {
        return Document() != nullptr && Document()->InterruptCover() != nullptr &&
               Document()->InterruptCover()->IsMouseEnabled();
    }
    static int32_t TopOf(std::string_view actor) { return CornerOf(actor).y; }
    static Point CornerOf(std::string_view name) {
        const auto* actor = dynamic_cast<const SpatialActor*>(ActorNamed(name));
        return actor != nullptr ? Point(actor->Bounds().x, actor->Bounds().y) : Point(-1000, -1000);
    }
    // The idle movie that plays; none while none does.
    static std::optional<std::string> IdleMovie() {
        for (const char* movie : kIdleMovies) {
            if (IsPlaying(movie)) return movie;
        }
        return std::nullopt;
    }
    // Out of the way of every button.
    void PointAway() { PointAt(Point(320, 460)); }
};

// A new player signs in: the hub greets with the first opening movie under
// the interrupt cover, then the seeded scheduler's idle movies come.
TEST_F(HubPlayTest, ANewPlayerIsGreetedAndThenTheIdleMoviesCome) {
    BootAt(kSignIn);
    Names unbound{"not looked at"};
    RecordedFrame faded_in, greeting;
    bool covered_while_greeting = false;
    uint32_t read_ahead = 1;
    std::optional<std::string> idle;
    std::vector<Step> steps;
    steps.push_back({"the sign-in", Displayed(kSignIn), [] {}});
    steps.push_back({"the prompt", ClipEnded("snd_8xp1_JustTypeInYourName"), [&] {
                         Type("Ana");
                         Key('\r');
                     }});
    steps.push_back({"the hub", ProbeShows(kHub), [&] {
                         faded_in = Snapshot();
                         unbound = UnboundProxies();
                         read_ahead = ReadAhead();
                     }});
    steps.push_back({"the greeting under way", SecondsLater(1.0), [&] {
                         covered_while_greeting = IsPlaying("mov_8xn1_Opening1") && InterruptCoverOn();
                         greeting = Snapshot();
                     }});
    steps.push_back({"the greeting", ClipEnded("mov_8xn1_Opening1"), [] {}});
    steps.push_back({"an idle movie", [] { return IdleMovie().has_value(); }, [&] {
                         idle = IdleMovie();
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kSignIn, kHub}));
    EXPECT_EQ(unbound, Names{});
    EXPECT_EQ(read_ahead, 0u);
    EXPECT_TRUE(covered_while_greeting);
    EXPECT_EQ(idle, std::optional<std::string>("mov_8xn1_Rec_42"));
    ASSERT_NE(Document(), nullptr);
    EXPECT_TRUE(Document()->hub_intro_played);

    const GoldenFrame golden[] = {
        {"hub faded in", 0x40599946eff94ffcull},
        {"hub greeting", 0x9bc2b53b1da3c003ull},
    };
    test_support::ExpectGoldenFrame(faded_in, golden[0]);
    test_support::ExpectGoldenFrame(greeting, golden[1]);
}

// The blimp at the top of its bob; then help: the preview, and after it
// the main buttons' highlights blinking while the pointer is away.
TEST_F(HubPlayTest, TheBlimpBobsAndHelpMakesTheMainButtonsBlink) {
    BootAt(kHub);
    RecordedFrame blimp_top, blinking;
    int32_t highest = 0, lowest = 0;
    bool blinked_off = false;
    std::vector<Step> steps;
    steps.push_back({"the greeting", ClipEnded("mov_8xn1_Opening2"), [] {}});
    steps.push_back({"the blimp at its top", [] { return TopOf("img_8xn1_blimp") == -5; },
                     [&] { blimp_top = Snapshot(); }});
    steps.push_back({"the blimp at its bottom",
                     [&] {
                         highest = std::min(highest, TopOf("img_8xn1_blimp"));
                         lowest = std::max(lowest, TopOf("img_8xn1_blimp"));
                         return lowest == 5;
                     },
                     [&] {
                         Click("hsp_8x00_help");
                         PointAway();
                     }});
    steps.push_back({"the highlights off", [] { return !Visible("img_8xn1_hlite_race"); },
                     [&] { blinked_off = !Visible("img_8xn1_hlite_tech"); }});
    steps.push_back({"the highlights on again", [] { return Visible("img_8xn1_hlite_race"); }, [] {}});
    steps.push_back({"drawn", SecondsLater(0.1), [&] {
                         blinking = Snapshot();
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(highest, -5);
    EXPECT_TRUE(blinked_off);

    const GoldenFrame golden[] = {
        {"hub blimp at its top", 0x25c0d90f0eafc048ull},
        {"hub main buttons blinking", 0x03944106f0e72446ull},
    };
    test_support::ExpectGoldenFrame(blimp_top, golden[0]);
    test_support::ExpectGoldenFrame(blinking, golden[1]);
}

// The layout button leads after its movie to the track layouts, the race
// button to the race setup, each with its race path; the return button
// leads back to the sign-in. The read-ahead is back once the hub has gone.
TEST_F(HubPlayTest, TheButtonsLeadWhereTheySay) {
    BootAt(kHub);
    int32_t path_at_layouts = -1, path_at_setup = -1;
    uint32_t read_ahead_at_layouts = 0;
    bool movie_played = false;
    std::vector<Step> steps;
    steps.push_back({"the greeting", ClipEnded("mov_8xn1_Opening2"), [&] { Click("hsp_8xn1_layout"); }});
    steps.push_back({"the layout movie", ClipEnded("mov_8xn1_Layout"), [&] { movie_played = true; }});
    steps.push_back({"the track layouts", Displayed(kLoadTrack), [&] {
                         path_at_layouts = Document()->race_path;
                         read_ahead_at_layouts = ReadAhead();
                     }});
    // Its introduction, heard once a run, takes the first click.
    steps.push_back({"the track layouts' introduction", ClipEnded("snd_8x11sv100"),
                     [&] { Click("hsp_8x00_return"); }});
    steps.push_back({"the hub again", Displayed(kHub), [&] { Click("hsp_8xn1_race"); }});
    steps.push_back({"the race setup", Displayed(kRaceSetup), [&] { path_at_setup = Document()->race_path; }});
    // Its welcome, heard once a run, takes the first click.
    steps.push_back({"the race setup's welcome", ClipEnded("snd_8x12sv300"), [&] { Click("hsp_8x00_return"); }});
    steps.push_back({"the hub once more", Displayed(kHub), [&] { Click("hsp_8x00_return"); }});
    steps.push_back({"the sign-in", Displayed(kSignIn), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(ScreensShown(), (Names{kHub, kLoadTrack, kHub, kRaceSetup, kHub, kSignIn}));
    EXPECT_TRUE(movie_played);
    EXPECT_EQ(path_at_layouts, 0);
    EXPECT_EQ(path_at_setup, 1);
    EXPECT_EQ(read_ahead_at_layouts, ContextManager::kDefaultPreloadFeedRate);
}

// After a race the blimp leads to the interlude; its movie's end flies the
// blimp back into the race, resumed.
TEST_F(HubPlayTest, AfterARaceTheBlimpLeadsThroughTheInterludeBackIntoTheRace) {
    BootAt(kHub);
    // The race's own resume is not looked at here: a stand-in receives it.
    UseStandIns({kRace});
    Names unbound_hub{"not looked at"}, unbound_interlude{"not looked at"};
    RecordedFrame see_saw;
    int32_t terrain_top = 0;
    int32_t transition = RootDocument::kNoTransition;
    int32_t mode_in_race = -1;
    std::vector<Step> steps;
    steps.push_back({"the greeting", ClipEnded("mov_8xn1_Opening2"), [&] {
                         unbound_hub = UnboundProxies();
                         Document()->award_results.margin_class = kCloseMargin;
                         Click("hsp_8xn1_blimp");
                     }});
    steps.push_back({"the interlude", ProbeShows(kInterlude), [&] { unbound_interlude = UnboundProxies(); }});
    steps.push_back({"mid see-saw", SecondsLater(0.5), [&] {
                         terrain_top = TopOf("img_8x50_Rural");
                         see_saw = Snapshot();
                     }});
    steps.push_back({"the interlude's movie", ClipEnded("mov_8x50_opening"),
                     [&] { transition = Document()->GetTransitionMode(); }});
    steps.push_back({"the race", Displayed(kRace), [&] {
                         mode_in_race = Document()->race_mode;
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(ScreensShown(), (Names{kHub, kInterlude, kRace}));
    EXPECT_EQ(unbound_hub, Names{});
    EXPECT_EQ(unbound_interlude, Names{});
    EXPECT_LT(terrain_top, 0);
    EXPECT_GT(terrain_top, -50);
    EXPECT_EQ(transition, RootDocument::kBlimp);
    EXPECT_EQ(mode_in_race, 3);
    EXPECT_FALSE(Document()->race_exited) << "the interlude came after the hub, not the race";

    test_support::ExpectGoldenFrame(see_saw, GoldenFrame{"interlude mid see-saw", 0xb5583d4654f3ce62ull});
}

}  // namespace
}  // namespace vardo
