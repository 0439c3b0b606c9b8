/*
 * These tests push SDL events into SDL's own queue and watch what SdlMessagePump makes of them.
 * Mouse and key events pass through StageInput to the event loop and are read back with Posted;
 * focus and minimising reach the host as Pause and Resume; uncovering the window reaches the
 * engine services as a frame to present. SDL runs on its dummy drivers, so no display is needed.
 * The screen and the engine must be up before the pump is made, and the pump must go before them.
 * Signals, channel holders, a second copy of the program and other message sources are tried
 * through the same pump.
 */
#include "engine/runtime/shell/sdl/sdl_message_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/platform_services.h"
#include "engine/runtime/title/device_channels.h"
#include "platform/sdl/sdl_stage_screen.h"
#include "platform/single_instance.h"
#include "tests/support/recording_listener.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;

// A host whose engine is up (the runtime's own part of it) and which records
// the pauses and resumes the pump asks for; a resume leaves the modal state
// as the player's does.
class RecordingHost final : public PlatformServices {
public:
    explicit RecordingHost(EngineServices& services) : PlatformServices(services) {}
    double CurrentTime() override { return 0.0; }
    int PrepareWindow() override { return 0; }
    void Pause() override { calls.push_back("Pause"); }
    // Clearing the modal state is what lets RunModalLoop return; without it, the tests that wait
    // there would not end.
    void Resume() override {
        calls.push_back("Resume");
        if (EventLoop* loop = EventLoop::Instance()) loop->SetModal(0);
    }
    std::vector<std::string> calls;
};

// Counts the display's whole-frame presents the pump asks for.
class PaintCountingServices final : public EngineServices {
public:
    void PresentFrame() override { ++frames_presented; }
    int frames_presented = 0;
};

class SdlMessagePumpTest : public ::testing::Test {
protected:
    // SDL picks its drivers when it starts up, so the variables have to be set before the screen
    // is opened.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why_not;
        // A window of the stage's own size: window and stage coordinates agree.
        screen_ = platform::SdlStageScreen::Open({"Vardo Speedline", true}, &why_not);
        // TearDown runs after a skip as well, with pump_ and screen_ still empty.
        if (screen_ == nullptr) GTEST_SKIP() << why_not;
        ASSERT_EQ(host_.BringUpEngine(), 0);
        listener_.Register();
        pump_ = std::make_unique<SdlMessagePump>(*screen_, input_, host_, lock_, SdlMessagePump::Options{false, 20});
        // Opening the window can queue events of its own. They are dropped so that a test sees
        // only what it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The pump uses the screen, the input and the host, so it goes first, and the screen is
        // closed before SDL itself is shut down.
        pump_.reset();
        host_.TearDownEngine();
        screen_.reset();
        SDL_Quit();
    }

    SDL_Event WindowEvent(uint8_t what) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = screen_->WindowId();
        event.window.event = what;
        return event;
    }
    // The event is taken by value and SDL copies it into its queue, so callers may pass a
    // temporary or use theirs again. SDL_PushEvent answers 1 when the event was queued, 0 when a
    // filter dropped it and a negative number on failure.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void PushKey(uint32_t type, SDL_Keycode key, uint16_t modifiers, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = screen_->WindowId();
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        event.key.repeat = repeat ? 1 : 0;
        Push(event);
    }

    // (subtype, code) of what the pump posted.
    std::vector<std::pair<uint32_t, int>> Posted() {
        // The pump only queues engine events; the listener receives them here.
        EventLoop::Instance()->DispatchEvents();
        std::vector<std::pair<uint32_t, int>> out;
        for (const auto& event : listener_.received) {
            if (event->Type() == kMouseEventType) {
                out.emplace_back(event->Subtype(), static_cast<const MouseEvent&>(*event).ButtonCode());
            } else {
                const auto& key = static_cast<const KeyEvent&>(*event);
                // The repeat flag is folded into the code as a thousand: code 256 from a held key
                // reads as 1256.
                out.emplace_back(event->Subtype(), key.KeyCode() + 1000 * key.RepeatFlag());
            }
        }
        // Emptied so that the next call returns only what was posted since this one.
        listener_.received.clear();
        return out;
    }

    std::unique_ptr<platform::SdlStageScreen> screen_;
    PaintCountingServices services_;
    RecordingHost host_{services_};
    StageInput input_;
    // No instance lock by default; the test with a second copy builds a new pump that has one.
    platform::InstanceLock* lock_ = nullptr;
    test_support::RecordingListener listener_{kMouseEventType | kKeyEventType};
    std::unique_ptr<SdlMessagePump> pump_;
};

TEST(StageKeyOfTest, SdlKeysAsTheStageInputTakesThem) {
    struct Case {
        SDL_Keycode key;
        uint16_t modifiers;
        uint16_t arrow;
        uint8_t character;
        bool control;
    };
    // Letters come out as capitals whatever the modifiers. Ctrl counts as control only without
    // Alt, so right Ctrl with left Alt is a plain V. The keypad's Enter and 7 give the same
    // characters as the main keys, and keys such as F1 or Shift give neither an arrow nor a
    // character.
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, 0, 'A', false},
        {SDLK_v, KMOD_LCTRL, 0, 'V', true},
        {SDLK_v, KMOD_RCTRL | KMOD_LALT, 0, 'V', false},
        {SDLK_LEFT, KMOD_NONE, kKeyLeftArrow, 0, false},
        {SDLK_DOWN, KMOD_LSHIFT, kKeyDownArrow, 0, false},
        {SDLK_KP_ENTER, KMOD_NONE, 0, 13, false},
        {SDLK_BACKSPACE, KMOD_NONE, 0, 8, false},
        {SDLK_ESCAPE, KMOD_NONE, 0, 27, false},
        {SDLK_1, KMOD_NONE, 0, '1', false},
        {SDLK_KP_7, KMOD_NONE, 0, '7', false},
        {SDLK_SEMICOLON, KMOD_NONE, 0, ';', false},
        {SDLK_SPACE, KMOD_NONE, 0, ' ', false},
        {SDLK_F1, KMOD_NONE, 0, 0, false},
        {SDLK_LSHIFT, KMOD_LSHIFT, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const StageKey key = StageKeyOf(c.key, c.modifiers, true);
        EXPECT_EQ(key.arrow, c.arrow);
        EXPECT_EQ(key.character, c.character);
        EXPECT_EQ(key.control, c.control);
        EXPECT_TRUE(key.repeat);
    }
}

// The race's keys, pressed and released in the window, held in between as
// the virtual-key codes the race asks for.
TEST_F(SdlMessagePumpTest, TheRacesKeysAreHeldWhilePressedAndNotAfterTheRelease) {
    struct Case {
        SDL_Keycode key;
        int32_t virtual_key;
    };
    // SDL's code for the A key is that of the small letter, 97, while the race asks for the
    // capital's, 65. The arrows run from 37 to 40 in the order left, up, right, down.
    const Case cases[] = {
        {SDLK_LEFT, 37}, {SDLK_UP, 38}, {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
        {SDLK_a, 65},    {SDLK_d, 68},  {SDLK_s, 83},     {SDLK_w, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtual_key);
        PushKey(SDL_KEYDOWN, c.key, KMOD_NONE);
        // An automatic repeat of a held key must leave it held.
        PushKey(SDL_KEYDOWN, c.key, KMOD_NONE, true);
        while (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) pump_->PumpMessages();
        // One PumpMessages may stop after a single event, so the queue is pumped until it is empty
        // before the key state is read.
        EXPECT_TRUE(IsVirtualKeyHeld(c.virtual_key));
        PushKey(SDL_KEYUP, c.key, KMOD_NONE);
        while (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) pump_->PumpMessages();
        EXPECT_FALSE(IsVirtualKeyHeld(c.virtual_key));
    }
}

TEST_F(SdlMessagePumpTest, MouseAndKeysBecomeEngineEvents) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = screen_->WindowId();
    motion.motion.x = 10;
    motion.motion.y = 20;
    Push(motion);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = screen_->WindowId();
    press.button.button = SDL_BUTTON_RIGHT;
    // The click count turns the press into a double click.
    press.button.clicks = 2;
    Push(press);
    PushKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE, true);
    // This key press posts nothing itself, since its character comes with the text event below. It
    // does leave its repeat flag for that character.
    PushKey(SDL_KEYDOWN, SDLK_e, KMOD_NONE, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = screen_->WindowId();
    std::strcpy(text.text.text, "\xC3\xA9");  // e acute, typed by the repeating key
    Push(text);
    PushKey(SDL_KEYUP, SDLK_a, KMOD_NONE);
    // With Ctrl held, the key posts its control code at once and needs no text event: A, 65,
    // becomes 1.
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL);

    ASSERT_EQ(pump_->IsMessagePending(), 1);
    while (pump_->IsMessagePending() == 1) pump_->PumpMessages();
    // The seven pushed events give six posted ones. The held left arrow is 1000 + 256 and the
    // accented e is 1000 + 142; the press of the E key is the one without an entry of its own.
    const std::vector<std::pair<uint32_t, int>> expected = {
        {kMouseMove, 0}, {kMouseDown, kRightDoubleClick}, {kKeyDown, 1256}, {kKeyDown, 1142}, {kKeyUp, 65}, {kKeyDown, 1},
    };
    EXPECT_EQ(Posted(), expected);
}

TEST_F(SdlMessagePumpTest, OnePumpStopsAtTheFirstEventThatPostsOne) {
    Push(WindowEvent(SDL_WINDOWEVENT_EXPOSED));  // posts nothing
    PushKey(SDL_KEYUP, SDLK_x, KMOD_NONE);
    PushKey(SDL_KEYUP, SDLK_y, KMOD_NONE);
    // The exposed event does not use up the call: the pump goes on to the release of X, posts it
    // and stops, leaving Y for the next call.
    pump_->PumpMessages();
    EXPECT_EQ(Posted(), (std::vector<std::pair<uint32_t, int>>{{kKeyUp, 'X'}}));
    pump_->PumpMessages();
    EXPECT_EQ(Posted(), (std::vector<std::pair<uint32_t, int>>{{kKeyUp, 'Y'}}));
}

TEST_F(SdlMessagePumpTest, FocusAndMinimisingPauseAndResume) {
    for (const uint8_t what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED}) {
        Push(WindowEvent(what));
    }
    while (pump_->IsMessagePending() == 1) pump_->PumpMessages();
    // Losing the focus pauses, gaining it resumes, and minimising pauses again and also marks the
    // input as minimised.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"Pause", "Resume", "Pause"}));
    EXPECT_TRUE(input_.IsMinimised());

    // The loop waits in its modal loop until the window comes back.
    EventLoop::Instance()->SetModal(1);
    // Queued before the modal loop is entered, because that call blocks. The pump turns the event
    // into Resume, and the host's Resume clears the modal state that keeps the loop going.
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    pump_->RunModalLoop();
    EXPECT_FALSE(input_.IsMinimised());
    EXPECT_EQ(host_.calls.back(), "Resume");
    EXPECT_FALSE(pump_->InModalLoop());
}

TEST_F(SdlMessagePumpTest, QuitAndCloseEndTheLoop) {
    // The same event loop is run twice, so being ended once must not keep it from running again.
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "quit");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(close ? WindowEvent(SDL_WINDOWEVENT_CLOSE) : quit);
        const auto started = std::chrono::steady_clock::now();
        EventLoop::Instance()->Run();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
}

// Holds a channel and notes when it is asked for it, and whether the loop
// was still running then.
class NoticingHolder final : public ChannelHolder {
public:
    int YieldChannel(int channel) override {
        asked.push_back(channel);
        loop_running_when_asked = EventLoop::Instance() != nullptr && EventLoop::Instance()->IsRunning();
        // The channel has to be let go here, before the answer; the check at the end of each round
        // finds it without a holder.
        ChannelTable::Instance()->Release(this, channel);
        return kClaimGranted;
    }
    std::vector<int> asked;
    bool loop_running_when_asked = false;
};

TEST_F(SdlMessagePumpTest, TheSessionsEndAsksEveryChannelHolderToYieldAndEndsTheLoop) {
    enum class Ending { kTerminating, kSigterm, kSighup, kQuit };
    for (const Ending ending : {Ending::kTerminating, Ending::kSigterm, Ending::kSighup, Ending::kQuit}) {
        SCOPED_TRACE(static_cast<int>(ending));
        NoticingHolder holder;
        ASSERT_EQ(DeviceChannels::Instance()->Claim(&holder, 1), kClaimGranted);
        ASSERT_EQ(DeviceChannels::Instance()->Claim(&holder, 3), kClaimGranted);
        SDL_Event event{};
        // For the two signals this event is filled in but not pushed.
        event.type = ending == Ending::kQuit ? SDL_QUIT : SDL_APP_TERMINATING;
        if (ending == Ending::kSigterm) {
            // SIGTERM and SIGHUP end a process by default, so the test only goes on because they
            // are caught. The loop has not started yet at this point; it must still notice the
            // signal once it runs.
            ASSERT_EQ(::raise(SIGTERM), 0);
        } else if (ending == Ending::kSighup) {
            ASSERT_EQ(::raise(SIGHUP), 0);
        } else {
            Push(event);
        }
        const auto started = std::chrono::steady_clock::now();
        EventLoop::Instance()->Run();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        if (ending == Ending::kQuit) {
            EXPECT_TRUE(holder.asked.empty()) << "closing the window is no session's end";
            // A plain quit asks nobody to yield, so the channels are given back by hand. Otherwise
            // the table would still point to the holder after this round has destroyed it.
            DeviceChannels::Instance()->Release(&holder, 1);
            DeviceChannels::Instance()->Release(&holder, 3);
        } else {
            // Both channels belong to the same holder, which is asked once for each, lowest number
            // first.
            EXPECT_EQ(holder.asked, (std::vector<int>{1, 3}));
            EXPECT_TRUE(holder.loop_running_when_asked) << "asked before the loop stops";
        }
        EXPECT_EQ(DeviceChannels::Instance()->Holder(1), nullptr);
    }
}

TEST_F(SdlMessagePumpTest, ASecondCopyIsAnsweredWhileThePlayerIsPaused) {
    // The process number keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("vardo-pump-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    platform::InstanceClaim first = platform::ClaimSingleInstance(folder.string());
    ASSERT_EQ(first.outcome, platform::InstanceClaim::Outcome::kFirstCopy) << first.why_not;
    // Replaces the fixture's pump with one that knows the lock and so can answer another copy.
    pump_ = std::make_unique<SdlMessagePump>(*screen_, input_, host_, first.lock.get(),
                                             SdlMessagePump::Options{false, 20});

    // The second claim waits for an answer that only the pump on this thread can give, so it needs
    // a thread of its own.
    auto second = std::async(std::launch::async, [&folder] { return platform::ClaimSingleInstance(folder.string()); });
    // Paused: the loop sits in the modal loop, which still answers.
    EventLoop::Instance()->SetModal(1);
    // Each round enters the modal loop once and leaves it through the restored event, whose Resume
    // clears the modal state. The state is therefore set again before the next round, until the
    // second copy has its answer.
    while (second.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));  // ends this round of the modal loop
        pump_->RunModalLoop();
        EventLoop::Instance()->SetModal(1);
    }
    const platform::InstanceClaim answered = second.get();
    EXPECT_EQ(answered.outcome, platform::InstanceClaim::Outcome::kAnotherCopyRuns);
    EXPECT_TRUE(answered.raise_answered);
    // The pump holds a plain pointer to the lock, so it goes before the lock is freed; the folder
    // is removed last.
    pump_.reset();
    first.lock.reset();
    fs::remove_all(folder);
}

TEST_F(SdlMessagePumpTest, MessageSourcesComeWithTheWindowsMessages) {
    struct Source final : MessageSource {
        bool IsMessageWaiting() override { return waiting > 0; }
        void DeliverMessage() override { --waiting; }
        int waiting = 2;
    } source;
    pump_->AddMessageSource(&source);
    // SDL's queue has nothing for the window yet, so the waiting source alone makes a message
    // pending.
    EXPECT_EQ(pump_->IsMessagePending(), 1);
    PushKey(SDL_KEYUP, SDLK_x, KMOD_NONE);
    // One call delivers both of the source's messages and still handles the key release after
    // them.
    pump_->PumpMessages();
    EXPECT_EQ(source.waiting, 0) << "its messages first";
    EXPECT_EQ(Posted(), (std::vector<std::pair<uint32_t, int>>{{kKeyUp, 'X'}}));
    // The source is a local variable and the pump lives on until TearDown, so it must be taken out
    // before the test ends.
    pump_->RemoveMessageSource(&source);
}

TEST_F(SdlMessagePumpTest, AnUncoveredWindowShowsTheWholeFrameAndEachPassEndsPresentingChanges) {
    // Drawing only marks the screen as changed; EndPass is what shows it.
    screen_->FillRect({0, 0, 10, 10}, 3);
    EXPECT_TRUE(screen_->HasChanges());
    pump_->EndPass();
    EXPECT_FALSE(screen_->HasChanges());

    for (const uint8_t what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) Push(WindowEvent(what));
    while (pump_->IsMessagePending() == 1) pump_->PumpMessages();
    // The exposed and the size-changed event each ask for one whole frame, even though nothing new
    // was drawn.
    EXPECT_EQ(services_.frames_presented, 2);
    EXPECT_FALSE(screen_->HasChanges()) << "shown at once";
}

}  // namespace
}  // namespace vardo
