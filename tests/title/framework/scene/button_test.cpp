// Buttons: when the action runs and what each step sends, across rollover,
// clip, action and pressed-image configurations; entering while the click
// media plays, keep-rollover, hotkeys, Show and Hide, the lent clip and
// click media, the rollover's kinds, and the screen link.
#include "title/framework/scene/button.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/events/events.h"
#include "tests/support/title_test_host.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/base/member_callback.h"
#include "title/framework/scene/scene_layer.h"
#include "title/framework/base/title_document.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

// The two screens are told apart by number in the expected log: a button that goes to "scr_8x41"
// leaves a document line with aid 31, which is kTargetScreen. The actors live on screen 30.
constexpr uint16_t kScreen = 30;
constexpr uint16_t kTargetScreen = 31;
enum MediaClockKind { kClockStopped = 2, kClockEnded = 3 };

constexpr int16_t kImage = static_cast<int16_t>(ProxyKind::kImage);
constexpr int16_t kSound = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kSprite = static_cast<int16_t>(ProxyKind::kSpriteMovie);
constexpr int16_t kMovie = static_cast<int16_t>(ProxyKind::kStreamMovie);

// The action a callback runs: a line in the host's log.
struct ActionLog {
    // Borrowed, so the host must outlive each callback bound to this log.
    TitleTestHost* host;
    // The note goes into the same log as the calls the proxies send, so a test can check where the
    // action falls among them and not just that it ran.
    void Act() { host->Note("action"); }
};

// The fixture drives real buttons through a fake host. A test feeds in mouse events, media clocks
// or keys, the proxies' calls land in the host's log as text, and Sent() takes that log for
// comparison. Buttons made on the stack of a test go before the fixture's members, so the holder,
// owner and host they point to are still there when they are destroyed.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        host_.DeclareScreen(kScreen, "scr_8x21");
        host_.DeclareContext(kTargetScreen, "scr_8x41");
        // One list serves all tests, so that a proxy finds its actor whichever configuration a
        // test builds. A test that needs further hotspots adds them itself.
        for (const char* name : {"hsp_go", "img_roll", "spr_roll", "mov_roll", "snd_click", "spr_click",
                                 "img_pressed", "snd_clip", "img_idle"}) {
            host_.AddActor(name, kScreen);
        }
        TakesMouse(true);
    }

    // Sets the answer to the question a button asks its hotspot, call 371. The answer stays until
    // it is set again, so a test that turns it off inside a loop must turn it on at the top of the
    // next round.
    void TakesMouse(bool takes) { host_.Answer("hsp_go", 371, ScriptValue::OfBool(takes)); }
    // The result is dereferenced without a check, so the name must be one that was given to
    // AddActor.
    HostActor& Actor(const char* name) { return *host_.FindActor(name); }
    // Makes a new callback per call because the button takes ownership of it. All of them point at
    // the one action_log_, so the action leaves the same line whichever button ran it.
    std::unique_ptr<MemberCallback> Action() {
        return std::make_unique<MemberCallbackOf<ActionLog>>(&action_log_, &ActionLog::Act);
    }
    // The log without the button's questions whether it takes the mouse.
    Lines Sent() {
        // Taking the log also empties it: a second Sent() in a test sees just what was logged
        // since the first. Questions about playing, call 372, stay in, since the table below
        // checks when they are asked.
        Lines sent;
        for (std::string& line : host_.TakeLog()) {
            // Matches the whole line for hsp_go. The same question to another hotspot is kept, so
            // a test with other buttons has to clear the log first.
            if (line != "hsp_go: 371()") sent.push_back(std::move(line));
        }
        return sent;
    }

    // Must stay the first member: action_log_ and owner_ take its address or a reference to it
    // when they are built, and members are destroyed in reverse order, so the host goes last.
    TitleTestHost host_;
    TitleDocument document_;
    ActionLog action_log_{&host_};
    RecordingTarget owner_{host_, "owner"};
    ContextHolder holder_{"scr_8x21"};
};

enum class Step { kEnter, kLeave, kPress, kRelease, kRolloverEnds, kClipEnds, kClipStops, kClipFails };

// The leading ">" sets a step's marker apart from the calls. Each call in an expected list thereby
// belongs to the nearest marker above it, and an action that comes one step early fails the
// comparison.
const char* StepName(Step step) {
    switch (step) {
        case Step::kEnter: return ">enter";
        case Step::kLeave: return ">leave";
        case Step::kPress: return ">press";
        case Step::kRelease: return ">release";
        case Step::kRolloverEnds: return ">rollover ends";
        case Step::kClipEnds: return ">clip ends";
        case Step::kClipStops: return ">clip stops";
        case Step::kClipFails: return ">clip fails";
    }
    // Reached by no listed step. The switch has no default, so that a compiler with the usual
    // warnings points out a Step added without a name.
    return "";
}

// Each case builds one button, plays its steps and compares the whole log, in order. The rule
// behind the table: an action waits for the end of whatever the press started that has an end. An
// image has none, so it delays nothing; a sprite, a movie or a clip does, and with both a rollover
// and a clip the later end counts.
TEST_F(ButtonTest, TheActionRunsAtTheMomentItsConfigurationGives) {
    using enum Step;
    struct Case {
        const char* name;
        // Empty means a button without rollover. Such a case must not use kRolloverEnds, because
        // that step dereferences the name to find the actor.
        std::optional<std::string_view> rollover;
        int16_t rollover_kind;
        bool clip;
        bool target;  // in a group on a screen, going to "scr_8x41"; otherwise the callback
        bool pressed_image;
        // These actors answer true to call 372 for the whole case, even after their clock has
        // ended. That is what lets a case model media that still report playing in the frame after
        // their end.
        std::vector<const char*> playing;  // actors that answer they still play
        std::vector<Step> steps;
        Lines sent;
    };
    // Take the sprite case: its first end comes before any press, so the sprite is sent 219 and
    // 206 again and no action runs; the end after the press gives the action. In the case where
    // both actors answer that they play, the rollover's end asks the clip and waits, and the
    // clip's end then acts without asking the sprite, whose end has already been seen. Asking it
    // would get a stale yes and lose the action.
    const Case cases[] = {
        {"an image rollover without clip acts on the press",
         "img_roll", kImage, false, false, false, {}, {kEnter, kPress, kLeave},
         {">enter", "img_roll: 202()", ">press", "action", ">leave", "img_roll: 203()"}},
        {"a sprite rollover acts at its end after the press",
         "spr_roll", kSprite, false, false, false, {}, {kEnter, kRolloverEnds, kPress, kRolloverEnds},
         {">enter", "spr_roll: 202()", ">rollover ends", "spr_roll: 219()", "spr_roll: 206()", ">press",
          "spr_roll: 219()", "spr_roll: 206()", ">rollover ends", "action"}},
        {"a movie rollover's button goes to its target through the group at the rollover's end",
         "mov_roll", kMovie, false, true, false, {}, {kPress, kRolloverEnds},
         {">press", "mov_roll: 206()", ">rollover ends", "document: 201(aid 31, ptok 1801)"}},
        {"an image rollover with a clip acts at the clip's end",
         "img_roll", kImage, true, false, false, {}, {kPress, kClipEnds},
         {">press", "snd_clip: 206()", ">clip ends", "action"}},
        {"a clip that ends while the rollover plays leaves the action to the rollover's end",
         "spr_roll", kSprite, true, false, false, {"spr_roll"}, {kPress, kClipEnds, kRolloverEnds},
         {">press", "snd_clip: 206()", "spr_roll: 219()", "spr_roll: 206()", ">clip ends", "spr_roll: 372()",
          ">rollover ends", "snd_clip: 372()", "action"}},
        {"a rollover that ends while the clip plays leaves the action to the clip's end",
         "spr_roll", kSprite, true, false, false, {"snd_clip"}, {kPress, kRolloverEnds, kClipEnds},
         {">press", "snd_clip: 206()", "spr_roll: 219()", "spr_roll: 206()", ">rollover ends", "snd_clip: 372()",
          ">clip ends", "action"}},
        // A sprite still answers that it plays in the frame after its end.
        {"a clip that ends in the rollover's last frame still lets the action go",
         "spr_roll", kSprite, true, false, false, {"spr_roll", "snd_clip"}, {kPress, kRolloverEnds, kClipEnds},
         {">press", "snd_clip: 206()", "spr_roll: 219()", "spr_roll: 206()", ">rollover ends", "snd_clip: 372()",
          ">clip ends", "action"}},
        {"a clip stopped before its end runs no action",
         "img_roll", kImage, true, false, false, {}, {kPress, kClipStops},
         {">press", "snd_clip: 206()", ">clip stops"}},
        // With the sound channel taken no clip starts: the button must not go dead.
        {"a clip that cannot start acts as at its end",
         "img_roll", kImage, true, false, false, {}, {kPress, kClipFails},
         {">press", "snd_clip: 206()", ">clip fails", "action"}},
        {"without rollover and clip a target acts on the press",
         std::nullopt, kImage, false, true, false, {}, {kEnter, kPress},
         {">enter", ">press", "document: 201(aid 31, ptok 1801)"}},
        {"the pressed image shows while the mouse button is down",
         "img_roll", kImage, false, false, true, {}, {kPress, kRelease},
         {">press", "img_pressed: 202()", "action", ">release", "img_pressed: 203()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneLayer screen("scr_8x21", document_);
        ButtonGroup group(std::nullopt, kSound, nullptr, &screen, &screen.ScreenHolder());
        // Made without a holder, so it belongs to this scope and outlives the button, which is
        // declared later. The button merely borrows it, and its owner can be checked after the
        // steps.
        SoundProxy clip("snd_clip", &owner_, nullptr);
        ContextHolder holder("scr_8x21");  // the button's media go with it
        // The answers must be in place before the steps run, as the button asks at the moment one
        // of its media ends.
        for (const char* actor : c.playing) host_.Answer(actor, 372, ScriptValue::OfBool(true));
        // The cast gives both branches one type. A pointer to the group and a pointer to the
        // recording target do not convert to each other, so the conditional would not compile
        // without it.
        const ButtonSpec spec{c.target ? static_cast<EventTarget*>(&group) : &owner_, &holder, kSound,
                              c.rollover_kind};
        const Button::Name pressed = c.pressed_image ? Button::Name("img_pressed") : std::nullopt;
        SoundProxy* lent = c.clip ? &clip : nullptr;
        // A screen name and a callback select different constructors, so the choice is made
        // between two whole calls and not inside one argument.
        std::unique_ptr<Button> button =
            c.target ? std::make_unique<Button>("hsp_go", c.rollover, std::nullopt, spec, "scr_8x41", lent, pressed)
                     : std::make_unique<Button>("hsp_go", c.rollover, std::nullopt, spec, Action(), lent, pressed);
        // Drops what building the button logged, so that the expected lists can start at the first
        // step.
        host_.ClearLog();
        for (const Step step : c.steps) {
            host_.Note(StepName(step));
            switch (step) {
                case kEnter: host_.Mouse(kMouseEnteredActor, &Actor("hsp_go")); break;
                case kLeave: host_.Mouse(kMouseLeftActor, &Actor("hsp_go")); break;
                case kPress: host_.Mouse(kMouseDown, &Actor("hsp_go")); break;
                case kRelease: host_.Mouse(kMouseUp, &Actor("hsp_go")); break;
                case kRolloverEnds: host_.MediaClock(Actor(c.rollover->data()), 1.0, kClockEnded); break;
                case kClipEnds: host_.MediaClock(Actor("snd_clip"), 1.0, kClockEnded); break;
                // The clock stands at 0.5 and reports a stop, where kClipEnds reports an end at
                // 1.0. The button has to tell the two apart, as just the end may run the action.
                case kClipStops: host_.MediaClock(Actor("snd_clip"), 0.5, kClockStopped); break;
                case kClipFails: host_.SendActorEvent(Actor("snd_clip"), kSoundFailedToStart); break;
            }
        }
        EXPECT_EQ(Sent(), c.sent);
        // The button is still alive here, so a lent clip must have come back when it ended,
        // stopped or failed, not through the button's destructor. The cast picks one of the two
        // Owner() methods a SoundProxy inherits, from ActorLink and from MediaControl.
        EXPECT_EQ(static_cast<ActorLink&>(clip).Owner(), &owner_) << "the clip is back with its owner";
        // The host is shared by all cases. Without this reset "spr_roll" would go on answering
        // that it plays in the next case and hold back its action.
        for (const char* actor : c.playing) host_.Answer(actor, 372, ScriptValue());
    }
}

// The owner here is a plain recording target instead of a button group. The empty log shows both
// that no document call goes out and that the press is not passed to the owner, which would have
// noted it.
TEST_F(ButtonTest, WithoutAGroupATargetDoesNothing) {
    Button button("hsp_go", std::nullopt, std::nullopt, ButtonSpec{&owner_, &holder_, kSound, kImage}, "scr_8x41",
                  nullptr, std::nullopt);
    host_.ClearLog();
    host_.Mouse(kMouseDown, &Actor("hsp_go"));
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(ButtonTest, EnteringWhileTheClickMediaPlaysChangesNothing) {
    Button button("hsp_go", "img_roll", "snd_click", ButtonSpec{&owner_, &holder_, kSound, kImage}, Action(),
                  nullptr, std::nullopt);
    // Both options for entering are switched on, so the empty log below proves that they too are
    // held back while the click media play.
    button.SetForwardEnter(true);
    button.SetAnimateOnEnter(true);
    ASSERT_TRUE(button.PlayClickMedia());
    ASSERT_EQ(button.State(), Button::kClickPlaying);
    host_.ClearLog();
    host_.Mouse(kMouseEnteredActor, &Actor("hsp_go"));
    // Reads the raw log, because Sent() would filter out the very question this line checks for.
    EXPECT_EQ(host_.TakeLog(), Lines{}) << "not even the mouse question";
    // The hover is noted even though nothing is sent. It matters later: when the click media end,
    // it decides whether the rollover is hidden.
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(button.State(), Button::kClickPlaying);
}

TEST_F(ButtonTest, KeepRolloverKeepsTheRolloverShownOnLeave) {
    Button button("hsp_go", "img_roll", std::nullopt, ButtonSpec{&owner_, &holder_, kSound, kImage}, Action(),
                  nullptr, std::nullopt);
    // The picture is made in the fixture's holder, which frees it. It is the rollover's
    // counterpart: hidden when the rollover shows, shown again when the rollover is hidden.
    button.SetIdlePicture(new ImageProxy("img_idle", &button, &holder_));
    host_.Mouse(kMouseEnteredActor, &Actor("hsp_go"));
    EXPECT_EQ(Sent(), (Lines{"img_roll: 202()", "img_idle: 203()"}));
    button.SetKeepRollover(true);
    host_.Mouse(kMouseLeftActor, &Actor("hsp_go"));
    EXPECT_EQ(Sent(), Lines{});
    button.SetKeepRollover(false);
    // A second leave without an enter in between. The first one must have left the rollover marked
    // as shown, or this one would find nothing to hide.
    host_.Mouse(kMouseLeftActor, &Actor("hsp_go"));
    EXPECT_EQ(Sent(), (Lines{"img_roll: 203()", "img_idle: 202()"}));
}

TEST_F(ButtonTest, AHotkeyMatchesTheKeysLowByteOnlyWhileTheButtonTakesTheMouse) {
    Button button("hsp_go", "img_roll", std::nullopt, ButtonSpec{&owner_, &holder_, kSound, kImage}, Action(),
                  nullptr, std::nullopt);
    button.SetHotkey('a');
    host_.ClearLog();
    // 0x100 | 'a' is 0x161, whose low byte 0x61 is 'a', so it matches. The pointer has not
    // entered, yet the key shows the rollover before it runs the action.
    button.PressKey(0x100 | 'a');
    EXPECT_EQ(Sent(), (Lines{"img_roll: 202()", "action"}));
    button.PressKey('b');
    // The low byte of 0x100 is 0, which is not the hotkey, so bits above the low byte cannot match
    // by themselves.
    button.PressKey(0x100);
    EXPECT_EQ(Sent(), Lines{});
    TakesMouse(false);
    button.PressKey('a');
    // OnKey reports a match whether or not the button may be pressed, so its result does not tell
    // a caller that the action ran.
    EXPECT_TRUE(button.OnKey('a')) << "the key matches";
    EXPECT_EQ(Sent(), Lines{}) << "but a button that does not take the mouse is not pressed";
}

// The kind given for the click media decides the first call: a sound gets 206 on Show and 207 on
// Hide, a sprite 202 and 203. The hotspot gets 202 and 203 in both cases, and comes second.
TEST_F(ButtonTest, ShowAndHideSendTheHotspotsCallAfterTheMediaStep) {
    struct Case {
        const char* click;
        int16_t kind;
        Lines show;
        Lines hide;
    };
    const Case cases[] = {
        {"snd_click", kSound, {"snd_click: 206()", "hsp_go: 202()"}, {"snd_click: 207()", "hsp_go: 203()"}},
        {"spr_click", kSprite, {"spr_click: 202()", "hsp_go: 202()"}, {"spr_click: 203()", "hsp_go: 203()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        // The previous round ended with the mouse refused, and the host keeps that answer.
        TakesMouse(true);
        ContextHolder holder("scr_8x21");
        Button button("hsp_go", std::nullopt, c.click, ButtonSpec{&owner_, &holder, c.kind, kImage}, Action(),
                      nullptr, std::nullopt);
        // Puts the button out of its idle state first, so that the check after Show() proves that
        // Show() returns it to idle.
        button.PlayClickMedia();
        host_.ClearLog();
        button.Show();
        EXPECT_EQ(Sent(), c.show);
        EXPECT_EQ(button.State(), Button::kIdle);
        button.Hide();
        EXPECT_EQ(Sent(), c.hide);
        TakesMouse(false);
        button.Show();
        button.Hide();
        EXPECT_EQ(Sent(), Lines{}) << "a button that does not take the mouse is left alone";
    }
}

TEST_F(ButtonTest, TheClickMediasEndHidesTheRolloverUnlessThePointerIsOverTheButton) {
    struct Case {
        const char* name;
        bool hovered;
        Lines sent;
    };
    const Case cases[] = {
        {"away", false, {"img_roll: 203()", "snd_click: 207()"}},
        {"over the button", true, {"snd_click: 207()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneLayer screen("scr_8x21", document_);
        ButtonGroup group(std::nullopt, kSound, nullptr, &screen, nullptr);
        ContextHolder holder("scr_8x21");
        Button button("hsp_go", "img_roll", "snd_click", ButtonSpec{&group, &holder, kSound, kImage}, Action(),
                      nullptr, std::nullopt);
        group.AddMember(&button);
        group.Start();
        // In the other case the press comes without an enter, so the button does not count as
        // hovered, and the end of the click media hides the rollover before it sends 207.
        if (c.hovered) host_.Mouse(kMouseEnteredActor, &Actor("hsp_go"));
        host_.Mouse(kMouseDown, &Actor("hsp_go"));
        ASSERT_EQ(button.State(), Button::kClickPlaying);
        host_.ClearLog();
        host_.MediaClock(Actor("snd_click"), 1.0, kClockEnded);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(button.State(), Button::kIdle);
    }
}

TEST_F(ButtonTest, AStoppedClipGetsItsOwnerBackAndAPressNeverNotesTheButtonAsItsOwner) {
    RecordingTarget clip_owner(host_, "clip owner");
    SoundProxy clip("snd_clip", &clip_owner, nullptr);
    Button button("hsp_go", std::nullopt, std::nullopt, ButtonSpec{&owner_, &holder_, kSound, kImage}, Action(),
                  &clip, std::nullopt);
    host_.Mouse(kMouseDown, &Actor("hsp_go"));
    // At the second press the clip already belongs to the button. Were its owner noted again, the
    // button would record itself, and the stop below would hand the clip back to the button
    // instead of to clip_owner.
    host_.Mouse(kMouseDown, &Actor("hsp_go"));
    EXPECT_EQ(static_cast<ActorLink&>(clip).Owner(), &button);
    // The owner is kept in two places, one per base class. Both have to change together, when the
    // clip is lent and when it is returned, so both are checked.
    EXPECT_EQ(static_cast<MediaControl&>(clip).Owner(), &button);
    host_.ClearLog();
    host_.MediaClock(Actor("snd_clip"), 0.5, kClockStopped);
    EXPECT_EQ(Sent(), Lines{}) << "no action";
    EXPECT_EQ(static_cast<ActorLink&>(clip).Owner(), &clip_owner);
    EXPECT_EQ(static_cast<MediaControl&>(clip).Owner(), &clip_owner);
}

TEST_F(ButtonTest, AButtonDeletedWhileItHoldsAClipLeavesTheClipWithItsOwner) {
    RecordingTarget clip_owner(host_, "clip owner");
    SoundProxy clip("snd_clip", &clip_owner, nullptr);
    auto* button = new Button("hsp_go", std::nullopt, std::nullopt, ButtonSpec{&owner_, &holder_, kSound, kImage},
                              Action(), &clip, std::nullopt);
    host_.Mouse(kMouseDown, &Actor("hsp_go"));
    // Deleted by hand while the clip is still lent, so the destructor is the one thing that can
    // give the clip back. The clock that follows must then reach clip_owner, not the freed button.
    delete button;
    host_.ClearLog();
    host_.MediaClock(Actor("snd_clip"), 1.0, kClockEnded);  // AddressSanitizer watches the owner
    EXPECT_EQ(Sent(), (Lines{"clip owner <- 3 from snd_clip (1000)"}));
}

TEST_F(ButtonTest, AClipMadeAfterTheButtonMayGoFirstWhileTheButtonHoldsIt) {
    RecordingTarget clip_owner(host_, "clip owner");
    // Held by a raw pointer so that the test chooses when its children go. This half has no
    // expectation of its own: it passes if the deletion touches no freed memory.
    auto* holder = new ContextHolder("scr_8x21");
    auto* button = new Button("hsp_go", std::nullopt, std::nullopt, ButtonSpec{&owner_, holder, kSound, kImage},
                              Action(), nullptr, std::nullopt);
    // Newer than the button, so the holder deletes it first.
    button->SetClip(new SoundProxy("snd_clip", &clip_owner, holder));
    host_.Mouse(kMouseDown, &Actor("hsp_go"));
    delete holder;  // AddressSanitizer watches the button's last look at the clip

    // A clip gone before the button leaves it a button without clip.
    auto* clip = new SoundProxy("snd_clip", &clip_owner, nullptr);
    Button alone("hsp_go", std::nullopt, std::nullopt, ButtonSpec{&owner_, &holder_, kSound, kImage}, Action(),
                 nullptr, std::nullopt);
    alone.SetClip(clip);
    delete clip;
    host_.ClearLog();
    // With the clip forgotten, the button has neither clip nor rollover to wait for, so the press
    // runs the action at once and sends no start to the deleted clip.
    host_.Mouse(kMouseDown, &Actor("hsp_go"));
    EXPECT_EQ(Sent(), Lines{"action"});
}

TEST_F(ButtonTest, LentClickMediaGetsItsOwnerBackWhenTheButtonGoes) {
    struct Case {
        const char* media;
        int16_t kind;
    };
    const Case cases[] = {{"snd_click", kSound}, {"spr_click", kSprite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        RecordingTarget media_owner(host_, "media owner");
        std::unique_ptr<ActorLink> media;
        if (c.kind == kSound) {
            media = std::make_unique<SoundProxy>(c.media, &media_owner, nullptr);
        } else {
            media = std::make_unique<SpriteProxy>(c.media, &media_owner, nullptr);
        }
        // Gets the same kind that chose the class above. The parts give access to the link side
        // and the media side, so the owner can be checked on each.
        const MediaParts parts = MediaParts::Of(media.get(), c.kind);
        auto* button = new Button("hsp_go", std::nullopt, std::nullopt, ButtonSpec{&owner_, &holder_, kSound, kImage},
                                  Action(), nullptr, std::nullopt);
        button->SetClickMediaProxy(media.get(), c.kind);
        ASSERT_TRUE(button->PlayClickMedia());
        // Lending happens when the media play, so the button has to be the owner here for the
        // later return to mean anything.
        EXPECT_EQ(parts.Owner(), button) << "lent while it plays";
        delete button;
        EXPECT_EQ(parts.link->Owner(), &media_owner);
        EXPECT_EQ(parts.media->Owner(), &media_owner);
        host_.ClearLog();
        host_.MediaClock(Actor(c.media), 1.0, kClockEnded);  // AddressSanitizer watches the owner
        EXPECT_EQ(Sent(), Lines{"media owner <- 3 from " + std::string(c.media) + " (1000)"});
    }

    // Handed on to another button, the first borrower's media goes back.
    RecordingTarget media_owner(host_, "media owner");
    SoundProxy first("snd_click", &media_owner, nullptr);
    // A sound proxy on an actor with a sprite's name: the test just needs a second free actor, and
    // the kind passed on is kSound for both.
    SoundProxy second("spr_click", &media_owner, nullptr);
    Button button("hsp_go", std::nullopt, std::nullopt, ButtonSpec{&owner_, &holder_, kSound, kImage}, Action(),
                  nullptr, std::nullopt);
    button.SetClickMediaProxy(&first, kSound);
    button.PlayClickMedia();
    // The replacement comes while the first proxy is still lent and playing. The setter itself
    // must return it, since the button lives on and no destructor runs before the check.
    button.SetClickMediaProxy(&second, kSound);
    EXPECT_EQ(static_cast<ActorLink&>(first).Owner(), &media_owner);

    // Lent media made after the button in its holder go first: the button
    // must not touch them when it goes.
    auto* holder = new ContextHolder("scr_8x21");
    auto* later = new Button("hsp_go", std::nullopt, std::nullopt, ButtonSpec{&owner_, holder, kSound, kImage},
                             Action(), nullptr, std::nullopt);
    later->SetClickMediaProxy(new SoundProxy("snd_click", &media_owner, holder), kSound);
    later->PlayClickMedia();
    delete holder;  // AddressSanitizer watches the button's last look at its media
}

// Two buttons on one screen share lent click media, or a clip: the second
// is handed them while the first has them. The first made goes last, as
// the screen's holder deletes them.
TEST_F(ButtonTest, MediaHandedOnWhileAnotherButtonHasThemGoBackToTheirOwnerWhicheverButtonGoesFirst) {
    for (const char* name : {"hsp_a", "hsp_b"}) {
        host_.AddActor(name, kScreen);
        // TakesMouse() answers for hsp_go alone, so the two extra hotspots need their own answer
        // before a press can work.
        host_.Answer(name, 371, ScriptValue::OfBool(true));
    }
    enum class Lent { kClickMedia, kClip };
    for (const Lent lent : {Lent::kClickMedia, Lent::kClip}) {
        SCOPED_TRACE(lent == Lent::kClip ? "clip" : "click media");
        RecordingTarget media_owner(host_, "media owner");
        SoundProxy media("snd_click", &media_owner, nullptr);
        SoundProxy* clip = lent == Lent::kClip ? &media : nullptr;
        {
            // The inner block ends the holder, and with it both buttons, while the media and their
            // owner live on to be checked.
            ContextHolder holder("scr_8x21");
            const ButtonSpec spec{&owner_, &holder, kSound, kImage};
            // The order of making and the order of borrowing are opposed on purpose. last_made
            // borrows first, so first_made finds the media owned by last_made. The holder then
            // deletes last_made first; if first_made had noted it as the owner, it would give the
            // media back to a freed button. It must end up with media_owner instead.
            auto* first_made = new Button("hsp_b", std::nullopt, std::nullopt, spec, Action(), clip, std::nullopt);
            auto* last_made = new Button("hsp_a", std::nullopt, std::nullopt, spec, Action(), clip, std::nullopt);
            if (lent == Lent::kClickMedia) {
                last_made->SetClickMediaProxy(&media, kSound);
                last_made->PlayClickMedia();
                first_made->SetClickMediaProxy(&media, kSound);
                first_made->PlayClickMedia();
            } else {
                host_.Mouse(kMouseDown, &Actor("hsp_a"));
                host_.Mouse(kMouseDown, &Actor("hsp_b"));
            }
            EXPECT_EQ(static_cast<ActorLink&>(media).Owner(), first_made);
        }
        EXPECT_EQ(static_cast<ActorLink&>(media).Owner(), &media_owner);
        EXPECT_EQ(static_cast<MediaControl&>(media).Owner(), &media_owner);
        host_.ClearLog();
        host_.MediaClock(Actor("snd_click"), 1.0, kClockEnded);  // AddressSanitizer watches the owner
        EXPECT_EQ(Sent(), Lines{"media owner <- 3 from snd_click (1000)"});
    }
}

TEST_F(ButtonTest, ARolloverOfAKindOtherThanAnImageASpriteOrAMovieMakesNoMedia) {
    // The name "snd_click" belongs to an actor that exists, so a missing rollover is due to its
    // kind and not to a failed lookup. Zero stands in for a value that is none of the accepted
    // kinds.
    for (const int16_t kind : {kSound, static_cast<int16_t>(ProxyKind::kTimer), static_cast<int16_t>(0)}) {
        SCOPED_TRACE(kind);
        ContextHolder holder("scr_8x21");
        Button button("hsp_go", "snd_click", std::nullopt, ButtonSpec{&owner_, &holder, kSound, kind}, Action(),
                      nullptr, std::nullopt);
        EXPECT_FALSE(button.HasRollover());
        EXPECT_FALSE(button.Rollover().IsSet());
        EXPECT_EQ(Actor("snd_click").Proxy(), nullptr) << "nothing is bound to the name";
        // A rollover proxy made in the holder would raise the count to two.
        EXPECT_EQ(holder.ChildCount(), 1U) << "the button alone";
    }
}

TEST_F(ButtonTest, AScreenLinkWithoutAHolderFreesItsRolloverImage) {
    SceneLayer screen("scr_8x21", document_);
    // With a null holder nobody else frees the image, so the hotspot's destructor has to do it.
    auto* link = new ScreenLinkHotspot("hsp_go", &screen, nullptr, "img_roll", "scr_8x41");
    // Proves that the image was bound in the first place; otherwise the null check after the
    // deletion would pass without showing anything.
    ASSERT_NE(Actor("img_roll").Proxy(), nullptr);
    delete link;
    EXPECT_EQ(Actor("img_roll").Proxy(), nullptr) << "the rollover went with the hotspot";
    host_.ClearLog();
    host_.Mouse(kMouseDown, &Actor("img_roll"));  // AddressSanitizer watches the owner
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(ButtonTest, AScreenLinkShowsItsRolloverAndGoesToItsScreenOnAPressOrItsKey) {
    SceneLayer screen("scr_8x21", document_);
    ContextHolder holder("scr_8x21");
    ScreenLinkHotspot link("hsp_go", &screen, &holder, "img_roll", "scr_8x41");
    link.SetHotkey('p');
    host_.ClearLog();
    host_.Mouse(kMouseEnteredActor, &Actor("hsp_go"));
    host_.Mouse(kMouseLeftActor, &Actor("hsp_go"));
    host_.Mouse(kMouseDown, &Actor("hsp_go"));
    EXPECT_EQ(Sent(), (Lines{"img_roll: 202()", "img_roll: 203()", "document: 201(aid 31, ptok 1801)"}));
    // Unlike a Button's hotkey, this one compares all bits: 0x100 | 'p' is 0x170 and does not
    // match 0x70. The single rollover and document call expected below also show that this first
    // call sent nothing.
    EXPECT_FALSE(link.OnKey(0x100 | 'p')) << "the whole key";
    // Here OnKey acts as well as reports: it shows the rollover and goes to the screen. The mouse
    // press above sent the document call alone.
    EXPECT_TRUE(link.OnKey('p'));
    EXPECT_EQ(Sent(), (Lines{"img_roll: 202()", "document: 201(aid 31, ptok 1801)"}));
}

}  // namespace
}  // namespace vardo
