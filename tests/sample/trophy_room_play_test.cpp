// The sample's trophy room played end to end through the end-to-end kit,
// over awards in which the current player holds the fastest speed and the
// most crashes: from the hub into the room, where the opening plays first;
// both halves of the top ten, the headline and each award have their golden
// frames, with the two lit trophies among the dark ones on the shelf; the
// door opens under the pointer and leads to the press room. No proxy of the
// room is unbound.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "sample/sample_title.h"
#include "tests/support/golden_frames.h"
#include "tests/support/placeholder_screen.h"
#include "tests/support/title_run.h"
#include "title/framework/screens/root_document.h"
#include "title/screens/trophy/trophy_room_screen.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;
using T = TrophyRoomScreen;

constexpr const char* kHub = "scr_8xn1";
constexpr const char* kTrophyRoom = "scr_8x40";
constexpr const char* kPressRoom = "scr_8x41";

// Player 0 holds the fastest speed and the most crashes.
constexpr const char* kAwards =
    "[Top10]\n"
    "0T=60\n0N=ANA\n0U=0\n1T=50\n1N=VARDO JOE\n1U=-1\n2T=45\n2N=SUZY\n2U=-1\n3T=40\n3N=MIKO\n3U=-1\n"
    "4T=35\n4N=THADD\n4U=-1\n5T=30\n5N=LUG\n5U=-1\n6T=25\n6N=ROSE\n6U=-1\n7T=20\n7N=KNOCKS\n7U=-1\n"
    "8T=15\n8N=RUSTY\n8U=-1\n9T=10\n9N=RAT BOY\n9U=-1\n"
    "[FAS]\nT=60\nN=ANA\nU=0\n"
    "[FF]\nT=600\nN=POPS\nU=-1\n"
    "[LR]\nT=3000\nN=THADD\nU=-1\n"
    "[MC]\nC=14\nN=ANA\nU=0\n"
    "[PW]\nN=ANA\nU=0\n";

class TrophyRoomPlayTest : public test_support::TitleRun {
protected:
    T* Room() const { return dynamic_cast<T*>(DocumentScreen()); }
    // The room's window shows the board, and a frame has been drawn since.
    std::function<bool()> WindowShows(int32_t window) {
        return [this, window] { return Room() != nullptr && Room()->ShownWindow() == window; };
    }
    std::function<bool()> AwardShows(TrophyAward award) {
        return [this, award] { return Room() != nullptr && Room()->CurrentAward() == award; };
    }
    std::function<bool()> SecondHalfShows() {
        return [this] { return Room() != nullptr && Room()->TopTenHalf() == 1; };
    }
    // The arrow's sound has been quiet for a few passes: a press waiting on
    // it has acted.
    std::function<bool()> ArrowSoundOver() {
        return [quiet = std::make_shared<int>(0)] {
            *quiet = IsPlaying(T::kArrowSoundName) ? 0 : *quiet + 1;
            return *quiet > 30;
        };
    }
    // The colour entry inside a trophy's frame on the shelf.
    uint8_t ShelfEntry(const RecordedFrame& frame, int award) const {
        const Rect place = sample::TrophyRect(award);
        return frame.indices.at(static_cast<size_t>((place.y + 8) * 640 + place.x + 8));
    }
};

TEST_F(TrophyRoomPlayTest, FromTheHubThroughTheBoardsAndOutByTheDoor) {
    sample::SampleTitleOptions options;
    options.user_files = {{"Awards.ini", kAwards}};
    BootAt(kHub, options);
    Names unbound{"not looked at"};
    bool opening_played = false;
    bool gears_turned = false;
    std::vector<std::pair<std::string, RecordedFrame>> frames;
    // A frame of the shelf alone: no idle movie over its fastest-speed trophy.
    std::optional<RecordedFrame> shelf;
    const auto snap = [&](const char* name) {
        frames.emplace_back(name, Snapshot());
        if (!shelf && !IsPlaying(T::kIdleMovieNames[T::kFastestSpeedIdleMovie])) shelf = frames.back().second;
    };
    const auto drawn = [&] { return SecondsLater(0.3); };
    std::vector<Step> steps;
    steps.push_back({"the hub's greeting", ClipEnded("mov_8xn1_Opening2"), [&] {
                         Document()->current_player_slot = 0;
                         Click("hsp_8xn1_press");
                     }});
    steps.push_back({"the trophy room", ProbeShows(kTrophyRoom), [&] { unbound = UnboundProxies(); }});
    steps.push_back({"the opening", ClipEnded(T::kOpeningName), [&] { opening_played = true; }});
    steps.push_back({"the top ten drawn", drawn(), [&] {
                         snap("trophy room top ten, first half");
                         Click("hsp_8x40_right");
                     }});
    steps.push_back({"the second half", SecondHalfShows(), [] {}});
    steps.push_back({"the second half drawn", drawn(), [&] {
                         snap("trophy room top ten, second half");
                         Click("hsp_8x40_headlines");
                     }});
    steps.push_back({"the headline", WindowShows(T::kHeadlinesWindow), [] {}});
    steps.push_back({"the headline drawn", drawn(), [&] {
                         snap("trophy room headline");
                         Click("hsp_8x40_awards");
                     }});
    steps.push_back({"the awards", WindowShows(T::kAwardsWindow), [] {}});
    for (const TrophyAward award : {kFastestSpeedTrophy, kFastestFinishTrophy, kMostCrashesTrophy}) {
        static const char* const kNames[] = {"trophy room longest race", "trophy room fastest speed",
                                             "trophy room fastest finish", "trophy room most crashes"};
        steps.push_back({"an award drawn", drawn(), [&, award] {
                             snap(kNames[award - 1]);
                             Click("hsp_8x40_right");
                         }});
        steps.push_back({"the next award", AwardShows(award), [] {}});
    }
    steps.push_back({"the last award drawn", drawn(), [&] {
                         snap("trophy room most crashes");
                         PointAt(CentreOf(T::kDoorName));
                     }});
    steps.push_back({"the door open", [] { return IsPlaying(T::kGearsName); }, [&] {
                         gears_turned = true;
                         Click(T::kDoorName);
                     }});
    steps.push_back({"the press room", Displayed(kPressRoom), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kHub, kTrophyRoom, kPressRoom}));
    EXPECT_EQ(unbound, Names{});
    EXPECT_TRUE(opening_played);
    EXPECT_TRUE(gears_turned);
    ASSERT_NE(Document(), nullptr);
    EXPECT_TRUE(Document()->trophy_room_visited);

    // Lit where the player holds the award, dark elsewhere.
    ASSERT_TRUE(shelf.has_value());
    for (int award = 0; award < kTrophyAwardCount; ++award) {
        const bool lit = award == kFastestSpeedTrophy || award == kMostCrashesTrophy;
        const T::AwardNames& names = T::kAwards[static_cast<size_t>(award)];
        EXPECT_EQ(ShelfEntry(*shelf, award),
                  test_support::PlaceholderColourEntry(lit ? names.lit_trophy : names.dark_trophy))
            << names.lit_trophy;
    }
    const GoldenFrame golden[] = {
        {"trophy room top ten, first half", 0x4679457887c24e14ull},
        {"trophy room top ten, second half", 0x4eae2af31f0e15e6ull},
        {"trophy room headline", 0x5a92a9ae7779f4e8ull},
        {"trophy room longest race", 0x611aef1fdb9e2054ull},
        {"trophy room fastest speed", 0x200cb07b505b446cull},
        {"trophy room fastest finish", 0x3f8af85ec2fd3d18ull},
        {"trophy room most crashes", 0x88966f3f96637e96ull},
    };
    ASSERT_EQ(frames.size(), std::size(golden));
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].first);
        EXPECT_EQ(frames[i].first, golden[i].name);
        test_support::ExpectGoldenFrame(frames[i].second, golden[i]);
    }
}

// The window and arrow buttons share one sound, and each acts at its end.
// A press that starts it again before its end (a quick second press on an
// arrow, or another button) cuts the sound before short: the button that
// pressed last still acts when its own sound ends.
TEST_F(TrophyRoomPlayTest, APressBeforeTheArrowsSoundEndsStillActs) {
    sample::SampleTitleOptions options;
    options.user_files = {{"Awards.ini", kAwards}};
    BootAt(kHub, options);
    std::optional<TrophyAward> after_double_press;
    std::optional<int32_t> after_two_buttons;
    std::vector<Step> steps;
    steps.push_back({"the hub's greeting", ClipEnded("mov_8xn1_Opening2"), [&] {
                         Document()->current_player_slot = 0;
                         Document()->trophy_room_visited = true;
                         Click("hsp_8xn1_press");
                     }});
    steps.push_back({"the trophy room", Displayed(kTrophyRoom), [&] { Click("hsp_8x40_awards"); }});
    steps.push_back({"the awards", WindowShows(T::kAwardsWindow), [&] {
                         Click("hsp_8x40_right");
                         Click("hsp_8x40_right");
                     }});
    steps.push_back({"the double press over", ArrowSoundOver(), [&] {
                         after_double_press = Room()->CurrentAward();
                         Click("hsp_8x40_right");
                     }});
    steps.push_back({"the arrow's sound playing", After(2), [&] { Click("hsp_8x40_headlines"); }});
    steps.push_back({"the two presses over", ArrowSoundOver(), [&] {
                         after_two_buttons = Room()->ShownWindow();
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(after_double_press, kFastestSpeedTrophy) << "the second press acts once, at the sound's end";
    EXPECT_EQ(after_two_buttons, T::kHeadlinesWindow) << "the button pressed last acts";
}

}  // namespace
}  // namespace vardo
