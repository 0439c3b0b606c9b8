#pragma once
// The end-to-end kit: the player application playing a title in one
// process, on the headless screen and a recording sound device, on a clock
// the kit moves, with the random numbers seeded by the test. What the user
// does is scripted as steps, each waiting for its condition (checked at
// every idle pass of the main loop) and then acting:
//
//   class SignInTest : public test_support::TitleRun {};
//   TEST_F(SignInTest, SpaceOnTheFirstBumperGoesToTheSignIn) {
//       BootAt("scr_8xb1");
//       std::vector<Step> steps;
//       steps.push_back({"the bumper", Displayed("scr_8xb1"), [&] { Key(' '); }});
//       steps.push_back({"the sign-in", Displayed("scr_8xp1"), [&] { Quit(); }});
//       EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
//   }
//
// The clock moves a step at every read (so fades and transitions, which
// wait on it, take an exact number of steps) and, when a test says, a
// further step at every idle pass or at once by hand. Frames presented
// inside a pass get the time of the read that presented them.
//
// The title is the sample (BootAt, WriteTitle) or one the test writes into
// TitleFolder(); the player's own screens can be left out (UseStandIns) for
// titles written before they existed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/player/game_app.h"
#include "apps/player/player_engine_services.h"
#include "engine/actors/stage/spatial_actor.h"
#include "engine/runtime/core/chance_generator.h"
#include "engine/runtime/core/random_generator.h"
#include "engine/runtime/core/random_seed.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"
#include "platform/headless_stage_screen.h"
#include "platform/output_gain.h"
#include "platform/recording_print_backend.h"
#include "platform/temporary_folder.h"
#include "sample/sample_title.h"
#include "tests/support/fake_wave_out.h"
#include "tests/support/headless_player_host.h"
#include "tests/support/prebuilt_sample.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/screen_probe.h"
#include "tests/support/temp_root.h"
#include "title/framework/base/actor_link.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/name_record.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"

namespace vardo::test_support {

// The kit's clock: a step at every read, and whatever the kit adds, noting
// at each read how many frames the screen had presented by then. An
// observer set by the test sees every read, for what the user does inside
// a busy pass (it may script pump messages, never post events itself).
class FrameTimingClock final : public platform::MonotonicClock {
public:
    FrameTimingClock(uint64_t start_microseconds, uint64_t step_microseconds, const platform::HeadlessStageScreen& screen)
        : now_(start_microseconds), step_(step_microseconds), screen_(screen) {}
    uint64_t NowMicroseconds() const override {
        const uint64_t now = now_;
        now_ += step_;
        while (frame_times_.size() < screen_.PresentedHashes().size()) frame_times_.push_back(now);
        if (observer_) observer_();
        return now;
    }
    // Moves the time on by hand.
    void Advance(uint64_t microseconds) { now_ += microseconds; }
    // Where the next read will be, without reading.
    uint64_t Peek() const { return now_; }
    void SetReadObserver(std::function<void()> observer) { observer_ = std::move(observer); }
    // The time of each presented frame since the screen's recording was last cleared.
    const std::vector<uint64_t>& FrameTimes() const { return frame_times_; }
    void ClearFrameTimes() { frame_times_.clear(); }

private:
    mutable uint64_t now_;
    uint64_t step_;
    const platform::HeadlessStageScreen& screen_;
    mutable std::vector<uint64_t> frame_times_;
    std::function<void()> observer_;
};

// What the user does, one step after another: each step waits for its
// condition, checked at every idle pass, then acts.
struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
};

class TitleRun : public ::testing::Test {
public:
    // A pass that reads the clock a dozen times moves it some tens of
    // milliseconds: a fade takes hundreds of steps.
    static constexpr uint64_t kClockStepMicroseconds = 2'000;
    static constexpr uint64_t kClockStartMicroseconds = 1'000'000;

protected:
    TitleRun() {
        std::filesystem::create_directories(root_.Path() / "private");
        std::filesystem::permissions(root_.Path() / "private", std::filesystem::perms::owner_all);
        temporary_ = platform::PosixTemporaryFolder::Open((root_.Path() / "private").string());
        temporary_scope_ = std::make_unique<platform::ScopedTemporaryFolder>(*temporary_);
        machine_.mapper = platform::WaveCapabilities{0x50, platform::kWaveSupportsVolume};
        machine_.devices = {machine_.mapper};
        services_.SetPrintBackend(&printer_);
    }
    ~TitleRun() override {
        platform::SetProgramOutputGain({});
        SetDataPathPrefix(String());
    }

    // ---- The title ----

    std::filesystem::path TitleFolder() const { return root_.Path() / "title"; }
    std::string BootStreamPath() const { return (TitleFolder() / sample::kBootFileName).string(); }
    // The sample title, installed as the setup launcher would leave it.
    void WriteTitle(const sample::SampleTitleOptions& options = {}) {
        sample::WriteSampleTitle(TitleFolder(), WithPrebuiltSample(options));
        sample::WriteInstallSetting((TitleFolder() / sample::kContextFileName).string());
    }
    // The sample, booting into the screen.
    void BootAt(std::string_view screen, sample::SampleTitleOptions options = {}) {
        options.first_screen_name = std::string(screen);
        WriteTitle(options);
    }
    // The screens of these names are the framework's stand-ins, as before
    // the player had screens of its own.
    void UseStandIns(std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names) game_.Screens().Register(name, {});
    }
    // The random numbers of the run, in place of the time's.
    void Seed(uint32_t seed) { seed_ = seed; }
    // How many idle passes a run may take before it counts as hung.
    void SetMostPasses(int passes) { most_passes_ = passes; }
    // The clock moves this much more at every pass the kit takes.
    void SetPassStep(uint64_t microseconds) { pass_step_ = microseconds; }
    // The kit takes only the quiet passes, which run the pump's idle
    // processing: for runs scripted before it took every pass.
    void StepAtIdlePassesOnly() { idle_passes_only_ = true; }

    // Runs the player on the title until it ends, taking the steps as their
    // conditions come; answers its exit code.
    int Play(std::vector<Step> steps) {
        PlayerApp app(host_, services_, BootStreamPath());
        EXPECT_TRUE(app.InitApplication());
        EXPECT_TRUE(app.InitInstance());
        // The bring-up seeds once a process from the time: that seeding is
        // spent here, and the test's seed takes its place.
        SeedRandomFromTime();
        SeedChanceFromTime();
        RandomGenerator::Seed(seed_);
        ChanceGenerator::Process().Seed(seed_);
        host_.pump->SetIdleSleep([] {});
        size_t next = 0;
        int passes = 0;
        const auto take_pass = [&] {
            // What the window's pump does at every pass: the sound device
            // plays, and a changed frame is shown.
            clock_.Advance(pass_step_);
            machine_.Advance();
            host_.screen.PresentIfChanged();
            // (A new screen may take the old one's place in memory.)
            const ScreenBase* screen = DocumentScreen();
            const std::string name = screen != nullptr ? screen->Name() : std::string();
            if (screen != last_screen_ || name != last_screen_name_) {
                last_screen_ = screen;
                last_screen_name_ = name;
                if (screen != nullptr) screens_shown_.push_back(name);
            }
            if (++passes == most_passes_) {
                ADD_FAILURE() << "the run hung before: " << (next < steps.size() ? steps[next].what : "its end");
                EventLoop::Instance()->RequestQuit();
            }
            if (next < steps.size() && steps[next].ready()) steps[next++].act();
        };
        if (idle_passes_only_) {
            host_.pump->SetIdleHook([&](int32_t) { take_pass(); });
        } else {
            host_.pump->SetPassHook(take_pass);
        }
        const int code = app.Run();
        EXPECT_EQ(next, steps.size()) << "the run ended before: " << (next < steps.size() ? steps[next].what : "");
        return code;
    }

    // ---- Conditions ----

    // That many idle passes have gone by since the step before.
    std::function<bool()> After(int passes) {
        return [passes, count = std::make_shared<int>(0)] { return ++*count > passes; };
    }
    // The title's document holds the screen of the name.
    std::function<bool()> ScreenIs(std::string_view name) {
        return [this, name = std::string(name)] { return DocumentScreen() != nullptr && DocumentScreen()->Name() == name; };
    }
    // The screen of the name has had its after-display tick: input reaches it.
    std::function<bool()> Displayed(std::string_view name) {
        return [this, is = ScreenIs(name)] { return is() && !KeyboardCoverOn(); };
    }
    // The screen's probe shows in its own colour: the screen is in.
    std::function<bool()> ProbeShows(std::string_view name) {
        return [this, name = std::string(name)] { return ProbedScreen() == name; };
    }
    // The clip of the name (a sound, a movie, a sprite, a timer) has played
    // and is no longer playing.
    std::function<bool()> ClipEnded(std::string_view name) {
        return [this, name = std::string(name), started = std::make_shared<bool>(false)] {
            const bool busy = IsPlaying(name);
            *started = *started || busy;
            return *started && !busy;
        };
    }
    // The clock has passed the time, in seconds since the step before.
    std::function<bool()> SecondsLater(double seconds) {
        return [this, seconds, since = std::make_shared<std::optional<uint64_t>>()] {
            if (!*since) *since = clock_.Peek();
            return clock_.Peek() - **since >= static_cast<uint64_t>(seconds * 1e6);
        };
    }

    // ---- What the user does ----

    // The user's pointer moves to the point.
    void PointAt(Point point) {
        host_.screen.SetPointerPosition(platform::StagePoint{point.x, point.y});
        host_.input->PointerMoved(point);
    }
    // A press and a release of the left button at the point.
    void ClickAt(Point point) {
        PointAt(point);
        host_.input->ButtonPressed(StageMouseButton::kLeft, 1, point);
        host_.input->ButtonReleased(StageMouseButton::kLeft, point);
    }
    // At the centre of the named actor's bounds.
    void Click(std::string_view actor) { ClickAt(CentreOf(actor)); }
    // Pressed at one point, moved, released at the other.
    void Drag(Point from, Point to) {
        PointAt(from);
        host_.input->ButtonPressed(StageMouseButton::kLeft, 1, from);
        PointAt(to);
        host_.input->ButtonReleased(StageMouseButton::kLeft, to);
    }
    // A key pressed and let go, as the host reports one: a character by
    // its press and its typed text, a control character (Escape, Enter,
    // Backspace, Tab) by its press alone. With `repeat` it is the
    // keyboard's repeat of a held key, and is not let go.
    void Key(char character, bool repeat = false) {
        StageKey key;
        key.character = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(character)));
        key.repeat = repeat;
        host_.input->KeyPressed(key);
        if (static_cast<unsigned char>(character) >= 32) host_.input->TextTyped(std::string(1, character), repeat);
        if (!repeat) host_.input->KeyReleased(key);
    }
    void ArrowKey(uint16_t arrow) {
        StageKey key;
        key.arrow = arrow;
        host_.input->KeyPressed(key);
        host_.input->KeyReleased(key);
    }
    void Type(std::string_view text) {
        for (const char character : text) Key(character);
    }
    // The player is told to quit, as closing its window does.
    void Quit() { host_.pump->ScriptQuit(); }

    // ---- What the test reads ----

    RootDocument* Document() const { return game_.Document(); }
    ScreenBase* DocumentScreen() const { return Document() != nullptr ? Document()->CurrentScreen() : nullptr; }
    // The keyboard cover takes the mouse: no input reaches the screen.
    bool KeyboardCoverOn() const {
        const RootDocument* document = Document();
        return document != nullptr && document->KeyboardCover() != nullptr &&
               document->KeyboardCover()->IsMouseEnabled();
    }
    // The title's actor of the name; none when there is none.
    static Actor* ActorNamed(std::string_view name) { return FindActorNamed(std::string(name)); }
    static Point CentreOf(std::string_view name) {
        const auto* actor = dynamic_cast<const SpatialActor*>(ActorNamed(name));
        EXPECT_NE(actor, nullptr) << "no actor " << name;
        if (actor == nullptr) return Point();
        const Rect bounds = actor->Bounds();
        return Point(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // Whether the named media actor plays, as it answers the proxies.
    static bool IsPlaying(std::string_view name) {
        Actor* actor = ActorNamed(name);
        if (actor == nullptr) return false;
        ScriptValue busy;
        actor->HandleMethod(method_ids::kIsPlaying, busy, 0, nullptr);
        return busy.GetBool() || busy.GetFloat() != 0.0;
    }
    // The screen as it is now (drawn, not necessarily presented), with its
    // hash.
    platform::RecordedFrame Snapshot() const {
        platform::RecordedFrame frame;
        frame.indices = host_.screen.Picture().Indices();
        frame.palette = host_.screen.Palette();
        frame.hash = platform::ScreenHash(host_.screen.Picture(), host_.screen.Palette());
        return frame;
    }
    // The screen whose probe the stage shows in the probe's own colour, so
    // fully faded in; none otherwise.
    std::optional<std::string_view> ProbedScreen() const {
        const uint8_t entry = host_.screen.Picture().At(kProbeCentre.x, kProbeCentre.y);
        const std::optional<std::string_view> screen = ScreenOfProbeEntry(entry);
        if (!screen) return std::nullopt;
        const platform::DeviceColour colour = host_.screen.Palette()[entry];
        if (ScreenOfProbeColour({colour.red, colour.green, colour.blue}) != screen) return std::nullopt;
        return screen;
    }
    // The current screen's proxies whose asset name found no actor.
    std::vector<std::string> UnboundProxies() const {
        ScreenBase* screen = DocumentScreen();
        return screen != nullptr ? UnboundLinkNames(screen->ScreenHolder()) : std::vector<std::string>{};
    }
    // The names of the screens the document has held, in turn, as the kit's
    // passes saw them.
    const std::vector<std::string>& ScreensShown() const { return screens_shown_; }
    double ClockSeconds() const { return static_cast<double>(clock_.Peek() - kClockStartMicroseconds) * 1e-6; }

    TempRoot root_;
    std::unique_ptr<platform::PosixTemporaryFolder> temporary_;
    std::unique_ptr<platform::ScopedTemporaryFolder> temporary_scope_;
    RecordingMessageBoxes boxes_;
    platform::ScopedMessageBoxes boxes_scope_{boxes_};
    HeadlessPlayerHost host_;
    FrameTimingClock clock_{kClockStartMicroseconds, kClockStepMicroseconds, host_.screen};
    platform::ScopedClock clock_scope_{clock_};
    FakeWaveOutSystem machine_;
    // Pages printed go here, never to a printer of the machine's.
    platform::RecordingPrintBackend printer_;
    PlayerEngineServices services_{[this] { return &host_.screen; }, [this] { return &machine_; }};
    GameApp game_;

private:
    uint32_t seed_ = 1;
    int most_passes_ = 20'000;
    uint64_t pass_step_ = 0;
    bool idle_passes_only_ = false;
    const ScreenBase* last_screen_ = nullptr;
    std::string last_screen_name_;
    std::vector<std::string> screens_shown_;
};

}  // namespace vardo::test_support
