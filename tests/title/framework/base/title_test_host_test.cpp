// The title test host itself: what later title tests rely on.
#include "tests/support/title_test_host.h"

#include <gtest/gtest.h>

#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/script/collection.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/title_dictionary.h"
#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/script_call.h"

namespace vardo::test_support {
namespace {

// Pins the text that other tests compare against. Whole floats print without a point even beyond
// 32 bits (4e9 gives 4000000000), fractions keep the digits of a double, and a bool shows its
// stored number, so 2 is not folded into 1.
TEST(TitleTestHostTest, ValuesAreWrittenWithTheirTypes) {
    Collection list;
    list.AppendCopy(ScriptValue::OfFloat(1));
    const struct {
        ScriptValue value;
        const char* text;
    } cases[] = {
        {ScriptValue(), "none"},
        {ScriptValue::OfFloat(-1.7), "float -1.7"},
        {ScriptValue::OfFloat(4e9), "float 4000000000"},
        {ScriptValue::OfFloat(50 / 127.0), "float 0.3937007874015748"},
        {ScriptValue::OfBool(2), "bool 2"},
        {ScriptValue::OfTime(0.5), "time 0.5"},
        {ScriptValue::OfPtok(1801), "ptok 1801"},
        {ScriptValue::OfActorId(30), "aid 30"},
        {ScriptValue::OfString(String("scr_8x21")), "str scr_8x21"},
        {ScriptValue::OfCollection(list), "coll 1"},
        {ScriptValue::OfFileId(4), "fid 4"},
        {ScriptValue::OfMid(9), "mid 9"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueText(c.value), c.text);
}

TEST(TitleTestHostTest, ActorsLogTheirCallsAndAnswerFromTheTable) {
    TitleTestHost host;
    HostActor& screen = host.DeclareScreen(30, "scr_8x21");
    EXPECT_EQ(screen.Id(), 30);
    EXPECT_EQ(screen.TypeId(), 1);
    // A screen's actor carries the id of its context, so 30 leads to 30.
    EXPECT_EQ(host.Dictionary().ScreenContext(30), 30);
    EXPECT_EQ(host.Dictionary().GetActor(1), &host.DocumentActor());
    HostActor& image = host.AddActor("img_8x21_a", 30, 13);
    // Numbering for added actors begins at kFirstActorId, apart from the ids that screens take
    // from their contexts.
    EXPECT_EQ(image.Id(), TitleTestHost::kFirstActorId);
    EXPECT_EQ(host.FindActor("img_8x21_a"), &image);

    // An answer is tied to an actor's name and a method number. Method 234 has none, yet its call
    // is logged like the others.
    host.Answer("img_8x21_a", 233, ScriptValue::OfFloat(12));
    EXPECT_EQ(CallActorMethod(&image, 233, {ScriptValue::OfFloat(1), ScriptValue::OfBool(1)}).GetFloat(), 12);
    EXPECT_EQ(CallActorMethod(&image, 234).GetType(), ScriptValueType::kNone) << "no answer: none";
    CallActorMethod(&host.DocumentActor(), 217);
    host.AnswerBuiltin(24, ScriptValue::OfFloat(0.25));
    EXPECT_EQ(CallBuiltin(24, {}).GetFloat(), 0.25);
    // Actor, document and built-in calls share one log in the order they were made, so a test can
    // check their sequence.
    EXPECT_EQ(host.Log(), (Lines{"img_8x21_a: 233(float 1, bool 1)", "img_8x21_a: 234()", "document: 217()",
                                 "built-in 24()"}));
    // Besides the text, the host keeps the calls with their argument values; the first is method
    // 233 with two.
    EXPECT_EQ(host.Calls().front().arguments.size(), 2u);

    // The references screen and image must not be used from here on, as unloading removes the
    // context's actors.
    host.UnloadContext(30);
    EXPECT_EQ(host.FindActor("img_8x21_a"), nullptr) << "gone with its context";
}

TEST(TitleTestHostTest, EngineTimeStartsAtOneSecondAndPassesMoveIt) {
    TitleTestHost host;
    EXPECT_EQ(host.Now(), Time(1.0));
    // A quarter second is exact in binary, so the sum can be compared with == and needs no
    // tolerance.
    host.Pass(0.25);
    EXPECT_EQ(host.Now(), Time(1.25));
}

// A proxy that logs the events the hooks hand it.
class LoggingProxy final : public ActorProxy {
public:
    LoggingProxy(TitleTestHost& host, std::string_view name) : ActorProxy(name, nullptr), host_(host) {}
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override {
        // Leaves out the proxy's name, because the tests below use one proxy at a time.
        host_.Note(EventText(event, source, argument));
        return false;
    }

private:
    TitleTestHost& host_;
};

// Shows that the host sends mouse events through the router and does not hand the hook whatever a
// test asks for: a left press given for a move arrives as button 0.
TEST(TitleTestHostTest, MouseEventsCarryTheButtonsTheStageAndTheRouterGive) {
    TitleTestHost host;
    host.DeclareContext(30, "scr_8x21");
    HostActor& hotspot = host.AddActor("hsp_a", 30);
    LoggingProxy proxy(host, "hsp_a");
    const struct {
        uint32_t subtype;
        int32_t button;  // -1: the default
        Lines log;
    } cases[] = {
        {kMouseDown, -1, {"21 from hsp_a (1)"}},
        {kMouseDown, kRightDoubleClick, {"21 from hsp_a (8)"}},
        {kMouseUp, -1, {"22 from hsp_a (3)"}},
        {kMouseUp, kRightUp, {"22 from hsp_a (9)"}},
        // Moves, enters, leaves and the pointer leaving the window carry no button.
        {kMouseMove, kLeftDown, {"25 from hsp_a (0)"}},
        {kMouseEnteredActor, kLeftDown, {"23 from hsp_a (0)"}},
        {kMouseLeftActor, -1, {"24 from hsp_a (0)"}},
        {kMouseLeftWindow, kLeftDown, {"27 from hsp_a (0)"}},
        // The router hands a re-check on only as the leave and enter it causes.
        {kMouseBackInWindow, -1, {}},
        {5, kLeftDown, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        // A negative button selects the call without one, which tests the host's own default: 1
        // for a press and 3 for a release.
        if (c.button < 0) {
            host.Mouse(c.subtype, &hotspot);
        } else {
            host.Mouse(c.subtype, &hotspot, c.button);
        }
        // Taking the log also empties it, so the cases don't see each other's lines.
        EXPECT_EQ(host.TakeLog(), c.log);
    }
}

// Compares two routes for the same id, the engine's event loop and the host's shortcut, so no
// expected numbers are written here and a changed mapping cannot make the test stale.
TEST(TitleTestHostTest, ActorEventsArriveAsTheActorEventListenerDeliversThem) {
    TitleTestHost host;
    host.DeclareContext(30, "scr_8x21");
    HostActor& sound = host.AddActor("snd_a", 30);
    LoggingProxy proxy(host, "snd_a");
    // The range runs past the highest mapped id on purpose: the shortcut must also match the
    // engine where an id is dropped or unknown.
    for (uint32_t id = 1; id <= 60; ++id) {
        // The context manager hands over the context-left event itself.
        if (id == kContextLeft) continue;
        SCOPED_TRACE(id);
        // A posted event waits in the loop until the next pass, so Pass has to come before the log
        // is taken.
        EventLoop::Instance()->PostEvent(ActorEvent(sound.Id(), sound.Serial(), id));
        host.Pass();
        // Must be taken before the shortcut sends its event, or both routes' lines would be mixed
        // in one list.
        const Lines real = host.TakeLog();
        host.SendActorEvent(sound, id);
        EXPECT_EQ(host.TakeLog(), real);
    }
}

}  // namespace
}  // namespace vardo::test_support
