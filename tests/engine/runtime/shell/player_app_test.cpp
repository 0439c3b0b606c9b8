/*
 * These tests take a PlayerApp through its life: InitApplication, InitInstance, BringUpEngine,
 * Run, Pause and Resume, and TearDownEngine. The fixture gives it a title folder on disk, a fake
 * host and a SoundRecorder, and then checks end codes, message boxes and the exact order of
 * recorded calls. The order of the steps matters: StartedApp goes as far as the open window, and a
 * test that needs the clock, event loop or stream directory calls BringUpEngine after that. A
 * title application is not passed to Run; a TitleApp that exists at that moment is found by
 * itself. Output gain and the data path prefix are process-wide, so the fixture resets them.
 */
#include "engine/runtime/shell/player_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/events/periodic_click_timer.h"
#include "engine/runtime/shell/stage_input.h"
#include "engine/runtime/shell/stage_pointer_control.h"
#include "engine/runtime/streams/stream_directory.h"
#include "engine/runtime/core/string_resources.h"
#include "engine/runtime/shell/title_app.h"
#include "platform/headless_stage_screen.h"
#include "platform/output_gain.h"
#include "platform/paths.h"
#include "platform/temporary_folder.h"
#include "tests/support/fake_system_info.h"
#include "tests/support/headless_player_host.h"
#include "tests/support/recording_listener.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using platform::MessageBoxKind;
using test_support::FakeSystemInfo;
using test_support::RecordingMessageBoxes;
using test_support::TempRoot;

using FakeHost = test_support::HeadlessPlayerHost;

// Records the sound and display calls the player makes; the external sound
// layer answers as told.
class SoundRecorder final : public EngineServices {
public:
    void OpenWaveDevice() override { calls.push_back("OpenWaveDevice"); }
    void PauseWavePlayer() override { calls.push_back("PauseWavePlayer"); }
    void ResumeWavePlayer() override { calls.push_back("ResumeWavePlayer"); }
    // The call is noted before the answer is given, so a refused attempt shows up in the list too.
    bool PlayExternalSound(const String& name) override {
        calls.push_back("PlayExternalSound " + name.ToStdString());
        return external_layer;
    }
    // Stopping succeeds even without an external layer, unlike playing, pausing and resuming,
    // which answer with external_layer.
    bool StopExternalSound() override {
        calls.push_back("StopExternalSound");
        return true;
    }
    bool PauseExternalSound() override {
        calls.push_back("PauseExternalSound");
        return external_layer;
    }
    bool ResumeExternalSound() override {
        calls.push_back("ResumeExternalSound");
        return external_layer;
    }
    void ApplyCursor() override { calls.push_back("ApplyCursor"); }
    void ResendPalette() override { calls.push_back("ResendPalette"); }
    void DeactivatePalette() override { calls.push_back("DeactivatePalette"); }
    void ReactivatePalette() override { calls.push_back("ReactivatePalette"); }

    // Off at first, so a switch to external sound is refused until a test turns this on.
    bool external_layer = false;
    std::vector<std::string> calls;
};

// A title whose Init answer and Run body are set by the test. Init leaves the platform services
// alone, so Run can be tried without the engine.
class FakeTitle final : public TitleApp {
public:
    bool Init(PlatformServices&) override { return init_answer; }
    void Run() override {
        // Counted before the body is called, so a body that throws still counts as a run. With no
        // body set, Run just returns.
        ++runs;
        if (run) run();
    }

    bool init_answer = true;
    std::function<void()> run;
    int runs = 0;

private:
    void InstallHooks() override {}
};

// The title application's own Init and Run, with no hooks of its own.
class BareTitle final : public TitleApp {
public:
    int hooks_installed = 0;

private:
    void InstallHooks() override { ++hooks_installed; }
};

// Declares each object before the scope that installs it. Members are destroyed in reverse order,
// so every scope ends while its object still exists, and the temporary root goes last.
class PlayerAppTest : public ::testing::Test {
protected:
    // The private folder must exist, with access for its owner alone, before it is opened as the
    // temporary folder. The boot stream holds just the four letters RIFF, which is enough for
    // InitApplication to accept the title.
    PlayerAppTest() {
        fs::create_directories(root_.Path() / "private");
        fs::permissions(root_.Path() / "private", fs::perms::owner_all);
        temporary_ = platform::PosixTemporaryFolder::Open((root_.Path() / "private").string());
        temporary_scope_ = std::make_unique<platform::ScopedTemporaryFolder>(*temporary_);
        root_.Write("title/boot.stm", "RIFF");
    }
    // Both settings would otherwise outlive the app and leak into the next test in this process.
    ~PlayerAppTest() override {
        platform::SetProgramOutputGain({});
        SetDataPathPrefix(String());
    }

    std::string TitlePath(const char* name = "boot.stm") const { return (root_.Path() / "title" / name).string(); }

    // The app works on the fixture's own host_ and services_, so a test can set them up beforehand
    // and read what they recorded afterwards.
    std::unique_ptr<PlayerApp> MakeApp(std::string command_line) {
        return std::make_unique<PlayerApp>(host_, services_, std::move(command_line));
    }

    // An application started on the title, its window open.
    std::unique_ptr<PlayerApp> StartedApp() {
        // EXPECT is used because ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        auto app = MakeApp(TitlePath());
        EXPECT_TRUE(app->InitApplication());
        EXPECT_TRUE(app->InitInstance());
        return app;
    }

    TempRoot root_;
    std::unique_ptr<platform::PosixTemporaryFolder> temporary_;
    std::unique_ptr<platform::ScopedTemporaryFolder> temporary_scope_;
    RecordingMessageBoxes boxes_;
    platform::ScopedMessageBoxes boxes_scope_{boxes_};
    FakeHost host_;
    SoundRecorder services_;
};

TEST_F(PlayerAppTest, StartUpEndsEarlyForASecondCopyAFailedCheckAndInfo) {
    struct Case {
        const char* name;
        bool first_copy;
        bool has_mouse;
        std::string command_line;
        // The expected answer of InitApplication. Only when it is false is end_code compared, so
        // the 255 in the "title" row is never looked at.
        bool runs;
        int end_code;
        size_t boxes;
    };
    // A second copy ends quietly with 0, a failed machine check ends with 255 and one box, and a
    // missing boot stream ends with 255 and no box. The info option is taken in small or capital
    // letters and ends with 0, because showing the information is all it was asked to do.
    const Case cases[] = {
        {"second copy", false, true, TitlePath(), false, 0, 0},
        {"no mouse", true, false, TitlePath(), false, 255, 1},
        {"info", true, true, "/info", false, 0, 1},
        {"INFO", true, true, "/INFO", false, 0, 1},
        {"title", true, true, TitlePath(), true, 255, 0},
        {"missing boot stream", true, true, TitlePath("missing.stm"), false, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.first_copy = c.first_copy;
        host_.machine.has_mouse = c.has_mouse;
        // A fresh recorder takes the place of boxes_ for this round, so the count starts at zero
        // for each case.
        RecordingMessageBoxes boxes;
        platform::ScopedMessageBoxes scope(boxes);
        auto app = MakeApp(c.command_line);
        EXPECT_EQ(app->InitApplication(), c.runs);
        if (!c.runs) {
            EXPECT_EQ(app->EndCode(), c.end_code);
        }
        EXPECT_EQ(boxes.Shown().size(), c.boxes);
    }
}

TEST_F(PlayerAppTest, WithoutAFolderOfTheUsersOwnItSaysSoAndStops) {
    // The reason given here has to reach the user: the test looks for it inside the error text.
    // The mapper is declared before its scope so that it outlives it.
    platform::PathMapper no_root = platform::PathMapper::WithoutUserRoot("no home folder is known");
    platform::ScopedPaths scope(no_root);
    auto app = MakeApp(TitlePath());
    EXPECT_FALSE(app->InitApplication());
    EXPECT_EQ(app->EndCode(), 255);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].kind, MessageBoxKind::kError);
    EXPECT_NE(boxes_.Shown()[0].text.find("no home folder is known"), std::string::npos) << boxes_.Shown()[0].text;
    EXPECT_EQ(app->DataFolder().View(), "") << "nothing was looked for";
}

TEST_F(PlayerAppTest, InfoShowsTheTitlesVolumeLabelAndNothingWithoutOne) {
    auto app = MakeApp("/Info");
    EXPECT_FALSE(app->InitApplication());
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].kind, MessageBoxKind::kInformation);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Engine Info:");
    EXPECT_EQ(boxes_.Shown()[0].text, "Volume Label:  VARDO_SL");

    // This table has the title's name but no volume label, so the info option has nothing to show.
    const platform::StringTable no_label{{256 + 16, "Vardo Speedline"}};
    ScopedStringResources strings(no_label);
    auto quiet = MakeApp("/INFO");
    EXPECT_FALSE(quiet->InitApplication());
    EXPECT_EQ(quiet->EndCode(), 0);
    // This is still the box of the first app, since boxes_ collects over the whole test; the
    // second app added none.
    EXPECT_EQ(boxes_.Shown().size(), 1u);
}

TEST_F(PlayerAppTest, TheTitlesFolderBecomesTheDataFolderAndItsBootStreamsAreRegistered) {
    auto app = StartedApp();
    // The folder ends in a slash, so a file name can be appended to it directly, as the stream
    // names below are.
    EXPECT_EQ(app->DataFolder().View(), (root_.Path() / "title").string() + "/");
    EXPECT_EQ(host_.window_caption, "Vardo Speedline");
    ASSERT_EQ(app->BringUpEngine(), 0);
    EXPECT_EQ(DataPathPrefix().View(), app->DataFolder().View());
    struct Case {
        uint16_t stream;
        const char* file;
    };
    // Stream 1 is the boot stream and stream 2 the profile. The fixture writes only boot.stm, so
    // profile.stm is registered without being there on disk.
    for (const Case& c : {Case{1, "boot.stm"}, Case{2, "profile.stm"}}) {
        // Starting from 99 shows that the zero offset was written by Lookup and was not simply
        // left over.
        uint32_t offset = 99;
        uint16_t file_id = 0;
        std::string name;
        ASSERT_EQ(StreamDirectory::Instance()->Lookup(c.stream, offset, file_id, name), 0);
        EXPECT_EQ(offset, 0u);
        EXPECT_EQ(file_id, c.stream);
        EXPECT_EQ(name, app->DataFolder().ToStdString() + c.file);
    }
}

TEST_F(PlayerAppTest, LeftoverTemporaryFilesOfBothPrefixesGo) {
    // The first four names start with "~qkw" or "qkw" in either case and must go. "x~qkw.tmp" has
    // the prefix only further in, and "player.lock" not at all, so both stay.
    for (const char* name : {"~qkw1.tmp", "~QKWa.tmp", "qkw2.tmp", "QKW3.TMP", "x~qkw.tmp", "player.lock"}) {
        ASSERT_TRUE(temporary_->CreateFile(name)) << name;
    }
    auto app = MakeApp(TitlePath());
    ASSERT_TRUE(app->InitApplication());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temporary_->Path())) left.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"player.lock", "x~qkw.tmp"}));
}

TEST_F(PlayerAppTest, AMainWindowThatCannotBeMadeEndsWithItsBox) {
    // InitApplication does not open the window and still succeeds; the refusal is met in
    // InitInstance, which sets the end code and shows the box.
    host_.window_opens = false;
    auto app = MakeApp(TitlePath());
    ASSERT_TRUE(app->InitApplication());
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->EndCode(), 255);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Vardo Speedline");
    EXPECT_EQ(boxes_.Shown()[0].text, "The main window could not be created.");
    EXPECT_TRUE(services_.calls.empty()) << "no wave device without a window";
}

TEST_F(PlayerAppTest, RunReportsEveryFailureAndEndsWith255) {
    auto app = StartedApp();
    EXPECT_EQ(app->Run(), 0) << "no title application: nothing to run";

    // Constructing the title is enough for the same app's next Run to find it.
    FakeTitle title;
    // A false answer from Init is a quiet end: code 0, no box, and the title's Run is not entered.
    title.init_answer = false;
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(title.runs, 0);
    EXPECT_TRUE(boxes_.Shown().empty());

    title.init_answer = true;
    // An engine exception leaves the title's Run and is caught in the player's Run, which shows
    // the exception's own text and returns 255. The app can be run again afterwards.
    title.run = [] { throw EX_VersionDoesNotMatch(); };
    EXPECT_EQ(app->Run(), 255);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Vardo Speedline");
    EXPECT_EQ(boxes_.Shown()[0].text, "Data has wrong version and/or name.");

    title.run = [] { throw 17; };  // not even an exception class
    EXPECT_EQ(app->Run(), 255);
    // The earlier box is still in the list, so the newest one is read from the back. A thrown
    // value of unknown type gets the general text.
    EXPECT_EQ(boxes_.Shown().back().text, "An error has occurred in the application. Unable to continue.");
}

TEST_F(PlayerAppTest, TheTitleAppRunsTheEngineUntilItIsToldToQuit) {
    auto app = StartedApp();
    BareTitle title;
    // The quit is scripted beforehand because Run does not return until the event loop has been
    // told to end.
    host_.pump->ScriptQuit();
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(host_.restores, 1) << "the window is made ready first";
    EXPECT_EQ(title.hooks_installed, 1);
    EXPECT_EQ(EventLoop::Instance(), nullptr) << "torn down";
    EXPECT_EQ(title.Host(), nullptr);
}

TEST_F(PlayerAppTest, PauseAndResumeAsAStateTable) {
    auto app = StartedApp();
    // Drops what start-up recorded, so that the next check sees only what Pause does.
    services_.calls.clear();
    app->Pause();  // the engine is not running yet
    EXPECT_EQ(app->ApplicationState(), PlayerApp::kEngineNotRunning);
    EXPECT_TRUE(services_.calls.empty());

    // Set before BringUpEngine, this is the gain the player goes back to whenever the title is not
    // in front, and again after teardown.
    platform::SetProgramOutputGain({0.3, 0.6});  // before the title
    ASSERT_EQ(app->BringUpEngine(), 0);
    EXPECT_EQ(app->ApplicationState(), PlayerApp::kRunning);
    EXPECT_EQ(host_.focuses, 1);
    ASSERT_NE(app->ClickTimer(), nullptr);
    EXPECT_EQ(app->ClickTimer()->Interval(), Time(50.0));
    // Pause has to remember this gain and Resume has to bring it back.
    platform::SetProgramOutputGain({0.8, 0.4});  // the title's own
    test_support::RecordingListener mouse(kMouseEventType);
    mouse.Register();

    // The rows build on each other: each call starts in the state the row before it left behind.
    struct Step {
        const char* name;
        void (PlayerApp::*call)();
        int32_t state;
        bool clock_paused;
        int32_t modal;
        platform::OutputGain gain;
        std::vector<std::string> calls;
    };
    // Pausing does not nest. The modal flag goes 0, 1, 1, 0, so one Resume undoes two Pauses, and
    // the second Pause makes no calls. The gain goes from 0.8/0.4 to 0.3/0.6 and back. On
    // resuming, the palette comes before the sound, and the cursor after both.
    const Step steps[] = {
        {"resume while running", &PlayerApp::Resume, PlayerApp::kRunning, false, 0, {0.8, 0.4}, {}},
        {"pause", &PlayerApp::Pause, PlayerApp::kPaused, true, 1, {0.3, 0.6}, {"PauseWavePlayer", "DeactivatePalette"}},
        {"pause again", &PlayerApp::Pause, PlayerApp::kPaused, true, 1, {0.3, 0.6}, {}},
        {"resume", &PlayerApp::Resume, PlayerApp::kRunning, false, 0, {0.8, 0.4},
         {"ReactivatePalette", "ResumeWavePlayer", "ApplyCursor", "ResendPalette"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        services_.calls.clear();
        (app.get()->*step.call)();
        EXPECT_EQ(app->ApplicationState(), step.state);
        EXPECT_EQ(Clock::Instance()->IsPaused(), step.clock_paused);
        EXPECT_EQ(EventLoop::Instance()->ModalFlag(), step.modal);
        EXPECT_EQ(platform::ProgramOutputGain(), step.gain);
        EXPECT_EQ(services_.calls, step.calls);
    }
    // Back in the window: the pointer is announced where it was last seen.
    host_.input->PointerMoved(Point(30, 40));
    app->Pause();
    app->Resume();
    // Resume only queues the pointer event; the listener gets it when the loop dispatches. The
    // move to (30, 40) may have been received as well, so just the last event is checked.
    EventLoop::Instance()->DispatchEvents();
    ASSERT_FALSE(mouse.received.empty());
    const auto& back = static_cast<const MouseEvent&>(*mouse.received.back());
    EXPECT_EQ(back.Subtype(), kMouseBackInWindow);
    EXPECT_EQ(back.GetPoint(), Point(30, 40));
    EXPECT_EQ(back.ButtonCode(), kNoButton);

    // The title's gain of 0.8/0.4 is in force at this point, so finding 0.3/0.6 afterwards shows
    // that teardown restores it.
    app->TearDownEngine();
    EXPECT_EQ(app->ApplicationState(), PlayerApp::kEngineNotRunning);
    EXPECT_EQ(app->ClickTimer(), nullptr);
    EXPECT_EQ(platform::ProgramOutputGain(), (platform::OutputGain{0.3, 0.6})) << "the volume from before the title";
}

TEST_F(PlayerAppTest, SoundModeChangesOnlyWhileRunning) {
    auto app = StartedApp();
    EXPECT_THROW(app->SetSoundMode(kSoundModeExternal, "tune.wav"), EX_InternalSoundError) << "not running";
    ASSERT_EQ(app->BringUpEngine(), 0);
    services_.calls.clear();

    // The wave player is the mode from the start. Asking for the current mode or for an unknown
    // one is ignored without a call or an exception.
    app->SetSoundMode(kSoundModeWavePlayer, "");  // already so
    app->SetSoundMode(2102, "");                  // no such mode
    EXPECT_TRUE(services_.calls.empty());
    // The layer refuses to play, so the switch throws and the mode stays as it was.
    EXPECT_THROW(app->SetSoundMode(kSoundModeExternal, "tune.wav"), EX_InternalSoundError) << "no external layer";
    EXPECT_EQ(app->GetSoundMode(), kSoundModeWavePlayer);

    services_.external_layer = true;
    // The refused attempt may have left calls behind; the list below must start with the
    // successful switch.
    services_.calls.clear();
    app->SetSoundMode(kSoundModeExternal, "tune.wav");
    EXPECT_EQ(app->GetSoundMode(), kSoundModeExternal);
    app->Pause();
    EXPECT_THROW(app->SetSoundMode(kSoundModeWavePlayer, ""), EX_InternalSoundError) << "minimised";
    app->Resume();
    app->SetSoundMode(kSoundModeWavePlayer, "");
    // The switch gives the first two calls, Pause the next two, Resume the four after that, and
    // the switch back the last two. The attempt made while paused leaves no trace between the two
    // palette calls. Pause and Resume act on the external sound here, because that is the current
    // mode.
    EXPECT_EQ(services_.calls,
              (std::vector<std::string>{"PauseWavePlayer", "PlayExternalSound tune.wav", "PauseExternalSound",
                                        "DeactivatePalette", "ReactivatePalette", "ResumeExternalSound", "ApplyCursor",
                                        "ResendPalette", "StopExternalSound", "ResumeWavePlayer"}));
}

TEST_F(PlayerAppTest, TheLanguageComesFromWinIni) {
    // The file must be in place before the app starts. The three-letter code "grk" becomes
    // language 18, whose name is "Greek".
    root_.Write("drive_c/WINDOWS/WIN.INI", "[intl]\r\nsLanguage=grk\r\n");
    auto app = StartedApp();
    ASSERT_EQ(app->BringUpEngine(), 0);
    EXPECT_EQ(app->Language(), 18);
    EXPECT_EQ(app->Hooks().LanguageName(), "Greek");
}

TEST(CommandLineOfTest, JoinsTheArgumentsWithBlanks) {
    const char* none[] = {"Vardo_Speedline"};
    const char* one[] = {"Vardo_Speedline", "/home/ann/boot.stm"};
    // A path with a blank in it, given without quotes, arrives as two arguments. Joining them with
    // one blank restores the path; the program's own name in front is left out.
    const char* split[] = {"Vardo_Speedline", "/home/ann/Vardo", "Title/boot.stm"};
    EXPECT_EQ(CommandLineOf(1, none), "");
    EXPECT_EQ(CommandLineOf(2, one), "/home/ann/boot.stm");
    EXPECT_EQ(CommandLineOf(3, split), "/home/ann/Vardo Title/boot.stm");
}

}  // namespace
}  // namespace vardo
