/*
 * Tests when the refresher draws the stage and how much of it reaches the screen. Invalidated
 * actors mark the root's dirty region, an idle pass draws and presents it, and a suspension holds
 * the passes back until it is resumed with its own token. The display keeps its own pixels apart
 * from the screen's, so the checks read both to tell what was drawn from what was presented.
 */
#include "engine/actors/stage/stage_refresher.h"

#include <gtest/gtest.h>

#include "engine/runtime/title/builtin_functions.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::FrameFixture;
using test_support::PaintedActor;

class StageRefresherTest : public FrameFixture {};

// The actor covers 10..30 on both axes, so (29, 29) is its last pixel. The frame count staying at
// 1 shows that the pass used up the dirty region.
TEST_F(StageRefresherTest, AnIdlePassDrawsOnlyWhenSomethingIsDirty) {
    IdlePass();
    EXPECT_EQ(display.frames, 0);
    AddPainted(Rect(10, 10, 20, 20), 9);
    EXPECT_TRUE(refresher.HasDirty());
    IdlePass();
    EXPECT_EQ(display.frames, 1);
    EXPECT_FALSE(refresher.HasDirty());
    EXPECT_EQ(display.PixelAt(10, 10), 9);
    EXPECT_EQ(screen.IndexAt(29, 29), 9) << "the dirty box reaches the screen";
    IdlePass();
    EXPECT_EQ(display.frames, 1);
}

TEST_F(StageRefresherTest, OnlyTheLatestSuspensionsTokenResumesAndItsResumeRedrawsOnce) {
    const uint32_t first = refresher.Suspend();
    const uint32_t second = refresher.Suspend();
    EXPECT_NE(first, second);
    AddPainted(Rect(10, 10, 20, 20), 9);
    // The second Suspend made the first token stale, so one Resume with the latest is enough:
    // suspensions do not nest.
    refresher.Resume(first);
    IdlePass();
    EXPECT_EQ(display.frames, 0) << "still suspended";
    refresher.Resume(second);
    // Emptied so that the next frame can come only from the redraw left pending by the resume; the
    // pass after it draws nothing, as that redraw is used up.
    Root().ClearDirty();
    IdlePass();
    EXPECT_EQ(display.frames, 1) << "the pending redraw, with nothing dirty";
    IdlePass();
    EXPECT_EQ(display.frames, 1);

    // Resumed by a refresh event that carries the token.
    const uint32_t third = refresher.Suspend();
    refresher.HandleEvent(IntEvent(kMovieRedraw, static_cast<int32_t>(second)));
    EXPECT_FALSE(refresher.IsEnabled());
    refresher.HandleEvent(IntEvent(kMovieRedraw, static_cast<int32_t>(third)));
    EXPECT_TRUE(refresher.IsEnabled());
    IdlePass();
    EXPECT_EQ(display.frames, 2);
}

TEST_F(StageRefresherTest, RedrawAllDrawsTheWholeStageButPresentsOnlyTheDirtyBox) {
    PaintedActor* left = AddPainted(Rect(0, 0, 100, 100), 5);
    PaintedActor* right = AddPainted(Rect(200, 0, 100, 100), 6);
    Root().ClearDirty();
    right->Invalidate();
    const std::vector<uint8_t> empty;
    // These two tags carry no data of their own, so an empty reader is enough for both.
    DataReader reader(empty.data(), 0, OrderCode(test_support::kOrder));
    ASSERT_EQ(display.ReadDeclaration(reader, Display::kRedrawAllTag), 0);
    EXPECT_EQ(display.frames, 1);
    EXPECT_EQ(display.PixelAt(50, 50), 5) << "drawn whole";
    EXPECT_EQ(display.PixelAt(250, 50), 6);
    EXPECT_EQ(screen.IndexAt(50, 50), 0) << "not presented: it was not dirty";
    EXPECT_EQ(screen.IndexAt(250, 50), 6);
    EXPECT_FALSE(refresher.HasDirty());

    // Tag 1400: only the dirty region is drawn.
    left->SetColour(7);
    right->SetColour(8);
    // Both actors have new colours but just the left one is invalidated, so the right one keeps
    // its old 6 in the display's pixels.
    left->Invalidate();
    ASSERT_EQ(display.ReadDeclaration(reader, Display::kRedrawDirtyTag), 0);
    EXPECT_EQ(display.PixelAt(50, 50), 7);
    EXPECT_EQ(display.PixelAt(250, 50), 6) << "outside the dirty region";
    EXPECT_EQ(screen.IndexAt(50, 50), 7);
}

TEST_F(StageRefresherTest, TheDisplayBuiltinsBenchmarkFormRedrawsTheWholeStageNTimes) {
    BuiltinServices services;
    services.stage = &refresher;
    ScopedBuiltinServices bound(services);
    std::vector<ScriptValue> arguments = {ScriptValue::OfFloat(9999), ScriptValue::OfFloat(3.7), ScriptValue()};
    ScriptValue result;
    // The call passes a count of 2 although the vector holds three values. The second argument,
    // 3.7, is cut to 3 redraws, one frame each.
    FindBuiltin(12)(result, 2, arguments.data());
    EXPECT_EQ(display.frames, 3);
    EXPECT_EQ(result.GetType(), ScriptValueType::kFloat);
}

}  // namespace
}  // namespace vardo
