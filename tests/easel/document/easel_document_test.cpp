// A new drawing: its faces in the background colour and a cleared overlay,
// at least one face; switching faces, which commits, discards, finishes the
// tool and repaints; the tool finishing when the drawing goes; and the
// classes of the easel codes.
#include "easel/document/easel_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "easel/document/easel_codes.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/easel/recording_tool.h"

namespace vardo {
namespace {

using test_support::PixelAt;
using test_support::RecordingTool;
using Lines = std::vector<std::string>;

constexpr Size kPage(24, 10);
// This differs from the 0 of a cleared overlay and of the fresh target, so a face that was never
// filled, or a target that was never repainted, shows up.
constexpr uint8_t kBackground = 7;

// Every pixel of the image, padding included, in the colour.
bool AllOf(const Bitmap& image, uint8_t colour) {
    for (int32_t y = 0; y < image.Height(); ++y) {
        // The columns run to the stride and not to the width, because the padding bytes at the end
        // of a row are checked too.
        for (int32_t x = 0; x < image.Info().stride; ++x) {
            if (image.Pixels()[y * image.Info().stride + x] != colour) return false;
        }
    }
    return true;
}

// The easel settings are shared by the whole process, so they are reset before and after each
// test; a background colour or overlay extent left behind would change the next one.
class EaselDocumentTest : public ::testing::Test {
protected:
    EaselDocumentTest() {
        CurrentEaselSettings() = EaselSettings{};
        CurrentEaselSettings().background_colour = kBackground;
        EaselDocumentBase::AllocateImage(target, kPage);
        FillImage(target, 0);
    }
    ~EaselDocumentTest() override { CurrentEaselSettings() = EaselSettings{}; }

    // The class is derived from the code, so the two always agree here. The drawing works with the
    // fixture's tools, and the tests keep it in a local variable so that it goes before them.
    std::unique_ptr<EaselDocument> NewDrawing(int32_t easel_code, int32_t faces) {
        return std::make_unique<EaselDocument>(tools, EaselClassOf(easel_code), easel_code, kPage, faces,
                                               Ruling::kNone);
    }

    // The order of these members matters: the tool is built with the log and the table with the
    // tool, so each must exist before the next one.
    Lines log;
    RecordingTool tool{ToolCode::kSquare, log};
    test_support::ToolTable tools{tool};
    MemoryBitmap target;
};

TEST_F(EaselDocumentTest, ANewBannerOfThreeFacesHasThemInTheBackgroundColourAndAClearedOverlay) {
    const auto drawing = NewDrawing(7, 3);
    EXPECT_EQ(drawing->EaselClass(), 2);
    EXPECT_EQ(drawing->EaselCode(), 7);
    ASSERT_EQ(drawing->FaceCount(), 3);
    for (int32_t face = 0; face < 3; ++face) {
        EXPECT_EQ(drawing->Face(face).Width(), kPage.width);
        EXPECT_EQ(drawing->Face(face).Height(), kPage.height);
        EXPECT_TRUE(AllOf(drawing->Face(face), kBackground)) << "face " << face;
    }
    EXPECT_TRUE(AllOf(drawing->Overlay(), 0));
    EXPECT_EQ(drawing->GetFace(), 0);
    // Addresses are compared here: the working image is face 0 itself, not a copy, so what is
    // committed lands in the drawing.
    EXPECT_EQ(drawing->WorkingImage(), &drawing->Face(0));
    EXPECT_EQ(drawing->OverlayImage(), &drawing->Overlay());
}

TEST_F(EaselDocumentTest, FewerThanOneFaceAskedForMakesOne) {
    for (const int32_t faces : {0, -5}) {
        const auto drawing = NewDrawing(0, faces);
        ASSERT_EQ(drawing->FaceCount(), 1) << faces;
        EXPECT_EQ(drawing->WorkingImage(), &drawing->Face(0));
        // The target was filled with 0, so the background colour can only come from this repaint.
        drawing->Refresh(target);
        EXPECT_TRUE(AllOf(target, kBackground));
    }
}

TEST_F(EaselDocumentTest, AFaceOutsideTheDrawingAnswersFalseAndChangesNothing) {
    const auto drawing = NewDrawing(1, 2);
    ASSERT_TRUE(drawing->SetFace(1, target));
    // The successful switch above has already finished the tool once. Its line has to go, or the
    // check for an empty log at the end would fail.
    log.clear();
    for (const int32_t face : {-1, 2}) {
        EXPECT_FALSE(drawing->SetFace(face, target)) << face;
        EXPECT_EQ(drawing->GetFace(), 1);
        EXPECT_EQ(drawing->WorkingImage(), &drawing->Face(1));
    }
    EXPECT_TRUE(log.empty()) << "the tool is not finished";
}

TEST_F(EaselDocumentTest, SwitchingFacesCommitsDiscardsFinishesTheToolAndRepaints) {
    const auto drawing = NewDrawing(1, 2);
    // Pending drawing: a pixel in the overlay, inside the extent.
    FillImageRect(drawing->Overlay(), Rect(3, 4, 1, 1), 40);
    // The extent covers x and y from 0 to 9, so the pixel at (3, 4) counts as pending drawing.
    CurrentEaselSettings().overlay_extent = Rect(0, 0, 10, 10);
    drawing->Refresh(target);
    ASSERT_EQ(PixelAt(target, 3, 4), 40);
    bool overlay_empty_at_finish = false;
    const Bitmap* working_at_finish = nullptr;
    // The hook looks at the drawing at the moment the tool finishes, which the final state could
    // not show. By then the overlay must be empty while the working image is still the face being
    // left.
    tool.at_finish = [&](const ToolContext& context) {
        overlay_empty_at_finish = AllOf(context.overlay, 0);
        working_at_finish = &context.working;
    };

    ASSERT_TRUE(drawing->SetFace(1, target));
    EXPECT_EQ(log, (Lines{"3 finish left"}));
    EXPECT_TRUE(overlay_empty_at_finish) << "discarded before the tool finished";
    EXPECT_EQ(working_at_finish, &drawing->Face(0)) << "finished on the face it left";
    EXPECT_EQ(PixelAt(drawing->Face(0), 3, 4), 40) << "committed into the face it left";
    EXPECT_EQ(drawing->GetFace(), 1);
    EXPECT_EQ(drawing->WorkingImage(), &drawing->Face(1));
    EXPECT_TRUE(AllOf(target, kBackground)) << "the new face shown";

    // Going back shows the 40 again, now from face 0 itself, since the overlay was emptied in the
    // first switch.
    ASSERT_TRUE(drawing->SetFace(0, target));
    EXPECT_EQ(PixelAt(target, 3, 4), 40);
    // The hook writes to locals of this test that are destroyed before the drawing, which was
    // declared first. The drawing finishes its tool as it goes, so a hook still set would write to
    // variables that no longer exist.
    tool.at_finish = nullptr;
}

TEST_F(EaselDocumentTest, TheToolFinishesWhenTheDrawingGoesAndShowsNothing) {
    auto drawing = NewDrawing(0, 1);
    // Starting from -1 tells an empty target, whose width is 0, from a hook that was never called.
    int32_t target_width = -1;
    const Bitmap* working = nullptr;
    tool.at_finish = [&](const ToolContext& context) {
        target_width = context.target.Width();
        working = &context.working;
    };
    // The address is taken while the drawing exists. Afterwards the two pointers are only
    // compared, never followed, as the face is gone by then.
    const Bitmap* face = &drawing->Face(0);
    drawing.reset();
    EXPECT_EQ(log, (Lines{"3 finish left"}));
    EXPECT_EQ(working, face);
    EXPECT_EQ(target_width, 0) << "no canvas: what the canvas shows stays";
}

TEST(EaselCodesTest, EachCodeBelongsToItsClassAndCodesOutsideTheTableToClassZero) {
    struct Case {
        int32_t code;
        int32_t easel_class;
    };
    // The cases take both ends of each class's run of codes, such as 9 and 14 for class 3 or 31
    // and 32 for class 7. Class 0 holds code 0 and also takes what lies outside: -1, 33 and above.
    const Case cases[] = {{0, 0},  {1, 1},  {6, 1},  {7, 2},  {8, 2},  {9, 3},  {14, 3},  {15, 4},  {20, 4},
                          {21, 5}, {26, 5}, {27, 6}, {30, 6}, {31, 7}, {32, 7}, {33, 0},  {34, 0},  {-1, 0},
                          {1000, 0}};
    for (const Case& c : cases) EXPECT_EQ(EaselClassOf(c.code), c.easel_class) << c.code;
}

}  // namespace
}  // namespace vardo
