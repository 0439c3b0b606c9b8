/*
 * Drives proxies against a test host whose actors log the methods sent to them. A proxy finds its
 * actor by name, turns calls into numbered methods and converts the answers. In the other
 * direction the actor's events go to the proxy's hooks first, and what a hook leaves goes on to
 * the owner. The host's log is shared by the actors, hooks and owners, so its order shows the path
 * an event took. The later tests cover lifetimes: two proxies on one actor, actors that vanish
 * with their context, and proxies that outlive the engine.
 */
#include "title/framework/base/actor_proxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/title/title_dictionary.h"
#include "tests/support/proxy_call_table.h"
#include "tests/support/title_test_host.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/cursor_proxy.h"
#include "title/framework/base/title_document.h"

namespace vardo {
namespace {

using test_support::EventText;
using test_support::HostActor;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr uint16_t kScreen = 30;

// A proxy whose hooks log what they are given and take what they are told.
class HookedProxy final : public ActorProxy {
public:
    // The base class does the binding by name. The host is kept by reference for logging, so it
    // must still exist whenever a hook runs.
    HookedProxy(TitleTestHost& host, std::string_view name, EventTarget* owner) : ActorProxy(name, owner), host_(host) {}

    // The two halves and the whole argument are logged side by side, so a swapped or badly split
    // argument shows in the text.
    bool OnMouseDown(uint16_t high, uint16_t low, int32_t argument) override {
        return Hook("down " + std::to_string(high) + " " + std::to_string(low) + " " + std::to_string(argument));
    }
    bool OnMouseUp(uint16_t high, uint16_t low, int32_t argument) override {
        return Hook("up " + std::to_string(high) + " " + std::to_string(low) + " " + std::to_string(argument));
    }
    bool OnMouseEnter(uint16_t high, uint16_t low) override {
        return Hook("enter " + std::to_string(high) + " " + std::to_string(low));
    }
    bool OnMouseLeave(uint16_t high, uint16_t low) override {
        return Hook("leave " + std::to_string(high) + " " + std::to_string(low));
    }
    bool OnMouseMove(uint16_t high, uint16_t low) override {
        return Hook("move " + std::to_string(high) + " " + std::to_string(low));
    }
    bool OnKey(int32_t key) override { return Hook("key " + std::to_string(key)); }

    // The answer of all the hooks. True means the event is used up here, and false lets it go on
    // to the owner.
    bool takes = false;

private:
    // Logs before answering, so the log shows that a hook was asked even when it did not take the
    // event.
    bool Hook(const std::string& what) {
        host_.Note(Name() + " hook " + what);
        return takes;
    }
    TitleTestHost& host_;
};

class ActorProxyTest : public ::testing::Test {
protected:
    // Setting up in a constructor lets the world be a member. It is then ready after the host
    // exists and before the test body makes its first proxy.
    struct World {
        explicit World(TitleTestHost& host) {
            host.DeclareScreen(kScreen, "scr_8x21");
            host.AddActor("hsp_a", kScreen);
            // The cursor id 7 comes back in the tests as the argument of SetCursor and as the
            // answer of GetCursorId.
            host.AddActor("cur_a", kScreen).SetCursorId(7);
        }
    };

    // The actor must exist, since the pointer is followed unchecked. A test that expects it to be
    // gone asks FindActor directly.
    HostActor& Actor(const char* name) { return *host_.FindActor(name); }

    // The order of these members matters: the world and the owner both use the host, so it is
    // declared first and destroyed last.
    TitleTestHost host_;
    World world_{host_};
    RecordingTarget owner_{host_, "owner"};
};

TEST_F(ActorProxyTest, EveryOperationSendsItsMethodAndReadsItsAnswer) {
    CursorProxy cursor("cur_a", nullptr, nullptr);
    ActorProxy proxy("hsp_a", &owner_);
    // No actor has this name, so the same table can also be run on a proxy that is bound to
    // nothing.
    ActorProxy unbound("hsp_none", &owner_);
    using Case = test_support::ProxyCall<ActorProxy>;
    const auto f = [](double v) { return ScriptValue::OfFloat(v); };
    const auto b = [](int32_t v) { return ScriptValue::OfBool(v); };
    const ScriptValue none;
    // A row holds the call, the method number, the arguments as logged, the actor's answer and the
    // expected result. Number 0 with empty text means that no method is sent. Calls without a
    // result use the comma operator to yield 0.0. Answers are converted strictly: IsVisible
    // accepts only bool 1, so bool 2 and float 1 give 0. Coordinates drop their fraction towards
    // zero, so -1.7 gives -1, and 1e12 stops at 2147483647. MapColour reads 65535 as a signed
    // 16-bit value, -1.
    const Case cases[] = {
        {"Show", [](ActorProxy& p) { return p.Show(), 0.0; }, 202, "()", none, 0},
        {"Hide", [](ActorProxy& p) { return p.Hide(), 0.0; }, 203, "()", none, 0},
        {"IsVisible", [](ActorProxy& p) { return static_cast<double>(p.IsVisible()); }, 269, "()", b(1), 1},
        {"IsVisible, bool 2", [](ActorProxy& p) { return static_cast<double>(p.IsVisible()); }, 269, "()", b(2), 0},
        {"IsVisible, float 1", [](ActorProxy& p) { return static_cast<double>(p.IsVisible()); }, 269, "()", f(1), 0},
        {"SetRect", [](ActorProxy& p) { return p.SetRect(1, 2, 3, 4), 0.0; }, 0, "", none, 0},
        {"SetZ", [](ActorProxy& p) { return p.SetZ(-5), 0.0; }, 0, "", none, 0},
        {"CentreOn", [](ActorProxy& p) { return p.CentreOn(100, 100), 0.0; }, 230, "(float 100, float 100)", none, 0},
        {"MoveTo", [](ActorProxy& p) { return p.MoveTo(10, -20), 0.0; }, 204, "(float 10, float -20)", none, 0},
        {"MoveBy", [](ActorProxy& p) { return p.MoveBy(-3, 4), 0.0; }, 205, "(float -3, float 4)", none, 0},
        {"SetLayer", [](ActorProxy& p) { return p.SetLayer(9), 0.0; }, 216, "(float 9)", none, 0},
        {"GetX", [](ActorProxy& p) { return double(p.GetX()); }, 233, "()", f(-1.7), -1},
        {"GetY", [](ActorProxy& p) { return double(p.GetY()); }, 234, "()", f(12.9), 12},
        {"GetLayer", [](ActorProxy& p) { return double(p.GetLayer()); }, 239, "()", f(3), 3},
        {"GetWidth", [](ActorProxy& p) { return double(p.GetWidth()); }, 235, "()", f(51), 51},
        {"GetHeight", [](ActorProxy& p) { return double(p.GetHeight()); }, 236, "()", f(1e12), 2147483647},
        {"GetCentreX", [](ActorProxy& p) { return double(p.GetCentreX()); }, 237, "()", f(75.5), 75},
        {"GetCentreY", [](ActorProxy& p) { return double(p.GetCentreY()); }, 238, "()", b(1), 0},
        {"HitTestWith", [](ActorProxy& p) { return static_cast<double>(p.HitTestWith(5, 6, false)); },
         246, "(float 5, float 6, bool 0)", b(1), 1},
        {"HitTest", [](ActorProxy& p) { return static_cast<double>(p.HitTest(5, 6)); }, 246, "(float 5, float 6)", b(1), 1},
        {"EnableMouse", [](ActorProxy& p) { return p.EnableMouse(), 0.0; }, 210, "()", none, 0},
        {"DisableMouse", [](ActorProxy& p) { return p.DisableMouse(), 0.0; }, 211, "()", none, 0},
        {"IsMouseEnabled", [](ActorProxy& p) { return static_cast<double>(p.IsMouseEnabled()); }, 371, "()", b(1), 1},
        {"ConvertPoint", [](ActorProxy& p) { return p.ConvertPoint(7, 8), 0.0; }, 297, "(float 7, float 8)", none, 0},
        {"GetCursorX", [](ActorProxy& p) { return double(p.GetCursorX()); }, 264, "()", f(4), 4},
        {"GetCursorY", [](ActorProxy& p) { return double(p.GetCursorY()); }, 265, "()", f(-4.5), -4},
        {"GetLastMouseX", [](ActorProxy& p) { return double(p.GetLastMouseX()); }, 321, "()", f(300), 300},
        {"GetLastMouseY", [](ActorProxy& p) { return double(p.GetLastMouseY()); }, 322, "()", f(200), 200},
        {"SetCursor", [&cursor](ActorProxy& p) { return p.SetCursor(cursor), 0.0; }, 200, "(float 7)", none, 0},
        {"GetScrollFactor", [](ActorProxy& p) { return p.GetScrollFactor(); }, 366, "()", f(0.5), 0.5},
        {"SetScrollFactor", [](ActorProxy& p) { return p.SetScrollFactor(0.5), 0.0; }, 367, "(float 0.5)", none, 0},
        {"GetScrollFactorX", [](ActorProxy& p) { return p.GetScrollFactorX(); }, 382, "()", f(0.25), 0.25},
        {"SetScrollFactorX", [](ActorProxy& p) { return p.SetScrollFactorX(2), 0.0; }, 383, "(float 2)", none, 0},
        {"GetScrollFactorY", [](ActorProxy& p) { return p.GetScrollFactorY(); }, 384, "()", f(1.5), 1.5},
        {"SetScrollFactorY", [](ActorProxy& p) { return p.SetScrollFactorY(0), 0.0; }, 385, "(float 0)", none, 0},
        {"SetColourMapEntry", [](ActorProxy& p) { return p.SetColourMapEntry(-1, 300), 0.0; },
         418, "(float -1, float 300)", none, 0},
        {"SetColourMap", [](ActorProxy& p) { return p.SetColourMap(5), 0.0; }, 0, "", none, 0},
        {"MapColour", [](ActorProxy& p) { return static_cast<double>(p.MapColour(12)); }, 420, "(float 12)", f(40), 40},
        {"MapColour, 16 bits", [](ActorProxy& p) { return static_cast<double>(p.MapColour(1)); }, 420, "(float 1)", f(65535), -1},
        {"GetColourMap", [](ActorProxy& p) { return double(p.GetColourMap()); }, 0, "", none, 0},
        {"ResetColourMap", [](ActorProxy& p) { return p.ResetColourMap(), 0.0; }, 422, "()", none, 0},
        {"OnMouseDown", [](ActorProxy& p) { return static_cast<double>(p.OnMouseDown(0, 1, 1)); }, 0, "", none, 0},
        {"OnMouseUp", [](ActorProxy& p) { return static_cast<double>(p.OnMouseUp(0, 1, 1)); }, 0, "", none, 0},
        {"OnMouseEnter", [](ActorProxy& p) { return static_cast<double>(p.OnMouseEnter(0, 0)); }, 0, "", none, 0},
        {"OnMouseLeave", [](ActorProxy& p) { return static_cast<double>(p.OnMouseLeave(0, 0)); }, 0, "", none, 0},
        {"OnMouseMove", [](ActorProxy& p) { return static_cast<double>(p.OnMouseMove(0, 0)); }, 0, "", none, 0},
        {"OnKey", [](ActorProxy& p) { return static_cast<double>(p.OnKey('a')); }, 0, "", none, 0},
    };
    test_support::CheckProxyCalls<ActorProxy>(host_, proxy, unbound, "hsp_a", cases);
    // SetRect and SetZ send no method, so the log cannot show them. Their effect is read from the
    // actor itself, which still holds the values set while the table ran.
    EXPECT_EQ(Actor("hsp_a").RequestedRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(Actor("hsp_a").Z(), -5);
}

TEST_F(ActorProxyTest, MouseAndKeyEventsReachTheHooksAndWhatTheyLeaveReachesTheOwnerOnce) {
    HookedProxy proxy(host_, "hsp_a", &owner_);
    // The log of a row lists the hook's line and then the owner's. Argument 0x00020001 splits into
    // high 2 and low 1, and -1 into 65535 twice, because the halves are unsigned. The owner gets
    // the whole argument unsplit.
    const struct {
        TitleEvent event;
        int32_t argument;
        Lines log;
    } cases[] = {
        {TitleEvent::kMouseDown, 0x00020001, {"hsp_a hook down 2 1 131073", "owner <- 21 from hsp_a (131073)"}},
        {TitleEvent::kMouseUp, 3, {"hsp_a hook up 0 3 3", "owner <- 22 from hsp_a (3)"}},
        {TitleEvent::kMouseEnter, 0, {"hsp_a hook enter 0 0", "owner <- 23 from hsp_a (0)"}},
        {TitleEvent::kMouseLeave, 0, {"hsp_a hook leave 0 0", "owner <- 24 from hsp_a (0)"}},
        {TitleEvent::kMouseMove, -1, {"hsp_a hook move 65535 65535", "owner <- 25 from hsp_a (-1)"}},
        {TitleEvent::kKeyDown, 'a', {"hsp_a hook key 97", "owner <- 28 from hsp_a (97)"}},
        {TitleEvent::kKeyRepeat, 'a', {"hsp_a hook key 97", "owner <- 29 from hsp_a (97)"}},
        {TitleEvent::kKeyUp, 'a', {"owner <- 30 from hsp_a (97)"}},
        {TitleEvent::kMouseRecheck, 0, {"owner <- 26 from hsp_a (0)"}},
        {TitleEvent::kMediaEnded, 0, {"owner <- 3 from hsp_a (0)"}},
    };
    for (const bool takes : {false, true}) {
        proxy.takes = takes;
        for (const auto& c : cases) {
            SCOPED_TRACE(EventText(c.event, nullptr, c.argument) + (takes ? ", taken" : ""));
            host_.ClearLog();
            // Two lines mean that the event has a hook. Key up, mouse recheck and media ended have
            // one line: they go straight to the owner, whatever the hooks would answer.
            const bool hooked = c.log.size() == 2;
            // The result is true only when a hook took the event. Reaching the owner does not make
            // it true here.
            EXPECT_EQ(proxy.HandleEvent(c.event, &proxy.Record(), c.argument), takes && hooked);
            Lines expected = c.log;
            // A taken event stops at the hook, so the owner's line must be missing.
            if (takes && hooked) expected.pop_back();
            EXPECT_EQ(host_.Log(), expected);
        }
    }
}

TEST_F(ActorProxyTest, KeysAreNotPassedUpToTheCurrentDocument) {
    TitleDocument document;
    HookedProxy proxy(host_, "hsp_a", &document);
    RecordingTarget target(host_, "key target");
    // With a key target set, a key passed to the document could leave a line in the log. The only
    // line expected is the hook's, from the key down, since key up has no hook.
    document.SetKeyTarget(&target);
    EXPECT_FALSE(proxy.HandleEvent(TitleEvent::kKeyDown, &proxy.Record(), 'a'));
    EXPECT_FALSE(proxy.HandleEvent(TitleEvent::kKeyUp, &proxy.Record(), 'a'));
    EXPECT_EQ(host_.Log(), (Lines{"hsp_a hook key 97"})) << "neither the document nor its key target";
}

TEST_F(ActorProxyTest, ForwardEventGoesToTheOwnersForwardOrHandleByItsCount) {
    // An owner that notes which of its two entry points was called. Both answer true, so the
    // proxy's result shows that the owner's answer is handed back.
    struct Forwarding final : EventTarget {
        explicit Forwarding(TitleTestHost& host) : host_(host) {}
        bool ForwardEvent(TitleEvent event, const NameRecord*, int32_t word, const ForwardedArgument& argument) override {
            host_.Note("forwarded " + std::to_string(static_cast<int>(event)) + " " + std::to_string(word) + " " +
                       std::to_string(argument.first.Value()) + " " + std::to_string(argument.count));
            return true;
        }
        bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override {
            host_.Note("handled " + EventText(event, source, argument));
            return true;
        }
        TitleTestHost& host_;
    } owner(host_);
    ActorProxy proxy("hsp_a", &owner);
    // With a count of 0 the owner's HandleEvent is called with just the first value, 5, and the
    // word 9 is dropped. With a count of 2 its ForwardEvent gets the word, the value and the
    // count. Without an owner the result is false.
    EXPECT_TRUE(proxy.ForwardEvent(TitleEvent::kMouseDown, &proxy.Record(), 9, {5, 0}));
    EXPECT_TRUE(proxy.ForwardEvent(TitleEvent::kMouseDown, &proxy.Record(), 9, {5, 2}));
    EXPECT_FALSE(ActorProxy("hsp_a", nullptr).ForwardEvent(TitleEvent::kMouseDown, nullptr, 9, {5, 2}));
    EXPECT_EQ(host_.Log(), (Lines{"handled 21 from hsp_a (5)", "forwarded 21 9 5 2"}));
}

TEST_F(ActorProxyTest, OfTwoProxiesOnOneActorTheLaterGetsTheEventsUntilItGoes) {
    auto first = std::make_unique<HookedProxy>(host_, "hsp_a", nullptr);
    auto second = std::make_unique<HookedProxy>(host_, "hsp_a", nullptr);
    // Only the second proxy has an owner. Both proxies log the same hook text, so the owner's
    // lines are what tell which of them got the event.
    second->SetOwner(&owner_);
    host_.Mouse(kMouseEnteredActor, &Actor("hsp_a"), kNoButton);
    // A proxy that goes may clear the actor's back-pointer only if it still points to itself.
    // Otherwise this step would cut off the second proxy, and the next event would be lost.
    first.reset();
    host_.Mouse(kMouseLeftActor, &Actor("hsp_a"), kNoButton);
    EXPECT_EQ(Actor("hsp_a").Proxy(), second.get()) << "the earlier one left the back-pointer alone";
    second.reset();
    EXPECT_EQ(Actor("hsp_a").Proxy(), nullptr);
    // With no proxy left the event adds nothing to the log, which therefore ends with the second
    // proxy's two pairs of lines.
    host_.Mouse(kMouseEnteredActor, &Actor("hsp_a"), kNoButton);
    EXPECT_EQ(host_.Log(), (Lines{"hsp_a hook enter 0 0", "owner <- 23 from hsp_a (0)", "hsp_a hook leave 0 0",
                                  "owner <- 24 from hsp_a (0)"}));

    // The later one going first leaves no proxy: nothing is bound again.
    auto earlier = std::make_unique<HookedProxy>(host_, "hsp_a", nullptr);
    auto later = std::make_unique<HookedProxy>(host_, "hsp_a", nullptr);
    later.reset();
    EXPECT_EQ(Actor("hsp_a").Proxy(), nullptr);
}

TEST_F(ActorProxyTest, AProxyWhoseActorWentWithItsContextDoesNothingAndGoesCleanly) {
    auto proxy = std::make_unique<HookedProxy>(host_, "hsp_a", &owner_);
    // Kept from before the unloading, to compare with the proxy's id later and to give the same id
    // to a new actor.
    const uint16_t id = proxy->GetActorId();
    host_.UnloadContext(kScreen);
    ASSERT_EQ(host_.FindActor("hsp_a"), nullptr);
    // From here on calls must do nothing and getters must answer 0, since the actor behind the
    // proxy no longer exists.
    proxy->Show();
    EXPECT_EQ(proxy->GetX(), 0);
    proxy->SetRect(1, 2, 3, 4);
    proxy->SetZ(3);
    EXPECT_EQ(proxy->BoundActor(), nullptr);
    EXPECT_EQ(proxy->GetActorId(), id) << "the id stays";
    // A new actor taking the same id is not this proxy's.
    host_.LoadContext(kScreen);
    // Reusing the id tests that the proxy does not look its actor up by number. If it did, the
    // Hide below would reach this actor and be logged.
    HostActor& successor = host_.AddActor("hsp_b", kScreen, TitleTestHost::kDefaultClass, id);
    EXPECT_EQ(proxy->BoundActor(), nullptr);
    proxy->Hide();
    // Destroyed while the successor is alive, so a destructor that went by the id would touch the
    // wrong actor.
    proxy.reset();
    EXPECT_EQ(successor.Proxy(), nullptr);
    EXPECT_TRUE(host_.Log().empty());
}

// Uses no fixture, because the host has to be destroyed in the middle of the test while the proxy
// lives on.
TEST(ActorProxyOutlivingTest, AProxyMayOutliveTheEngine) {
    auto host = std::make_unique<TitleTestHost>();
    host->DeclareContext(kScreen, "scr_8x21");
    host->AddActor("hsp_a", kScreen);
    auto proxy = std::make_unique<ActorProxy>("hsp_a", nullptr);
    ASSERT_NE(proxy->BoundActor(), nullptr);
    host.reset();  // as at the program's exit: the engine goes first
    EXPECT_EQ(TitleDictionary::Instance(), nullptr);
    // Neither the dictionary nor the actor exists now, so a call, a getter and finally the
    // destructor must each manage without them.
    proxy->Show();
    EXPECT_EQ(proxy->GetWidth(), 0);
    proxy.reset();
}

TEST_F(ActorProxyTest, TheClassFormsMakeTheirActors) {
    // The classes 20 and 34 are declared first, since the constructors below make actors of them.
    host_.AddClass(20);
    host_.AddClass(34);
    ContextHolder holder("scr_8x21");
    // By name or class: a name that is there binds as by name.
    HookedProxy found(host_, "hsp_a", &owner_);
    // The name exists, so class 34 is not used and no actor is made. As the later proxy on hsp_a,
    // this one also takes over its events from the proxy above.
    ActorProxy by_name("hsp_a", &owner_, holder, 34);
    EXPECT_EQ(by_name.GetActorId(), Actor("hsp_a").Id());
    EXPECT_EQ(Actor("hsp_a").Proxy(), &by_name);

    // A missing name: a new actor of the class in the holder's context,
    // driven but not heard.
    ActorProxy made("Viewer", &owner_, holder, 34);
    ASSERT_NE(made.BoundActor(), nullptr);
    EXPECT_EQ(made.BoundActor()->TypeId(), 34);
    EXPECT_EQ(made.BoundActor()->Context(), host_.Dictionary().GetLoadedContext(kScreen));
    EXPECT_EQ(made.BoundActor()->Proxy(), nullptr);
    EXPECT_EQ(made.Name(), "Viewer");
    made.Show();
    EXPECT_EQ(host_.TakeLog(), (Lines{"actor " + std::to_string(made.GetActorId()) + ": 202()"}));

    // The last argument leaves the context declared but not loaded, so the holder names a context
    // in which nothing can be made.
    host_.DeclareContext(41, "cxt_8x21_later", false);
    ContextHolder not_loaded("cxt_8x21_later");
    ActorProxy none_made("LitViewer", &owner_, not_loaded, 34);
    EXPECT_EQ(none_made.GetActorId(), 0) << "no actor is made outside a loaded context";

    // Beside another link: made in that link's context, placed, and heard.
    ActorProxy beside("spr_copy", &owner_, found, 20, 1, 2, -3, 4, 5, 0.5, 0.25);
    ASSERT_NE(beside.BoundActor(), nullptr);
    // The cast relies on the host making its actors as HostActor, which gives access to the
    // rectangle and z it recorded.
    auto* actor = static_cast<HostActor*>(beside.BoundActor());
    EXPECT_EQ(actor->TypeId(), 20);
    EXPECT_EQ(actor->Proxy(), &beside);
    EXPECT_EQ(actor->RequestedRect(), Rect(-2, 2, 3, 4)) << "normalised";
    EXPECT_EQ(actor->Z(), 5);
    EXPECT_EQ(beside.Name(), "spr_copy");
    const std::string made_name = "actor " + std::to_string(beside.GetActorId());
    // Only the scroll factors go out as methods, x before y. The rectangle and z are set on the
    // actor directly and leave no line.
    EXPECT_EQ(host_.TakeLog(), (Lines{made_name + ": 383(float 0.5)", made_name + ": 385(float 0.25)"}));
    // The plain proxy's own hook does not take the event, so it goes on to the owner under the
    // proxy's name.
    host_.Mouse(kMouseDown, actor);
    EXPECT_EQ(host_.TakeLog(), (Lines{"owner <- 21 from spr_copy (1)"}));

    // Read before unloading, so that the lookup below asks for the actor that was made and not for
    // a cleared id.
    const uint16_t beside_id = beside.GetActorId();
    host_.UnloadContext(kScreen);
    EXPECT_EQ(host_.Dictionary().GetActor(beside_id), nullptr) << "it goes with the context";
}

TEST_F(ActorProxyTest, NamesAreCutTo99Characters) {
    const std::string long_name(120, 'x');
    // The actor is stored under the shortened name, so binding works only if the proxy cuts its
    // name before looking it up.
    host_.AddActor(long_name.substr(0, 99), kScreen);
    ActorProxy proxy(long_name, &owner_);
    EXPECT_EQ(proxy.Name(), long_name.substr(0, 99));
    EXPECT_NE(proxy.BoundActor(), nullptr);
}

TEST_F(ActorProxyTest, TheCursorProxyActivatesItsCursorAndGoesWithItsHolder) {
    auto holder = std::make_unique<ContextHolder>("scr_8x21");
    // Created with plain new because the holder takes it over and deletes it. The pointer must not
    // be used after the holder's reset.
    auto* cursor = new CursorProxy("cur_a", &owner_, holder.get());
    EXPECT_EQ(CursorProxy::Kind(), ProxyKind::kCursor);
    EXPECT_EQ(cursor->GetCursorId(), 7);
    cursor->Activate();
    // Activate sends method 200 to the cursor's own actor without arguments, whereas SetCursor
    // sends the same number to another actor with the cursor id.
    EXPECT_EQ(host_.Log(), (Lines{"cur_a: 200()"}));
    EXPECT_EQ(Actor("cur_a").Proxy(), cursor);
    holder.reset();
    // The actor's cleared back-pointer shows that the proxy was destroyed together with its
    // holder.
    EXPECT_EQ(Actor("cur_a").Proxy(), nullptr);
    EXPECT_EQ(CursorProxy("cur_none", nullptr, nullptr).GetCursorId(), 0);
}

}  // namespace
}  // namespace vardo
