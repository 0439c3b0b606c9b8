// The text tool through the canvas: the caret after a click and as the text
// grows, wrapping at words, the keys, the refusal of text too low, colour,
// font, size and style changes, and finishing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/easel/text/text_fixture.h"

namespace vardo {
namespace {

using test_support::kAdvance;
using test_support::kCell;
using test_support::PixelAt;

// Drives the text tool with clicks and keys sent through the canvas document and checks what they
// leave in three images. Typed text is drawn into the overlay in the current colour, a later click
// moves it into the working image, and the caret is drawn on the target alone, in the foreground
// colour. The helpers rely on that split: a foreground pixel on the target counts as caret. A
// click starts an empty text, so the table tests click again for the next case.
constexpr uint8_t kForeground = 254;
constexpr uint8_t kBackground = 255;
constexpr uint8_t kColour = 3;  // the current colour at start

class TextToolTest : public test_support::TextFixture {
protected:
    // The rows of a target column in the foreground colour: the caret's.
    std::vector<int32_t> CaretRows(int32_t x) const {
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < target.Height(); ++y) {
            if (PixelAt(target, x, y) == kForeground) rows.push_back(y);
        }
        return rows;
    }
    static std::vector<int32_t> RowsFromTo(int32_t top, int32_t bottom) {
        std::vector<int32_t> rows;
        for (int32_t y = top; y <= bottom; ++y) rows.push_back(y);
        return rows;
    }
    // Every foreground pixel of the target lies in the area.
    void ExpectCaretInside(const Rect& area) const {
        for (int32_t y = 0; y < target.Height(); ++y) {
            for (int32_t x = 0; x < target.Width(); ++x) {
                if (PixelAt(target, x, y) == kForeground) {
                    EXPECT_TRUE(area.Contains(Point(x, y))) << "caret pixel (" << x << ", " << y << ") is outside";
                }
            }
        }
    }
};

TEST_F(TextToolTest, AClickWithNoKeyLeavesOnlyTheCaretUntilTheNextRender) {
    const Rect area = document.MouseDown(target, Point(10, 20));
    EXPECT_EQ(CountOf(overlay, 0), overlay.Width() * overlay.Height());
    EXPECT_EQ(CountOf(working, kBackground), working.Width() * working.Height());
    // Upwards from the click, one line high.
    EXPECT_EQ(CaretRows(10), RowsFromTo(20 - kCell + 1, 20));
    EXPECT_EQ(CountOf(target, kForeground), kCell);
    ExpectCaretInside(area);
    EXPECT_EQ(CurrentEaselSettings().overlay_extent, area);

    // The caret is in neither the overlay nor the working image, so a refresh wipes it.
    document.Refresh(target);
    EXPECT_EQ(CountOf(target, kForeground), 0);
}

TEST_F(TextToolTest, AtZoomTwoTheCaretIsTwiceAsTallAndStillInsideItsArea) {
    document.ZoomIn(Point(0, 0), target);
    ASSERT_EQ(document.Zoom(), 2);
    const Rect area = document.MouseDown(target, Point(20, 40));
    // The click is in target pixels and the position in image pixels: (20, 40) / 2 = (10, 20).
    EXPECT_EQ(text.Position(), Point(10, 20));
    EXPECT_EQ(CaretRows(20), RowsFromTo(40 - 2 * kCell + 1, 40));
    ExpectCaretInside(area);

    // Never above the target's top.
    document.MouseDown(target, Point(30, 10));
    // At zoom 2 the caret is 26 rows high and would begin at 10 - 26 + 1 = -15; it is cut to begin
    // at row 1.
    EXPECT_EQ(CaretRows(30), RowsFromTo(1, 10));
}

TEST_F(TextToolTest, TypingPastTheRightEdgeWrapsWholeWords) {
    document.MouseDown(target, Point(10, 20));
    const Rect area = Type("aaaa bbbb cccc dddd eeee");  // 24 characters; 22 fit in 110 pixels
    EXPECT_EQ(text.Text(), "aaaa bbbb cccc dddd eeee");
    // The first line's blocks stand on row 17, the second's on row 30.
    EXPECT_EQ(Row(overlay, 12, 10, 120), BlockRow("aaaa bbbb cccc dddd") + std::string(15, '.'));
    // The fifth word would end at character 24 of a line that holds 22, so it moves down whole.
    // Its 4 * 5 = 20 columns and 90 empty ones make up the 110 from the click to the right edge.
    EXPECT_EQ(Row(overlay, 25, 10, 120), BlockRow("eeee") + std::string(90, '.'));
    EXPECT_EQ(Row(overlay, 18, 0, 120), std::string(120, '.'));
    // The caret after the last word, at the bottom of the second line.
    EXPECT_EQ(CaretRows(10 + 4 * kAdvance), RowsFromTo(21, 33));
    ExpectCaretInside(area);
    EXPECT_TRUE(area.Contains(Rect(10, 7, 96, 2 * kCell))) << "the text's box is shown";
}

TEST_F(TextToolTest, TheCaretFollowsTheTextBeforeIt) {
    struct Case {
        std::string keys;
        Point caret;  // image coordinates, the click at (10, 20)
    };
    // x is 10 plus 5 for each character before the caret on its line, y is 20 plus 13 for each
    // line above. In the last case three steps left take the caret from 5 to 2, before the line
    // break, so it stands at 10 + 2 * 5 = 20 on the first line.
    const Case cases[] = {
        {"", Point(10, 20)},
        {"ab", Point(20, 20)},
        {"aaaa bbbb cccc dddd eeee", Point(30, 33)},  // after a wrap
        {"ab\n", Point(10, 33)},                       // after character 10
        {"ab\nc", Point(15, 33)},
        {"ab\n\n", Point(10, 46)},
        {"ab\ncd\x80\x80\x80", Point(20, 20)},  // moved back to the end of the first line
    };
    for (const Case& c : cases) {
        document.MouseDown(target, Point(10, 20));
        std::string keys = c.keys;
        // The byte 0x80 stands for the caret-left key in the table. It becomes 0 here, which the
        // loop below turns into that key.
        for (char& key : keys) key = key == '\x80' ? 0 : key;
        for (const char key : keys) {
            document.KeyPress(target, key == 0 ? text_keys::kCaretLeft
                                               : key == '\n' ? text_keys::kNewLine : static_cast<uint8_t>(key));
        }
        EXPECT_EQ(CaretRows(c.caret.x), RowsFromTo(c.caret.y - kCell + 1, c.caret.y)) << '"' << c.keys << '"';
        EXPECT_EQ(CountOf(target, kForeground), kCell) << '"' << c.keys << '"';
    }
}

TEST_F(TextToolTest, TheKeysTakenAndThoseIgnored) {
    struct Case {
        int32_t key;
        int32_t caret_before;
        std::string text;
        int32_t caret;
    };
    // A row is the key, the caret before it, then the text and caret after it, starting from abc.
    // Keys such as 0x10041 and -1 would turn into 65 and 255 if they were cut to their low byte,
    // and must be ignored instead.
    const Case cases[] = {
        {8, 1, "bc", 0},           {8, 0, "abc", 0},           {13, 1, "a\nbc", 2},  {32, 1, "a bc", 2},
        {65, 1, "aAbc", 2},        {255, 1, "a\xFF" "bc", 2},  {256, 1, "abc", 0},   {256, 0, "abc", 0},
        {257, 1, "abc", 2},        {257, 3, "abc", 3},         {0, 1, "abc", 1},     {7, 1, "abc", 1},
        {9, 1, "abc", 1},          {10, 1, "abc", 1},          {31, 1, "abc", 1},    {258, 1, "abc", 1},
        {1000, 1, "abc", 1},       {-1, 1, "abc", 1},          {-256, 1, "abc", 1},  {0x10041, 1, "abc", 1},
    };
    for (const Case& c : cases) {
        document.MouseDown(target, Point(10, 20));
        Type("abc");
        for (int32_t i = 3; i > c.caret_before; --i) document.KeyPress(target, text_keys::kCaretLeft);
        ASSERT_EQ(text.Caret(), c.caret_before);
        const Rect area = document.KeyPress(target, c.key);
        EXPECT_EQ(text.Text(), c.text) << c.key;
        EXPECT_EQ(text.Caret(), c.caret) << c.key;
        // Backspace and caret-left at 0 and caret-right at 3 change nothing, yet they count as
        // taken and must answer an area.
        const bool ignored = c.key < 8 || (c.key > 8 && c.key < 32 && c.key != 13) || c.key > 257;
        EXPECT_EQ(area.IsEmpty(), ignored) << c.key;
    }
    EXPECT_EQ(beeper.count, 0);
}

TEST_F(TextToolTest, TooManyLinesBeepOnceAndDropTheLastCharacter) {
    // The box may reach 20 rows below the 48 of the image: five lines from row 0.
    document.MouseDown(target, Point(5, 13));
    // Five lines take 5 * 13 = 65 rows, within the limit of 48 + 20 = 68; a sixth would reach 78.
    Type("a\nb\nc\nd\ne");
    EXPECT_EQ(beeper.count, 0);

    Type("\n");
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(text.Text(), "a\nb\nc\nd\ne");
    EXPECT_EQ(text.Caret(), 9);

    // A word that wraps onto a sixth line goes back too.
    Type(" xxxxxxxxxxxxxxxxxxxxx");  // the line of 23 characters is full
    EXPECT_EQ(beeper.count, 1);
    // A 24th character does not fit, so the word of 22 moves to a sixth line, past the limit, and
    // the new x is taken back.
    Type("x");
    EXPECT_EQ(beeper.count, 2);
    EXPECT_EQ(text.Text(), "a\nb\nc\nd\ne xxxxxxxxxxxxxxxxxxxxx");
}

// A size change can make a text too tall without a beep; a key then finds
// the caret at the start, where backspace removes nothing. The refusal ends
// there instead of beeping for ever.
TEST_F(TextToolTest, ARefusalWhoseBackspaceRemovesNothingEnds) {
    document.MouseDown(target, Point(10, 40));
    // The three lines begin at 40 - 13 = 27 and end at 27 + 39 = 66, within 68, so typing them
    // does not beep.
    Type("a\nb\nc");
    for (int i = 0; i < 5; ++i) document.KeyPress(target, text_keys::kCaretLeft);
    ASSERT_EQ(text.Caret(), 0);
    text.SetSize(Context(), 40);
    ASSERT_EQ(beeper.count, 0);

    document.KeyPress(target, text_keys::kCaretLeft);
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(text.Text(), "a\nb\nc");

    // The count goes on from 1: the x goes in at 0 and is refused, its backspace leaves the text
    // still too tall, and a second refusal finds the caret at 0 again.
    document.KeyPress(target, 'x');
    EXPECT_EQ(beeper.count, 3) << "the typed character is taken back, then the backspace removes nothing";
    EXPECT_EQ(text.Text(), "a\nb\nc");
    EXPECT_EQ(text.Caret(), 0);
}

TEST_F(TextToolTest, AColourChangeWhileTypingRecoloursTheWholeText) {
    document.MouseDown(target, Point(10, 20));
    Type("ab cd");
    const int32_t inked = CountOf(overlay, kColour);
    ASSERT_GT(inked, 0);
    const Rect area = document.SetColour(target, 7, false);
    EXPECT_EQ(CountOf(overlay, 7), inked);
    EXPECT_EQ(CountOf(overlay, kColour), 0);
    EXPECT_EQ(CountOf(target, 7), inked) << "shown at once";
    ExpectCaretInside(area);
    EXPECT_EQ(CountOf(target, kForeground), kCell);
}

TEST_F(TextToolTest, FontSizeAndStyleChangesDrawTheTextAgainWithThem) {
    struct Case {
        const char* name;
        void (*change)(TextTool&, const ToolContext&);
    };
    const Case cases[] = {
        {"size", [](TextTool& tool, const ToolContext& context) { tool.SetSize(context, 14); }},
        {"bold", [](TextTool& tool, const ToolContext& context) { tool.SetStyle(context, TextStyle{false, false, true}); }},
        {"underline",
         [](TextTool& tool, const ToolContext& context) { tool.SetStyle(context, TextStyle{true, false, false}); }},
        {"font", [](TextTool& tool, const ToolContext& context) { tool.SetFont(context, "Poster"); }},
    };
    for (const Case& c : cases) {
        fonts = test_support::BlockFonts({{"Arial"}, {"Poster", {platform::kNormalWeight}, {20}}});
        text.SetFont(Context(), "Arial");
        text.SetSize(Context(), 10);
        text.SetStyle(Context(), TextStyle{});
        // The settings are reset before this click, while the tool may still hold the last case's
        // text. The click then commits that text and empties the overlay, so the count below is of
        // the new text alone.
        document.MouseDown(target, Point(10, 30));
        Type("ab cd");
        const int32_t inked = CountOf(overlay, kColour);
        c.change(text, Context());

        MemoryBitmap expected;
        EaselDocumentBase::AllocateImage(expected, Size(overlay.Width(), overlay.Height()));
        FillImage(expected, 0);
        // The same point, string and font as the tool now has, on an empty image, so equal grids
        // mean that nothing of the earlier drawing is left in the overlay.
        text.RenderText(expected, Point(10, 30), "ab cd", text.Font());
        EXPECT_EQ(test_support::GridOf(overlay), test_support::GridOf(expected)) << c.name;
        // The reference uses the tool's own font, so a change that was ignored would match it too;
        // the different count rules that out.
        EXPECT_NE(CountOf(overlay, kColour), inked) << c.name << ": drawn as before";
    }
    EXPECT_EQ(fonts.last_request.face_name, "Poster");
}

TEST_F(TextToolTest, FinishingKeepsTheTextAndErasesTheCaret) {
    document.MouseDown(target, Point(10, 20));
    Type("ab");
    const int32_t inked = CountOf(overlay, kColour);
    // The tool gives up its text, caret and position, while the pixels stay in the overlay, where
    // the undo below can still remove them.
    document.SelectTool(target, 2);
    EXPECT_EQ(text.Text(), "");
    EXPECT_EQ(text.Caret(), 0);
    EXPECT_EQ(text.Position(), Point(0, 0));
    EXPECT_EQ(CountOf(overlay, kColour), inked) << "the text stays, to be undone or committed";
    EXPECT_EQ(CountOf(target, kForeground), 0) << "the caret goes";

    document.Undo(target);
    EXPECT_EQ(CountOf(target, kColour), 0);
}

TEST_F(TextToolTest, TheNextClickCommitsTheTextAndStartsAnother) {
    document.MouseDown(target, Point(10, 20));
    Type("ab");
    const int32_t inked = CountOf(overlay, kColour);
    document.MouseDown(target, Point(10, 40));
    EXPECT_EQ(CountOf(working, kColour), inked);
    EXPECT_EQ(CountOf(overlay, kColour), 0);
    EXPECT_EQ(CountOf(target, kForeground), kCell) << "only the new caret";
    EXPECT_EQ(text.Text(), "");
}

TEST_F(TextToolTest, ViewChangesDrawTheCaretAgain) {
    document.MouseDown(target, Point(10, 20));
    Type("ab");
    document.ZoomIn(Point(0, 0), target);
    // The caret after ab is at (20, 20) in the image, so at (40, 40) at zoom 2, and it must be
    // drawn again without a click or a key.
    EXPECT_EQ(CaretRows(40), RowsFromTo(40 - 2 * kCell + 1, 40));
    document.ZoomReset(target);
    EXPECT_EQ(CaretRows(20), RowsFromTo(20 - kCell + 1, 20));
}

}  // namespace
}  // namespace vardo
