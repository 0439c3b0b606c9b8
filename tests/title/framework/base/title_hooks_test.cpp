/*
 * Sends engine events through the title's hooks and compares the log lines that come out. The test
 * host injects an actor event, mouse, key, media clock or text event; the hook turns it into a
 * title event number with an argument and hands it to a logging proxy, or for keys and context
 * changes to the document. Those note what they get and, apart from one key and the context calls,
 * take nothing. The host and its actors must exist before the document and proxies are built, so
 * the fixture's member order matters.
 */
#include "title/framework/base/title_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/text/text_hook.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/title/actor_event.h"
#include "tests/support/title_test_host.h"
#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/title_document.h"

namespace vardo {
namespace {

using test_support::EventText;
using test_support::HostActor;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

// A proxy that logs every event it is handed and takes none.
class LoggingProxy final : public ActorProxy {
public:
    LoggingProxy(TitleTestHost& host, std::string_view name, EventTarget* owner)
        : ActorProxy(name, owner), host_(host) {}
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override {
        // Noted before the answer is given, so a refused event still leaves its line.
        host_.Note(Name() + " <- " + EventText(event, source, argument));
        return false;
    }

private:
    TitleTestHost& host_;
};

// A document that logs its keys and the contexts it hears of.
class LoggingDocument final : public TitleDocument {
public:
    explicit LoggingDocument(TitleTestHost& host) : host_(host) {}
    // Logs first and then lets the base class run, because the base class is what leads a key
    // press to OnKeyDown and returns its answer.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override {
        host_.Note("document <- " + EventText(event, source, argument));
        return TitleDocument::HandleEvent(event, source, argument);
    }
    bool OnContextLoaded(const std::string& name) override {
        host_.Note("document loaded " + name);
        return true;
    }
    bool OnContextUnloaded(const std::string& name, EventTarget* holder_owner) override {
        // The owner is compared by address with screen_owner, so the line tells whether the
        // context's own proxy was still found or something else was passed.
        host_.Note("document unloaded " + name + (holder_owner == &screen_owner ? " of the screen" : " of another"));
        return true;
    }
    // Takes 'y' and refuses other keys, so the input hook has both answers to report.
    bool OnKeyDown(int32_t key) override { return key == kTakenKey; }

    static constexpr int32_t kTakenKey = 'y';
    // Serves as an identity: the fixture gives its address to the screen's proxy, and
    // OnContextUnloaded looks for that address again.
    EventTarget screen_owner;

private:
    TitleTestHost& host_;
};

// Members are built in the order they are declared: host, actors, document, then proxies. Moving
// world_ below the proxies would build them before their actors exist.
class TitleHooksTest : public ::testing::Test {
protected:
    static constexpr uint16_t kScreen = 30;
    static constexpr uint16_t kExtra = 40;

    // The title's world, made before the proxies bind to it.
    struct World {
        // This work sits in a member's constructor because a fixture constructor's body would run
        // after the proxies had been built.
        explicit World(TitleTestHost& host) {
            host.DeclareScreen(kScreen, "scr_8x21");
            host.DeclareContext(kExtra, "cxt_8x21_extra");
            // The last name, img_unbound, gets no proxy below, which makes it the actor whose
            // events have no receiver.
            for (const char* name : {"snd_a", "hsp_a", "tmr_a", "text_a", "img_unbound"}) host.AddActor(name, kScreen);
        }
    };

    // Dereferences without a check, so the name must belong to an actor that is still loaded.
    HostActor& Actor(const char* name) { return *host_.FindActor(name); }

    TitleTestHost host_;
    World world_{host_};
    LoggingDocument document_{host_};
    LoggingProxy screen_{host_, "scr_8x21", &document_.screen_owner};
    LoggingProxy sound_{host_, "snd_a", nullptr};
    LoggingProxy hotspot_{host_, "hsp_a", nullptr};
    LoggingProxy timer_{host_, "tmr_a", nullptr};
    LoggingProxy text_{host_, "text_a", nullptr};
    // Gives context 40 a holder. The cases for events 45 to 47 expect "with holder" because of it,
    // while context 30 has none and reads "without holder".
    ContextHolder extra_holder_{"cxt_8x21_extra"};
};

TEST_F(TitleHooksTest, EveryEnginePathReachesItsReceiverWithItsTitleEventAndArgument) {
    // The injection is kept as a function so that it runs inside the loop, after the log has been
    // cleared, and not while the table is built.
    struct Case {
        const char* what;
        std::function<void()> inject;
        Lines expected;
    };
    // Captures by copy, since the returned function runs after this helper's parameters are gone.
    // The actor is looked up when the function runs.
    const auto actor_event = [this](const char* name, uint32_t id, ScriptValue argument = ScriptValue()) {
        return [=, this] { host_.SendActorEvent(Actor(name), id, argument); };
    };
    // The label is the same for each of these cases; the failing id has to be told from the event
    // number in the expected line.
    const auto sound = [&](uint32_t id, int event) {
        return Case{"actor event", actor_event("snd_a", id), {"snd_a <- " + std::to_string(event) + " from snd_a (0)"}};
    };
    const auto mouse = [this](uint32_t subtype, int32_t button) {
        return [=, this] { host_.Mouse(subtype, &Actor("hsp_a"), button); };
    };
    const auto key = [this](uint32_t subtype, uint16_t code, bool repeat, const char* target) {
        return [=, this] {
            host_.Key(subtype, code, repeat, target != nullptr ? &Actor(target) : nullptr);
        };
    };
    const auto clock = [this](int32_t kind, double seconds) {
        // The helper takes the kind first, for a readable table, while the host wants the seconds
        // first.
        return [=, this] { host_.MediaClock(Actor("tmr_a"), seconds, kind); };
    };
    const auto text = [this](int32_t kind, int32_t character) {
        return [=, this] { host_.Text(Actor("text_a"), character, kind); };
    };
    // Codes no engine path hands over, given to the hooks themselves.
    const auto unknown_id = [this](uint32_t id) {
        // Calls the script event hook directly, past the engine's delivery, to show that an id
        // outside the mapping still reaches the proxy, as event 0.
        return Case{"an id no engine path delivers", [=, this] {
                        const HostActor& actor = Actor("snd_a");
                        TitleScriptEventHook(ActorEvent(actor.Id(), actor.Serial(), id), actor.Id(), actor.Serial());
                    },
                    {"snd_a <- 0 from snd_a (0)"}};
    };
    const auto unrouted_mouse = [this](uint32_t subtype) {
        // Goes straight to the input hook because the mouse router would not pass these subtypes
        // on, so the mapping to 26 or 0 would not be reached.
        return [=, this] { TitleInputHook(MouseEvent(subtype, Point(), kNoButton), &Actor("hsp_a")); };
    };
    const ScriptValue extra = ScriptValue::OfActorId(kExtra);

    // Several engine ids share one title number: 20, 22 and 44 all become 4. Clock arguments are
    // whole milliseconds with the rest cut off, so 0.0255 s gives 25 and 12.5 s gives 12500. A
    // refused character is read as a signed 8-bit value: 0xE9 is 233, which becomes 233 - 256 =
    // -23, and 0x141 keeps its low byte 0x41, which is 65. An empty list means that nothing may be
    // logged.
    const Case cases[] = {
        sound(15, 3), sound(16, 3), sound(17, 3), sound(19, 10), sound(20, 4), sound(21, 6), sound(22, 4),
        sound(23, 6), sound(24, 3), sound(25, 5), sound(26, 6), sound(27, 1), sound(29, 2), sound(30, 7),
        sound(31, 1), sound(32, 7), sound(33, 1), sound(34, 7), sound(35, 20), sound(36, 19), sound(37, 18),
        sound(40, 13), sound(41, 14), sound(42, 2), sound(43, 3), sound(44, 4), sound(49, 11), sound(50, 12),
        // Ids the title has no number for.
        unknown_id(38), unknown_id(39), unknown_id(51), unknown_id(1),
        {"18: the screen actor's id is its context", actor_event("scr_8x21", 18), {"document loaded scr_8x21"}},
        {"28", actor_event("scr_8x21", 28), {"document unloaded scr_8x21 of the screen"}},
        {"45", actor_event("scr_8x21", 45, extra), {"scr_8x21 <- 13 from scr_8x21 (record cxt_8x21_extra with holder)"}},
        {"46", actor_event("scr_8x21", 46, extra), {"scr_8x21 <- 15 from scr_8x21 (record cxt_8x21_extra with holder)"}},
        {"47", actor_event("scr_8x21", 47, extra), {"scr_8x21 <- 16 from scr_8x21 (record cxt_8x21_extra with holder)"}},
        {"48 for a context without a holder", actor_event("scr_8x21", 48, ScriptValue::OfActorId(kScreen)),
         {"scr_8x21 <- 17 from scr_8x21 (record scr_8x21 without holder)"}},
        {"an actor without a proxy", actor_event("img_unbound", 15), {}},
        {"mouse down", mouse(kMouseDown, kLeftDown), {"hsp_a <- 21 from hsp_a (1)"}},
        {"mouse up", mouse(kMouseUp, kLeftUp), {"hsp_a <- 22 from hsp_a (3)"}},
        {"mouse move", mouse(kMouseMove, kNoButton), {"hsp_a <- 25 from hsp_a (0)"}},
        {"enter", mouse(kMouseEnteredActor, kNoButton), {"hsp_a <- 23 from hsp_a (0)"}},
        {"leave", mouse(kMouseLeftActor, kNoButton), {"hsp_a <- 24 from hsp_a (0)"}},
        {"re-check", unrouted_mouse(kMouseBackInWindow), {"hsp_a <- 26 from hsp_a (0)"}},
        {"left the window", mouse(kMouseLeftWindow, kNoButton), {"hsp_a <- 27 from hsp_a (0)"}},
        {"a right double press", mouse(kMouseDown, kRightDoubleClick), {"hsp_a <- 21 from hsp_a (8)"}},
        {"an unknown mouse subtype", unrouted_mouse(5), {"hsp_a <- 0 from hsp_a (0)"}},
        {"key down, its taker the source", key(kKeyDown, 'a', false, "hsp_a"), {"document <- 28 from hsp_a (97)"}},
        {"key repeat", key(kKeyDown, kKeyLeftArrow, true, "hsp_a"), {"document <- 29 from hsp_a (256)"}},
        {"key up", key(kKeyUp, 'a', false, "hsp_a"), {"document <- 30 from hsp_a (97)"}},
        {"a key nobody took", key(kKeyDown, 13, false, nullptr), {"document <- 28 from none (13)"}},
        {"a key taken by an actor without a proxy", key(kKeyDown, 27, false, "img_unbound"),
         {"document <- 28 from none (27)"}},
        {"media started", clock(kMediaClockStarted, 0.0), {"tmr_a <- 1 from tmr_a (0)"}},
        {"a tick of 0.0255 s", clock(kMediaClockCue, 0.0255), {"tmr_a <- 31 from tmr_a (25)"}},
        {"stopped", clock(kMediaClockStopped, 12.5), {"tmr_a <- 7 from tmr_a (12500)"}},
        {"ended", clock(kMediaClockEnded, 2.0), {"tmr_a <- 3 from tmr_a (2000)"}},
        {"an unknown kind", clock(4, 1.0), {"tmr_a <- 0 from tmr_a (1000)"}},
        {"a refused key, sign-extended", text(kTextKeyRefused, 0xE9), {"text_a <- 33 from text_a (-23)"}},
        {"a refused key, its low 8 bits", text(kTextKeyRefused, 0x141), {"text_a <- 33 from text_a (65)"}},
        {"a key that changed the text", text(kTextKeyChanged, 'a'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one host, so without this a line from an earlier case would show up in
        // the next.
        host_.ClearLog();
        c.inject();
        EXPECT_EQ(host_.Log(), c.expected);
    }
}

TEST_F(TitleHooksTest, TheInputHookAnswersWhetherTheEventWasTaken) {
    // The answer is 1 for taken and 0 for left. A mouse press on an actor without a proxy, or on
    // no actor, counts as left.
    EXPECT_EQ(host_.Key(kKeyDown, LoggingDocument::kTakenKey), 1);
    EXPECT_EQ(host_.Key(kKeyDown, 'n'), 0);
    EXPECT_EQ(host_.Mouse(kMouseDown, &Actor("hsp_a")), 0) << "the logging proxy takes nothing";
    EXPECT_EQ(host_.Mouse(kMouseDown, &Actor("img_unbound")), 0);
    EXPECT_EQ(host_.Mouse(kMouseDown, nullptr), 0);
}

TEST(TitleHooksWithoutDocumentTest, AKeyCountsAsTakenExactlyWhenItRepeats) {
    // Uses a bare host because the fixture would bring a document. With none, a first press is
    // left to others and its repeat is reported as taken.
    TitleTestHost host;
    EXPECT_EQ(host.Key(kKeyDown, 'a', false), 0);
    EXPECT_EQ(host.Key(kKeyDown, 'a', true), 1);
    EXPECT_TRUE(host.Log().empty());
}

TEST_F(TitleHooksTest, AScreenActorWhoseIdNamesNoContextAnswersFalseAndSaysSo) {
    // No context is declared under 150, so looking up the context by this actor's id must fail.
    HostActor& stray = host_.AddActor("scr_8x99", kScreen, 1, 150);
    ::testing::internal::CaptureStdout();
    // The event goes straight to the document, since the test needs the answer that OnContextEvent
    // itself returns.
    ActorEvent entered(stray.Id(), stray.Serial(), kContextEntered);
    EXPECT_FALSE(document_.OnContextEvent(entered, &stray));
    // Asks only that the message contains the id, which leaves its wording free to change.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("150"), std::string::npos);
    EXPECT_TRUE(host_.Log().empty());
}

TEST_F(TitleHooksTest, AContextLeftReachesTheDocumentAlsoWhenTheScreenActorHasGone) {
    // Id and serial are copied before the unload, because afterwards the actor is gone and Actor
    // would dereference null.
    const uint16_t id = Actor("scr_8x21").Id();
    const uint32_t serial = Actor("scr_8x21").Serial();
    host_.UnloadContext(kScreen);
    host_.SendActorEvent(id, serial, kContextLeft);
    // With the screen actor gone, the owner passed on is no longer the screen's, hence "of
    // another"; the context's name is still known.
    EXPECT_EQ(host_.Log(), (Lines{"document unloaded scr_8x21 of another"}));
}

TEST_F(TitleHooksTest, TheHooksAreInstalledWhereTheEngineCallsThem) {
    // The hooks are in place when a test starts, so they have to be taken out first to show that
    // the four paths below fall silent without them.
    RemoveTitleHooks();
    host_.Mouse(kMouseDown, &Actor("hsp_a"));
    host_.SendActorEvent(Actor("snd_a"), 15);
    host_.MediaClock(Actor("tmr_a"), 1.0, kMediaClockCue);
    host_.Text(Actor("text_a"), 'a', kTextKeyRefused);
    EXPECT_TRUE(host_.Log().empty());
    InstallTitleHooks();
    // After the reinstall one actor event and one clock event are enough to show that delivery is
    // back.
    host_.SendActorEvent(Actor("scr_8x21"), 28);
    host_.MediaClock(Actor("tmr_a"), 1.0, kMediaClockCue);
    EXPECT_EQ(host_.Log(), (Lines{"document unloaded scr_8x21 of the screen", "tmr_a <- 31 from tmr_a (1000)"}));
}

}  // namespace
}  // namespace vardo
