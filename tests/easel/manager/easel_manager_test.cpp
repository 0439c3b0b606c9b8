// The manager: every tool by its code, the disc brush current at the start,
// the tool change (the same code changes nothing; 16 finishes and keeps the
// tool), the selection's operations only while the selection tool is
// current, new drawings and their end, the idea indexes, and the one
// manager of the process.
#include "easel/manager/easel_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "easel/selection/selection_tool.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/easel/recording_tool.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::PixelAt;
using test_support::RecordingTool;
using Lines = std::vector<std::string>;

constexpr Size kPage(40, 30);
constexpr uint8_t kBackground = 255;
constexpr uint8_t kForeground = 254;

class EaselManagerTest : public ::testing::Test {
protected:
    EaselManagerTest() {
        CurrentEaselSettings() = EaselSettings{};
        EaselDocumentBase::AllocateImage(target, kPage);
        FillImage(target, 0);
    }
    // The process's manager is ended here as well, so a test that stops at a failed assertion
    // leaves none for the next one. The body runs before the members go, so recording tools can
    // still write to the log.
    ~EaselManagerTest() override {
        DestroyEaselManager();
        CurrentEaselSettings() = EaselSettings{};
    }

    EaselDocument& Open() {
        manager.OpenNewDocument(kBackground, kForeground, kPage, 0, 0, 1, Ruling::kNone);
        return *manager.Document();
    }
    // The change goes through the open drawing, so Open() must come first.
    Rect Select(int32_t code) { return manager.Document()->SelectTool(target, code); }
    // A marquee dragged from one point to the other.
    void Marquee(Point from, Point to) {
        // The three calls make up one whole drag. Started inside an existing marquee, the same
        // drag moves the enclosed pixels instead of marking a new area.
        EaselDocument& drawing = *manager.Document();
        drawing.MouseDown(target, from);
        drawing.MouseMoved(target, to);
        drawing.MouseUp(target, to);
    }
    // The cast throws when another tool is current, so call this only after code 14 has been
    // selected.
    SelectionTool& Selection() { return dynamic_cast<SelectionTool&>(manager.CurrentTool()); }

    // The log is declared before the manager and so outlives it: recording tools owned by the
    // manager may still write a line while it is being destroyed.
    Lines log;
    MemoryBitmap target;
    EaselManager manager;
};

TEST_F(EaselManagerTest, ANewManagerHasTheDiscBrushCurrentAndNoDrawing) {
    EXPECT_EQ(manager.CurrentToolCode(), 2);
    EXPECT_EQ(manager.Document(), nullptr);
}

TEST_F(EaselManagerTest, EachCodeFrom0To15SelectsTheToolThatAnswersIt) {
    Open();
    // Each step is a real change of tool. The disc brush, code 2, is current at the start, but the
    // loop comes to 2 from 1.
    for (int32_t code = 0; code < EaselManager::kToolCount; ++code) {
        Select(code);
        EXPECT_EQ(manager.CurrentToolCode(), code);
        EXPECT_EQ(static_cast<int32_t>(manager.CurrentTool().Code()), code);
    }
}

TEST_F(EaselManagerTest, SelectingTheCurrentCodeAnswersEmptyAndDoesNotFinishTheTool) {
    // The recorder takes the place of the tool with code 3, so each call that reaches it becomes a
    // line in the log.
    manager.ReplaceTool(std::make_unique<RecordingTool>(ToolCode::kSquare, log));
    Open();
    Select(3);
    ASSERT_EQ(manager.CurrentToolCode(), 3);
    manager.Document()->MouseDown(target, Point(5, 5));
    // Lines from selecting the tool and from the press are dropped, so whatever the log holds next
    // comes from the tool change alone.
    log.clear();
    EXPECT_TRUE(Select(3).IsEmpty());
    EXPECT_EQ(log, Lines{});
    // Another code finishes it.
    Select(4);
    EXPECT_EQ(log, (Lines{"3 finish left"}));
}

TEST_F(EaselManagerTest, Code16FinishesAFloatingSelectionAndKeepsTheTool) {
    Open();
    Select(14);
    // The block covers 10 to 15 both ways, inside the marquee from (8, 8) to (20, 20), so the drag
    // that follows has coloured pixels to lift.
    FillImageRect(*manager.Document()->WorkingImage(), Rect(10, 10, 6, 6), 3);
    Marquee(Point(8, 8), Point(20, 20));
    // Dragged inside: the pixels float at the selection.
    Marquee(Point(12, 12), Point(22, 14));
    ASSERT_EQ(Selection().State(), SelectionState::kLifted);
    ASSERT_FALSE(Selection().Selection().IsEmpty());

    // Code 16 names no tool. It goes through the same call as a tool change, but only the pending
    // work ends: the code stays 14 and the selection returns to an empty marquee.
    Select(EaselManager::kFinishPendingWork);
    EXPECT_EQ(manager.CurrentToolCode(), 14);
    EXPECT_EQ(Selection().State(), SelectionState::kMarquee);
    EXPECT_TRUE(Selection().Selection().IsEmpty());

    // The same code keeps the selection as it is.
    Marquee(Point(2, 2), Point(9, 9));
    Select(14);
    // The size is the difference of the two points, 9 - 2 = 7, so the end point itself lies
    // outside the selection.
    EXPECT_EQ(Selection().Selection(), Rect(2, 2, 7, 7));
}

TEST_F(EaselManagerTest, TheSelectionsOperationsActOnlyWhileTheSelectionToolIsCurrent) {
    EaselDocument& drawing = Open();
    FillImageRect(*drawing.WorkingImage(), Rect(4, 4, 8, 8), 3);
    MemoryBitmap clipboard;
    EaselDocumentBase::AllocateImage(clipboard, Size(20, 20));
    FillImage(clipboard, 0);
    // Each operation is wrapped as a call so that one loop can try them all under the disc brush.
    // They capture by reference and act on the drawing and clipboard above.
    const std::function<Rect()> operations[] = {
        [&] { return manager.CopySelection(drawing, target, clipboard, nullptr); },
        [&] { return manager.PasteSelection(drawing, target); },
        [&] { return manager.FlipSelection(drawing, target); },
        [&] { return manager.MirrorSelection(drawing, target); },
        [&] { return manager.ScaleSelection(drawing, target, 2); },
    };
    // Under the disc brush: nothing.
    for (const auto& operation : operations) EXPECT_TRUE(operation().IsEmpty());
    EXPECT_EQ(PixelAt(clipboard, 0, 0), 0);

    Select(14);
    Marquee(Point(2, 2), Point(14, 14));
    // The order matters from here on: the paste floats what was copied, and the flip then acts on
    // that floating copy. The state after each step shows that it took hold.
    manager.CopySelection(drawing, target, clipboard, nullptr);
    EXPECT_EQ(PixelAt(clipboard, 4, 4), 3) << "copied into the clipboard";
    EXPECT_FALSE(manager.PasteSelection(drawing, target).IsEmpty());
    EXPECT_EQ(Selection().State(), SelectionState::kFloatingCopy);
    EXPECT_FALSE(manager.FlipSelection(drawing, target).IsEmpty());
    EXPECT_EQ(Selection().State(), SelectionState::kFlipped);
}

TEST_F(EaselManagerTest, ANewDrawingTakesTheColoursAndEndsTheOneBefore) {
    // The recorder replaces the current tool, so the end of each drawing leaves a finish line in
    // the log.
    manager.ReplaceTool(std::make_unique<RecordingTool>(ToolCode::kDiscBrush, log));
    // The answer 4 equals the fifth argument, and the two colours go into the shared settings,
    // which are read back below.
    EXPECT_EQ(manager.OpenNewDocument(9, 8, kPage, 1, 4, 2, Ruling::kWide), 4);
    const EaselDocument* first = manager.Document();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FaceCount(), 2);
    EXPECT_EQ(first->GetRuling(), Ruling::kWide);
    EXPECT_EQ(PixelAt(first->Face(0), 0, 0), 9);
    EXPECT_EQ(CurrentEaselSettings().background_colour, 9);
    EXPECT_EQ(CurrentEaselSettings().foreground_colour, 8);

    manager.OpenNewDocument(kBackground, kForeground, Size(8, 6), 0, 0, 1, Ruling::kNone);
    EXPECT_EQ(log, (Lines{"2 finish left"})) << "the first drawing went";
    EXPECT_EQ(manager.Document()->PageSize(), Size(8, 6));
    manager.DeleteDocument();
    EXPECT_EQ(manager.Document(), nullptr);
    // The second line comes from deleting the 8 by 6 drawing: one finish for each drawing that
    // ended.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EaselManagerTest, IdeaIndexesAreKeptForClasses0To7Only) {
    // The index is kept as given, with no check against the number of pictures: 12 is stored
    // though this test sets up none.
    manager.SetIdeaIndex(3, 12);
    manager.SetIdeaIndex(-1, 5);
    manager.SetIdeaIndex(8, 5);
    EXPECT_EQ(manager.GetIdeaIndex(3), 12);
    EXPECT_EQ(manager.GetIdeaIndex(8), 0);
    EXPECT_EQ(manager.GetIdeaIndex(-1), 0);
    // The other classes must still be 0, which shows that the calls with -1 and 8 did not spill
    // into a neighbour's index.
    for (int32_t easel_class = 0; easel_class < EaselManager::kEaselClassCount; ++easel_class) {
        if (easel_class != 3) EXPECT_EQ(manager.GetIdeaIndex(easel_class), 0) << easel_class;
    }
}

TEST_F(EaselManagerTest, TheProcessKeepsOneManagerWithItsDrawingUntilItIsEnded) {
    // The fixture's own manager is a separate object and does not count as the process's one, so
    // none is current yet.
    ASSERT_EQ(CurrentEaselManager(), nullptr);
    CreateEaselManager();
    EaselManager* first = CurrentEaselManager();
    ASSERT_NE(first, nullptr);
    first->ReplaceTool(std::make_unique<RecordingTool>(ToolCode::kDiscBrush, log));
    first->OpenNewDocument(kBackground, kForeground, kPage, 0, 0, 1, Ruling::kNone);
    // Creating again while a manager exists changes nothing: the pointer stays the same and the
    // drawing stays open.
    CreateEaselManager();
    EXPECT_EQ(CurrentEaselManager(), first);
    EXPECT_NE(first->Document(), nullptr) << "its drawing is kept";
    DestroyEaselManager();
    EXPECT_EQ(CurrentEaselManager(), nullptr);
    EXPECT_EQ(log, (Lines{"2 finish left"})) << "the drawing ended while its tools were there";
    // Ending it twice must do no harm; the fixture's destructor also calls this after every test,
    // mostly with no manager there.
    DestroyEaselManager();
}

}  // namespace
}  // namespace vardo
