// Whole races on the race screen over the sample title, end to end on the
// headless screen and the kit's clock: the document's race fields set as
// the race setup leaves them and the race entered through the arches.
// Time trial: the keys explained the first time and OK by Enter; the
// opening sound, 2.0 s, the start; a playback list drives the car two laps
// round the first stock track to the finish, the celebration and the
// race-again question, whose Ok races again straight from the opening
// sound. Versus: the computer wins, and its win is celebrated and
// announced. Two players: P pauses and resumes; No way leaves for the hub
// with the race-exit flag set. Esc and P count only between the start and
// the finish.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/shell/player_app.h"
#include "tests/support/golden_frames.h"
#include "tests/support/placeholder_screen.h"
#include "tests/support/playback_words.h"
#include "tests/support/race_hand_over.h"
#include "tests/support/title_run.h"
#include "title/race/control/race_controller.h"
#include "title/race/screen/race_screen.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;

constexpr const char* kCredits = "scr_8xc1";
constexpr const char* kHub = "scr_8xn1";
constexpr const char* kRace = "scr_8x10";
constexpr int16_t kLaps = 2;

// Full throttle throughout (the one word loops): the road's edges take the
// car round the loop.
const std::vector<int32_t> kWords = test_support::PlaybackWords({{1, test_support::kAccelerateWord}});
constexpr int32_t kCrawl = 40;
constexpr const char* kVersusSayings[] = {"snd_chad_VersusWon1", "snd_chad_VersusWon2", "snd_chad_VersusWon3"};

class RaceFlowPlayTest : public test_support::TitleRun {
protected:
    RaceScreen* Race() const { return dynamic_cast<RaceScreen*>(DocumentScreen()); }
    RaceController* Controller() const { return Race() != nullptr ? Race()->Controller() : nullptr; }
    static bool Drawn() { return !StageRefresher::Instance()->HasDirty(); }
    static bool Shown(std::string_view name) {
        const auto* actor = dynamic_cast<const SpatialActor*>(ActorNamed(name));
        return actor != nullptr && actor->IsVisible();
    }

    // The hand-over, then the way the race setup leaves: through the arches.
    void EnterRace(RaceMode mode) {
        test_support::HandOverRace(*Document(), mode, 0, kLaps);
        DocumentScreen()->LeaveWithTransition(kRace, RootDocument::kArch);
    }
    // Player 1's keys from the words, player 2's (in two-player mode) none.
    void PlayBack(const std::vector<int32_t>& words) {
        for (ShortPtrList<int32_t>& list : Document()->input_lists) list.ClearOwned();
        for (const int32_t word : words) Document()->input_lists[0].Append(new int32_t(word));
        Controller()->SetInputMode(RaceReferee::InputMode::kPlayback);
    }
    // The keys' explanation is up, faded in and drawn.
    std::function<bool()> KeysExplained() {
        return [this, in = ProbeShows(kRace)] { return Race() != nullptr && IsPlaying("snd_chad_keys") && in() && Drawn(); };
    }
    std::function<bool()> Started() {
        return [this] { return Race() != nullptr && Race()->RaceStarted(); };
    }
    std::function<bool()> Finished() {
        return [this] { return Controller() != nullptr && Controller()->Winner() != 0; };
    }
    // The keys explained and OK pressed by Enter, in the mode.
    void StartRace(std::vector<Step>& steps, RaceMode mode, const std::vector<int32_t>& words) {
        steps.push_back({"the credits", Displayed(kCredits), [this, mode] { EnterRace(mode); }});
        steps.push_back({"the keys", KeysExplained(), [this, words] {
                             if (!words.empty()) PlayBack(words);
                             Key('\r');
                         }});
    }
};

struct TimeTrial {
    std::vector<RecordedFrame> shots;
    bool keys_picture = false;
    bool keys_saying_stopped = false;
    double opening_ended = 0;
    double started = 0;
    bool left_before_the_start = false;
    uint32_t finish_tenths = 0;
    int16_t winner = 0;
    bool flag = false;
    bool left_after_the_finish = false;
    bool paused_after_the_finish = true;
    bool celebration_shown = false;
    bool saying_in_time_trial = true;
    bool asked_again = false;
    bool explained_again = true;
    uint32_t second_start_tenths = 1;
    bool exited = true;
};

TEST_F(RaceFlowPlayTest, ATimeTrialFromItsKeysThroughTwoLapsToItsFinishAndAgain) {
    BootAt(kCredits);
    SetPassStep(5'000);
    SetMostPasses(100'000);
    TimeTrial race;
    const auto shoot = [&] { race.shots.push_back(Snapshot()); };
    const auto win_saying = [] {
        for (const char* name : {"snd_chad_Player1Won", "snd_chad_Player2Won", "snd_chad_VersusWon1",
                                 "snd_chad_VersusWon2", "snd_chad_VersusWon3"}) {
            if (IsPlaying(name)) return true;
        }
        return false;
    };
    std::vector<Step> steps;
    steps.push_back({"the credits", Displayed(kCredits), [&] { EnterRace(kTimeTrial); }});
    steps.push_back({"the keys", KeysExplained(), [&] {
                         shoot();
                         race.keys_picture = Shown("img_8x10_keys1") && Shown("spr_8x10_ok");
                         PlayBack(kWords);
                         Key('\r');
                     }});
    steps.push_back({"the opening", [&] { return IsPlaying("snd_opening"); },
                     [&] { race.keys_saying_stopped = !IsPlaying("snd_chad_keys") && !Shown("img_8x10_keys1"); }});
    steps.push_back({"the opening's end", ClipEnded("snd_opening"), [&] {
                         race.opening_ended = ClockSeconds();
                         Key(27);
                     }});
    steps.push_back({"the start", Started(), [&] {
                         race.started = ClockSeconds();
                         race.left_before_the_start = ScreensShown().back() != kRace;
                     }});
    steps.push_back({"mid-race", [&] { return Controller()->ClockTenths() >= 100 && Drawn(); }, shoot});
    steps.push_back({"the finish", [&] { return Controller()->Winner() != 0; }, [&] {
                         race.finish_tenths = Controller()->ClockTenths();
                         race.winner = Controller()->Winner();
                         Key(27);
                         Key('p');
                     }});
    steps.push_back({"the celebration", [&] { return IsPlaying("mov_8x10_celeb1"); }, [&] {
                         race.flag = Shown("img_8x10_checkFlag");
                         race.celebration_shown = Shown("mov_8x10_celeb1");
                         race.left_after_the_finish = ScreensShown().back() != kRace;
                         race.paused_after_the_finish = Race()->IsPaused();
                     }});
    steps.push_back({"the race-again question", [&] { return IsPlaying("snd_chad_raceAgain") && Drawn(); }, [&] {
                         shoot();
                         race.saying_in_time_trial = win_saying();
                         race.asked_again = Shown("img_8x10_raceAgain") && Shown("spr_8x10_raceAgainOk") &&
                                            Shown("spr_8x10_raceAgainNoWay") && !Shown("img_8x10_checkFlag");
                         Click("hsp_8x10_raceAgainOk");
                     }});
    steps.push_back({"the second opening", [&] { return IsPlaying("snd_opening"); }, [&] {
                         race.explained_again = IsPlaying("snd_chad_keys") || Shown("img_8x10_keys1");
                         race.second_start_tenths = Controller()->ClockTenths();
                     }});
    steps.push_back({"the second start", Started(), [&] { Key(27); }});
    steps.push_back({"the hub", Displayed(kHub), [&] {
                         race.exited = Document()->race_exited;
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kCredits, kRace, kHub}));

    EXPECT_TRUE(race.keys_picture);
    EXPECT_TRUE(race.keys_saying_stopped) << "OK stops the explanation";
    EXPECT_GE(race.started - race.opening_ended, 2.0);
    EXPECT_LT(race.started - race.opening_ended, 2.1);
    EXPECT_FALSE(race.left_before_the_start) << "Esc before the start";
    // Two laps of the loop at the car's pace, not a lap a tick.
    EXPECT_EQ(race.winner, 1);
    EXPECT_GT(race.finish_tenths, 200u);
    EXPECT_TRUE(race.flag);
    EXPECT_FALSE(race.left_after_the_finish) << "Esc after the finish";
    EXPECT_FALSE(race.paused_after_the_finish) << "P after the finish";
    EXPECT_TRUE(race.celebration_shown);
    EXPECT_FALSE(race.saying_in_time_trial);
    EXPECT_TRUE(race.asked_again);
    EXPECT_FALSE(race.explained_again);
    EXPECT_EQ(race.second_start_tenths, 0u) << "Ok puts the race back on its start line";
    EXPECT_FALSE(race.exited) << "Esc is no answer to the question";

    const GoldenFrame goldens[] = {
        {"time trial keys", 0x7edc3ae85f87e75bull},
        {"time trial mid-race", 0x2e08c36f8bddbccaull},
        {"time trial race again", 0x54d5ee3f6a1a7b13ull},
    };
    ASSERT_EQ(race.shots.size(), std::size(goldens));
    for (size_t i = 0; i < race.shots.size(); ++i) test_support::ExpectGoldenFrame(race.shots[i], goldens[i]);
}

// Player 1 crawls (a car left standing would have the computer wait for it
// three tiles on) and the computer, on its seeded generator, wins. Its celebration, "img_winner_tt" and one of the three
// sayings; then the question.
TEST_F(RaceFlowPlayTest, InVersusTheComputersWinIsCelebratedAndAnnounced) {
    BootAt(kCredits);
    Seed(7);
    SetPassStep(5'000);
    SetMostPasses(100'000);
    int16_t winner = 0;
    bool winner_picture = false;
    bool celebration_drawn = false;
    bool last_frame_stays = false;
    std::optional<RecordedFrame> last_frame;
    std::vector<std::string> sayings;
    bool asked = false;
    std::vector<Step> steps;
    StartRace(steps, kVersus, {});
    // Player 1 keeps to a crawl: the accelerator held below the speed, let
    // go above it.
    StageKey up;
    up.arrow = kKeyUpArrow;
    bool holding = false;
    steps.push_back({"the start", Started(), [] {}});
    steps.push_back({"the finish",
                     [&, finished = Finished()] {
                         const bool slow = Race()->Player(1)->Speed() < kCrawl;
                         if (slow != holding) {
                             holding = slow;
                             if (slow) {
                                 host_.input->KeyPressed(up);
                             } else {
                                 host_.input->KeyReleased(up);
                             }
                         }
                         return finished();
                     },
                     [&] {
                         if (holding) host_.input->KeyReleased(up);
                         winner = Controller()->Winner();
                     }});
    steps.push_back({"the celebration", [&] { return IsPlaying("mov_8x10_celeb2"); }, [] {}});
    steps.push_back({"its last frame",
                     [&, later = SecondsLater(1.92)] { return later() && IsPlaying("mov_8x10_celeb2") && Drawn(); },
                     [&] {
                         last_frame = Snapshot();
                         // A corner of the movie, clear of the flag waver.
                         celebration_drawn = last_frame->indices[20 * 640 + 20] ==
                                             test_support::PlaceholderColourEntry("mov_8x10_celeb2");
                         winner_picture = Shown("img_winner_tt") && !Shown("img_winner_p2");
                     }});
    steps.push_back({"the saying", [&] { return !IsPlaying("mov_8x10_celeb2") && Drawn(); }, [&] {
                         // The movie has ended; its last frame stays.
                         last_frame_stays = Snapshot().indices[20 * 640 + 20] ==
                                            test_support::PlaceholderColourEntry("img_8x10_LastFrameCeleb2");
                         for (const char* saying : kVersusSayings) {
                             if (IsPlaying(saying)) sayings.push_back(saying);
                         }
                     }});
    steps.push_back({"the question", [&] { return IsPlaying("snd_chad_raceAgain"); }, [&] {
                         asked = Shown("img_8x10_raceAgain");
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(winner, 2);
    EXPECT_TRUE(winner_picture);
    EXPECT_TRUE(celebration_drawn) << "in front of the race";
    EXPECT_TRUE(last_frame_stays);
    EXPECT_EQ(sayings.size(), 1u) << "one of the three";
    EXPECT_FALSE(IsPlaying("snd_chad_Player2Won"));
    EXPECT_TRUE(asked);
    ASSERT_TRUE(last_frame.has_value());
    test_support::ExpectGoldenFrame(*last_frame, {"versus winner on its last frame", 0xb0dd7a5fb290c9e7ull});
}

// Two players, player 1 driving and player 2 standing: P pauses (a repeat
// of it changes nothing, and the race's ticks move nothing) and P again
// resumes, with the ambient sound back; player 1's win, its saying, and No
// way leaves for the hub with the race-exit flag set.
TEST_F(RaceFlowPlayTest, TwoPlayersPauseAndResumeAndNoWayLeavesTheRace) {
    BootAt(kCredits);
    SetPassStep(5'000);
    SetMostPasses(100'000);
    struct Pause {
        bool paused = false, picture = false, ambient = true;
        uint32_t tenths = 0;
        int32_t y = 0;
    } pause, held, resumed;
    const auto note = [&](Pause& at) {
        at = {Race()->IsPaused(), Shown("img_paused"), IsPlaying("snd_jungle_ambient_nofx"), Controller()->ClockTenths(),
              Race()->Player(1)->CentreY()};
    };
    bool ambient_before = false;
    int16_t winner = 0;
    bool saying = false;
    bool exited = false;
    std::vector<Step> steps;
    StartRace(steps, kTwoPlayers, kWords);
    steps.push_back({"the start", Started(), [] {}});
    steps.push_back({"racing", [&] { return Controller()->ClockTenths() >= 30; }, [&] {
                         ambient_before = IsPlaying("snd_jungle_ambient_nofx");
                         Key('p');
                     }});
    steps.push_back({"paused", After(40), [&] {
                         note(pause);
                         Key('p', true);
                     }});
    steps.push_back({"held", After(40), [&] {
                         note(held);
                         Key('P');
                     }});
    steps.push_back({"resumed", After(2), [&] { note(resumed); }});
    steps.push_back({"the finish", Finished(), [&] { winner = Controller()->Winner(); }});
    steps.push_back({"the saying", [&] { return IsPlaying("snd_chad_Player1Won"); }, [&] { saying = true; }});
    steps.push_back({"the question", [&] { return IsPlaying("snd_chad_raceAgain"); },
                     [&] { Click("hsp_8x10_raceAgainNoWay"); }});
    steps.push_back({"the hub", Displayed(kHub), [&] {
                         exited = Document()->race_exited;
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kCredits, kRace, kHub}));

    EXPECT_TRUE(ambient_before);
    EXPECT_TRUE(pause.paused);
    EXPECT_TRUE(pause.picture);
    EXPECT_FALSE(pause.ambient);
    EXPECT_TRUE(held.paused) << "a held P's repeat";
    EXPECT_EQ(held.tenths, pause.tenths);
    EXPECT_EQ(held.y, pause.y);
    EXPECT_FALSE(resumed.paused);
    EXPECT_FALSE(resumed.picture);
    EXPECT_TRUE(resumed.ambient);
    EXPECT_EQ(winner, 1);
    EXPECT_TRUE(saying);
    EXPECT_TRUE(exited);
}

}  // namespace
}  // namespace vardo
