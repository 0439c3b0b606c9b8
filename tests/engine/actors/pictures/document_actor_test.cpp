// The document actor and the screen actors in a title of streams: screen
// switches by method 201, context loads, releases and questions (374, 375,
// 361, 376) answered through the screens' context events, the device
// channels and the sound mode, quitting, and what a screen actor does when
// it is entered, left and activated.
#include "engine/actors/pictures/document_actor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actors/pictures/screen_actor.h"
#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/shell/system_services.h"
#include "platform/headless_cursors.h"
#include "tests/engine/actors/title_fixture.h"
#include "tests/support/bytecode_builder.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::TitleFixture;

// Screens 60 (context 5, the first) and 61 (context 6, which needs 7);
// contexts 7, 8 (slow to load) and 9 hold a palette each.
constexpr int16_t kFirst = 60;
constexpr int16_t kSecond = 61;

// Writes one handler whose body runs `more` first and then adds 1 to the given script global, so
// the count rises only after the extra statements have run. Tests read these globals to see which
// events reached a screen and how often.
void Counter(FieldWriter& list, int event, const bc::ValueForm& key, int global, bc::Block more = {}) {
    bc::Block block = std::move(more);
    block.Add(bc::Assign(bc::Global(global), bc::Sum(bc::Global(global), bc::Float(1))));
    WriteHandlerParameter(list, event, key, block);
}

ScriptValue Aid(uint16_t id) { return ScriptValue::OfActorId(id); }
ScriptValue Mode(uint16_t mode) { return ScriptValue::OfPtok(mode); }

// Boots a small title at screen 60 and drives the document actor with method calls. A test calls a
// method, lets the loop pass and then reads what changed: a handler's global, the hook log or the
// state of the contexts. Each counter needs its own global number, since two handlers sharing one
// could hide a missing event behind a surplus one.
class DocumentActorTest : public TitleFixture {
protected:
    DocumentActorTest() {
        AddContext({5, {},
                    [](FieldWriter& list) {
                        WriteCreateActor(list, 5, ScreenActor::kTypeId, kFirst);
                        list.Int16(ScreenActor::kCursorParameter).Int16(2);
                        // Each counter is tied to one event and one context id, so an event for
                        // context 9 must not move the counter for 7. Globals 1, 4 and 7 follow
                        // context 7; globals 2, 3 and 8 follow context 9.
                        Counter(list, kContextLoaded, bc::ValueForm::ActorId(7), 1);
                        Counter(list, kContextLoaded, bc::ValueForm::ActorId(9), 2);
                        Counter(list, kContextNotLoaded, bc::ValueForm::ActorId(9), 3);
                        Counter(list, kContextReleased, bc::ValueForm::ActorId(7), 4);
                        Counter(list, kContextAlreadyLoaded, bc::ValueForm::ActorId(7), 7);
                        Counter(list, kContextReleased, bc::ValueForm::ActorId(9), 8);
                        // Takes no key. It counts how often the first screen's context is left.
                        Counter(list, kContextLeft, bc::ValueForm::None(), 9);
                        WriteEndOfParameters(list);
                    },
                    {},
                    {kFirst}});
        AddContext({6, {7},
                    [](FieldWriter& list) {
                        WriteCreateActor(list, 6, ScreenActor::kTypeId, kSecond);
                        // Entered, it lets context 7 go: possible only once nothing needs it.
                        Counter(list, kContextEntered, bc::ValueForm::None(), 5,
                                bc::Block{bc::CallMethod(DocumentActor::kReleaseContext, bc::Aid(1), {bc::Aid(7)})});
                        // Counted by the second screen itself, so it shows that the release asked
                        // for in its entry handler took effect and was reported back to it.
                        Counter(list, kContextReleased, bc::ValueForm::ActorId(7), 6);
                        WriteEndOfParameters(list);
                    },
                    {},
                    {kSecond}});
        for (const int16_t context : {7, 8, 9}) {
            AddContext({context, {},
                        [context](FieldWriter& list) {
                            // The actor's id is derived from its context, which keeps the three
                            // apart: context 7 holds actor 71, context 8 holds 81 and context 9
                            // holds 91.
                            WriteCreateActor(list, context, 23, static_cast<int16_t>(context * 10 + 1));
                            WriteEndOfParameters(list);
                        },
                        {},
                        {},
                        context == 8});
        }
        AddScreen(kFirst, 5);
        AddScreen(kSecond, 6);
        // Cursor 2 has to be defined here because the first screen names it as its own cursor.
        Boot(kFirst, [](FieldWriter& list) {
            WriteCursorRange(list, 1, 3);
            WriteSystemCursor(list, 1, 32512);
            WriteSystemCursor(list, 2, 32649);
        });
    }

    Actor& Screen(uint16_t id) { return *dictionary.GetActor(id); }
    // The document's event, then the screen's answer to it.
    void Settle() {
        // Three passes complete a load of context 7 or 9 but not of the slow context 8. Tests rely
        // on this to catch 8 while it is still loading.
        for (int pass = 0; pass < 3; ++pass) Pass();
    }
};

TEST_F(DocumentActorTest, TheDocumentIsActor1AndSwitchesScreensByMethod201) {
    EXPECT_EQ(dictionary.GetActor(1), &document);
    EXPECT_EQ(DocumentActor::Instance(), &document);
    EXPECT_EQ(document.TypeId(), 17);
    // The cases share one running title, so their order matters. Starting on 60, the first three
    // go to 61, back to 60 and to 61 again; the other four must leave the title on 61. That makes
    // two departures from screen 60, the number expected in global 9.
    const struct {
        const char* what;
        std::vector<ScriptValue> arguments;
        const char* switched;  // the switch begun, or none
    } cases[] = {
        {"one argument", {Aid(kSecond)}, "switch 61 freeze 1"},
        {"mode 1800", {Aid(kFirst), Mode(1800)}, "switch 60 freeze 0"},
        {"mode 1801", {Aid(kSecond), Mode(1801)}, "switch 61 freeze 1"},
        {"screen 0", {Aid(0)}, nullptr},
        {"screen 0 with a mode", {Aid(0), Mode(1800)}, nullptr},
        {"three arguments", {Aid(kFirst), Mode(1800), ScriptValue::OfFloat(1)}, nullptr},
        {"no argument", {}, nullptr},
    };
    for (const auto& c : cases) {
        hooks.log.clear();
        // A value the method would not plausibly return: finding -1 afterwards shows that the
        // result was left untouched.
        ScriptValue result = ScriptValue::OfFloat(-1);
        std::vector<ScriptValue> arguments = c.arguments;
        document.HandleMethod(DocumentActor::kSwitchScreen, result, static_cast<uint16_t>(arguments.size()),
                              arguments.data());
        EXPECT_EQ(result, ScriptValue::OfFloat(-1)) << c.what;
        EXPECT_TRUE(hooks.log.empty()) << "nothing until the event comes back: " << c.what;
        for (int pass = 0; pass < 4; ++pass) Pass();
        if (c.switched == nullptr) {
            EXPECT_TRUE(hooks.log.empty()) << c.what;
        } else {
            ASSERT_FALSE(hooks.log.empty()) << c.what;
            // The first entry is compared because a switch can add further entries, such as loads,
            // after it.
            EXPECT_EQ(hooks.log.front(), c.switched) << c.what;
        }
    }
    EXPECT_EQ(contexts.CurrentScreen(), kSecond);
    EXPECT_EQ(Global(9), 2) << "the first screen left twice, its handler run before its context went";
}

TEST_F(DocumentActorTest, LoadsReachOnlyTheHandlersOfTheirContext) {
    Call(document, DocumentActor::kRequestContext, {Aid(7), Mode(1800)});
    Settle();
    EXPECT_TRUE(IsLoaded(7));
    EXPECT_EQ(Global(1), 1);
    // Both counters sit on the same screen and listen to the same event, so a zero here shows that
    // the context id selects the handler.
    EXPECT_EQ(Global(2), 0);
    ASSERT_FALSE(hooks.log.empty());
    // "freeze 0" is eight characters long, so the cut keeps just that ending: for the 15
    // characters of "load 7 freeze 0" it starts at index 7. The entry must have at least eight
    // characters.
    EXPECT_EQ(hooks.log.back().substr(hooks.log.back().size() - 8), "freeze 0");
    // The hooks hear which context froze the redraw, so that the request's
    // end (even one answered without a load) thaws it.
    EXPECT_EQ(hooks.log.back(), "load 7 freeze 0");
    Call(document, DocumentActor::kRequestContext, {Aid(9), Mode(1801)});
    Settle();
    EXPECT_TRUE(std::find(hooks.log.begin(), hooks.log.end(), "load 9 freeze 1") != hooks.log.end());
    EXPECT_EQ(Global(2), 1);
    EXPECT_EQ(Global(1), 1);
    // Asked for again, a loaded context answers 46.
    Call(document, DocumentActor::kRequestContext, {Aid(7), Mode(1800)});
    Settle();
    EXPECT_EQ(Global(7), 1);
    // A wrong count does nothing.
    Call(document, DocumentActor::kRequestContext, {Aid(8)});
    // One argument instead of two: context 8 is neither loaded nor left loading.
    Settle();
    EXPECT_FALSE(IsLoaded(8));
    EXPECT_EQ(contexts.LoadingContext(), 0);
}

TEST_F(DocumentActorTest, ReleasesOfLoadedQueuedNeededAndUnknownContexts) {
    // Neither loaded nor queued: 48 to the screen.
    Call(document, DocumentActor::kReleaseContext, {Aid(9)});
    Settle();
    EXPECT_EQ(Global(3), 1);

    // Loaded: unloaded, 47.
    Call(document, DocumentActor::kRequestContext, {Aid(7), Mode(1800)});
    Settle();
    ASSERT_TRUE(IsLoaded(7));
    // Marked by hand, without a switch of screens, to test the refusal alone. A refused release
    // also sends no released event, so global 4 stays at 0 until the mark is cleared and the
    // release is repeated.
    dictionary.MarkContextNeeded(7);
    Call(document, DocumentActor::kReleaseContext, {Aid(7)});
    Settle();
    EXPECT_TRUE(IsLoaded(7)) << "needed, it stays";
    EXPECT_EQ(Global(4), 0);
    dictionary.ClearContextsNeeded();
    Call(document, DocumentActor::kReleaseContext, {Aid(7)});
    Settle();
    EXPECT_FALSE(IsLoaded(7));
    EXPECT_EQ(Global(4), 1);

    // Queued behind a slow load: taken out of the queue, 47; it never loads.
    Call(document, DocumentActor::kRequestContext, {Aid(8), Mode(1800)});
    // Context 8 is requested first because its slow load keeps 9 waiting in the queue. With a
    // quick context in front, 9 could be loaded before its release was asked for.
    Call(document, DocumentActor::kRequestContext, {Aid(9), Mode(1800)});
    Settle();
    ASSERT_EQ(contexts.LoadingContext(), 8);
    ASSERT_TRUE(contexts.IsQueued(9));
    Call(document, DocumentActor::kReleaseContext, {Aid(9)});
    Settle();
    EXPECT_FALSE(contexts.IsQueued(9));
    EXPECT_EQ(Global(8), 1);
    // Loading: the load is cancelled and the context goes.
    Call(document, DocumentActor::kReleaseContext, {Aid(8)});
    Settle();
    EXPECT_EQ(contexts.LoadingContext(), 0);
    EXPECT_FALSE(IsLoaded(8));
    // Two seconds is enough for context 8 to load when nothing stops it, as the test of the
    // questions shows. A cancelled load that went on, or a queue entry left behind, would
    // therefore show up here.
    PassFor(2.0);
    EXPECT_FALSE(IsLoaded(9));
    EXPECT_FALSE(IsLoaded(8));
}

TEST_F(DocumentActorTest, QuestionsAboutTheContextBeingLoaded) {
    const auto ask = [this](uint16_t method, uint16_t context) {
        return Call(document, method, {Aid(context)});
    };
    const ScriptValue yes = ScriptValue::OfBool(1);
    const ScriptValue no = ScriptValue::OfBool(0);
    // Id 0 asks whether anything at all is loading: no while idle, yes once context 8 has begun.
    EXPECT_EQ(ask(DocumentActor::kIsLoading, 0), no);
    EXPECT_EQ(ask(DocumentActor::kIsLoaded, 5), yes);
    Call(document, DocumentActor::kRequestContext, {Aid(8), Mode(1800)});
    Settle();
    ASSERT_EQ(contexts.LoadingContext(), 8);
    EXPECT_EQ(ask(DocumentActor::kIsLoading, 8), yes);
    EXPECT_EQ(ask(DocumentActor::kIsLoading, 0), yes);
    EXPECT_EQ(ask(DocumentActor::kIsLoading, 9), no);
    EXPECT_EQ(ask(DocumentActor::kIsLoaded, 8), no) << "loaded only in part";
    EXPECT_EQ(ask(DocumentActor::kIsLoaded, 5), yes);
    EXPECT_EQ(ask(DocumentActor::kIsLoaded, 9), no);
    // Once the load is done the two answers swap: 8 is no longer loading and counts as loaded.
    PassFor(2.0);
    EXPECT_EQ(ask(DocumentActor::kIsLoading, 8), no);
    EXPECT_EQ(ask(DocumentActor::kIsLoaded, 8), yes);
    // A wrong count leaves the result as it was.
    EXPECT_EQ(Call(document, DocumentActor::kIsLoaded), ScriptValue());
    EXPECT_EQ(Call(document, DocumentActor::kIsLoading, {Aid(8), Aid(8)}), ScriptValue());
}

TEST_F(DocumentActorTest, EnteringAScreenClearsTheNeededMarksBeforeItsHandlerRuns) {
    Call(document, DocumentActor::kSwitchScreen, {Aid(kSecond)});
    // More passes than Settle makes, as the switch must load context 6 together with the 7 it
    // needs, enter the screen and then deliver the release made by the entry handler.
    for (int pass = 0; pass < 6; ++pass) Pass();
    ASSERT_EQ(contexts.CurrentScreen(), kSecond);
    EXPECT_EQ(Global(5), 1);
    // Context 7 was needed by the screen's context until it was entered; its
    // handler's release went through.
    EXPECT_EQ(Global(6), 1);
    EXPECT_FALSE(IsLoaded(7));
    EXPECT_FALSE(dictionary.IsContextNeeded(7));
}

TEST_F(DocumentActorTest, TheScreensCursorIsTheDefaultOnceActivatedAndShowsByMethod200) {
    // Cursor 2 comes from the screen's cursor parameter. At this point it is only the default; the
    // call of method 200 below makes it the current one.
    EXPECT_EQ(cursors.DefaultId(), 2);
    EXPECT_GT(pointer.rechecks, 0);
    Call(Screen(kFirst), ScreenActor::kShowCursorMethod);
    EXPECT_EQ(cursors.CurrentId(), 2);
    EXPECT_EQ(screen.Cursors()->Current(), platform::CursorShape::kHand);
}

TEST_F(DocumentActorTest, ChannelsAndTheSoundMode) {
    // The argument tells whether to suspend, so true switches the channel off and false switches
    // it on again.
    Call(document, DocumentActor::kSuspendChannel1, {ScriptValue::OfBool(1)});
    EXPECT_FALSE(channels.IsSwitchedOn(1));
    Call(document, DocumentActor::kSuspendChannel2, {ScriptValue::OfBool(1)});
    EXPECT_FALSE(channels.IsSwitchedOn(2));
    Call(document, DocumentActor::kSuspendChannel1, {ScriptValue::OfBool(0)});
    EXPECT_TRUE(channels.IsSwitchedOn(1));
    // Channel 2 is still off from the call above. Had the extra argument been ignored, the leading
    // false would have switched it on.
    Call(document, DocumentActor::kSuspendChannel2, {ScriptValue::OfBool(0), ScriptValue::OfBool(0)});
    EXPECT_FALSE(channels.IsSwitchedOn(2)) << "a wrong count does nothing";

    // Stands in for the system's sound services and notes each change of mode. It is never passed
    // to the document, yet the calls below reach it, so it must exist before they are made.
    class RecordingSystem final : public SystemServices {
    public:
        double CurrentTime() override { return platform::SystemClock().NowSeconds(); }
        void SetSoundMode(int32_t mode, const String& name) override {
            calls.push_back(std::to_string(mode) + " " + std::string(name.View()));
            mode_ = mode;
        }
        int32_t GetSoundMode() override { return mode_; }
        std::vector<std::string> calls;

    private:
        int32_t mode_ = kSoundModeWavePlayer;
    } system;
    EXPECT_EQ(Call(document, DocumentActor::kGetSoundMode), ScriptValue::OfPtok(2100));
    Call(document, DocumentActor::kSetSoundMode, {Mode(2101), ScriptValue::OfString(String("theme.wav"))});
    Call(document, DocumentActor::kSetSoundMode, {Mode(2100)});
    Call(document, DocumentActor::kSetSoundMode, {Mode(2101), Mode(1), Mode(2)});
    // Each entry is the mode, a space and the name, so a call without a name leaves "2100 " with
    // its trailing space. The call with three arguments adds no entry, and the mode stays at 2100.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"2101 theme.wav", "2100 "}));
    EXPECT_EQ(Call(document, DocumentActor::kGetSoundMode), ScriptValue::OfPtok(2100));
}

TEST_F(DocumentActorTest, Method217StopsTheLoop) {
    HeadlessPump pump;
    // Each message posts an event, so each pass delivers one.
    const auto message = [this](std::vector<ScriptValue> arguments) {
        // The arguments are captured by value because the pump runs the message later, when the
        // list passed in is gone.
        return [this, arguments] {
            Call(document, DocumentActor::kQuit, arguments);
            loop.PostEvent(IntEvent(kMovieRedraw, 0));
        };
    };
    pump.ScriptMessage(message({ScriptValue::OfFloat(1)}));  // a wrong count: nothing
    pump.ScriptMessage(message({}));
    // Ends the loop even if method 217 fails to, so that the test would fail instead of running
    // on.
    pump.ScriptQuit();
    loop.Run();
    // Of the three scripted steps only the final quit is left. Two would remain if the call with
    // the wrong count had stopped the loop, and none if the correct call had not.
    EXPECT_EQ(pump.ScriptedCount(), 1u) << "the loop stopped before the quit came";
}

}  // namespace
}  // namespace vardo
