// The text operations of the easel's entry (class 7) on the real easel over
// the easel test stage, in the block fonts: the changes, the style read back
// and the drawing act only while the text tool is current; the lists, the
// font name and the size answer whichever tool is current; and typing
// through the drawing's own operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "easel/manager/easel_manager.h"
#include "engine/runtime/script/collection.h"
#include "platform/beeper.h"
#include "platform/fonts/font.h"
#include "tests/easel/easel_test_stage.h"
#include "tests/support/block_fonts.h"

namespace vardo {
namespace {

using test_support::PixelsOf;

// Drives the easel through plain argument lists and compares what comes back: returned values,
// picture bytes and the stage's dirty region. The constructor boots a stage with two canvases,
// starts the manager and opens a drawing on one of them, so a test begins with the disc brush
// current, not the text tool. SelectTool switches tools, Text sends a call with the class in
// front, and Strings, Numbers and Picture turn answers and canvases into vectors that can be
// compared. Tool, font, size, style and colour carry over from call to call, so the order of calls
// inside a test matters.
constexpr int32_t kText = 7;
constexpr int32_t kTextTool = 13;
constexpr Rect kDrawingRect(20, 20, 96, 48);

class TextClassTest : public test_support::EaselTestStage {
protected:
    // The body runs after the members are built, so the fonts and the beeper are installed before
    // the stage boots. Its calls build on each other: the canvas value needs the booted stage, and
    // the drawing needs both that value and the started manager.
    TextClassTest()
        : fonts({{"Arial"}, {"Poster Bold", {platform::kBoldWeight}}, {"Stepped", {platform::kNormalWeight}, {10, 20}}}) {
        BootStage({{"cvs_draw", kDrawingRect}, {"cvs_other", Rect(200, 20, 64, 32)}});
        draw = CanvasValue("cvs_draw");
        CallEasel({Number(1), Number(1)});
        CallEasel({Number(2), Number(1), draw, Number(255), Number(254), Number(0)});
    }

    void SelectTool(int32_t code) { CallEasel({Number(3), Number(23), draw, Number(code)}); }
    // The list is taken by value, so putting the class in front leaves the caller's list as it
    // was. What a test passes starts with the operation at index 0.
    ScriptValue Text(std::vector<ScriptValue> arguments) {
        arguments.insert(arguments.begin(), Number(kText));
        return CallEasel(std::move(arguments));
    }
    static std::vector<std::string> Strings(const ScriptValue& value) {
        std::vector<std::string> strings;
        const Collection& list = value.GetCollection();
        for (int32_t i = 0; i < list.Count(); ++i) strings.push_back(list.At(i).GetString().ToStdString());
        return strings;
    }
    // Flags come back as bools and read as 0 or 1; anything else goes through GetFloat. A text in
    // the list still takes its place, so the font name in the banner's answer reads as 0.
    static std::vector<double> Numbers(const ScriptValue& value) {
        std::vector<double> numbers;
        const Collection& list = value.GetCollection();
        for (int32_t i = 0; i < list.Count(); ++i) numbers.push_back(list.At(i).GetType() == ScriptValueType::kBool
                                                                         ? list.At(i).GetBool()
                                                                         : list.At(i).GetFloat());
        return numbers;
    }
    // A copy of the pixels, so one taken earlier keeps its values while later calls draw.
    std::vector<uint8_t> Picture(const char* name) { return PixelsOf(*Canvas(name).Picture()); }

    // Declaration order counts here: an installer comes after the object it installs, so it is
    // built later and destroyed before that object goes.
    test_support::BlockFonts fonts;
    platform::ScopedFonts installed_fonts{fonts};
    platform::CountingBeeper beeper;
    platform::ScopedBeeper installed_beeper{beeper};
    ScriptValue draw;
};

TEST_F(TextClassTest, ChangesActOnlyWhileTheTextToolIsCurrentAndTheGettersAnswerAlways) {
    const std::vector<uint8_t> before = Picture("cvs_draw");
    Text({Number(42), draw, ScriptValue::OfString(String("Stepped"))});
    Text({Number(45), draw, Number(20)});
    Text({Number(48), draw, Flag(true), Flag(true), Flag(true)});
    EXPECT_EQ(Text({Number(43)}).GetString(), String("Arial")) << "the disc brush is current";
    EXPECT_EQ(Text({Number(46)}).GetFloat(), 10);
    EXPECT_EQ(Numbers(Text({Number(49)})), (std::vector<double>{0, 0, 0}));

    SelectTool(kTextTool);
    // Still off although the text tool is now current: flags sent under the other tool were
    // dropped, not kept for later.
    EXPECT_EQ(Numbers(Text({Number(49)})), (std::vector<double>{0, 0, 0}));
    Text({Number(42), draw, ScriptValue::OfString(String("Stepped"))});
    Text({Number(45), draw, Number(20)});
    Text({Number(48), draw, Flag(true), Flag(false), Flag(true)});
    EXPECT_EQ(Text({Number(43)}).GetString(), String("Stepped"));
    EXPECT_EQ(Text({Number(46)}).GetFloat(), 20);
    EXPECT_EQ(Numbers(Text({Number(49)})), (std::vector<double>{1, 0, 1})) << "underline, italic, bold";

    // Another tool: the style reads all off, the font and size stay the tool's.
    SelectTool(2);
    EXPECT_EQ(Numbers(Text({Number(49)})), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Text({Number(43)}).GetString(), String("Stepped"));
    EXPECT_EQ(Text({Number(46)}).GetFloat(), 20);
    EXPECT_EQ(Picture("cvs_draw"), before) << "nothing was typed, so nothing was drawn";
    // The drawing's banner keeps settings of its own: 14 pixels, bold.
    const ScriptValue banner = CallEasel({Number(2), Number(62)});
    EXPECT_EQ(banner.GetCollection().At(0).GetString(), String("Arial"));
    EXPECT_EQ(Numbers(banner), (std::vector<double>{0, 14, 0, 0, 1, 254}));

    // The checks: a font that is no text, a size on another canvas.
    SelectTool(kTextTool);
    // The text tool is current for both calls, so the refusal comes from the argument alone. Font
    // and size must keep the values set further up.
    Text({Number(42), draw, Number(3)});
    Text({Number(45), CanvasValue("cvs_other"), Number(30)});
    EXPECT_EQ(Text({Number(43)}).GetString(), String("Stepped"));
    EXPECT_EQ(Text({Number(46)}).GetFloat(), 20);
}

TEST_F(TextClassTest, TheListsAnswerWhicheverToolIsCurrent) {
    // Poster Bold is left out of the expected names; it is the font set up with the bold weight
    // alone.
    EXPECT_EQ(Strings(Text({Number(41)})), (std::vector<std::string>{"Arial", "Stepped"}));
    EXPECT_EQ(Numbers(Text({Number(47)})), (std::vector<double>{1, 1, 1}));
    SelectTool(kTextTool);
    // The font can be changed only under the text tool, so the test enters it, sets Stepped and
    // leaves again. The sizes read afterwards are the 10 and 20 the constructor gave that font.
    Text({Number(42), draw, ScriptValue::OfString(String("Stepped"))});
    SelectTool(2);
    EXPECT_EQ(Numbers(Text({Number(44)})), (std::vector<double>{10, 20}));
}

TEST_F(TextClassTest, DrawingPutsTextIntoAnyCanvasOnlyWhileTheTextToolIsCurrent) {
    const ScriptValue other = CanvasValue("cvs_other");
    // Ten entries before Text adds the class: operation, canvas, x, y, text, font, size and three
    // flags. The size therefore sits at index 6.
    const auto draw_call = [&](double size, double y) {
        return std::vector<ScriptValue>{Number(64), other, Number(4), Number(y), ScriptValue::OfString(String("ab")),
                                        ScriptValue::OfString(String("Arial")), Number(size), Flag(false),
                                        Flag(false), Flag(false)};
    };
    const std::vector<uint8_t> before = Picture("cvs_other");
    Text(draw_call(10, 20));
    EXPECT_EQ(Picture("cvs_other"), before);

    SelectTool(kTextTool);
    CallEasel({Number(3), Number(25), draw, Number(9), Flag(false)});
    // Drops what earlier calls marked, so the dirty check speaks for this draw alone. The canvas
    // stands at (200, 20) on the stage, which turns the box at (4, 7) into (204, 27).
    Root().ClearDirty();
    Text(draw_call(10, 20));
    // Two blocks of 4 by 9 in the current colour, on row 17 of the canvas.
    const MemoryBitmap& picture = *Canvas("cvs_other").Picture();
    int32_t inked = 0;
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const uint8_t pixel = picture.Pixels()[y * picture.Info().stride + x];
            if (pixel != 9) continue;
            ++inked;
            // Nine columns hold two blocks of 4 and one blank column between them: 81 pixels, of
            // which 72 are inked.
            EXPECT_TRUE(Rect(4, 8, 9, 9).Contains(Point(x, y))) << x << ", " << y;
        }
    }
    EXPECT_EQ(inked, 2 * 4 * 9);
    // The box, refreshed on the stage: (4, 20 - 13), 32 wide, one line high.
    EXPECT_TRUE(Root().Dirty().Bounds().Contains(Rect(204, 27, 32, 13)));

    // The size is taken in pixels: blocks of 9 by 19 from row 6 cover the small ones.
    Text(draw_call(20, 30));
    int32_t larger = 0;
    for (const uint8_t pixel : Picture("cvs_other")) larger += pixel == 9 ? 1 : 0;
    // Rows 6 to 24 fit the canvas height of 32, so no row is cut and the count is the full 342.
    EXPECT_EQ(larger, 2 * 9 * 19);

    // Arguments that do not fit.
    const std::vector<uint8_t> drawn = Picture("cvs_other");
    std::vector<ScriptValue> size_as_text = draw_call(10, 20);
    size_as_text[6] = ScriptValue::OfString(String("10"));
    Text(size_as_text);
    std::vector<ScriptValue> short_call = draw_call(10, 20);
    short_call.pop_back();
    Text(short_call);
    EXPECT_EQ(Picture("cvs_other"), drawn);
}

TEST_F(TextClassTest, TypingThroughTheDrawingsOperationsAndCode16EndsIt) {
    SelectTool(kTextTool);
    CallEasel({Number(2), Number(4), draw, Number(5), Number(20)});
    for (const char key : std::string("ab")) CallEasel({Number(2), Number(34), draw, Number(key)});
    Refresh();
    EXPECT_EQ(Canvas("cvs_draw").Picture()->Pixels()[12 * Canvas("cvs_draw").Picture()->Info().stride + 5], 3)
        << "the first block, in the current colour";
    // The cast is to a reference, so a current tool of another type throws std::bad_cast instead
    // of giving a null.
    const EaselTool& tool = CurrentEaselManager()->CurrentTool();
    EXPECT_EQ(dynamic_cast<const TextTool&>(tool).Text(), "ab");

    // Goes through the same call as a tool code but selects nothing: the typed text ends and tool
    // 13 stays current.
    SelectTool(EaselManager::kFinishPendingWork);
    EXPECT_EQ(CurrentEaselManager()->CurrentToolCode(), kTextTool);
    EXPECT_EQ(dynamic_cast<const TextTool&>(CurrentEaselManager()->CurrentTool()).Text(), "");
    EXPECT_EQ(beeper.Count(), 0);
}

}  // namespace
}  // namespace vardo
