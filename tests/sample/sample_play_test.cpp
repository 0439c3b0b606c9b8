// The stand-in screens' fixture title played end to end by the player
// application through the end-to-end kit (tests/support/title_run.h), its
// screens the framework's stand-ins: the user's pointer, clicks and keys are
// scripted from the pump's idle passes. Screen 1 wipes in, its ambient sound's cue shows its
// picture a second in, the pointer becomes the hand over "Go", a click
// sounds and the iris brings in screen 2, "Back" returns, and Escape ends
// the run with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "apps/player/game_app.h"
#include "apps/player/player_engine_services.h"
#include "engine/actors/pictures/document_actor.h"
#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/media/sound_actor.h"
#include "engine/actors/media/sound_stream.h"
#include "engine/devices/display/cursor_manager.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"
#include "platform/output_gain.h"
#include "platform/temporary_folder.h"
#include "tests/support/fixture_titles/stand_in_title.h"
#include "tests/support/golden_frames.h"
#include "tests/support/golden_sound.h"
#include "tests/support/title_run.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/framework/screens/screen_factory.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using namespace stand_in_title;
using test_support::Step;
using platform::CursorShape;
using platform::RecordedFrame;

constexpr uint64_t kClockStepMicroseconds = test_support::TitleRun::kClockStepMicroseconds;
// The colour of the cue's picture, a disc.
constexpr uint8_t kCueColour = 250;

constexpr Point Centre(const Rect& rect) { return Point(rect.x + rect.width / 2, rect.y + rect.height / 2); }

template <typename T>
T* ActorOf(int16_t id) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    return dictionary != nullptr ? dynamic_cast<T*>(dictionary->GetActor(static_cast<uint16_t>(id))) : nullptr;
}

int16_t CurrentScreen() {
    const ContextManager* contexts = ContextManager::Instance();
    return contexts != nullptr ? static_cast<int16_t>(contexts->CurrentScreen()) : 0;
}

// The loudest 16-bit sample in bytes [from, to) of the device's output.
int Loudest(const std::vector<uint8_t>& played, size_t from, size_t to) {
    int loudest = 0;
    for (size_t at = from & ~size_t{1}; at + 1 < to && at + 1 < played.size(); at += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, &played[at], 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

// The document's method calls of a hotspot's mouse-up handler, as the
// script passes them: a recorder stands in for the document actor while
// the handler runs, so the screen does not switch.
struct DocumentCalls {
    std::vector<uint16_t> methods;
    std::vector<ScriptValue> arguments;  // of the last call
};

class DocumentRecorder final : public Actor {
public:
    explicit DocumentRecorder(DocumentCalls& calls) : Actor(DocumentActor::kActorId, nullptr), calls_(calls) {}
    void HandleMethod(uint16_t method_id, ScriptValue&, uint16_t count, const ScriptValue* arguments) override {
        calls_.methods.push_back(method_id);
        calls_.arguments.assign(arguments, arguments + count);
    }

private:
    DocumentCalls& calls_;
};

DocumentCalls CallsOnRelease(int16_t hotspot) {
    DocumentCalls calls;
    DocumentRecorder recorder(calls);
    TitleDictionary* dictionary = TitleDictionary::Instance();
    Actor* document = dictionary->GetActor(DocumentActor::kActorId);
    dictionary->RemoveActor(document);
    dictionary->AddBuiltInActor(&recorder);
    ActorOf<HotspotActor>(hotspot)->Handlers().Run(kMouseUp, ScriptValue());
    dictionary->RemoveActor(&recorder);
    dictionary->AddBuiltInActor(document);
    return calls;
}

// The switch a hotspot's release asks for: the screen, and the mode as a
// 16-bit value (as the document reads it).
void ExpectSwitchTo(const DocumentCalls& calls, int16_t screen) {
    ASSERT_EQ(calls.methods, (std::vector<uint16_t>{DocumentActor::kSwitchScreen}));
    ASSERT_EQ(calls.arguments.size(), 2u);
    EXPECT_EQ(calls.arguments[0].GetActorId(), screen);
    EXPECT_EQ(calls.arguments[1].GetType(), ScriptValueType::kPtok);
    EXPECT_EQ(calls.arguments[1].GetPtok(), kSwitchMode);
}

// The stand-in title, installed, its screens the framework's stand-ins.
class SamplePlayTest : public test_support::TitleRun {
protected:
    SamplePlayTest() {
        WriteSampleTitle(TitleFolder());
        WriteInstallSetting((TitleFolder() / kContextFileName).string());
        UseStandIns({kFirstScreenContextName, kSecondScreenContextName, kHubContextName});
        StepAtIdlePassesOnly();
    }
};

TEST_F(SamplePlayTest, ThePlayerPlaysTheSampleFromItsFirstScreenToEscape) {
    host_.screen.KeepFrames(true);
    std::optional<RecordedFrame> first_in, with_cue, iris_middle, second_in;
    std::vector<RecordedFrame> wiping;
    double cue_at = 0.0;
    std::optional<CursorShape> over_go;
    uint16_t cursor_over_go = 0;
    size_t played_at_click = 0;
    uint64_t played_hash = 0;
    size_t played_size = 0;
    std::vector<RecordedFrame> switching;
    std::optional<DocumentCalls> go_release, back_release;

    const auto shown_cue = [] {
        const ImageActor* cue = ActorOf<ImageActor>(kCuePictureId);
        return cue != nullptr && cue->IsShown();
    };
    const Point cue = Centre(kCueRect);
    std::vector<Step> steps;
    steps.push_back({"the first screen", [] { return CurrentScreen() == kFirstScreenActorId; }, [] {}});
    steps.push_back({"the cue", shown_cue,
                     [&] { cue_at = ActorOf<SoundActor>(kFirstAmbientId)->Stream().GetPosition(); }});
    // Its fade-in and its wipe ran at the end of the frame it was entered in.
    steps.push_back({"the cue's picture",
                     [&] {
                         const auto& frames = host_.screen.Frames();
                         return !frames.empty() && frames.back().IndexAt(cue.x, cue.y) == kCueColour;
                     },
                     [&] {
                         // The fade-in and the wipe, up to the cue's picture.
                         wiping = host_.screen.Frames();
                         with_cue = wiping.back();
                         const auto before_cue = std::find_if(wiping.rbegin(), wiping.rend(), [&](const RecordedFrame& frame) {
                             return frame.IndexAt(cue.x, cue.y) != kCueColour;
                         });
                         if (before_cue != wiping.rend()) first_in = *before_cue;
                         host_.screen.ClearRecording();
                     }});
    steps.push_back({"the pointer over Go", After(3), [&] { PointAt(Centre(kGoRect)); }});
    steps.push_back({"the hand", After(3), [&] {
                         over_go = host_.screen.Cursors()->Current();
                         cursor_over_go = CursorManager::Instance()->CurrentId();
                         played_at_click = machine_.played.size();
                         host_.screen.ClearRecording();
                         host_.input->ButtonPressed(StageMouseButton::kLeft, 1, Centre(kGoRect));
                     }});
    steps.push_back({"the release", After(2),
                     [&] { host_.input->ButtonReleased(StageMouseButton::kLeft, Centre(kGoRect)); }});
    steps.push_back({"the second screen", [] { return CurrentScreen() == kSecondScreenActorId; }, [] {}});
    steps.push_back({"the iris", After(5), [&] {
                         switching = host_.screen.Frames();
                         host_.screen.ClearRecording();
                         played_hash = test_support::SoundHash(machine_.played);
                         played_size = machine_.played.size();
                         PointAt(Centre(kBackRect));
                     }});
    steps.push_back({"the pointer over Back", After(3), [&] {
                         back_release = CallsOnRelease(kBackHotspotId);
                         host_.input->ButtonPressed(StageMouseButton::kLeft, 1, Centre(kBackRect));
                         host_.input->ButtonReleased(StageMouseButton::kLeft, Centre(kBackRect));
                     }});
    steps.push_back({"the first screen again", [] { return CurrentScreen() == kFirstScreenActorId; }, [] {}});
    // Run by hand, a release also wipes its screen out: Go's is read last,
    // Back's once the second screen's frames are kept.
    steps.push_back({"Escape", After(5), [&] {
                         go_release = CallsOnRelease(kGoHotspotId);
                         host_.screen.KeepFrames(false);
                         StageKey escape;
                         escape.character = 27;
                         host_.input->KeyPressed(escape);
                     }});

    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.Shown().front().text;

    // Screen 1, in.
    ASSERT_TRUE(first_in.has_value());
    EXPECT_EQ(first_in->IndexAt(5, 5), 2) << "the background's top band";
    EXPECT_EQ(first_in->ColourAt(5, 5), (platform::DeviceColour{21, 31, 159})) << "in the first screen's palette";

    // Go and Back switch screens in the mode that freezes the stage.
    ASSERT_TRUE(go_release.has_value() && back_release.has_value());
    ExpectSwitchTo(*go_release, kSecondScreenActorId);
    ExpectSwitchTo(*back_release, kFirstScreenActorId);

    // The wipe brings the picture in from the left over black.
    const auto half_wiped = [&](const RecordedFrame& frame) {
        return frame.IndexAt(5, 5) == first_in->IndexAt(5, 5) && frame.IndexAt(634, 5) == 0;
    };
    EXPECT_TRUE(std::any_of(wiping.begin(), wiping.end(), half_wiped)) << "the wipe takes steps from black";

    // The cue's picture, a second into the ambient sound.
    // The screen's fade-in and wipe hold the loop until about then.
    EXPECT_GE(cue_at, kCueSeconds);
    EXPECT_LT(cue_at, kCueSeconds + 0.25) << "shown at the cue's time of the sound";

    // The hand over Go, and the click in what the device played.
    EXPECT_EQ(cursor_over_go, kHandCursorId);
    EXPECT_EQ(over_go, CursorShape::kPointingHand);
    EXPECT_LT(Loudest(machine_.played, 0, played_at_click), 16384) << "the ambient sound alone is soft";
    EXPECT_GT(Loudest(machine_.played, played_at_click, played_size), 16384) << "the click is heard";
    test_support::ExpectGoldenSound(std::vector<uint8_t>(machine_.played.begin(), machine_.played.begin() + played_size),
                                    0xa2f0779569bca3b7ull, "up_to_the_second_screen");

    // The iris opens on Go from black: its frames are black in the corner and
    // show the second screen at Go's centre.
    ASSERT_FALSE(switching.empty());
    second_in = switching.back();
    const Point go = Centre(kGoRect);
    std::vector<size_t> iris;
    for (size_t i = 0; i < switching.size(); ++i) {
        const RecordedFrame& frame = switching[i];
        if (frame.IndexAt(5, 5) == 0 && frame.IndexAt(go.x, go.y) == second_in->IndexAt(go.x, go.y)) iris.push_back(i);
    }
    ASSERT_GE(iris.size(), 10u) << "the iris takes steps";
    iris_middle = switching[iris[iris.size() / 2]];
    EXPECT_NE(second_in->IndexAt(5, 5), 0) << "the whole second screen after the iris";

    const test_support::GoldenFrame golden[] = {
        {"first screen", 0x88844ab6adcc9a5dull},
        {"the cue's picture", 0xb9f8b7a882b7f382ull},
        {"half way through the iris", 0x9c00405ac8e69e05ull},
        {"second screen", 0xe448971b6fb7c3c8ull},
    };
    test_support::ExpectGoldenFrame(*first_in, golden[0]);
    ASSERT_TRUE(with_cue.has_value());
    test_support::ExpectGoldenFrame(*with_cue, golden[1]);
    test_support::ExpectGoldenFrame(*iris_middle, golden[2]);
    test_support::ExpectGoldenFrame(*second_in, golden[3]);
}

// The title's own run over the sample, as the player makes it: each screen
// a stand-in that fades in once built, a press (and Escape) that the
// keyboard cover swallows before the after-display tick, a press that
// switches screens once the tick has let input through, and a switch under
// the blimp.
TEST_F(SamplePlayTest, StandInScreensFadeInSwitchOnAPressAndUnderTheBlimp) {
    host_.screen.KeepFrames(true);
    ::testing::internal::CaptureStdout();
    constexpr uint8_t kProbeEntry = 100;
    const auto target = [](const std::vector<uint8_t>& colours) {
        return platform::DeviceColour{colours[3 * kProbeEntry], colours[3 * kProbeEntry + 1],
                                      colours[3 * kProbeEntry + 2]};
    };
    // The first screen's fade-in: the last frame with the entry black, the
    // first with it in the screen's colour, and their times.
    std::optional<size_t> last_black, first_in;
    uint64_t black_at = 0, in_at = 0;
    std::vector<RecordedFrame> under_blimp;
    bool first_context_gone = false;
    bool covered_at_early_press = false;
    int32_t mode_after = -1;

    const auto press = [this](Point point) {
        PointAt(point);
        host_.input->ButtonPressed(StageMouseButton::kLeft, 1, point);
        host_.input->ButtonReleased(StageMouseButton::kLeft, point);
    };
    const auto screen_named = [this](const char* name) {
        return [this, name] { return DocumentScreen() != nullptr && DocumentScreen()->Name() == name; };
    };
    const auto tick_passed = [this] { return !KeyboardCoverOn(); };
    StageKey escape;
    escape.character = kEscapeKey;
    // A press on Go and Escape before the first screen's tick: the screen's
    // fade-in keeps its pass busy until the tick is due, so they come as a
    // message the pump delivers in that pass, once the screen is there. The
    // tick's timer event is posted after them at the next clock pass. Neither
    // may reach the screen (Go would print its line, Escape would end the
    // run).
    bool early_press_scripted = false;
    clock_.SetReadObserver([&] {
        if (early_press_scripted || !screen_named(kFirstScreenContextName)() || !KeyboardCoverOn()) return;
        early_press_scripted = true;
        host_.pump->ScriptMessage([&] {
            covered_at_early_press = KeyboardCoverOn();
            press(Centre(kGoRect));
            host_.input->KeyPressed(escape);
        });
    });
    std::vector<Step> steps;
    steps.push_back({"the first screen's tick", [&] { return screen_named(kFirstScreenContextName)() && tick_passed(); },
                     [&] {
                         const auto& frames = host_.screen.Frames();
                         const auto& times = clock_.FrameTimes();
                         for (size_t i = 0; i < frames.size() && i < times.size(); ++i) {
                             const platform::DeviceColour colour = frames[i].palette[kProbeEntry];
                             if (!first_in && colour == platform::DeviceColour{}) last_black = i, black_at = times[i];
                             if (!first_in && colour == target(FirstScreenColours())) first_in = i, in_at = times[i];
                         }
                         host_.screen.KeepFrames(false);
                         press(Centre(kGoRect));
                     }});
    steps.push_back({"the second screen's tick", [&] { return screen_named(kSecondScreenContextName)() && tick_passed(); },
                     [&] {
                         first_context_gone = TitleDictionary::Instance()->GetLoadedContext(kFirstScreenContextId) == nullptr;
                         host_.screen.ClearRecording();
                         clock_.ClearFrameTimes();
                         host_.screen.KeepFrames(true);
                         DocumentScreen()->LeaveWithTransition(kHubContextName, RootDocument::kBlimp);
                     }});
    steps.push_back({"the hub's tick",
                     [&] {
                         return screen_named(kHubContextName)() &&
                                game_.Document()->GetTransitionMode() == RootDocument::kNoTransition && tick_passed();
                     },
                     [&] {
                         mode_after = game_.Document()->GetTransitionMode();
                         under_blimp = host_.screen.Frames();
                         host_.screen.KeepFrames(false);
                         press(Centre(kHubRect));
                     }});
    steps.push_back({"Escape", After(3), [&] { host_.input->KeyPressed(escape); }});

    const int code = Play(std::move(steps));
    clock_.SetReadObserver(nullptr);
    std::fflush(stdout);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());

    // Each screen built once, each press's line printed once its screen's
    // tick had let it through (the early press printed nothing), in the
    // order of the run.
    EXPECT_TRUE(covered_at_early_press) << "the early press came after the tick";
    EXPECT_EQ(printed, "screen scr_8xb1: stand-in\n0.000000 (str) Go pressed\nscreen scr_8xb2: stand-in\n"
                       "screen scr_8xn1: stand-in\n0.000000 (str) Hub pressed\n");

    // Boot: the first screen fades in from black to its colours over the
    // fade's time.
    ASSERT_TRUE(last_black.has_value() && first_in.has_value());
    EXPECT_LT(*last_black, *first_in);
    // (The fade reads its start a few clock reads before its first present.)
    EXPECT_GE(in_at - black_at + 3 * kClockStepMicroseconds, ScreenBase::kFadeMilliseconds * 1000u);
    EXPECT_LT(in_at - black_at, (ScreenBase::kFadeMilliseconds + 100) * 1000u) << "one fade, not a longer wait";

    // Switch: the first screen's context is gone by the second one's tick.
    EXPECT_TRUE(first_context_gone);

    // Transition: the blimp's sky covers the stage and the blimp flies
    // through its cels while the hub's context loads; the hub comes in
    // after, and the transition is over.
    // The sky's bands run from entry 1 at the top to entry 100 at the bottom.
    const auto sky = [](const RecordedFrame& frame) {
        return frame.IndexAt(5, 0) == 1 && frame.IndexAt(634, 0) == 1 && frame.IndexAt(5, 479) == 100;
    };
    std::vector<uint64_t> blimp_pictures;
    for (const RecordedFrame& frame : under_blimp) {
        if (!sky(frame)) continue;
        const uint8_t* row = &frame.indices[static_cast<size_t>(kBlimpRect.y + kBlimpRect.height / 2) * platform::kStageWidth];
        const uint64_t cel = std::accumulate(row + kBlimpRect.x, row + kBlimpRect.x + kBlimpRect.width, uint64_t{0},
                                             [](uint64_t hash, uint8_t index) { return hash * 131 + index; });
        if (blimp_pictures.empty() || blimp_pictures.back() != cel) blimp_pictures.push_back(cel);
    }
    EXPECT_GE(blimp_pictures.size(), 2u) << "the blimp flies while the context loads";
    ASSERT_FALSE(under_blimp.empty());
    EXPECT_FALSE(sky(under_blimp.back())) << "the hub after the transition";
    EXPECT_EQ(mode_after, RootDocument::kNoTransition);
}

// A title whose first context is named in another case than any screen:
// the player runs it without a screen, says so, keeps the keyboard cover on
// (no press or key gets through), and ends normally when told to quit.
TEST_F(SamplePlayTest, AnUnknownFirstScreenRunsWithoutAScreen) {
    SampleTitleOptions options;
    options.first_screen_name = "scr_8XB1";
    WriteSampleTitle(TitleFolder(), options);
    ::testing::internal::CaptureStdout();
    bool entered_without_screen = false, still_without_screen = false;
    std::vector<Step> steps;
    steps.push_back({"the first context", [] { return CurrentScreen() == kFirstScreenActorId; }, [] {}});
    steps.push_back({"a press and Escape", After(10), [&] {
                         entered_without_screen = DocumentScreen() == nullptr && KeyboardCoverOn();
                         PointAt(Centre(kGoRect));
                         host_.input->ButtonPressed(StageMouseButton::kLeft, 1, Centre(kGoRect));
                         host_.input->ButtonReleased(StageMouseButton::kLeft, Centre(kGoRect));
                         StageKey escape;
                         escape.character = kEscapeKey;
                         host_.input->KeyPressed(escape);
                     }});
    steps.push_back({"the quit", After(10), [&] {
                         still_without_screen = DocumentScreen() == nullptr && KeyboardCoverOn() &&
                                                CurrentScreen() == kFirstScreenActorId;
                         host_.pump->ScriptQuit();
                     }});

    const int code = Play(std::move(steps));
    std::fflush(stdout);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_TRUE(entered_without_screen);
    EXPECT_TRUE(still_without_screen) << "the press or the key reached the context's actors";
    EXPECT_EQ(printed, "screen scr_8XB1: not a screen of this title\n");
}

}  // namespace
}  // namespace vardo
