// The printing operations through the easel's entry on the easel test
// stage, over the print surface on the recording printer: the pages a
// drawing prints, a page composed, previewed on a canvas of another size
// (refreshed whole) and printed, the banner's page count, the page thrown
// away, a banner's text in the low byte of its colour with the fitted size
// kept, and the calls that do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/devices/print/print_surface.h"
#include "engine/runtime/script/collection.h"
#include "platform/recording_print_backend.h"
#include "tests/easel/easel_test_stage.h"
#include "tests/support/block_fonts.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

using test_support::PixelsOf;

// The numbers in the tests follow from this size. A poster of four pages cuts 64 x 48 into two by
// two tiles of 32 x 24, and a banner fits its text to the height of 48. Changing the rectangle
// means working those figures out again.
constexpr Rect kDrawRect(10, 10, 64, 48);
constexpr Rect kPreviewRect(100, 10, 40, 30);
const char* const kUntouched = "untouched";

// Each test talks to the easel by numbers, as a script does: the first is a class, the second an
// operation, and the rest are its arguments. What the calls did is then read in three places: the
// page held by the print surface, the pixels of the preview canvas, and the jobs the recording
// printer kept.
class PrintOperationsTest : public test_support::EaselTestStage {
protected:
    PrintOperationsTest() {
        // The last canvas has no picture, and the table of calls that do nothing uses it as a
        // target the preview must refuse.
        BootStage({{"cvs_draw", kDrawRect}, {"cvs_preview", kPreviewRect}, {"cvs_none", Rect(200, 10, 8, 8), true, false}});
        // Class 1 with operation 1 starts the manager, which the drawing operations need.
        // Operation 2 of the same class ends it again.
        CallEasel({Number(1), Number(1)});
    }

    // Opens a drawing of two faces with background 255 and foreground 254. The easel code picks
    // the kind: 17 is the poster here and 7 the banner. An open drawing is not replaced, so a test
    // that opens twice must first end the drawing with operation 2.
    void Open(int32_t easel_code) {
        CallEasel({Number(2), Number(1), CanvasValue("cvs_draw"), Number(255), Number(254), Number(easel_code),
                   Number(2)});
    }
    // The result starts out as a marker string, so an operation that sets no result hands the
    // marker back and can be told from one that answered a number.
    ScriptValue Call(std::vector<ScriptValue> arguments) {
        return CallEasel(std::move(arguments), ScriptValue::OfString(String(kUntouched)));
    }
    // Null means that no page is held. Printing and throwing away both drop the bitmap, so ask
    // again after such a call instead of keeping the pointer.
    Bitmap* Page() const { return surface->GetPageBitmap(); }
    std::vector<uint8_t> Preview() { return PixelsOf(*Canvas("cvs_preview").Picture()); }

    // The backend is declared before the surface made from it, so it is built first and destroyed
    // last. Both exist before the constructor's body boots the stage.
    platform::RecordingPrintBackend backend;
    std::unique_ptr<PrintSurface> surface = CreatePrinterDevice(backend);
};

TEST_F(PrintOperationsTest, APosterPageIsComposedPreviewedOnAnotherCanvasAndPrintedInPortrait) {
    Open(17);
    EXPECT_EQ(Call({Number(2), Number(71)}).GetFloat(), 4);
    // A stroke of the current pen in the poster's second tile.
    const ScriptValue draw = CanvasValue("cvs_draw");
    CallEasel({Number(3), Number(25), draw, Number(3), Flag(false)});
    // Press, move and release draw from (40, 6) to (50, 10). The second tile starts at x 32, so on
    // its page the stroke runs from (8, 6) to (18, 10), and shrunk by four it lies near (2, 1) to
    // (4, 2).
    CallEasel({Number(2), Number(4), draw, Number(40), Number(6)});
    CallEasel({Number(2), Number(6), draw, Number(50), Number(10)});
    CallEasel({Number(2), Number(5), draw, Number(50), Number(10)});
    // Pages are counted from 0, so 1 is the second tile, the top right one that holds the stroke.
    Call({Number(2), Number(72), Number(1)});
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Size(Page()->Width(), Page()->Height()), Size(32, 24));

    const std::vector<uint8_t> before = Preview();
    // The opening and the stroke have marked areas of their own. Clearing them leaves the preview
    // as the one source of the bounds checked below.
    Root().ClearDirty();
    EXPECT_EQ(Call({Number(2), Number(73), CanvasValue("cvs_preview")}).GetString(), String(kUntouched));
    EXPECT_EQ(Root().Dirty().Bounds(), kPreviewRect);
    // The page shrunk to 8 x 6 at (16, 12) of the preview; the stroke near
    // the tile's top-left shows in the first blocks.
    const std::vector<uint8_t> after = Preview();
    int32_t changed_outside = 0;
    int32_t stroke = 0;
    for (int32_t y = 0; y < kPreviewRect.height; ++y) {
        for (int32_t x = 0; x < kPreviewRect.width; ++x) {
            const size_t at = static_cast<size_t>(y * kPreviewRect.width + x);
            // The page goes from 32 x 24 to 8 x 6 and sits in the middle of the 40 x 30 canvas:
            // (40 - 8) / 2 is 16 and (30 - 6) / 2 is 12.
            const bool inside = x >= 16 && x < 24 && y >= 12 && y < 18;
            if (!inside && after[at] != before[at]) ++changed_outside;
            if (inside && after[at] == 3) ++stroke;
            // Colours are palette indices, so shrinking must pick one of the page's own values,
            // the pen's 3 or the background's 255, and never a blend of the two.
            if (inside && after[at] != 3) EXPECT_EQ(after[at], 255) << x << "," << y;
        }
    }
    EXPECT_EQ(changed_outside, 0);
    EXPECT_GT(stroke, 0);

    Call({Number(2), Number(74)});
    EXPECT_EQ(Page(), nullptr);
    ASSERT_EQ(backend.Jobs().size(), 1u);
    // The tile is wider than it is high, 32 by 24, and the job is still portrait.
    EXPECT_EQ(backend.Jobs()[0].orientation, platform::PrintOrientation::kPortrait);
    EXPECT_EQ(backend.Jobs()[0].sheets.size(), 1u);
    Call({Number(2), Number(74)});
    EXPECT_EQ(backend.Jobs().size(), 1u) << "the page went with the print";
    // Nothing composed now: the preview leaves its canvas alone.
    surface->CreatePageBitmap(Size(8, 8));
    // The bitmap above was put on the surface directly, without operation 72, so a page being
    // there is not enough for a preview.
    const std::vector<uint8_t> shown = Preview();
    Call({Number(2), Number(73), CanvasValue("cvs_preview")});
    EXPECT_EQ(Preview(), shown);
}

TEST_F(PrintOperationsTest, APageComposedWhileATextIsTypedPrintsTheTextAndKeepsTheTypingGoing) {
    test_support::BlockFonts fonts;
    const platform::ScopedFonts installed(fonts);
    const ScriptValue draw = CanvasValue("cvs_draw");
    std::vector<uint8_t> page;
    // "HI" typed on a single page, composed or not, then taken back with
    // two backspaces.
    const auto type_and_take_back = [&](bool compose) {
        // Both runs go through the same steps and differ only in the composing between the letters
        // and the backspaces. Tool 13 takes the typing, and the click at (2, 20) sets its place.
        Open(9);
        CallEasel({Number(3), Number(23), draw, Number(13)});
        CallEasel({Number(2), Number(4), draw, Number(2), Number(20)});
        CallEasel({Number(2), Number(5), draw, Number(2), Number(20)});
        CallEasel({Number(2), Number(34), draw, Number('H')});
        CallEasel({Number(2), Number(34), draw, Number('I')});
        if (compose) {
            Call({Number(2), Number(72), Number(0)});
            page = PixelsOf(*Page());
        }
        CallEasel({Number(2), Number(34), draw, Number(8)});
        CallEasel({Number(2), Number(34), draw, Number(8)});
        const std::vector<uint8_t> shown = PixelsOf(*Canvas("cvs_draw").Picture());
        // The drawing has to end here, or the next run's opening would be ignored. The pixels were
        // copied out before this.
        CallEasel({Number(2), Number(2)});
        return shown;
    };
    const std::vector<uint8_t> not_composed = type_and_take_back(false);
    // The letters typed before the page was composed are taken back like any others.
    EXPECT_EQ(type_and_take_back(true), not_composed);
    // And the page holds what was typed: more than the new drawing's white.
    EXPECT_NE(std::count(page.begin(), page.end(), 255), static_cast<ptrdiff_t>(page.size()));
}

TEST_F(PrintOperationsTest, TheBannerPageCountTakesOddCountsFrom3To9) {
    Open(7);
    EXPECT_EQ(Call({Number(2), Number(76)}).GetFloat(), 0);
    Call({Number(2), Number(75), Number(5)});
    EXPECT_EQ(Call({Number(2), Number(76)}).GetFloat(), 5);
    // An even count is refused and the 5 set before it stays. Operation 71 then answers that same
    // count as the banner's number of pages.
    Call({Number(2), Number(75), Number(4)});
    EXPECT_EQ(Call({Number(2), Number(76)}).GetFloat(), 5);
    EXPECT_EQ(Call({Number(2), Number(71)}).GetFloat(), 5);
}

TEST_F(PrintOperationsTest, ABannersTextPrintsInTheLowByteOfItsColourAndKeepsTheFittedSize) {
    test_support::BlockFonts fonts;
    const platform::ScopedFonts installed(fonts);
    Open(7);
    Call({Number(2), Number(61), Text("AB")});
    // The arguments are font, size, underline, italic, bold and colour. Of 0x1F3 the low byte 0xF3
    // remains, which is the value looked for on the page.
    Call({Number(2), Number(63), Text("Arial"), Number(14), Flag(false), Flag(false), Flag(false), Number(0x1F3)});
    Call({Number(2), Number(75), Number(3)});
    Call({Number(2), Number(72), Number(1)});
    ASSERT_NE(Page(), nullptr);
    const std::vector<uint8_t> page = PixelsOf(*Page());
    EXPECT_NE(std::find(page.begin(), page.end(), 0xF3), page.end());
    // A strip of 64 x 48: 34 fits (a line of 43), 44 does not (55).
    const ScriptValue attributes = Call({Number(2), Number(62)});
    // Size 14 was asked for, but composing the page fits the text to the strip, and the attributes
    // then answer the fitted 34.
    ASSERT_EQ(attributes.GetType(), ScriptValueType::kColl);
    EXPECT_EQ(attributes.GetCollection().At(1).GetFloat(), 34);
}

TEST_F(PrintOperationsTest, ThePageIsThrownAwayWithOrWithoutADrawingButNotWithoutTheManager) {
    surface->CreatePageBitmap(Size(8, 8));
    Call({Number(2), Number(78)});
    EXPECT_EQ(Page(), nullptr) << "no drawing";
    Open(9);
    Call({Number(2), Number(72), Number(0)});
    ASSERT_NE(Page(), nullptr);
    Call({Number(2), Number(78)});
    EXPECT_EQ(Page(), nullptr);
    // With the manager ended, operation 78 has nothing to answer it, so the page made next must
    // survive the call.
    CallEasel({Number(1), Number(2)});
    surface->CreatePageBitmap(Size(8, 8));
    Call({Number(2), Number(78)});
    EXPECT_NE(Page(), nullptr) << "no manager";
}

TEST_F(PrintOperationsTest, CallsThatDoNotFitLeaveThePageAndTheResultAsTheyWere) {
    struct Case {
        const char* what;
        bool drawing;
        std::vector<ScriptValue> arguments;
    };
    const Case cases[] = {
        {"pages, no drawing", false, {Number(2), Number(71)}},
        {"banner pages, no drawing", false, {Number(2), Number(76)}},
        {"compose, no drawing", false, {Number(2), Number(72), Number(0)}},
        {"preview, no drawing", false, {Number(2), Number(73), CanvasValue("cvs_preview")}},
        {"print, no drawing", false, {Number(2), Number(74)}},
        {"banner count, no drawing", false, {Number(2), Number(75), Number(5)}},
        {"compose a string", true, {Number(2), Number(72), Text("0")}},
        {"compose nothing", true, {Number(2), Number(72)}},
        {"preview on a number", true, {Number(2), Number(73), Number(12)}},
        {"preview on the stage", true, {Number(2), Number(73), ScriptValue::OfActorId(kStage)}},
        {"preview on an unknown id", true, {Number(2), Number(73), ScriptValue::OfActorId(150)}},
        {"preview on a canvas without a picture", true, {Number(2), Number(73), CanvasValue("cvs_none")}},
        {"banner count as a bool", true, {Number(2), Number(75), Flag(true)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the drawing of the row before. Without this, the opening below would be ignored and
        // the rows marked as having no drawing would have one.
        CallEasel({Number(2), Number(2)});
        if (c.drawing) {
            Open(7);
            // A page is composed first, so a preview refused in these rows is refused for its
            // canvas argument and not for want of a composed page.
            CallEasel({Number(2), Number(72), Number(0)});
        }
        surface->CreatePageBitmap(Size(5, 5));
        const Bitmap* page = Page();
        const std::vector<uint8_t> preview = Preview();
        const ScriptValue result = Call(c.arguments);
        EXPECT_EQ(result.GetString(), String(kUntouched));
        // The pointers are compared, not the pixels: a page composed anew would be another bitmap,
        // and a page printed or thrown away would be null.
        EXPECT_EQ(Page(), page);
        EXPECT_EQ(Preview(), preview);
        EXPECT_TRUE(backend.Jobs().empty());
        // Asked only with a drawing, since without one the operation leaves the marker string and
        // there is no number to read.
        if (c.drawing) EXPECT_EQ(Call({Number(2), Number(76)}).GetFloat(), 0);
    }
}

}  // namespace
}  // namespace vardo
