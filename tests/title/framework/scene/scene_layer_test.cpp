/*
 * Checks a SceneLayer against a recording host that stands in for the engine. Calls on the layer
 * come out as log lines with a built-in or method number and typed values; events sent in come out
 * as the layer's context operations or, when those decline, as events at its owner. While it
 * lives, the layer is linked to the document, the dictionary and the screen's actor, and the tests
 * look at those links during and after its life. A second fixture uses real stage actors, so that
 * nesting can be followed through their parents.
 */
#include "title/framework/scene/scene_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/title/title_dictionary.h"
#include "tests/support/title_test_host.h"
#include "title/framework/base/cursor_proxy.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"
#include "title/framework/base/title_document.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr uint16_t kScreen = 30;
constexpr uint16_t kOtherContext = 31;

// A screen whose context operations log what they are given and take what
// they are told.
class LoggingScene final : public SceneLayer {
public:
    LoggingScene(TitleTestHost& host, TitleDocument& document) : SceneLayer("scr_8x21", document), host_(host) {}

    bool OnEnter() override { return Log("enter"); }
    bool OnLeave() override { return Log("leave"); }
    bool OnContextAvailable(const std::string& name, bool already_loaded) override {
        return Log("available " + name + " " + std::to_string(already_loaded));
    }
    bool OnContextGone(ContextHolder* holder, bool not_loaded) override {
        // The holder may be null, and the log then says "none". to_string turns the flag into 0 or
        // 1, giving "gone cxt_8x21_more 1" for a context that was not loaded.
        return Log("gone " + (holder != nullptr ? holder->ContextName() : std::string("none")) + " " +
                   std::to_string(not_loaded));
    }

    bool takes = true;

private:
    // Logs before answering, so a declined operation leaves its line too. takes is read at each
    // call and can be flipped on a living scene.
    bool Log(const std::string& what) {
        host_.Note(what);
        return takes;
    }
    TitleTestHost& host_;
};

class SceneLayerTest : public ::testing::Test {
protected:
    SceneLayerTest() {
        screen_actor_ = &host_.DeclareScreen(kScreen, "scr_8x21");
        host_.DeclareContext(kOtherContext, "cxt_8x21_more");
    }

    bool RootIsDirty() { return host_.Router().Root().Dirty().Bounds().width > 0; }

    TitleTestHost host_;
    HostActor* screen_actor_ = nullptr;
    TitleDocument document_;
};

// Runs each wrapper with three wait values. FadeOut(500, 1, 254, 1) must log "built-in 13(ptok
// 300, time 0.5, float 1, float 254)" and leave the root stage dirty; with wait 0 or 2 the same
// values go to built-in 12 and the stage is not marked. Milliseconds become seconds on the way,
// 250 giving 0.25.
TEST_F(SceneLayerTest, EachDisplayWrapperSendsItsValueListToTheBuiltInOfItsWait) {
    SceneLayer scene("scr_8x21", document_);
    PaletteProxy palette("scr_8x21", nullptr, nullptr);  // any actor: its id is what is sent
    using Call = std::function<void(SceneLayer&, int32_t wait)>;
    struct Case {
        const char* op;
        Call call;
        const char* values;  // empty: nothing is sent
    };
    // The Now wrappers send the method of a fade with time 0: BlackNow uses 300 as FadeOut does.
    // Each transition wrapper accepts its own range of types: Push, Wipe and Cover 0 to 3, Split 4
    // to 7, Iris 8 and 9. Push 3 sends 311 + 3 = 314, and Split 7 sends 323 + 3 = 326. The types
    // just outside a range send nothing. Iris adds two values after the colour and passes them on
    // unclamped, as -5 shows.
    const Case cases[] = {
        {"FadeOut", [](SceneLayer& s, int32_t w) { s.FadeOut(500, 1, 254, w); },
         "(ptok 300, time 0.5, float 1, float 254)"},
        {"FadeIn", [](SceneLayer& s, int32_t w) { s.FadeIn(250, 10, 20, w); },
         "(ptok 301, time 0.25, float 10, float 20)"},
        {"FadeToColour", [](SceneLayer& s, int32_t w) { s.FadeToColour(10, 20, 30, 1000, 1, 254, w); },
         "(ptok 304, float 10, float 20, float 30, time 1, float 1, float 254)"},
        {"FadeToPalette", [&palette](SceneLayer& s, int32_t w) { s.FadeToPalette(&palette, 100, 1, 254, w); },
         "(ptok 307, aid 30, time 0.1, float 1, float 254)"},
        {"FadeToPalette of none", [](SceneLayer& s, int32_t w) { s.FadeToPalette(nullptr, 100, 1, 254, w); }, ""},
        {"BlackNow", [](SceneLayer& s, int32_t w) { s.BlackNow(1, 254, w); }, "(ptok 300, time 0, float 1, float 254)"},
        {"ColourNow", [](SceneLayer& s, int32_t w) { s.ColourNow(10, 20, 30, 1, 254, w); },
         "(ptok 304, float 10, float 20, float 30, time 0, float 1, float 254)"},
        {"TargetPaletteNow", [](SceneLayer& s, int32_t w) { s.TargetPaletteNow(1, 254, w); },
         "(ptok 301, time 0, float 1, float 254)"},
        {"PaletteNow", [&palette](SceneLayer& s, int32_t w) { s.PaletteNow(&palette, 1, 254, w); },
         "(ptok 307, aid 30, time 0, float 1, float 254)"},
        // Transitions: the id of the type, the duration, the mode code, the colour.
        {"Push 0, mode 0", [](SceneLayer& s, int32_t w) { s.Push(0, 500, 0, 7, w); },
         "(ptok 311, time 0.5, ptok 332, float 7)"},
        {"Push 3, mode 1", [](SceneLayer& s, int32_t w) { s.Push(3, 500, 1, 0, w); },
         "(ptok 314, time 0.5, ptok 330, float 0)"},
        {"Push 4", [](SceneLayer& s, int32_t w) { s.Push(4, 500, 0, 0, w); }, ""},
        {"Push -1", [](SceneLayer& s, int32_t w) { s.Push(-1, 500, 0, 0, w); }, ""},
        {"Wipe 0, mode 2", [](SceneLayer& s, int32_t w) { s.Wipe(0, 500, 2, 0, w); },
         "(ptok 315, time 0.5, ptok 333, float 0)"},
        {"Wipe 3, mode 3", [](SceneLayer& s, int32_t w) { s.Wipe(3, 500, 3, 0, w); },
         "(ptok 318, time 0.5, ptok 331, float 0)"},
        {"Wipe 4", [](SceneLayer& s, int32_t w) { s.Wipe(4, 500, 0, 0, w); }, ""},
        {"Cover 0, mode 4", [](SceneLayer& s, int32_t w) { s.Cover(0, 500, 4, 0, w); },
         "(ptok 319, time 0.5, ptok 329, float 0)"},
        {"Cover 3, mode 5 unchanged", [](SceneLayer& s, int32_t w) { s.Cover(3, 500, 5, 0, w); },
         "(ptok 322, time 0.5, ptok 5, float 0)"},
        {"Cover 4", [](SceneLayer& s, int32_t w) { s.Cover(4, 500, 0, 0, w); }, ""},
        {"Split 0", [](SceneLayer& s, int32_t w) { s.Split(0, 500, 0, 0, w); }, ""},
        {"Split 3", [](SceneLayer& s, int32_t w) { s.Split(3, 500, 0, 0, w); }, ""},
        {"Split 4, mode 331 unchanged", [](SceneLayer& s, int32_t w) { s.Split(4, 500, 331, 0, w); },
         "(ptok 323, time 0.5, ptok 331, float 0)"},
        {"Split 7", [](SceneLayer& s, int32_t w) { s.Split(7, 2000, 1, 255, w); },
         "(ptok 326, time 2, ptok 330, float 255)"},
        {"Split 8", [](SceneLayer& s, int32_t w) { s.Split(8, 500, 0, 0, w); }, ""},
        {"Iris 8", [](SceneLayer& s, int32_t w) { s.Iris(8, 500, 0, 3, 320, 240, w); },
         "(ptok 327, time 0.5, ptok 332, float 3, float 320, float 240)"},
        {"Iris 9", [](SceneLayer& s, int32_t w) { s.Iris(9, 500, 1, 0, -5, 600, w); },
         "(ptok 328, time 0.5, ptok 330, float 0, float -5, float 600)"},
        {"Iris 7", [](SceneLayer& s, int32_t w) { s.Iris(7, 500, 0, 0, 0, 0, w); }, ""},
        {"Iris 10", [](SceneLayer& s, int32_t w) { s.Iris(10, 500, 0, 0, 0, 0, w); }, ""},
    };
    struct Wait {
        int32_t wait;
        const char* builtin;
        bool whole_stage_dirty;
    };
    // The value 2 behaves like 0, so the choice of built-in 13 rests on wait being equal to 1, not
    // on its being non-zero.
    const Wait waits[] = {{1, "built-in 13", true}, {0, "built-in 12", false}, {2, "built-in 12", false}};
    for (const Case& c : cases) {
        for (const Wait& w : waits) {
            // Both resets are needed before each call: wait 1 leaves the root dirty, and the
            // following call with wait 0 would otherwise seem to have done it.
            host_.Router().ClearDirty();
            host_.ClearLog();
            c.call(scene, w.wait);
            const std::string what = std::string(c.op) + ", wait " + std::to_string(w.wait);
            if (c.values[0] == '\0') {
                EXPECT_EQ(host_.Log(), Lines{}) << what;
                EXPECT_FALSE(RootIsDirty()) << what;
                continue;
            }
            EXPECT_EQ(host_.Log(), Lines{std::string(w.builtin) + c.values}) << what;
            EXPECT_EQ(RootIsDirty(), w.whole_stage_dirty) << what;
        }
    }
}

TEST_F(SceneLayerTest, TheTransitionModeCodes) {
    // Modes 0 to 4 map to codes that follow no fixed offset. The other values tried pass through:
    // 5 and -1 stay as they are, and 330, already a code, is not translated a second time.
    const std::pair<int32_t, int16_t> codes[] = {{0, 332}, {1, 330}, {2, 333}, {3, 331}, {4, 329},
                                                 {5, 5},   {-1, -1}, {330, 330}};
    for (const auto& [mode, code] : codes) EXPECT_EQ(SceneLayer::TransitionModeCode(mode), code) << mode;
}

TEST_F(SceneLayerTest, BindsTheScreenActorAndIsKeyTargetAndCurrentSceneWhileItLives) {
    {
        SceneLayer scene("scr_8x21", document_);
        EXPECT_EQ(scene.BoundActor(), screen_actor_);
        EXPECT_EQ(scene.Owner(), &document_);
        EXPECT_EQ(document_.KeyTarget(), &scene);
        EXPECT_EQ(CurrentScene(), &scene);
        EXPECT_EQ(scene.ScreenHolder().ContextName(), "scr_8x21");
        EXPECT_EQ(scene.ScreenHolder().ContextId(), kScreen);
        EXPECT_EQ(host_.Dictionary().GetContextDeclaration(kScreen)->holder, &scene.ScreenHolder());
    }
    // The links are looked up again once the scene has gone. The document, CurrentScene, the
    // dictionary and the actor would each keep a dangling pointer if destruction left its entry in
    // place.
    EXPECT_EQ(document_.KeyTarget(), nullptr);
    EXPECT_EQ(CurrentScene(), nullptr);
    EXPECT_EQ(host_.Dictionary().GetContextDeclaration(kScreen)->holder, nullptr);
    EXPECT_EQ(screen_actor_->Proxy(), nullptr);
}

TEST_F(SceneLayerTest, AKeyTheDocumentDoesNotTakeReachesTheScreen) {
    RecordingTarget screen_owner(host_, "screen");
    LoggingScene scene(host_, document_);
    // The scene starts with document_ as its owner; replacing it separates a key passed on by the
    // screen from the document that delivered it. 'q' arrives as its character code 113 in event
    // 28, with no source actor.
    scene.SetOwner(&screen_owner);
    host_.ClearLog();
    host_.Key(kKeyDown, 'q');
    // The screen's hooks pass the key on to its owner, which is not the
    // current document.
    EXPECT_EQ(host_.Log(), (Lines{"screen <- 28 from none (113)"}));
}

TEST_F(SceneLayerTest, DestroyingTheLayerDeletesTheScreensChildrenBeforeItsActorIsLetGo) {
    auto scene = std::make_unique<SceneLayer>("scr_8x21", document_);
    scene->SetCursorName("cur_8x21_hand");
    // Clearing the name empties Cursor() but does not delete the proxy, which stays a child of the
    // screen's holder. The palette behaves the same way, hence the count of 2 below.
    scene->SetCursorName(std::nullopt);
    scene->SetPalette("pal_8x21");
    scene->SetPalette(std::nullopt);
    EXPECT_EQ(scene->Cursor(), nullptr);
    EXPECT_EQ(scene->Palette(), nullptr);
    EXPECT_EQ(scene->ScreenHolder().ChildCount(), 2U) << "proxies made before stay with the holder";
    scene.reset();  // AddressSanitizer watches the holder's deletion
    EXPECT_EQ(CurrentScene(), nullptr);
}

TEST_F(SceneLayerTest, ScreenOperationsReachTheEngine) {
    // The actors exist before the scene is given their names, so its proxies bind to them and
    // GetCursorId can answer the 9 set here.
    host_.AddActor("cur_8x21_hand", kScreen).SetCursorId(9);
    const uint16_t palette_id = host_.AddActor("pal_8x21", kScreen).Id();
    SceneLayer scene("scr_8x21", document_);
    scene.SetCursorName("cur_8x21_hand");
    ASSERT_NE(scene.Cursor(), nullptr);
    EXPECT_EQ(scene.Cursor()->Owner(), &scene);
    EXPECT_EQ(scene.Cursor()->Holder(), &scene.ScreenHolder());
    EXPECT_EQ(scene.Cursor()->GetCursorId(), 9);
    EXPECT_EQ(scene.CursorName(), "cur_8x21_hand");
    scene.SetPalette("pal_8x21");
    ASSERT_NE(scene.Palette(), nullptr);
    EXPECT_EQ(scene.Palette()->Owner(), &scene);
    EXPECT_EQ(scene.Palette()->Holder(), &scene.ScreenHolder());
    EXPECT_EQ(scene.Palette()->GetActorId(), palette_id);
    EXPECT_EQ(scene.PaletteName(), "pal_8x21");
    host_.ClearLog();
    // Method 201 takes a context id and a redraw choice. cxt_8x21_more resolves to its declared id
    // 31, while scr_none is not declared and is still sent, with id 0. kFreezeRedraw goes out as
    // 1801 and kKeepRedrawing as 1800.
    scene.SwitchScreen("cxt_8x21_more", TitleDocument::kFreezeRedraw);
    scene.SwitchScreen("scr_none", TitleDocument::kKeepRedrawing);
    scene.ShowScreenCursor();
    scene.ActivateCursor(*scene.Cursor());
    EXPECT_EQ(host_.Log(), (Lines{"document: 201(aid 31, ptok 1801)", "document: 201(aid 0, ptok 1800)",
                                  "scr_8x21: 200()", "cur_8x21_hand: 200()"}));
}

TEST_F(SceneLayerTest, ContextEventsBecomeScreenOperations) {
    LoggingScene scene(host_, document_);
    RecordingTarget owner(host_, "owner");
    scene.SetOwner(&owner);
    ContextHolder more("cxt_8x21_more");
    // The events about another context take its name or holder from this record; OnEnter and
    // OnLeave are given neither.
    const ContextRecord record{"cxt_8x21_more", &more};
    struct Case {
        TitleEvent event;
        const char* logged;
    };
    const Case cases[] = {
        {TitleEvent::kContextEntered, "enter"},
        {TitleEvent::kContextLeft, "leave"},
        {TitleEvent::kContextReady, "available cxt_8x21_more 0"},
        {TitleEvent::kContextAlreadyLoaded, "available cxt_8x21_more 1"},
        {TitleEvent::kContextReleased, "gone cxt_8x21_more 0"},
        {TitleEvent::kContextNotLoaded, "gone cxt_8x21_more 1"},
    };
    for (const Case& c : cases) {
        // A taken event ends at the screen. A declined one goes on to the owner with its number
        // and record unchanged: the log then holds "enter" followed by the "owner <-" line. The
        // screen's operation runs first in both cases.
        for (const bool takes : {true, false}) {
            scene.takes = takes;
            host_.ClearLog();
            EXPECT_EQ(scene.HandleEvent(c.event, &scene.Record(), EventArgument(record)), takes) << c.logged;
            Lines expected{c.logged};
            if (!takes) {
                expected.push_back("owner <- " + std::to_string(static_cast<int>(c.event)) +
                                   " from scr_8x21 (record cxt_8x21_more with holder)");
            }
            EXPECT_EQ(host_.Log(), expected) << c.logged << " takes " << takes;
        }
    }
    host_.ClearLog();
    // A timer tick is no context event, so no operation is logged and the owner gets it as event
    // 31 with argument 5.
    EXPECT_FALSE(scene.HandleEvent(TitleEvent::kTimerTick, &scene.Record(), 5));
    EXPECT_EQ(host_.Log(), (Lines{"owner <- 31 from scr_8x21 (5)"}));
}

TEST_F(SceneLayerTest, TheEnginesContextReportReachesTheScreen) {
    LoggingScene scene(host_, document_);
    ContextHolder more("cxt_8x21_more");
    host_.ClearLog();
    // The engine's event carries just the id 31, and the name is found on the way to
    // OnContextAvailable. This covers the conversion that the test above bypasses by building the
    // record by hand.
    host_.SendActorEvent(*screen_actor_, kContextLoaded, ScriptValue::OfActorId(kOtherContext));
    EXPECT_EQ(host_.Log(), (Lines{"available cxt_8x21_more 0"}));
}

TEST_F(SceneLayerTest, TheStageOperationsSendTheStageMethods) {
    host_.AddActor("stg_8x21_track", kScreen, StageProxy::kStageClass);
    HostActor& hotspot = host_.AddActor("hsp_8x21_go", kScreen);
    // The fraction shows that the width is cut to 1280 and not rounded to 1281.
    host_.Answer("stg_8x21_track", 364, ScriptValue::OfFloat(1280.9));
    host_.Answer("stg_8x21_track", 365, ScriptValue::OfFloat(480));
    StageProxy stage("stg_8x21_track", nullptr, nullptr);
    StageProxy unbound("stg_none", nullptr, nullptr);
    ActorProxy go("hsp_8x21_go", nullptr);
    host_.ClearLog();
    // The same calls run on a bound and an unbound proxy. The unbound one sends nothing and
    // answers 0, and a null actor sends nothing either, so the six expected lines come from the
    // first pass alone.
    for (StageProxy* proxy : {&stage, &unbound}) {
        proxy->SetStageRect(1, 2, 640, 480);
        proxy->SetWrapSize(1280, 480);
        const bool bound = proxy == &stage;
        EXPECT_EQ(proxy->GetWrapWidth(), bound ? 1280 : 0);
        EXPECT_EQ(proxy->GetWrapHeight(), bound ? 480 : 0);
        proxy->AdoptActor(&go);
        proxy->ReleaseActor(&go);
        proxy->AdoptActor(nullptr);
        proxy->ReleaseActor(nullptr);
    }
    const std::string id = std::to_string(hotspot.Id());
    EXPECT_EQ(host_.Log(), (Lines{"stg_8x21_track: 287(float 1, float 2, float 640, float 480)",
                                  "stg_8x21_track: 363(float 1280, float 480)", "stg_8x21_track: 364()",
                                  "stg_8x21_track: 365()", "stg_8x21_track: 368(aid " + id + ")",
                                  "stg_8x21_track: 369(aid " + id + ")"}));
}

// Stages of the engine's own class, made where the stage proxies find no
// actor of their name.
class NestedStagesTest : public SceneLayerTest {
protected:
    // The host's plain actors just record an adoption and build no nesting. With this class
    // registered, a StageProxy that has a holder and finds no actor of its name gets a real
    // StageActor, which does.
    NestedStagesTest() {
        host_.Dictionary().RegisterActorClass(StageProxy::kStageClass, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<StageActor>(id, context);
        });
    }

    // Speaks to the engine's actors without going through a proxy, so a stage that has none can be
    // parent or child too.
    void Adopt(Actor& stage, const Actor& child) {
        CallActorMethod(&stage, method_ids::kStageAdoptActors, {ActorIdValue(child.Id())});
    }

    ContextHolder holder_{"scr_8x21"};
};

TEST_F(NestedStagesTest, ContainsFollowsTheParentStagesThroughAStageWithoutProxy) {
    StageProxy outer("stg_outer", nullptr, &holder_);
    StageProxy inner("stg_inner", nullptr, &holder_);
    StageProxy apart("stg_apart", nullptr, &holder_);
    ASSERT_NE(outer.BoundActor(), nullptr);
    ASSERT_NE(inner.BoundActor(), nullptr);
    // Made through the dictionary, so no proxy stands for it. A search that went from proxy to
    // proxy would break off here.
    Actor* middle = host_.Dictionary().CreateActor(StageProxy::kStageClass, holder_.LoadedContextNow());
    ASSERT_NE(middle, nullptr);
    host_.AddActor("hsp_8x21_go", kScreen);
    ActorProxy go("hsp_8x21_go", nullptr);

    // The chain is outer, middle, inner, go. inner.Contains(&go) needs one step up;
    // outer.Contains(&go) needs three, from go to inner to middle to outer. apart stays outside
    // the chain.
    Adopt(*outer.BoundActor(), *middle);
    Adopt(*middle, *inner.BoundActor());
    Adopt(*inner.BoundActor(), *go.BoundActor());

    EXPECT_TRUE(inner.Contains(&go)) << "directly";
    EXPECT_TRUE(outer.Contains(&go)) << "through a stage without proxy and one with";
    EXPECT_TRUE(outer.Contains(&inner));
    EXPECT_FALSE(inner.Contains(&outer));
    EXPECT_FALSE(apart.Contains(&go));
    EXPECT_FALSE(outer.Contains(nullptr));
    EXPECT_FALSE(outer.Contains(&outer)) << "a stage does not lie in itself";
    StageProxy unbound("stg_none", nullptr, nullptr);
    EXPECT_FALSE(unbound.Contains(&go));
    // A recording actor does not leave its stage when it goes: it is given
    // back to the root stage first.
    inner.ReleaseActor(&go);
    // The answer follows the present parents, so releasing go from inner takes it out of outer as
    // well.
    EXPECT_FALSE(outer.Contains(&go));
}

}  // namespace
}  // namespace vardo
