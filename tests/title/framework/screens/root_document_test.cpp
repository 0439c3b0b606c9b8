/*
 * Runs a RootDocument on a recording host and checks how it decides who gets an event, how it
 * makes and deletes the current screen, and how it moves between two screens. Events come from the
 * engine through proxies; the document acts on them, lets its screen filter them or hands them on.
 * The factory makes a screen when its context is entered, and the screen is deleted when the
 * context is left. A transition advances by one step for each clock pass. The order of calls
 * matters, so the checks compare whole logs.
 */
#include "title/framework/screens/root_document.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/events/events.h"
#include "tests/support/root_actors.h"
#include "tests/support/title_test_host.h"
#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/screen_base.h"
#include "title/framework/proxies/volume_control.h"

namespace vardo {
namespace {

using test_support::EventText;
using test_support::HostActor;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr std::string_view kScreenName = "scr_8xb1";
constexpr uint16_t kScreenContextId = 30;

// A screen that logs what the document hands it, and takes the filtered
// input when told to.
class LoggingScreen final : public ScreenBase {
public:
    // takes_filtered is kept by reference because one screen lives across several rows of the
    // table while the test flips the fixture's flag under it. The flag must outlive the screen.
    LoggingScreen(RootDocument& document, TitleTestHost& host, const bool& takes_filtered)
        : ScreenBase(document, std::string(kScreenName), std::nullopt), host_(host), takes_filtered_(takes_filtered) {}
    ~LoggingScreen() override { host_.Note("screen gone"); }

    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override {
        host_.Note("screen filters " + EventText(event, source, argument));
        return takes_filtered_;
    }
    void OnDisplayed() override { host_.Note("screen displayed"); }

private:
    TitleTestHost& host_;
    const bool& takes_filtered_;
};

// The root document, keeping the answer of its handler.
class AnsweringDocument final : public RootDocument {
public:
    using RootDocument::RootDocument;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override {
        // Keeps the answer where the test can read it after a delivery through the host.
        last_answer = RootDocument::HandleEvent(event, source, argument);
        return last_answer;
    }
    bool last_answer = false;
};

class RootDocumentTest : public ::testing::Test {
protected:
    RootDocumentTest() {
        // The root actors are declared before a test builds its document, so that its proxies can
        // find them by name. The function registered below runs later, when the screen's context
        // is entered, and uses the fixture through this; the documents are locals of the tests and
        // so go first.
        test_support::DeclareRootActors(host_);
        host_.AddActor("hsp_other", test_support::kRootContextId);
        factory_.Register(kScreenName, [this](RootDocument& document) {
            return std::make_unique<LoggingScreen>(document, host_, screen_takes_);
        });
    }

    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    void EnterScreen() {
        // Declares the screen once; a later call in the same test sends the entered event to the
        // same actor.
        if (host_.FindActor(kScreenName) == nullptr) host_.DeclareScreen(kScreenContextId, kScreenName);
        host_.SendActorEvent(Actor(kScreenName), kContextEntered);
    }

    TitleTestHost host_;
    ScreenFactory factory_;
    bool screen_takes_ = false;
};

// One path of an event to the document, as the engine delivers it.
enum class Delivery { kClick, kRelease, kKeyPress, kRepeatPress, kKeyRelease, kStarted, kEnded, kInterrupted, kFailed, kStopped, kTick };

TEST_F(RootDocumentTest, TheRootHandlerTakesAndActsAsItsStepsSay) {
    struct Row {
        const char* what;
        const char* source;  // the actor the event comes from; none for a key no actor took
        Delivery delivery;
        bool interrupt_cover_on;
        bool screen_present;
        bool screen_takes;
        bool taken;
        Lines log;
    };
    using enum Delivery;
    const char* const kKeyboard = RootDocument::kKeyboardCoverName;
    const char* const kInterrupt = RootDocument::kInterruptCoverName;
    const char* const kNone = nullptr;
    // This line in a row's log shows that the document asked the interrupt cover whether it takes
    // the mouse. A key release is passed on without the question.
    const std::string kAsked = std::string(kInterrupt) + ": 371()";
    // Rows follow the order in which the steps are tried. A key the keyboard cover took is
    // swallowed without the 371 question, so that cover is looked at before the interrupt cover.
    // An ended sprite is rewound (219) and stays shown, while an interrupted, failed or stopped
    // one is also hidden (203) together with its picture. A repeated key that the screen declines
    // logs the question, the filter and then "keys <-" with 97, the code of 'a'.
    const Row rows[] = {
        // 1: the keyboard cover takes everything.
        {"keyboard cover click", kKeyboard, kClick, false, true, false, true, {}},
        {"keyboard cover click, no screen", kKeyboard, kClick, false, false, false, true, {}},
        {"key the keyboard cover took", kKeyboard, kKeyPress, true, true, false, true, {}},
        // 2: without a screen, the title document's handling.
        {"interrupt cover click, no screen", kInterrupt, kClick, true, false, true, false, {}},
        {"blimp end, no screen", "spr_8x00_Blimp", kEnded, false, false, false, false, {}},
        {"key, no screen", kNone, kKeyPress, true, false, true, false, {"keys <- 28 from none (97)"}},
        // 3 and 4: the transition sprites.
        {"blimp end", "spr_8x00_Blimp", kEnded, false, true, false, true, {"spr_8x00_Blimp: 219()"}},
        {"arch interrupted", "spr_8x00_Arch", kInterrupted, false, true, false, true,
         {"spr_8x00_Arch: 219()", "spr_8x00_Arch: 203()", "img_8x00_bgndArch: 203()"}},
        {"trailer failed", "spr_8x00_Trailer", kFailed, false, true, false, true,
         {"spr_8x00_Trailer: 219()", "spr_8x00_Trailer: 203()", "img_8x00_bkgndTrailer: 203()"}},
        {"blimp stopped", "spr_8x00_Blimp", kStopped, false, true, false, true,
         {"spr_8x00_Blimp: 219()", "spr_8x00_Blimp: 203()", "img_8x00_bkgndBlimp: 203()"}},
        {"blimp started", "spr_8x00_Blimp", kStarted, false, true, false, false, {}},
        // 5: clicks on the covers.
        {"screen cover click", RootDocument::kScreenCoverName, kClick, false, true, false, true, {}},
        {"key cover release", RootDocument::kKeyCoverName, kRelease, false, true, false, true, {}},
        {"interrupt cover click, screen takes", kInterrupt, kClick, true, true, true, true,
         {"screen filters 21 from hsp_8x00_ScreenInterruptCover (1)"}},
        {"interrupt cover release, screen declines", kInterrupt, kRelease, true, true, false, false,
         {"screen filters 22 from hsp_8x00_ScreenInterruptCover (3)"}},
        {"other click", "hsp_other", kClick, false, true, true, false, {}},
        // 6: keys while the interrupt cover takes the mouse.
        {"key, interrupt cover on, screen takes", kNone, kKeyPress, true, true, true, true,
         {kAsked, "screen filters 28 from none (97)"}},
        {"key repeat, interrupt cover on, screen declines", kNone, kRepeatPress, true, true, false, false,
         {kAsked, "screen filters 29 from none (97)", "keys <- 29 from none (97)"}},
        {"key, interrupt cover off", kNone, kKeyPress, false, true, true, false, {kAsked, "keys <- 28 from none (97)"}},
        {"key up, interrupt cover on", kNone, kKeyRelease, true, true, true, false, {"keys <- 30 from none (97)"}},
        // 7: the after-display tick.
        {"after-display tick", RootDocument::kAfterDisplayTimerName, kTick, false, true, false, true,
         {"hsp_8x00_KeyboardAndScreenCover: 211()", "screen displayed"}},
        // 8: the rest.
        {"other tick", "hsp_other", kTick, false, true, false, false, {}},
    };
    // One document serves the whole table, so a row has to set each condition it depends on and
    // must not inherit it from the row before.
    AnsweringDocument document(factory_);
    // A hotspot and a timer of the title that pass their events on to the document.
    const ActorProxy other("hsp_other", &document);
    RecordingTarget keys(host_, "keys");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.screen_present && document.CurrentScreen() == nullptr) EnterScreen();
        if (!row.screen_present && document.CurrentScreen() != nullptr) {
            host_.SendActorEvent(Actor(kScreenName), kContextLeft);
        }
        ASSERT_EQ(document.CurrentScreen() != nullptr, row.screen_present);
        // Set after the screen has come or gone, so that the recorder is this row's key target
        // whatever that change did to it.
        document.SetKeyTarget(&keys);
        host_.Answer(kInterrupt, method_ids::kIsMouseEnabled, ScriptValue::OfBool(row.interrupt_cover_on ? 1 : 0));
        screen_takes_ = row.screen_takes;
        // Preset to the wrong answer, so that an event which does not reach the handler fails the
        // check instead of passing on a value left by an earlier row.
        document.last_answer = !row.taken;
        host_.ClearLog();

        // Null is possible for key deliveries alone, since the actor event and clock branches
        // dereference source. The rows without an actor are key rows.
        HostActor* source = row.source != nullptr ? &Actor(row.source) : nullptr;
        switch (row.delivery) {
            case kClick: host_.Mouse(kMouseDown, source); break;
            case kRelease: host_.Mouse(kMouseUp, source); break;
            case kKeyPress: host_.Key(kKeyDown, 'a', false, source); break;
            case kRepeatPress: host_.Key(kKeyDown, 'a', true, source); break;
            case kKeyRelease: host_.Key(kKeyUp, 'a', false, source); break;
            // The numbers sent here are the engine's actor events, not those of TitleEvent: 30
            // stops a sprite here, while "keys <- 30" in a row's log is a key release.
            case kStarted: host_.SendActorEvent(*source, 27); break;
            case kEnded: host_.SendActorEvent(*source, 15); break;
            case kInterrupted: host_.SendActorEvent(*source, 20); break;
            case kFailed: host_.SendActorEvent(*source, 21); break;
            case kStopped: host_.SendActorEvent(*source, 30); break;
            case kTick: host_.MediaClock(*source, 0.0, kMediaClockCue); break;
        }
        EXPECT_EQ(document.last_answer, row.taken);
        EXPECT_EQ(host_.Log(), row.log);
    }
}

TEST_F(RootDocumentTest, AScreenComesWithTheTimerAndGoesUnderTheKeyboardCover) {
    RootDocument document(factory_);
    EXPECT_TRUE(document.Start());
    EXPECT_EQ(TitleDocument::Current(), &document);
    EXPECT_EQ(document.CurrentScreen(), nullptr);
    EXPECT_EQ(document.GetTransitionMode(), RootDocument::kNoTransition);

    host_.ClearLog();
    EnterScreen();
    ASSERT_NE(document.CurrentScreen(), nullptr);
    // Entering makes the screen and starts the timer. "screen displayed" is not logged yet,
    // because OnDisplayed waits for that timer's tick.
    EXPECT_EQ(host_.TakeLog(), (Lines{"tmr_8x00_AfterDisplayUpdate: 206()"}));

    host_.SendActorEvent(Actor(kScreenName), kContextLeft);
    EXPECT_EQ(document.CurrentScreen(), nullptr);
    // The keyboard cover is switched on (210) and the three others off (211) before the screen is
    // deleted, so that cover is already in place while the destructor runs. It is switched on once
    // more afterwards.
    EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_KeyboardAndScreenCover: 210()", "hsp_8x00_ScreenInterruptCover: 211()",
                                      "hsp_8x00_screenCover: 211()", "hsp_8x00_Kbd: 211()", "screen gone",
                                      "hsp_8x00_KeyboardAndScreenCover: 210()"}));
}

// A title object whose handler makes the engine leave the screen's context
// at once, as a switch that was not posted would.
class LeavingAtOnce final : public EventTarget {
public:
    LeavingAtOnce(TitleTestHost& host, HostActor& screen) : host_(host), screen_(screen) {}
    bool HandleEvent(TitleEvent, const NameRecord*, const EventArgument&) override {
        // Sends the left event from inside a handler, so the document would have to delete the
        // screen while a title object further up the call stack is still at work.
        host_.SendActorEvent(screen_, kContextLeft);
        return true;
    }

private:
    TitleTestHost& host_;
    HostActor& screen_;
};

TEST_F(RootDocumentTest, AScreenIsNeverDeletedWhileATitleObjectHandlesAnEvent) {
    RootDocument document(factory_);
    EnterScreen();
    LeavingAtOnce leaving(host_, Actor(kScreenName));
    const ActorProxy other("hsp_other", &leaving);
    // In a debug build the statement runs in a child process that must die with a message naming
    // IsDeliveringTitleEvent, so the screen in this process is untouched. In a release build the
    // macro just runs the statement.
    EXPECT_DEBUG_DEATH(host_.Mouse(kMouseDown, &Actor("hsp_other")), "IsDeliveringTitleEvent");
    // Left from the engine's own event, the screen goes.
    host_.SendActorEvent(Actor(kScreenName), kContextLeft);
    EXPECT_EQ(document.CurrentScreen(), nullptr);
}

TEST_F(RootDocumentTest, QuitReleasesEveryRootProxyAndPutsTheVolumeBack) {
    host_.SetVolume(0.5, 0.5);
    RootDocument document(factory_);
    ASSERT_EQ(RootDocument::Volume() != nullptr, true);
    // Half of the level range 0 to 127 is 63.5, read as 64. Quit puts that level back and not the
    // raw 0.5: 64 / 127 = 0.5039370078740157, the value in the log below.
    EXPECT_EQ(RootDocument::Volume()->GetLevel(), 64);
    RootDocument::Volume()->SetLevel(127);
    EXPECT_DOUBLE_EQ(host_.LeftVolume(), 1.0);
    // Makes player_car differ from a default Car, so that the comparison after Quit proves a
    // reset.
    document.player_car.body.path = "car";

    for (HostActor* actor : {host_.FindActor(RootDocument::kKeyboardCoverName), host_.FindActor("spr_8x00_Trailer"),
                             host_.FindActor("img_8x00_bgndArch"), host_.FindActor(RootDocument::kRootPaletteName)}) {
        // Checked before Quit, so that the null proxies found afterwards show a release and not a
        // binding that was missing from the start.
        ASSERT_NE(actor->Proxy(), nullptr);
    }
    host_.ClearLog();
    document.Quit();

    EXPECT_EQ(host_.Log(), (Lines{"built-in 23(float 0.5039370078740157)", "document: 217()"}));
    // Every root actor has lost its proxy.
    for (const char* name : {RootDocument::kKeyboardCoverName, RootDocument::kInterruptCoverName,
                             RootDocument::kScreenCoverName, RootDocument::kKeyCoverName,
                             RootDocument::kAfterDisplayTimerName, RootDocument::kRootPaletteName}) {
        EXPECT_EQ(host_.FindActor(name)->Proxy(), nullptr) << name;
    }
    for (const RootDocument::TransitionNames& transition : RootDocument::kTransitionNames) {
        EXPECT_EQ(host_.FindActor(transition.sprite)->Proxy(), nullptr) << transition.sprite;
        EXPECT_EQ(host_.FindActor(transition.picture)->Proxy(), nullptr) << transition.picture;
    }
    EXPECT_EQ(document.KeyboardCover(), nullptr);
    EXPECT_EQ(RootDocument::Volume(), nullptr);
    EXPECT_EQ(document.player_car, Car());
    // A screen that comes after the quit finds no covers and no timer.
    EnterScreen();
    EXPECT_NE(document.CurrentScreen(), nullptr);
    host_.SendActorEvent(Actor(kScreenName), kContextLeft);
    EXPECT_EQ(document.CurrentScreen(), nullptr);
}

// A screen as the title's screens are: it fades in as it is made and out as
// it goes.
class FadingScreen final : public ScreenBase {
public:
    FadingScreen(RootDocument& document, std::string name, TitleTestHost& host)
        : ScreenBase(document, std::move(name), std::nullopt), host_(host) {
        // The note comes before the fade, so the log shows which screen a fade belongs to. The
        // last argument, a wait of 1, sends the fade to built-in 13.
        host_.Note("made " + Name());
        FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    }
    ~FadingScreen() override {
        host_.Note("gone " + Name());
        // Sent from this destructor's body, while the ScreenBase part that FadeOut works on still
        // exists.
        FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    }
    void OnDisplayed() override { host_.Note("displayed " + Name()); }

private:
    TitleTestHost& host_;
};

class TransitionTest : public ::testing::Test {
protected:
    static constexpr uint16_t kFromContext = 30;
    static constexpr uint16_t kToContext = 31;

    TransitionTest() {
        test_support::DeclareRootActors(host_);
        for (const char* name : {"scr_8xb1", "scr_8xn1"}) {
            // name is captured by value: the loop variable is gone when the factory calls this,
            // but the string literal it points to stays.
            factory_.Register(name, [this, name](RootDocument& document) {
                return std::make_unique<FadingScreen>(document, name, host_);
            });
        }
        host_.DeclareScreen(kFromContext, "scr_8xb1");
        host_.DeclareScreen(kToContext, "scr_8xn1");
    }

    // The picture answers whether it shows as the engine's actor would.
    void PictureShows(const char* picture, bool shows) {
        // The recording actor does not change this answer when it is told 202 or 203, so the tests
        // set the answer to 269 by hand where the real picture would appear or vanish.
        host_.Answer(picture, method_ids::kIsVisible, ScriptValue::OfBool(shows ? 1 : 0));
    }
    std::string Fade(int method) const {
        return "built-in 13(ptok " + std::to_string(method) + ", time 0.5, float 1, float 254)";
    }
    std::string FadeToRootPalette() {
        return "built-in 13(ptok 307, aid " + std::to_string(host_.FindActor(RootDocument::kRootPaletteName)->Id()) +
               ", time 0.5, float 1, float 254)";
    }

    TitleTestHost host_;
    ScreenFactory factory_;
};

TEST_F(TransitionTest, EachAnimationCoversTheSwitchAndUncoversTheNewScreenStepByStep) {
    for (const int32_t mode : {RootDocument::kBlimp, RootDocument::kArch, RootDocument::kTrailer}) {
        SCOPED_TRACE(mode);
        // The animation modes count from 1, so mode - 1 is the index of their names.
        const std::string sprite = RootDocument::kTransitionNames[mode - 1].sprite;
        const std::string picture = RootDocument::kTransitionNames[mode - 1].picture;
        PictureShows(picture.c_str(), false);
        RootDocument document(factory_);
        host_.SendActorEvent(*host_.FindActor("scr_8xb1"), kContextEntered);
        ASSERT_NE(document.CurrentScreen(), nullptr);
        host_.ClearLog();

        document.CurrentScreen()->LeaveWithTransition("scr_8xn1", mode);
        EXPECT_EQ(document.NextScreenName(), "scr_8xn1");
        EXPECT_EQ(document.GetTransitionMode(), mode);
        // Only the blimp fades the screen out at once.
        const Lines fade_out = mode == RootDocument::kBlimp ? Lines{picture + ": 269()", Fade(300)} : Lines{};
        EXPECT_EQ(host_.TakeLog(), fade_out);

        // The switch step, on the next clock pass.
        host_.Pass();
        // The switch waits for this pass. The root palette is faded in first, then the document is
        // told to go to context 31, and then the picture and sprite appear and the animation
        // plays. The sprite is rewound before it is shown, so it appears at its start.
        EXPECT_EQ(host_.TakeLog(), (Lines{FadeToRootPalette(), "document: 201(aid 31, ptok 1800)", picture + ": 202()",
                                          sprite + ": 219()", sprite + ": 202()", sprite + ": 206()"}));

        // The engine leaves the old context and enters the new one; the
        // picture shows, so neither screen fades the stage itself.
        PictureShows(picture.c_str(), true);
        // Left comes before entered, so the old screen is deleted before the new one is made. Both
        // ask the picture with 269 when they fade. As it shows, the old screen sends no fade, and
        // the new screen's 301 is held back until the fade-in step.
        host_.SendActorEvent(*host_.FindActor("scr_8xb1"), kContextLeft);
        host_.SendActorEvent(*host_.FindActor("scr_8xn1"), kContextEntered);
        EXPECT_EQ(host_.TakeLog(),
                  (Lines{"hsp_8x00_KeyboardAndScreenCover: 210()", "hsp_8x00_ScreenInterruptCover: 211()",
                         "hsp_8x00_screenCover: 211()", "hsp_8x00_Kbd: 211()", "gone scr_8xb1", picture + ": 269()",
                         "hsp_8x00_KeyboardAndScreenCover: 210()", "made scr_8xn1", picture + ": 269()", Fade(300),
                         "tmr_8x00_AfterDisplayUpdate: 206()"}));

        // The uncover step.
        host_.Pass();
        // Sprite and picture are taken away in this pass, but the mode stays set because the
        // fade-in is still due.
        EXPECT_EQ(host_.TakeLog(), (Lines{sprite + ": 207()", sprite + ": 203()", picture + ": 203()"}));
        // Has to come before the next pass: while the picture is reported as visible, the 301
        // would be held back again.
        PictureShows(picture.c_str(), false);
        EXPECT_EQ(document.GetTransitionMode(), mode);

        // The fade-in step.
        host_.Pass();
        EXPECT_EQ(host_.TakeLog(), (Lines{picture + ": 269()", Fade(301), "tmr_8x00_AfterDisplayUpdate: 206()"}));
        EXPECT_EQ(document.GetTransitionMode(), RootDocument::kNoTransition);
        // A further pass sends nothing, which shows that the sequence has ended.
        host_.Pass();
        EXPECT_EQ(host_.TakeLog(), Lines{});

        // Prepares the next mode: the new screen goes while this round's document still lives, and
        // both contexts are loaded again.
        host_.SendActorEvent(*host_.FindActor("scr_8xn1"), kContextLeft);
        host_.LoadContext(kFromContext);
        host_.LoadContext(kToContext);
    }
}

TEST_F(TransitionTest, AStepMovesTheRunningAnimationOnAFrameAndAlwaysRedrawsTheStage) {
    const StageRefresher refresher;
    RootDocument document(factory_);
    host_.SendActorEvent(*host_.FindActor("scr_8xb1"), kContextEntered);
    // The whole stage is made dirty so that a redraw can be seen: if StepTransition skipped it,
    // HasDirty would still be true. This is repeated before the second step because the first one
    // uses it up.
    host_.Router().Root().InvalidateAll();
    host_.ClearLog();
    // Without a transition no sprite moves, but the stage is still redrawn.
    document.StepTransition();
    EXPECT_EQ(host_.TakeLog(), Lines{});
    EXPECT_FALSE(refresher.HasDirty());
    host_.Router().Root().InvalidateAll();

    // The mode is set directly, without LeaveWithTransition, so the log shows the step alone: a
    // single 221 to the arch's sprite and no switch of screens.
    document.SetTransitionMode(RootDocument::kArch);
    document.StepTransition();
    EXPECT_EQ(host_.TakeLog(), Lines{"spr_8x00_Arch: 221(bool 1)"});
    EXPECT_FALSE(refresher.HasDirty());
}

}  // namespace
}  // namespace vardo
