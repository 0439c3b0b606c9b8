// The root document over a title the engine's real parts run: the first
// context of this title is named like a screen, but in another case, so no
// screen is made for it and the title runs on without one, saying so.
#include <gtest/gtest.h>

#include <string>

#include "engine/actors/pictures/screen_actor.h"
#include "tests/engine/actors/title_fixture.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/framework/base/title_hooks.h"

namespace vardo {
namespace {

using test_support::TitleFixture;

constexpr int16_t kFirstContext = 5;
// The screen actor carries the id of its context.
constexpr int16_t kFirstScreen = kFirstContext;

class UnknownFirstScreenTest : public TitleFixture {
protected:
    UnknownFirstScreenTest() {
        ContextPlan plan;
        plan.context_id = kFirstContext;
        plan.name = "scr_8XB1";
        plan.declare = [](FieldWriter& list) {
            WriteCreateActor(list, kFirstContext, ScreenActor::kTypeId, kFirstScreen);
            WriteEndOfParameters(list);
        };
        plan.activate = {kFirstScreen};
        AddContext(std::move(plan));
        AddScreen(kFirstScreen, kFirstContext);
        InstallTitleHooks();
    }
    ~UnknownFirstScreenTest() override { RemoveTitleHooks(); }
};

TEST_F(UnknownFirstScreenTest, TheTitleRunsWithoutAScreenAndSaysSo) {
    ScreenFactory factory;
    RootDocument document(factory);
    ::testing::internal::CaptureStdout();
    Boot(kFirstScreen);
    for (int pass = 0; pass < 5; ++pass) Pass();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "screen scr_8XB1: not a screen of this title\n");
    EXPECT_EQ(document.CurrentScreenName(), "scr_8XB1");
    EXPECT_EQ(document.CurrentScreen(), nullptr);
    EXPECT_EQ(contexts.CurrentScreen(), kFirstScreen);
}

}  // namespace
}  // namespace vardo
