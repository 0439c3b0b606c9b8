// The clip-art, stamp and idea operations of the easel's entry (classes 5,
// 6 and 8) on the real easel over the easel test stage, with the title's
// data folder as the data root: what each answers while its tool is
// current and while it is not, the drawing into any canvas with its
// refresh on the stage, and clip art placed on the drawing's canvas.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/script/collection.h"
#include "tests/easel/easel_test_stage.h"
#include "tests/support/easel_data_tree.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/picture_file_builder.h"

namespace vardo {
namespace {

// Drives the easel through numbered script calls, in which the first number picks the class and
// the second the operation, and judges each by its answer, by canvas pixels and by the dirty
// region of the root stage. The fixture writes small one-colour pictures, boots a stage with a
// drawing canvas and a browsing canvas, then starts the easel and opens a drawing; the tests rely
// on that order. Clip art and stamps answer through the current tool, so a test has to select it
// first, while ideas need no tool and carry their state in an index for each class.
constexpr int32_t kClipArt = 5;
constexpr int32_t kStamps = 6;
constexpr int32_t kIdeas = 8;
constexpr Rect kDrawingRect(10, 10, 64, 48);
// Starts right of the drawing canvas, which ends at x 74, so a refreshed area here cannot be
// mistaken for one on the drawing.
constexpr Rect kBrowseRect(100, 10, 40, 30);

// Each picture gets a colour of its own, so a single pixel read back tells which file was drawn.
std::vector<uint8_t> PictureFile(Size size, uint8_t colour) {
    return RawPictureFile(PixelGrid(size.width, size.height, colour), RowStride(size.width));
}

class ArtClassesTest : public test_support::EaselTestStage {
protected:
    ArtClassesTest() {
        test_support::EaselDataTree(root.Path())
            .Stamp("a.pic", PictureFile(Size(4, 2), 7))
            .Stamp("b.pic", PictureFile(Size(8, 6), 254))
            .ClipArt("animals", "cat.pic", PictureFile(Size(6, 5), 20))
            .ClipArt("animals", "dog.pic", PictureFile(Size(4, 4), 21))
            .Idea("cards", "1.pic", PictureFile(Size(2, 2), 31))
            .Idea("cards", "2.pic", PictureFile(Size(2, 2), 32))
            .Idea("cards", "3.pic", PictureFile(Size(2, 2), 33));
        BootStage({{"cvs_draw", kDrawingRect}, {"cvs_browse", kBrowseRect}});
        draw = CanvasValue("cvs_draw");
        browse = CanvasValue("cvs_browse");
        // The easel has to be started before it can take a drawing, and the drawing call needs the
        // canvas value fetched from the booted stage.
        CallEasel({Number(1), Number(1)});
        CallEasel({Number(2), Number(1), draw, Number(255), Number(254), Number(0)});
    }

    void SelectTool(int32_t code) { CallEasel({Number(3), Number(23), draw, Number(code)}); }
    int32_t ToolCode() { return static_cast<int32_t>(CallEasel({Number(3), Number(24)}).GetFloat()); }
    // Reads the answer as a list without checking its type, so it suits operations that answer a
    // list even when their tool is not current.
    static std::vector<double> Numbers(const ScriptValue& value) {
        std::vector<double> numbers;
        const Collection& list = value.GetCollection();
        for (int32_t i = 0; i < list.Count(); ++i) numbers.push_back(list.At(i).GetFloat());
        return numbers;
    }
    // Coordinates are the canvas's own and must lie inside the picture, as nothing checks them;
    // rows are a stride apart, which may exceed the width.
    uint8_t PixelOf(const char* canvas, int32_t x, int32_t y) {
        const MemoryBitmap& picture = *Canvas(canvas).Picture();
        return picture.Pixels()[y * picture.Info().stride + x];
    }
    // The call's area, refreshed on the stage.
    Rect DirtyAfter(std::vector<ScriptValue> arguments) {
        // Clearing first leaves just what this call refreshes, without the remains of earlier
        // calls.
        Root().ClearDirty();
        CallEasel(std::move(arguments));
        return Root().Dirty().Bounds();
    }

    ScriptValue draw;
    ScriptValue browse;
};

TEST_F(ArtClassesTest, ClipArtAnswersOnlyWhileItsToolIsCurrentAndPlacesOnTheDrawing) {
    EXPECT_EQ(CallEasel({Number(kClipArt), Number(35)}).GetFloat(), 0);
    EXPECT_EQ(Numbers(CallEasel({Number(kClipArt), Number(36)})), (std::vector<double>{0, 0}));

    SelectTool(12);
    CallEasel({Number(kClipArt), Number(1), Number(0), Number(4)});
    EXPECT_EQ(CallEasel({Number(kClipArt), Number(35)}).GetFloat(), 2);
    EXPECT_EQ(Numbers(CallEasel({Number(kClipArt), Number(36)})), (std::vector<double>{288, 288}));
    // Drawn into the browsing canvas at (3, 2), doubled; the unscaled area
    // grown by one is refreshed where the canvas lies.
    const Rect dirty = DirtyAfter({Number(kClipArt), Number(64), browse, Number(3), Number(2), Number(1), Number(2)});
    // The dog is 4 by 4, so at (3, 2) its unscaled area grown by one is (2, 1) with size 6 by 6,
    // before the canvas's own position is added.
    EXPECT_TRUE(dirty.Contains(Rect(kBrowseRect.x + 2, kBrowseRect.y + 1, 6, 6))) << testing::PrintToString(dirty);
    // Doubled to 8 by 8 from (3, 2), the picture ends at pixel (10, 9), and (11, 10) is the first
    // one diagonally beyond it.
    EXPECT_EQ(PixelOf("cvs_browse", 10, 9), 21);
    EXPECT_EQ(PixelOf("cvs_browse", 11, 10), 0) << "past the doubled picture";

    CallEasel({Number(kClipArt), Number(40), Number(3)});
    EXPECT_EQ(CallEasel({Number(kClipArt), Number(35)}).GetFloat(), 0) << "food: no folder";
    CallEasel({Number(kClipArt), Number(40), Number(0)});
    CallEasel({Number(kClipArt), Number(37), draw, Number(0)});
    // Placing a picture changes the current tool from 12 to 14, which is why the count below is 0
    // again.
    EXPECT_EQ(ToolCode(), 14);
    // The cat is 6 by 5, so from the corner (0, 0) its last pixel is (5, 4).
    EXPECT_EQ(PixelOf("cvs_draw", 5, 4), 20) << "the cat floats at the top left";
    EXPECT_EQ(CallEasel({Number(kClipArt), Number(35)}).GetFloat(), 0);
}

TEST_F(ArtClassesTest, StampsAreLoadedSelectedDrawnAndReleasedWhileTheStampToolIsCurrent) {
    // A load under another tool has no effect, so the count stays 0 until the same call is
    // repeated with tool 15 current.
    CallEasel({Number(kStamps), Number(1)});
    EXPECT_EQ(CallEasel({Number(kStamps), Number(35)}).GetFloat(), 0);
    SelectTool(15);
    CallEasel({Number(kStamps), Number(1)});
    EXPECT_EQ(CallEasel({Number(kStamps), Number(35)}).GetFloat(), 2);
    EXPECT_EQ(Numbers(CallEasel({Number(kStamps), Number(36)})), (std::vector<double>{8, 6}));

    const Rect dirty = DirtyAfter({Number(kStamps), Number(64), browse, Number(20), Number(15), Number(1)});
    // Stamps are centred on the point: 8 by 6 at (20, 15) starts at (16, 12), and grown by one it
    // is (15, 11) with size 10 by 8.
    EXPECT_TRUE(dirty.Contains(Rect(kBrowseRect.x + 15, kBrowseRect.y + 11, 10, 8))) << testing::PrintToString(dirty);
    EXPECT_EQ(PixelOf("cvs_browse", 16, 12), 254) << "254 in the foreground colour";

    // The selection outlives the release in the next call: the click further down still stamps the
    // second picture.
    CallEasel({Number(kStamps), Number(37), Number(1)});
    CallEasel({Number(kStamps), Number(2)});
    EXPECT_EQ(CallEasel({Number(kStamps), Number(35)}).GetFloat(), 0);
    // A click loads them again and stamps the one selected.
    CallEasel({Number(2), Number(4), draw, Number(30), Number(20)});
    EXPECT_EQ(CallEasel({Number(kStamps), Number(35)}).GetFloat(), 2);
    // Centred on the click at (30, 20), the 8 by 6 stamp runs from (26, 17) to (33, 22), the two
    // corners read here.
    EXPECT_EQ(PixelOf("cvs_draw", 26, 17), 254);
    EXPECT_EQ(PixelOf("cvs_draw", 33, 22), 254);
}

TEST_F(ArtClassesTest, IdeasKeepAnIndexAClassAndDrawTheIdeaOfIt) {
    CallEasel({Number(kIdeas), Number(23), Number(1), Number(2)});
    EXPECT_EQ(CallEasel({Number(kIdeas), Number(24), Number(1)}).GetFloat(), 2);
    EXPECT_EQ(CallEasel({Number(kIdeas), Number(35), Number(1)}).GetFloat(), 3);
    const Rect dirty = DirtyAfter({Number(kIdeas), Number(64), browse, Number(4), Number(4), Number(1)});
    EXPECT_TRUE(dirty.Contains(kBrowseRect)) << "the whole canvas";
    // Index 2 counts from zero and so picks the third picture, of colour 33; drawing it moves the
    // index on to 3, with no wrap at the count of three.
    EXPECT_EQ(PixelOf("cvs_browse", 5, 5), 33);
    EXPECT_EQ(CallEasel({Number(kIdeas), Number(24), Number(1)}).GetFloat(), 3);

    // The getters answer 0 for a class outside 0..7 or arguments that fail the check.
    const ScriptValue untouched = ScriptValue::OfString(String("untouched"));
    for (const std::vector<ScriptValue>& call :
         {std::vector<ScriptValue>{Number(kIdeas), Number(24), Number(9)},
          std::vector<ScriptValue>{Number(kIdeas), Number(24), Text("1")},
          std::vector<ScriptValue>{Number(kIdeas), Number(35), Number(8)},
          std::vector<ScriptValue>{Number(kIdeas), Number(35)}}) {
        const ScriptValue result = CallEasel(call, untouched);
        // The type is checked as well, because the call starts with a string as its result: a
        // number shows that 0 was really written.
        EXPECT_EQ(result.GetType(), ScriptValueType::kFloat);
        EXPECT_EQ(result.GetFloat(), 0);
    }
}

}  // namespace
}  // namespace vardo
