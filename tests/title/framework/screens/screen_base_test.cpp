/*
 * Drives a screen from the moment its context is entered until it is left, and checks what it
 * sends to the actors and which events it takes. The test host stands in for the engine: tests
 * feed it actor events, mouse events and prepared answers, and it keeps a log of the calls that
 * reach it. The fixture has a factory make the screen when the context is entered, so the actors
 * and the factory entry must be there first. Most checks compare the whole log in order, so a
 * changed order of calls in the screen fails them too.
 */
#include "title/framework/screens/screen_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/runtime/events/events.h"
#include "tests/support/root_actors.h"
#include "tests/support/title_test_host.h"
#include "title/framework/scene/button.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/base/scene_contexts.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

using test_support::EventText;
using test_support::HostActor;
using test_support::Lines;
using test_support::TitleTestHost;

constexpr uint16_t kScreenContext = 30;
// The return to the hub is expected in the logs as "aid 40", so those texts change with this id.
constexpr uint16_t kHubContext = 40;

// A screen as the concrete screens are: its handler asks the overlay first;
// the overlay's hooks log.
class OverlayScreen final : public ScreenBase {
public:
    OverlayScreen(RootDocument& document, TitleTestHost& host)
        : ScreenBase(document, "scr_8x21", "img_8x21_background"), host_(host) {}

    // The base handler runs only when the overlay answers false. A click that stops a blocking
    // movie gets that far, one that stops a blocking sound does not.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override {
        return OnOverlayEvent(event, source, argument) || ScreenBase::HandleEvent(event, source, argument);
    }
    void ShowHelp() override { host_.Note("show help"); }
    // The source is null when ToggleHelp hides the help, and the log then says "none". When a
    // click hides it, the source is that of the click.
    void HideHelp(const NameRecord* source) override {
        host_.Note(std::string("hide help from ") + (source != nullptr ? source->name : "none"));
    }
    // The text holds the event's number, its source and its argument, as in "7 from snd_8x21_talk
    // (0)".
    void OnBlockingClipEnded(TitleEvent event, const NameRecord* source, const EventArgument& argument) override {
        host_.Note("blocking clip ended " + EventText(event, source, argument));
    }

private:
    // The host must outlive the screen. In the fixture it is declared before the document and so
    // is destroyed after it.
    TitleTestHost& host_;
};

// A proxy of the screen that says when it goes, and whether the screen was
// still the key target and the current scene then.
class WitnessProxy final : public ImageProxy {
public:
    // Tests create it with new and never delete it. It goes with the screen's holder, and its
    // destructor is what writes to the log.
    WitnessProxy(std::string_view name, ScreenBase& screen, TitleTestHost& host)
        : ImageProxy(name, &screen, &screen.ScreenHolder()),
          screen_(&screen),
          document_(screen.Root()),
          host_(host) {}
    // The screen is only a scene layer by now: its address is compared, nothing more.
    ~WitnessProxy() override {
        // Both are read while the proxy is being destroyed, so the line shows whether the screen
        // was withdrawn before its proxies went. The expected line is "gone img_8x21_b, scene
        // clear, key target clear".
        const void* scene = CurrentScene();
        const void* key_target = document_.KeyTarget();
        host_.Note("gone " + Name() + (scene == screen_ ? ", scene set" : ", scene clear") +
                   (key_target == screen_ ? ", key target set" : ", key target clear"));
    }

private:
    // Kept as a bare address so that it can be compared after the screen's own part is destroyed.
    const void* screen_;
    // Fetched at construction, because the screen can no longer be asked for it in the destructor.
    RootDocument& document_;
    TitleTestHost& host_;
};

// The order of the members matters: host, then actors, then factory, then document. Each is built
// from or over those before it, and they are destroyed in reverse.
class ScreenBaseTest : public ::testing::Test {
protected:
    // The title's actors, there before the document binds its own.
    struct World {
        // The hub is declared as a context only, while the tested screen gets a screen as well.
        // The named actors belong to the screen's context, and the tests hang their proxies on
        // them.
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            host.DeclareScreen(kScreenContext, "scr_8x21");
            host.DeclareContext(kHubContext, "scr_8xn1");
            for (const char* name : {"img_8x21_background", "snd_8x21_talk", "mov_8x21_clip", "img_8x21_hidden",
                                     "img_8x21_item", "img_8x21_a", "img_8x21_b"}) {
                host.AddActor(name, kScreenContext);
            }
        }
    };

    // The factory entry must exist before the context is entered, since that event makes the
    // document ask for the screen. The cast holds because only an OverlayScreen is registered
    // under this name. Clearing the log at the end lets each test start without the lines of the
    // screen's entry.
    ScreenBaseTest() {
        factory_.Register("scr_8x21", [this](RootDocument& document) {
            return std::make_unique<OverlayScreen>(document, host_);
        });
        host_.SendActorEvent(*host_.FindActor("scr_8x21"), kContextEntered);
        screen_ = static_cast<OverlayScreen*>(document_.CurrentScreen());
        host_.ClearLog();
    }

    // The lookup is dereferenced unchecked, so the name must have been declared beforehand.
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }
    // Proxies given this holder live no longer than the screen. It may be called only while the
    // screen exists.
    ContextHolder* Holder() { return &screen_->ScreenHolder(); }

    TitleTestHost host_;
    World world_{host_};
    ScreenFactory factory_;
    RootDocument document_{factory_};
    // Not owned. It dangles once kContextLeft has been sent, so after that a test may not call
    // through it.
    OverlayScreen* screen_ = nullptr;
};

// The fades are called with 0, 10, 20, 0 and yet send time 0.5 and the floats 1 and 254, so the
// values are fixed in the screen. With the blimp's picture visible, FadeOut only asks about the
// picture and sends no fade. FadeIn then sends the line a plain FadeOut sends, with ptok 300 and
// not 301.
TEST_F(ScreenBaseTest, FadesTakeNoNoticeOfTheirArgumentsAndYieldToATransitionsPicture) {
    const std::string fade_out = "built-in 13(ptok 300, time 0.5, float 1, float 254)";
    screen_->FadeOut(0, 10, 20, 0);
    screen_->FadeIn(0, 10, 20, 0);
    // TakeLog also empties the log, so each later check sees only the calls made since the one
    // before.
    EXPECT_EQ(host_.TakeLog(), (Lines{fade_out, "built-in 13(ptok 301, time 0.5, float 1, float 254)"}));

    // The blimp's picture covers the stage.
    document_.SetTransitionMode(RootDocument::kBlimp);
    host_.Answer("img_8x00_bkgndBlimp", method_ids::kIsVisible, ScriptValue::OfBool(1));
    screen_->FadeOut(500, 1, 254, 1);
    EXPECT_EQ(host_.TakeLog(), (Lines{"img_8x00_bkgndBlimp: 269()"}));
    screen_->FadeIn(500, 1, 254, 1);
    EXPECT_EQ(host_.TakeLog(), (Lines{"img_8x00_bkgndBlimp: 269()", fade_out}));
    // FadeIn started the uncover step.
    host_.Pass();
    // The uncovering waits for the next pass, and the sprite's two calls come before the
    // picture's.
    EXPECT_EQ(host_.TakeLog(),
              (Lines{"spr_8x00_Blimp: 207()", "spr_8x00_Blimp: 203()", "img_8x00_bkgndBlimp: 203()"}));
}

// Ending takes two steps. The click only asks the sound to stop, and the state stays kBlockingClip
// until the sound's own event arrives. Only then are the picture and the interrupt cover dealt
// with.
TEST_F(ScreenBaseTest, ABlockingSoundIsInterruptedByAClickAndEndsWithItsStop) {
    auto* sound = new SoundProxy("snd_8x21_talk", screen_, Holder());
    auto* hidden = new ImageProxy("img_8x21_hidden", screen_, Holder());
    host_.Answer(ScreenBase::kDragItemName, method_ids::kGetCursorX, ScriptValue::OfFloat(50));
    screen_->PlayBlockingSound(sound, hidden);
    EXPECT_EQ(screen_->OverlayState(), ScreenBase::Overlay::kBlockingClip);
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_8x21_talk: 206()", "hsp_8x00_DragItem: 264()", "hsp_8x00_DragItem: 265()",
                                      "hsp_8x00_ScreenInterruptCover: 210()"}));

    // The click reaches the screen through the interrupt cover and is taken.
    EXPECT_EQ(host_.Mouse(kMouseDown, &Actor(RootDocument::kInterruptCoverName)), 1);
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_8x21_talk: 207()"}));
    EXPECT_EQ(screen_->OverlayState(), ScreenBase::Overlay::kBlockingClip);

    // The sound's stop event ends the blocking clip.
    host_.SendActorEvent(Actor("snd_8x21_talk"), 30);
    EXPECT_EQ(screen_->OverlayState(), ScreenBase::Overlay::kIdle);
    // The hook is called last, after the picture passed to PlayBlockingSound and the interrupt
    // cover have had their calls. The actor's event 30 reaches it as title event 7.
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_8x21_talk: 372()", "img_8x21_hidden: 203()",
                                      "hsp_8x00_ScreenInterruptCover: 211()",
                                      "blocking clip ended 7 from snd_8x21_talk (0)"}));
    // Idle again: a click on the cover is not the screen's.
    EXPECT_EQ(host_.Mouse(kMouseDown, &Actor(RootDocument::kInterruptCoverName)), 0);
    EXPECT_EQ(host_.TakeLog(), Lines{});
}

// The click sends the movie the same call as it would a sound, but the answer is 0, so the event
// is left for others.
TEST_F(ScreenBaseTest, AClickThatStopsABlockingMovieGoesOn) {
    auto* movie = new MovieProxy("mov_8x21_clip", screen_, Holder());
    screen_->PlayBlockingMovie(movie, nullptr);
    host_.ClearLog();
    EXPECT_EQ(host_.Mouse(kMouseDown, &Actor(RootDocument::kInterruptCoverName)), 0);
    EXPECT_EQ(host_.TakeLog(), (Lines{"mov_8x21_clip: 207()"}));
    // While it still plays, its events are not taken.
    host_.Answer("mov_8x21_clip", method_ids::kIsPlaying, ScriptValue::OfBool(1));
    // The same event 30 ended the blocking sound in the test above. Here the clip answers that it
    // is playing, so the state must not change.
    host_.SendActorEvent(Actor("mov_8x21_clip"), 30);
    EXPECT_EQ(screen_->OverlayState(), ScreenBase::Overlay::kBlockingClip);
}

// Each case sets up one overlay, sends one event straight to OnOverlayEvent, and compares the
// answer, the state and the log. The overlay is then brought back to idle, because all cases share
// one screen.
TEST_F(ScreenBaseTest, TheOverlayAnswersForItsStateAndTheEventsSource) {
    enum class Overlaid { kNothing, kHelp, kSound, kMovie };
    enum class From { kOther, kSound, kMovie };
    using O = ScreenBase::Overlay;
    // The answer is what OnOverlayEvent returns, true meaning the event is taken. The sent lines
    // are the calls from that one event, without those of the setup.
    struct Case {
        const char* name;
        Overlaid overlaid;
        TitleEvent event;
        From from;
        bool clip_plays;
        bool answer;
        O after;
        Lines sent;
    };
    // A sound and a movie differ only in the answer. When the clip is not playing, its own event
    // asks it once (372), switches the cover off (211), calls the hook and leaves kIdle. The sound
    // then answers true and the movie false.
    const Case cases[] = {
        {"idle, nothing is the overlay's", Overlaid::kNothing, TitleEvent::kMediaStopped, From::kOther, false, false,
         O::kIdle, {}},
        {"help takes every event", Overlaid::kHelp, TitleEvent::kMediaStopped, From::kOther, false, true, O::kHelpShown,
         {}},
        {"a click hides the help", Overlaid::kHelp, TitleEvent::kMouseDown, From::kOther, false, true, O::kIdle,
         {"hide help from img_8x21_a"}},
        {"a blocking sound takes other sources' events", Overlaid::kSound, TitleEvent::kMediaStopped, From::kOther,
         false, true, O::kBlockingClip, {}},
        {"a blocking movie takes other sources' events", Overlaid::kMovie, TitleEvent::kMediaEnded, From::kOther, false,
         true, O::kBlockingClip, {}},
        {"the sound's event while it still plays goes on", Overlaid::kSound, TitleEvent::kMediaStopped, From::kSound,
         true, false, O::kBlockingClip, {"snd_8x21_talk: 372()"}},
        {"the sound's stop ends the blocking clip and is taken", Overlaid::kSound, TitleEvent::kMediaStopped,
         From::kSound, false, true, O::kIdle,
         {"snd_8x21_talk: 372()", "hsp_8x00_ScreenInterruptCover: 211()",
          "blocking clip ended 7 from snd_8x21_talk (0)"}},
        {"the movie's end ends the blocking clip and goes on", Overlaid::kMovie, TitleEvent::kMediaEnded, From::kMovie,
         false, false, O::kIdle,
         {"mov_8x21_clip: 372()", "hsp_8x00_ScreenInterruptCover: 211()",
          "blocking clip ended 3 from mov_8x21_clip (0)"}},
        {"a click stops the blocking sound and is taken", Overlaid::kSound, TitleEvent::kMouseDown, From::kOther, false,
         true, O::kBlockingClip, {"snd_8x21_talk: 207()"}},
        {"a click with only a blocking movie stops it and goes on", Overlaid::kMovie, TitleEvent::kMouseDown,
         From::kOther, false, false, O::kBlockingClip, {"mov_8x21_clip: 207()"}},
    };
    auto* sound = new SoundProxy("snd_8x21_talk", screen_, Holder());
    auto* movie = new MovieProxy("mov_8x21_clip", screen_, Holder());
    auto* other = new ImageProxy("img_8x21_a", screen_, Holder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switch (c.overlaid) {
            case Overlaid::kNothing: break;
            case Overlaid::kHelp: screen_->ToggleHelp(); break;
            case Overlaid::kSound: screen_->PlayBlockingSound(sound, nullptr); break;
            case Overlaid::kMovie: screen_->PlayBlockingMovie(movie, nullptr); break;
        }
        // An empty value serves as the answer for not playing. Both clips get the same answer, as
        // at most one of them is blocking in a case.
        const ScriptValue plays = c.clip_plays ? ScriptValue::OfBool(1) : ScriptValue();
        host_.Answer("snd_8x21_talk", method_ids::kIsPlaying, plays);
        host_.Answer("mov_8x21_clip", method_ids::kIsPlaying, plays);
        // Starting a clip or showing the help logs lines of its own, which must not count as the
        // event's.
        host_.ClearLog();
        const NameRecord& source =
            c.from == From::kSound ? sound->Record() : c.from == From::kMovie ? movie->Record() : other->Record();
        // Called directly and not through the host, so that the base handler cannot alter the
        // answer or add to the log.
        EXPECT_EQ(screen_->OnOverlayEvent(c.event, &source, 0), c.answer);
        EXPECT_EQ(screen_->OverlayState(), c.after);
        EXPECT_EQ(host_.TakeLog(), c.sent);

        // Back to idle for the next case.
        host_.Answer("snd_8x21_talk", method_ids::kIsPlaying, ScriptValue());
        // The answers must be reset before the clean-up below, since a clip that says it is
        // playing does not end on its event.
        host_.Answer("mov_8x21_clip", method_ids::kIsPlaying, ScriptValue());
        if (screen_->OverlayState() == O::kHelpShown) screen_->ToggleHelp();
        if (screen_->OverlayState() == O::kBlockingClip) {
            const NameRecord& clip = c.overlaid == Overlaid::kSound ? sound->Record() : movie->Record();
            // The source must be the blocking clip itself. An event from another source would be
            // taken without ending anything.
            screen_->OnOverlayEvent(TitleEvent::kMediaStopped, &clip, 0);
        }
        // Stops the whole test, since the later cases would otherwise start from a wrong state.
        ASSERT_EQ(screen_->OverlayState(), O::kIdle);
    }
}

// Command 2 does what ToggleHelp does. During a blocking clip the toggle changes nothing and calls
// neither hook.
TEST_F(ScreenBaseTest, HelpTogglesExceptDuringABlockingClip) {
    EXPECT_TRUE(screen_->DoCommand(2));
    EXPECT_EQ(screen_->OverlayState(), ScreenBase::Overlay::kHelpShown);
    screen_->ToggleHelp();
    EXPECT_EQ(screen_->OverlayState(), ScreenBase::Overlay::kIdle);
    EXPECT_EQ(host_.TakeLog(), (Lines{"show help", "hide help from none"}));

    screen_->PlayBlockingSound(new SoundProxy("snd_8x21_talk", screen_, Holder()), nullptr);
    host_.ClearLog();
    screen_->ToggleHelp();
    EXPECT_EQ(screen_->OverlayState(), ScreenBase::Overlay::kBlockingClip);
    EXPECT_EQ(host_.TakeLog(), Lines{});
}

// Command 0 leads to the hub's context, 40. Command 1 is answered true and command 7 false, and
// neither sends anything, which the one empty log after both proves.
TEST_F(ScreenBaseTest, CommandsGoBackToTheHubOrAnswerFalse) {
    EXPECT_TRUE(screen_->DoCommand(0));
    EXPECT_EQ(host_.TakeLog(), (Lines{"document: 201(aid 40, ptok 1801)"}));
    EXPECT_FALSE(screen_->DoCommand(7));
    EXPECT_TRUE(screen_->DoCommand(1));
    EXPECT_EQ(host_.TakeLog(), Lines{});
    // The return sprite's end goes back too.
    host_.SendActorEvent(Actor(ScreenBase::kReturnSpriteName), 15);
    EXPECT_EQ(host_.TakeLog(), (Lines{"mov_8x00_Return: 219()", "document: 201(aid 40, ptok 1801)"}));
}

// The new position is the last mouse position plus the offsets given to BeginDrag: 100 + 5 = 105
// and 200 + 6 = 206. The cursor's 50 and 60 do not enter into it.
TEST_F(ScreenBaseTest, ADragOfOneItemMovesOnlyThatItem) {
    auto* item = new ImageProxy("img_8x21_item", screen_, Holder());
    // Another proxy of the screen, which must stay where it is.
    new ImageProxy("img_8x21_a", screen_, Holder());
    host_.Answer(ScreenBase::kDragItemName, method_ids::kGetCursorX, ScriptValue::OfFloat(50));
    host_.Answer(ScreenBase::kDragItemName, method_ids::kGetCursorY, ScriptValue::OfFloat(60));
    host_.Answer(ScreenBase::kDragItemName, method_ids::kGetLastMouseX, ScriptValue::OfFloat(100));
    host_.Answer(ScreenBase::kDragItemName, method_ids::kGetLastMouseY, ScriptValue::OfFloat(200));
    host_.Answer("img_8x21_item", method_ids::kGetLayer, ScriptValue::OfFloat(7));
    screen_->BeginDrag(item, 5, 6, nullptr, 0, 0);
    EXPECT_TRUE(screen_->IsDragging());
    host_.ClearLog();

    host_.Mouse(kMouseMove, &Actor(ScreenBase::kDragItemName));
    const Lines moved = host_.TakeLog();
    // Without this an empty log would pass the loop below without a single check.
    ASSERT_FALSE(moved.empty());
    for (const std::string& line : moved) EXPECT_EQ(line.find("img_8x21_a"), std::string::npos) << line;
    EXPECT_NE(std::find(moved.begin(), moved.end(), "img_8x21_item: 230(float 105, float 206)"), moved.end());

    screen_->EndDrag();
    EXPECT_FALSE(screen_->IsDragging());
    // The layer the item answered, 7, is given back to it after both drag hotspots have had their
    // calls.
    EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_DragItem: 211()", "hsp_8x00_DragCatch: 211()",
                                      "img_8x21_item: 216(float 7)"}));
}

// The screen is left in the middle of a blocking sound. The picture and the sound get their
// closing calls, but the log has no "blocking clip ended" line, so the hook is not called on this
// way out.
TEST_F(ScreenBaseTest, AScreenGoesUnderTheKeyboardCoverAndItsProxiesNewestFirst) {
    // Shows that both are set beforehand, so that finding them clear later means the leaving
    // cleared them.
    EXPECT_EQ(document_.KeyTarget(), screen_);
    EXPECT_EQ(CurrentScene(), screen_);
    new WitnessProxy("img_8x21_a", *screen_, host_);
    new WitnessProxy("img_8x21_b", *screen_, host_);
    auto* hidden = new ImageProxy("img_8x21_hidden", screen_, Holder());
    screen_->PlayBlockingSound(new SoundProxy("snd_8x21_talk", screen_, Holder()), hidden);
    host_.ClearLog();

    host_.SendActorEvent(Actor("scr_8x21"), kContextLeft);
    EXPECT_EQ(document_.CurrentScreen(), nullptr);
    // Two rules show in the order: the sound is stopped while its proxy still exists, and b goes
    // before a because it was made later.
    EXPECT_EQ(host_.TakeLog(),
              (Lines{"hsp_8x00_KeyboardAndScreenCover: 210()", "hsp_8x00_ScreenInterruptCover: 211()",
                     "hsp_8x00_screenCover: 211()", "hsp_8x00_Kbd: 211()", "img_8x21_hidden: 203()",
                     "snd_8x21_talk: 207()", "hsp_8x00_KeyboardAndScreenCover: 210()",
                     "gone img_8x21_b, scene clear, key target clear", "gone img_8x21_a, scene clear, key target clear"}));
    EXPECT_EQ(document_.KeyTarget(), nullptr);
    EXPECT_EQ(CurrentScene(), nullptr);
}

// The spec is shared and outlives the screen, so its fields are checked while the screen is there
// and its owner again after it has gone.
TEST_F(ScreenBaseTest, TheReturnAndHelpButtonsAreBuiltFromTheSharedSpec) {
    const ButtonSpec& spec = ScreenBase::SharedButtonSpec();
    EXPECT_EQ(spec.owner, screen_);
    EXPECT_EQ(spec.holder, Holder());
    EXPECT_EQ(spec.click_kind, static_cast<int16_t>(ProxyKind::kSound));
    EXPECT_EQ(spec.rollover_kind, static_cast<int16_t>(ProxyKind::kSpriteMovie));
    for (Button* button : {&screen_->ReturnButton(), &screen_->HelpButton()}) {
        SCOPED_TRACE(button->Record().name);
        EXPECT_EQ(button->Owner(), screen_);
        EXPECT_EQ(button->Holder(), Holder());
        EXPECT_TRUE(button->HasRollover());
        // The spec names a kind of click media, yet these two buttons have none.
        EXPECT_FALSE(button->HasClickMedia());
    }
    EXPECT_EQ(screen_->ReturnButton().Record().name, "hsp_8x00_return");
    EXPECT_EQ(Actor("hsp_8x00_return").Proxy(), &screen_->ReturnButton());
    EXPECT_EQ(Actor("hsp_8x00_help").Proxy(), &screen_->HelpButton());

    host_.SendActorEvent(Actor("scr_8x21"), kContextLeft);
    // A spec that kept the old owner would hold a pointer to a destroyed screen.
    EXPECT_EQ(ScreenBase::SharedButtonSpec().owner, nullptr);
}

TEST_F(ScreenBaseTest, AStandInsReturnButtonGoesBackToTheHub) {
    host_.SendActorEvent(Actor("scr_8x21"), kContextLeft);
    host_.DeclareScreen(50, "scr_8x40");
    ::testing::internal::CaptureStdout();
    host_.SendActorEvent(Actor("scr_8x40"), kContextEntered);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "screen scr_8x40: stand-in\n");
    host_.Answer("hsp_8x00_return", method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
    host_.ClearLog();
    host_.Mouse(kMouseDown, &Actor("hsp_8x00_return"));
    const Lines log = host_.TakeLog();
    // Only this line is looked for, so other calls the click causes do not matter.
    EXPECT_NE(std::find(log.begin(), log.end(), "document: 201(aid 40, ptok 1801)"), log.end());
}

}  // namespace
}  // namespace vardo
