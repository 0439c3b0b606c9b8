// Screens that come and go in a title the engine's real parts run, under the
// root document with the title's hooks: a shared context with the four
// covers (the keyboard cover takes keys too), the after-display timer and
// the blimp's picture and moving sprite, a starting context that is no screen
// of the title (the document is made once it is there, as the title's run
// makes it once the boot stream's first block is read), and two screen
// contexts, each with a hotspot whose press counts in a global; the first
// one's press also switches to the second screen; a third, the hub, is
// reached under the blimp transition and loads slowly. No subsystem registers a factory, so
// every screen is a stand-in.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/actors/pictures/document_actor.h"
#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/pictures/palette_actor.h"
#include "engine/actors/media/sprite_movie_actor.h"
#include "engine/actors/media/timer_actor.h"
#include "tests/engine/actors/title_fixture.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/movie_builder.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/framework/screens/screen_factory.h"
#include "title/framework/base/title_hooks.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::CelChunk;
using test_support::TitleFixture;

constexpr int16_t kRootContext = 2;
constexpr int16_t kStartContext = 4;
constexpr int16_t kFirstContext = 5;
constexpr int16_t kSecondContext = 6;
constexpr int16_t kHubContext = 7;
constexpr int16_t kBlimpPicture = 26;
constexpr int16_t kBlimpSprite = 27;
// The blimp's frames, ten a second.
constexpr int32_t kBlimpCels = 8;
// When the after-display timer ticks after its start.
constexpr double kTickAfter = 3.0;
constexpr Rect kStageRect(0, 0, 640, 480);
constexpr Rect kGoRect(100, 100, 80, 60);
constexpr Point kOnGo(120, 120);

void Placed(FieldWriter& list, const Rect& rect, int16_t z) {
    list.Int16(VisualActor::kStageParameter).Int16(2);
    list.Int16(SpatialActor::kRectParameter).Rect(rect);
    list.Int16(SpatialActor::kZParameter).Coordinate(z);
}

// A full-stage cover in front of everything; one with a key-down handler
// for every key takes the keys too while it takes the mouse.
void Cover(FieldWriter& list, int16_t id, const char* name, int16_t z, bool takes_mouse, bool takes_keys = false) {
    WriteCreateActor(list, kRootContext, HotspotActor::kTypeId, id);
    WriteNameParameter(list, name);
    Placed(list, kStageRect, z);
    list.Int16(HotspotActor::kMouseEnabledParameter).Byte(takes_mouse ? 1 : 0);
    if (takes_keys) WriteHandlerParameter(list, kKeyDown, bc::ValueForm::Float(0), bc::Block{});
    WriteEndOfParameters(list);
}

// The root document, counting the keys its key handling gets.
class KeyCountingDocument final : public RootDocument {
public:
    using RootDocument::RootDocument;
    bool OnKeyDown(int32_t /*key*/) override {
        ++keys;
        return true;
    }
    int keys = 0;
};

// A hotspot whose press adds one to the global; the statements given run after.
void CountingHotspot(FieldWriter& list, int16_t context, int16_t id, int global, std::vector<bc::Expr> then) {
    WriteCreateActor(list, context, HotspotActor::kTypeId, id);
    Placed(list, kGoRect, 0);
    list.Int16(HotspotActor::kMouseEnabledParameter).Byte(1);
    bc::Block pressed{bc::Assign(bc::Global(global), bc::Sum(bc::Global(global), bc::Float(1)))};
    for (const bc::Expr& statement : then) pressed.Add(statement);
    WriteHandlerParameter(list, kMouseDown, bc::ValueForm::None(), pressed);
    WriteEndOfParameters(list);
}

class ScreenSwitchTitleTest : public TitleFixture {
protected:
    ScreenSwitchTitleTest() {
        ContextPlan shared;
        shared.context_id = kRootContext;
        shared.name = "cxt_8x00_root";
        shared.declare = [](FieldWriter& list) {
            Cover(list, 20, RootDocument::kKeyboardCoverName, -100, true, true);
            Cover(list, 21, RootDocument::kInterruptCoverName, -99, false);
            Cover(list, 22, RootDocument::kScreenCoverName, -98, false);
            Cover(list, 23, RootDocument::kKeyCoverName, -97, false);
            WriteCreateActor(list, kRootContext, TimerActor::kClassId, 24);
            WriteNameParameter(list, RootDocument::kAfterDisplayTimerName);
            WriteHandlerParameter(list, 5, bc::ValueForm::Time(kTickAfter), bc::Block{});
            WriteEndOfParameters(list);
            // The blimp: its picture and its sprite, hidden until a transition runs.
            WriteCreateActor(list, kRootContext, ImageActor::kTypeId, kBlimpPicture);
            WriteNameParameter(list, "img_8x00_bkgndBlimp");
            Placed(list, kStageRect, -90);
            list.Int16(ImageActor::kVisibleParameter).Byte(0);
            WriteEndOfParameters(list);
            WriteCreateActor(list, kRootContext, SpriteMovieActor::kClassId, kBlimpSprite);
            WriteNameParameter(list, "spr_8x00_Blimp");
            Placed(list, Rect(200, 200, 40, 20), -91);
            list.Int16(SpriteMovieActor::kShownParameter).Byte(0);
            list.Int16(SpriteMovieActor::kChunkIdParameter).FourCC("blmp");
            list.Int16(SpriteMovieActor::kFrameRateParameter).Double(10.0);
            list.Int16(SpriteMovieActor::kCelCountParameter).Int16(kBlimpCels);
            WriteEndOfParameters(list);
        };
        for (int32_t cel = 0; cel < kBlimpCels; ++cel) {
            shared.chunks.emplace_back("blmp", CelChunk(kOrder, cel, Point(), 0, 2, 2, 2,
                                                        std::vector<uint8_t>(4, static_cast<uint8_t>(10 + cel))));
        }
        shared.activate = {20, 21, 22, 23, 24, kBlimpPicture, kBlimpSprite};
        AddContext(std::move(shared));

        AddScreenContext(kStartContext, "cxt_8x00_start");
        // Each screen's hotspot counts its presses in global 1, 2 or 3.
        AddScreenContext(kFirstContext, "scr_8xb1", 1,
                         {bc::CallMethod(DocumentActor::kSwitchScreen, bc::Aid(1), {bc::Aid(kSecondContext)})});
        AddScreenContext(kSecondContext, "scr_8xb2", 2);
        // The hub loads slowly, so the blimp is seen moving meanwhile.
        AddScreenContext(kHubContext, "scr_8xn1", 3, {}, true);
        InstallTitleHooks();
    }
    ~ScreenSwitchTitleTest() override { RemoveTitleHooks(); }

    // A screen's context, needing the shared one: its screen actor and, with
    // a global, its counting hotspot (actor 10 × the context's id).
    void AddScreenContext(int16_t context, const char* name, int global = 0, std::vector<bc::Expr> then = {},
                          bool slow = false) {
        ContextPlan plan;
        plan.context_id = context;
        plan.name = name;
        plan.needed = {kRootContext};
        plan.slow = slow;
        const auto hotspot = static_cast<int16_t>(10 * context);
        plan.declare = [=](FieldWriter& list) {
            WriteScreenActor(list, context, name);
            if (global != 0) CountingHotspot(list, context, hotspot, global, then);
        };
        plan.activate = {context};
        if (global != 0) plan.activate.push_back(hotspot);
        AddContext(std::move(plan));
        AddScreen(context, context);
    }

    void PressKey() {
        loop.PostEvent(KeyEvent(kKeyDown, 'a', 0));
        Pass();
        loop.PostEvent(KeyEvent(kKeyUp, 'a', 0));
        Pass();
    }
    void Press(Point point) {
        pointer.position = point;
        PostMouseEvent(kMouseDown, point, kLeftDown);
        Pass();
        PostMouseEvent(kMouseUp, point, kLeftUp);
        Pass();
    }
    bool KeyboardCoverOn() {
        HotspotActor* cover = dynamic_cast<HotspotActor*>(dictionary.GetActor(20));
        return cover != nullptr && Call(*cover, method_ids::kIsMouseEnabled).IsTrue();
    }
    bool Shows(int16_t id) {
        Actor* actor = dictionary.GetActor(static_cast<uint16_t>(id));
        return actor != nullptr && Call(*actor, method_ids::kIsVisible).IsTrue();
    }
    // Passes until the document has made the named screen.
    ScreenBase* PassUntilScreen(RootDocument& document, std::string_view name) {
        for (int pass = 0; pass < 200; ++pass) {
            if (document.CurrentScreen() != nullptr && document.CurrentScreen()->Name() == name) break;
            Pass();
        }
        return document.CurrentScreen();
    }

    ScreenFactory factory_;
};

TEST_F(ScreenSwitchTitleTest, InputWaitsForEachScreensTickAndAPressSwitchesScreens) {
    Boot(kStartContext);
    KeyCountingDocument document(factory_);
    ::testing::internal::CaptureStdout();
    document.SwitchContext("scr_8xb1", TitleDocument::kFreezeRedraw);
    for (int pass = 0; pass < 10 && contexts.CurrentScreen() != kFirstContext; ++pass) Pass();
    ASSERT_EQ(contexts.CurrentScreen(), kFirstContext);
    Pass();
    ASSERT_NE(document.CurrentScreen(), nullptr);
    EXPECT_EQ(document.CurrentScreen()->Name(), "scr_8xb1");
    EXPECT_TRUE(KeyboardCoverOn());

    // Before the after-display tick the keyboard cover takes the press and the key.
    Press(kOnGo);
    PressKey();
    EXPECT_EQ(Global(1), 0);
    EXPECT_EQ(document.keys, 0);
    PassFor(kTickAfter);
    EXPECT_FALSE(KeyboardCoverOn());
    PressKey();
    EXPECT_EQ(document.keys, 1);

    Press(kOnGo);
    EXPECT_EQ(Global(1), 1);
    // The switch is posted; the old screen goes and the new one comes.
    for (int pass = 0; pass < 100 && document.PreviousScreenName() != "scr_8xb1"; ++pass) Pass();
    ASSERT_NE(document.CurrentScreen(), nullptr);
    EXPECT_EQ(document.CurrentScreen()->Name(), "scr_8xb2");
    EXPECT_EQ(document.PreviousScreenName(), "scr_8xb1");
    EXPECT_FALSE(IsLoaded(kFirstContext));
    // The cover is on again until the new screen's tick.
    EXPECT_TRUE(KeyboardCoverOn());
    Press(kOnGo);
    EXPECT_EQ(Global(2), 0);
    PassFor(kTickAfter);
    Press(kOnGo);
    EXPECT_EQ(Global(2), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "screen cxt_8x00_start: not a screen of this title\n"
              "screen scr_8xb1: stand-in\nscreen scr_8xb2: stand-in\n");
}

TEST_F(ScreenSwitchTitleTest, TheBlimpCoversASwitchAndTheNewScreenFadesInAfterIt) {
    Boot(kStartContext);
    RootDocument document(factory_);
    ::testing::internal::CaptureStdout();
    document.SwitchContext("scr_8xb1", TitleDocument::kFreezeRedraw);
    ASSERT_NE(PassUntilScreen(document, "scr_8xb1"), nullptr);
    PassFor(kTickAfter);
    ASSERT_FALSE(KeyboardCoverOn());

    document.CurrentScreen()->LeaveWithTransition("scr_8xn1", RootDocument::kBlimp);
    EXPECT_FALSE(Shows(kBlimpPicture));
    // The switch step, on the next clock pass: the blimp covers the stage.
    Pass();
    EXPECT_TRUE(Shows(kBlimpPicture));
    EXPECT_TRUE(Shows(kBlimpSprite));
    // Its frames go on changing while the hub loads.
    const auto* blimp = dynamic_cast<const SpriteMovieActor*>(dictionary.GetActor(kBlimpSprite));
    ASSERT_NE(blimp, nullptr);
    std::set<int32_t> cels_seen;
    for (int pass = 0; pass < 1000 && contexts.CurrentScreen() != kHubContext; ++pass) {
        Pass();
        cels_seen.insert(blimp->CurrentCel());
    }
    EXPECT_GE(cels_seen.size(), 4u);
    ScreenBase* hub = PassUntilScreen(document, "scr_8xn1");
    ASSERT_NE(hub, nullptr);
    // Made under the blimp: its fade-in darkened the blimp and started the uncover step.
    EXPECT_TRUE(Shows(kBlimpPicture));
    EXPECT_NE(document.GetTransitionMode(), RootDocument::kNoTransition);
    // The uncover and fade-in steps follow on the next passes.
    for (int pass = 0; pass < 5 && document.GetTransitionMode() != RootDocument::kNoTransition; ++pass) Pass();
    EXPECT_EQ(document.GetTransitionMode(), RootDocument::kNoTransition);
    EXPECT_FALSE(Shows(kBlimpPicture));
    EXPECT_FALSE(Shows(kBlimpSprite));

    // Input reaches the new screen only after its tick.
    EXPECT_TRUE(KeyboardCoverOn());
    Press(kOnGo);
    EXPECT_EQ(Global(3), 0);
    PassFor(kTickAfter);
    Press(kOnGo);
    EXPECT_EQ(Global(3), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "screen cxt_8x00_start: not a screen of this title\n"
              "screen scr_8xb1: stand-in\nscreen scr_8xn1: stand-in\n");
}

}  // namespace
}  // namespace vardo
