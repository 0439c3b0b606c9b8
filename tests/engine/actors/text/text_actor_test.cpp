// The text actor: lines and alignments in a 100 x 100 box with a font of
// fixed-width glyphs, typing through the key map with its limits, the
// script methods' selectors, and the caret and alignments as drawn.
#include "engine/actors/text/text_actor.h"

#include <gtest/gtest.h>

#include "engine/actors/text/text_layout.h"
#include "tests/engine/actors/text/text_fixture.h"
#include "tests/support/golden_frames.h"

namespace vardo {
namespace {

namespace bc = bytecode;
using test_support::kGlyphAdvance;
using test_support::kOrder;

// The box covers x 10 to 109 and y 20 to 119. The text keeps 4 pixels clear at each side, which
// leaves 92 for a line.
constexpr Rect kBox(10, 20, 100, 100);

// Some tests ask a TextLayout directly, others drive a whole actor through its script methods and
// keys; both use the same font, so sums worked out for one hold for the other.
class TextActorTest : public test_support::TextFixture {
protected:
    // Lays out text without escapes and without scrolling; the last field of the box is the first
    // line shown.
    TextLayout Layout(std::string_view text, uint16_t horizontal = text_alignment::kLeft,
                      uint16_t vertical = text_alignment::kTop) const {
        return TextLayout(text, font, {}, TextLayout::Box{kBox, horizontal, vertical, 0});
    }
    static std::vector<std::pair<int32_t, int32_t>> LinesOf(const TextLayout& layout) {
        std::vector<std::pair<int32_t, int32_t>> lines;
        for (const TextLine& line : layout.Lines()) lines.emplace_back(line.start, line.length);
        return lines;
    }
    // Counts runs of handlers 38 and 39 in globals 1 and 2.
    void CountTextEvents(TextActor& text) {
        // A handler for key 0 runs for a key that has no handler of its own, so this one counts
        // changes whichever key made them.
        test_support::AddHandler(text, TextActor::kTextChangedEvent, bc::ValueForm::Float(0),
                                 bc::Block{bc::Assign(bc::Global(1), bc::Sum(bc::Global(1), bc::Float(1)))});
        test_support::AddHandler(text, TextActor::kKeyRefusedEvent, bc::ValueForm::None(),
                                 bc::Block{bc::Assign(bc::Global(2), bc::Sum(bc::Global(2), bc::Float(1)))});
    }
    // Draws, presents and returns the newest recorded frame by reference; read it before drawing
    // again.
    const platform::RecordedFrame& Redraw() {
        IdlePass();
        screen.PresentIfChanged();
        return screen.Frames().back();
    }
};

// Thirteen characters take 91 pixels and a fourteenth would reach 98. The layout then goes back to
// the last space after the line's first character, or breaks before the character that does not
// fit. A line takes at least one character, so a glyph wider than the limit cannot stall the
// layout.
TEST_F(TextActorTest, LinesBreakAtTheLastSpaceBeforeTheLimitOrBeforeTheCharacterThatReachesIt) {
    struct Row {
        const char* text;
        std::vector<std::pair<int32_t, int32_t>> lines;  // start, length
    };
    // The limit is the box's width less 8: 92 pixels, 13 characters of 7.
    const Row rows[] = {
        {"", {}},
        {"abc", {{0, 3}}},
        {"aaaa bbbbbbbbbbbb", {{0, 5}, {5, 12}}},               // a break after the space
        {"abcdefghijklmnopq", {{0, 13}, {13, 4}}},              // a forced break before the 14th
        {"ab\ncd", {{0, 3}, {3, 2}}},                           // the line break stays in its line
        {"ab\r\ncd", {{0, 3}, {3, 1}, {4, 2}}},
        {"abcdefghijklm nop", {{0, 14}, {14, 3}}},              // a space that reaches the limit ends it
        {" abcdefghijklmnop", {{0, 13}, {13, 4}}},              // a space at the line's start does not count
        {"WWa", {{0, 1}, {1, 1}, {2, 1}}},                      // wider than the limit alone: still one a line
    };
    for (const Row& row : rows) {
        // The lines cover the text without gaps, since spaces and line breaks stay in the line
        // they end: in "ab\r\ncd" the starts 0, 3 and 4 each equal the previous start plus its
        // length. Here '\r' and '\n' each end a line.
        EXPECT_EQ(LinesOf(Layout(row.text)), row.lines) << '"' << row.text << '"';
    }
}

TEST_F(TextActorTest, AlignmentsPlaceThePenAndTheFirstBaseline) {
    // "abc" is 21 pixels wide.
    EXPECT_EQ(Layout("abc", text_alignment::kLeft).LineX(Layout("abc").Lines()[0]), kBox.x + 4);
    // 10 + 100 - 21 - 4 puts the pen at 85. The same sum for a line of 224 pixels is -118, which
    // comes back as the unsigned 16-bit value 65418.
    EXPECT_EQ(Layout("abc", text_alignment::kRight).LineX(Layout("abc").Lines()[0]), kBox.x + 100 - 21 - 4);
    // Half of 21 is cut to 10, so the pen stands at 50.
    EXPECT_EQ(Layout("abc", text_alignment::kCentre).LineX(Layout("abc").Lines()[0]), kBox.x + 50 - 10);
    EXPECT_EQ(Layout("abc", 777).LineX(21), 0) << "no alignment: the pen starts at 0";
    // 32 characters, far wider than the box, wrap a right-aligned pen.
    EXPECT_EQ(Layout("", text_alignment::kRight).LineX(224), uint16_t(kBox.x + 100 - 224 - 4));

    struct Row {
        const char* text;
        uint16_t vertical;
        int32_t baseline;
    };
    // The 10 is the font's ascent, the 4s are the margin and the descent, and 14 is the line
    // height. Two more lines raise the first baseline from 70 to 56 when centred and from 112 to
    // 84 at the bottom; at the top the number of lines does not matter.
    const Row rows[] = {
        {"abc", text_alignment::kTop, kBox.y + 10 + 4},
        {"abc", text_alignment::kCentre, kBox.y + 50},
        {"a\nb\nc", text_alignment::kCentre, kBox.y + 36},
        {"abc", text_alignment::kBottom, kBox.y + 100 - 4 - 4},
        {"a\nb\nc", text_alignment::kBottom, kBox.y + 100 - 4 - 14 * 2 - 4},
        {"abc", 777, kBox.y + 10 + 4},  // no alignment: the top's
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Layout(row.text, text_alignment::kLeft, row.vertical).FirstBaseline(), row.baseline)
            << '"' << row.text << "\" " << row.vertical;
    }
    EXPECT_EQ(Layout("a\nb").Baseline(1) - Layout("a\nb").Baseline(0), 16) << "line height and 2";
}

TEST_F(TextActorTest, KeySequencesEditTheTextWithinItsLimits) {
    // One case: a text and caret, an optional setup, the keys to press, then the expected text,
    // caret and event counts. Keys that only move the caret count as neither changed nor refused.
    struct Row {
        const char* name;
        const char* text;
        int32_t caret;
        std::function<void(TextActor&)> setup;
        std::vector<uint16_t> keys;
        const char* result;
        int32_t result_caret;
        int changed;  // runs of handler 38
        int refused;  // runs of handler 39
    };
    const auto type = [](int count, uint16_t key) { return std::vector<uint16_t>(static_cast<size_t>(count), key); };
    // The length limit is 16 unless method 293 sets another, and the characters of an escape do
    // not count towards it: "\\q" and sixteen letters make 18. Moving up or down keeps the column:
    // from 7 in "abcd\nefgh", column 2 of the second line, up leads to 2. In "abcdefgh\nab" column
    // 6 does not exist below, so down stops on the last character, 10.
    const Row rows[] = {
        {"backspace and left at 0", "ab", 0, nullptr, {8, 256}, "ab", 0, 0, 0},
        {"backspace", "abc", 2, nullptr, {8}, "ac", 1, 1, 0},
        {"left and right", "abc", 3, nullptr, {256, 256, 257}, "abc", 2, 0, 0},
        {"right at the end", "abc", 3, nullptr, {257}, "abc", 3, 0, 0},
        {"typing inserts at the caret", "ac", 1, nullptr, {'b'}, "abc", 2, 1, 0},
        {"max length 16", "", 0, nullptr, type(17, 'a'), "aaaaaaaaaaaaaaaa", 16, 16, 1},
        {"max length 16 with a 2-character escape", "", 2,
         [this](TextActor& text) { Call(text, 441, {ScriptValue::OfString("\\q"), ScriptValue::OfActorId(font->Id())}); },
         type(17, 'b'), "\\qbbbbbbbbbbbbbbbb", 18, 16, 1},
        {"max length 4", "abc", 3, [](TextActor& text) { Call(text, 293, {Number(4)}); }, {'d', 'e'}, "abcd", 4, 1, 1},
        {"the width limit", "", 0,
         [](TextActor& text) {
             // Raised so that only the width can refuse: 13 letters make 91 + 8 = 99, below the
             // box's 100, and a fourteenth would make 106.
             Call(text, 293, {Number(30)});
             Call(text, 337, {ScriptValue::OfBool(1)});
         },
         type(14, 'a'), "aaaaaaaaaaaaa", 13, 13, 1},
        {"overwrite replaces", "abc", 1, [](TextActor& text) { Call(text, 341, {ScriptValue::OfBool(1)}); }, {'x'},
         "axc", 2, 1, 0},
        {"overwrite at the end appends", "abc", 3, [](TextActor& text) { Call(text, 341, {ScriptValue::OfBool(1)}); },
         {'y'}, "abcy", 4, 1, 0},
        {"mapped keys go in as their mapping", "", 0, [](TextActor& text) { Call(text, 343, {Number('A'), Number('F'), Number('a')}); },
         {'B', 'F'}, "bf", 2, 2, 0},
        {"up and down keep the column", "abcd\nefgh", 7, nullptr, {258}, "abcd\nefgh", 2, 0, 0},
        {"down from a longer line: the shorter line's last character", "abcdefgh\nab", 6, nullptr, {259},
         "abcdefgh\nab", 10, 0, 0},
        {"up from the first line", "abcd\nefgh", 2, nullptr, {258}, "abcd\nefgh", 2, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextActor* text = AddText(kBox, row.text);
        // Backspace and the arrows need entries of their own in a font's key map.
        Call(*text, 345, {Number(8), ScriptValue::OfBool(1)});
        Call(*text, 343, {Number(256), Number(259), Number(0)});
        if (row.setup) row.setup(*text);
        // Must come after the setup. The escape row starts from an empty text, and its caret 2
        // exists only once method 441 has put the escape in.
        text->SetCaret(row.caret);
        CountTextEvents(*text);
        // The globals live on from row to row, so the differences are compared and not the values.
        const double changed_before = Global(1);
        const double refused_before = Global(2);
        hook_log.clear();
        for (uint16_t key : row.keys) Key(*text, key);
        EXPECT_EQ(text->Text().View(), row.result);
        EXPECT_EQ(text->Caret(), row.result_caret);
        EXPECT_EQ(Global(1) - changed_before, row.changed);
        EXPECT_EQ(Global(2) - refused_before, row.refused);
        int accepted_hooks = 0;
        int refused_hooks = 0;
        // A hook line holds the actor's id, the translated key and a final 1 for a refusal or 0
        // for a change.
        for (const std::string& line : hook_log) (line.back() == '1' ? refused_hooks : accepted_hooks)++;
        EXPECT_EQ(accepted_hooks, row.changed);
        EXPECT_EQ(refused_hooks, row.refused);
        // The last key is kept as it was pressed, also when it was refused, like the 'e' beyond
        // length 4, or mapped, like the 'F' that went in as 'f'.
        EXPECT_EQ(text->LastKey(), row.keys.back());
    }
}

TEST_F(TextActorTest, ARefusedKeyReachesTheHookWithItsTranslationAndAChangeRunsTheKeysOwnHandler) {
    TextActor* text = AddText(kBox, "abc");
    // With two arguments method 343 maps a single code, here 'Q' to 'b', which is 98.
    Call(*text, 343, {Number('Q'), Number('b')});
    // The text already has three characters, so the next key is refused; the limit is raised
    // afterwards to let the same key in.
    Call(*text, 293, {Number(3)});
    Key(*text, 'Q');
    EXPECT_EQ(hook_log, std::vector<std::string>{std::to_string(text->Id()) + " 98 1"});
    Call(*text, 293, {Number(10)});
    test_support::AddHandler(*text, TextActor::kTextChangedEvent, bc::ValueForm::Float('Q'),
                             bc::Block{bc::Assign(bc::Global(3), bc::Float(5))});
    test_support::AddHandler(*text, TextActor::kTextChangedEvent, bc::ValueForm::Float(0),
                             bc::Block{bc::Assign(bc::Global(4), bc::Float(5))});
    Key(*text, 'Q');
    EXPECT_EQ(text->Text().View(), "abcb");
    EXPECT_EQ(Global(3), 5) << "the handler of the key as typed";
    // The key's own handler runs instead of the one for key 0, not in addition to it. 'a' has none
    // of its own and falls back to key 0.
    EXPECT_EQ(Global(4), 0);
    Key(*text, 'a');
    EXPECT_EQ(Global(4), 5);
    EXPECT_EQ(hook_log.back(), std::to_string(text->Id()) + " 97 0");
}

// Method 441 makes the escape the whole text without a new layout; a caret
// left past that shorter text would take the next key nowhere while the
// handler and the hook still report a change.
TEST_F(TextActorTest, AfterMethod441TheCaretStaysInTheTextAndTheNextKeyGoesIn) {
    TextActor* text = AddText(kBox, "abcdef");
    ASSERT_EQ(text->Caret(), 6);
    Call(*text, 441, {ScriptValue::OfString("\\q"), ScriptValue::OfActorId(font->Id())});
    EXPECT_EQ(text->Text().View(), "\\q");
    // The caret was at 6, and the new text ends at 2.
    EXPECT_EQ(Call(*text, 295).GetFloat(), 2);
    CountTextEvents(*text);
    hook_log.clear();
    Key(*text, 'x');
    EXPECT_EQ(text->Text().View(), "\\qx");
    EXPECT_EQ(text->Caret(), 3);
    EXPECT_EQ(Global(1), 1);
    EXPECT_EQ(hook_log, std::vector<std::string>{std::to_string(text->Id()) + " 120 0"});
}

// Ten one-letter lines in a box that shows six (0 to 5 at the top): the
// first line shown follows the caret wherever it goes, and the caret is
// drawn inside the box.
TEST_F(TextActorTest, AMultiLineBoxScrollsToKeepTheCaretInView) {
    FieldWriter params(kOrder);
    params.Int16(TextActor::kCaretShownParameter);
    // The text set below has 19 characters, more than the usual limit of 16.
    params.Int16(TextActor::kMaxLengthParameter).Int16(40);
    TextActor* text = AddText(kBox, "", params);
    const auto up = [&](int times) {
        for (int i = 0; i < times; ++i) Key(*text, kKeyUpArrow);
    };
    const auto down = [&](int times) {
        for (int i = 0; i < times; ++i) Key(*text, kKeyDownArrow);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        int first_line;
    };
    const Step steps[] = {
        {"a new text puts the caret at its end, on line 9",
         [&] { Call(*text, 291, {ScriptValue::OfString("a\nb\nc\nd\ne\nf\ng\nh\ni\nj")}); }, 4},
        {"the caret on line 9's letter", [&] { Call(*text, 296, {Number(18)}); }, 4},
        {"up to line 4, still shown", [&] { up(5); }, 4},
        {"up to line 3, above the box", [&] { up(1); }, 3},
        {"the caret at the start", [&] { Call(*text, 296, {Number(0)}); }, 0},
        {"down to line 5, still shown", [&] { down(5); }, 0},
        {"down to line 6, below the box", [&] { down(1); }, 1},
        {"a key typed on line 6", [&] { Key(*text, 'k'); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(text->FirstVisibleLine(), step.first_line);
        const platform::RecordedFrame& frame = Redraw();
        int caret_pixels = 0;
        for (int32_t y = kBox.y; y < kBox.Bottom(); ++y) {
            // Only pixels inside the box are counted, so a caret drawn outside it would leave the
            // count at 0.
            for (int32_t x = kBox.x; x < kBox.Right(); ++x) caret_pixels += frame.IndexAt(x, y) == test_support::kCaretColour;
        }
        EXPECT_GT(caret_pixels, 0) << "the caret is drawn";
    }
}

// A box aligned to the bottom or the centre already has lines above it
// that no scroll put there: typing on keeps the caret's line in the box
// instead of scrolling further at every key.
TEST_F(TextActorTest, TypingKeepsTheCaretsLineInViewInEveryVerticalAlignment) {
    struct Case {
        uint16_t vertical;
        std::vector<int> first_lines;  // after the new text and each key
    };
    const Case cases[] = {
        {text_alignment::kTop, {4, 4, 4, 4}},
        {text_alignment::kBottom, {1, 1, 1, 1}},
        {text_alignment::kCentre, {3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        FieldWriter params(kOrder);
        params.Int16(TextActor::kMaxLengthParameter).Int16(40);
        params.Int16(TextActor::kVerticalParameter).Int16(static_cast<int16_t>(c.vertical));
        TextActor* text = AddText(kBox, "", params);
        Call(*text, 291, {ScriptValue::OfString("a\nb\nc\nd\ne\nf\ng\nh\ni\nj")});
        std::vector<int> first_lines;
        for (int key = 0; key < 4; ++key) {
            // Round 0 records the state right after the new text; the three rounds after it type a
            // key first.
            if (key > 0) Key(*text, 'k');
            first_lines.push_back(text->FirstVisibleLine());
            // A separate layout with the actor's scroll position checks that the caret's line
            // really shows, not just that the number is the expected one.
            const TextLayout layout(text->Text().View(), font, {},
                                    TextLayout::Box{kBox, text_alignment::kLeft, c.vertical, text->FirstVisibleLine()});
            EXPECT_TRUE(layout.IsLineVisible(layout.Baseline(layout.CaretLine(text->Caret())))) << "after key " << key;
        }
        EXPECT_EQ(first_lines, c.first_lines);
        // Takes the actor off the stage, so that the next case has the box to itself.
        text->Parent()->RemoveChild(text);
    }
}

TEST_F(TextActorTest, TheKeyTestTakesOnlyMappedKeysUnlessTheMapIsEmpty) {
    TextActor* text = AddText(kBox, "");
    HitResults results;
    // The key map starts with the codes the font has glyphs for, so 'a' passes although nothing
    // was mapped here.
    EXPECT_EQ(text->KeyTest('a', hit_bits::kKeyDown, results), hit_bits::kKeyDown);
    EXPECT_EQ(results.Target(hit_bits::kKeyDown), text);
    EXPECT_EQ(text->KeyTest('#', hit_bits::kKeyDown, results), 0u) << "the font has no '#'";
    EXPECT_EQ(text->KeyTest(8, hit_bits::kKeyDown, results), 0u) << "nor backspace";
    // A test for key down and key up together is turned down, even for a mapped key.
    EXPECT_EQ(text->KeyTest('a', hit_bits::kKeyDown | hit_bits::kKeyUp, results), 0u);
    // Method 211 disables input, and 371 then answers false.
    Call(*text, 211);
    EXPECT_EQ(text->KeyTest('a', hit_bits::kKeyDown, results), 0u) << "input disabled";
    EXPECT_FALSE(Call(*text, 371).IsTrue());

    // A text without a font has an empty map, which takes every key.
    TextActor* bare = Make<TextActor>(TextActor::kTypeId);
    Place(*bare, kBox, 0, nullptr);
    EXPECT_TRUE(bare->KeyMapIsEmpty());
    EXPECT_EQ(bare->KeyTest('#', hit_bits::kKeyDown, results), hit_bits::kKeyDown);
    EXPECT_EQ(Call(*bare, 288).GetType(), ScriptValueType::kNone);
    // Typing works without a font, and the text still counts as one line.
    Key(*bare, 'x');
    EXPECT_EQ(bare->Text().View(), "x");
    EXPECT_EQ(bare->LineCount(), 1);
}

TEST_F(TextActorTest, KeyMapMethodsMapRangesAndTheirQueriesAnswer) {
    TextActor* text = AddText(kBox, "");
    // The range moves as a whole: 65 to 70 become 97 to 102, so 66 answers 98.
    Call(*text, 343, {Number(65), Number(70), Number(97)});
    EXPECT_EQ(Call(*text, 342, {Number(66)}).GetFloat(), 98);
    EXPECT_EQ(Call(*text, 342, {Number('#')}).GetFloat(), '#') << "no entry: the argument";
    EXPECT_EQ(Call(*text, 342, {ScriptValue::OfPtok('#')}).GetFloat(), 0) << "a token without an entry";
    EXPECT_TRUE(Call(*text, 344, {Number(70)}).IsTrue());
    // Method 345 with false takes the entry out of the map again; with true it adds one.
    Call(*text, 345, {Number(70), ScriptValue::OfBool(0)});
    EXPECT_FALSE(Call(*text, 344, {Number(70)}).IsTrue());
    // A range up to the last code ends.
    Call(*text, 343, {Number(65530), Number(65535), Number(0)});
    // 65535 is the largest 16-bit code. A 16-bit counter would wrap to 0 after it and go round for
    // ever, so getting this far shows that the range ended.
    EXPECT_TRUE(Call(*text, 344, {Number(65535)}).IsTrue());
    EXPECT_TRUE(Call(*text, 344, {Number(-1)}).IsTrue()) << "-1 is code 65535";
}

TEST_F(TextActorTest, Method290AnswersBySelectorAndArgumentCount) {
    TextActor* text = AddText(kBox, "ab\ncd");
    EXPECT_EQ(Call(*text, 290).GetString().View(), "ab\ncd");
    // Selector 0 accepts a second argument and still answers the text, while selector 2 with a
    // second argument answers nothing.
    EXPECT_EQ(Call(*text, 290, {Number(0), Number(5)}).GetString().View(), "ab\ncd");
    // Selector 1 gives 5 for the characters of "ab\ncd", and selector 2 gives 2 for its lines.
    EXPECT_EQ(Call(*text, 290, {Number(1)}).GetFloat(), 5);
    EXPECT_EQ(Call(*text, 290, {Number(2)}).GetFloat(), 2);
    EXPECT_EQ(Call(*text, 290, {Number(3)}).GetType(), ScriptValueType::kNone);
    EXPECT_EQ(Call(*text, 290, {Number(2), Number(0)}).GetType(), ScriptValueType::kNone);
    Call(*text, 291, {ScriptValue::OfString("xyz")});
    EXPECT_EQ(text->Text().View(), "xyz");
    EXPECT_EQ(text->Caret(), 3);
    // A string replaces the text and puts the caret at its end; a number goes in at the caret like
    // a key.
    Call(*text, 291, {Number('q')});
    EXPECT_EQ(text->Text().View(), "xyzq") << "a number is typed";
    Call(*text, 296, {Number(99)});
    EXPECT_EQ(Call(*text, 295).GetFloat(), 4) << "clamped to the length";
}

TEST_F(TextActorTest, TheTextParameterLosesOneQuoteAtEachEnd) {
    // A lone quote is both the first and the last character and must be removed only once. Quotes
    // inside the text stay.
    const std::pair<const char*, const char*> rows[] = {
        {"\"abc\"", "abc"}, {"\"", ""}, {"\"\"", ""}, {"abc\"", "abc"}, {"\"abc", "abc"}, {"a\"b", "a\"b"},
    };
    for (const auto& [given, kept] : rows) {
        TextActor* text = Make<TextActor>(TextActor::kTypeId);
        FieldWriter list(kOrder);
        list.Int16(TextActor::kTextParameter).String(given);
        test_support::ReadParameterList(*text, list);
        EXPECT_EQ(text->Text().View(), kept) << given;
    }
}

TEST_F(TextActorTest, NormalisingMapsTheTextAndCutsItToTheBoxUnderTheWidthLimit) {
    FieldWriter params(kOrder);
    params.Int16(TextActor::kWidthLimitParameter);
    params.Int16(TextActor::kMappedKeyRangeParameter).Int16('A').Int16('C').Int16('x');
    TextActor* text = AddText(kBox, "ABCabcdefghijklmnop", params);
    // The mapping turns "ABC" into "xyz" before the cut. Thirteen letters make 91 + 8 = 99 and one
    // more would make 106; the cut also falls short of the usual 16 characters, so it was the
    // width that made it.
    EXPECT_EQ(text->Text().View(), "xyzabcdefghij") << "13 characters and 8 stay below 100";
    EXPECT_EQ(text->Caret(), 13);
}

TEST_F(TextActorTest, EscapesSwitchFontsAndTakeNoWidth) {
    TextActor* text = AddText(kBox, "");
    FontActor* narrow = Make<FontActor>(FontActor::kTypeId);
    // The narrow 'a' advances only 2 pixels, but it is 14 high with its baseline at 10, like the
    // main font's lines, so switching fonts does not move the baselines.
    test_support::DeliverChunk(*narrow, GlyphChunkBody(kOrder, 'a', 0, 10, 7, PixelGrid(2, 14, 5)));
    narrow->Activate();
    // The escape is a backslash and the letter n, two characters, and not a line break.
    Call(*text, 441, {ScriptValue::OfString("\\n"), ScriptValue::OfActorId(narrow->Id())});
    EXPECT_EQ(text->Text().View(), "\\n") << "the escape becomes the whole text";
    Call(*text, 291, {ScriptValue::OfString("aa\\naa\\paa")});
    std::vector<ResolvedEscape> escapes = {{"\\p", font}, {"\\n", narrow}};
    const TextLayout layout("aa\\naa\\paa", font, escapes, TextLayout::Box{kBox});
    // TextWidth starts from this font and moves the pointer on at each escape it passes. It ends
    // at the main font again because "\\p" comes last.
    const FontActor* current = font;
    EXPECT_EQ(layout.TextWidth(0, layout.Length(), current), 7 + 7 + 2 + 2 + 7 + 7);
    EXPECT_EQ(layout.CountEscapeChars(), 4);
    EXPECT_EQ(current, font);
    // The first two letters fill 14 pixels and the narrow ones 2 each, so offset 17 lies in the
    // second narrow 'a'. Its index is 5 because the escape's two characters count as indices
    // although they take no width.
    EXPECT_EQ(text->CharIndexAt(Point(kBox.x + 4 + 14 + 3, kBox.y + 14)), 5) << "the second narrow 'a'";
    EXPECT_EQ(text->CharIndexAt(Point(kBox.x + 4 + 1, kBox.y + 14)), 0);
    EXPECT_EQ(text->CharIndexAt(Point(kBox.x + 4 + 8, kBox.y + 14)), 1);
    EXPECT_EQ(text->CharIndexAt(Point(kBox.x + 4 + 1, kBox.y + 40)), 0) << "below every line";
}

TEST_F(TextActorTest, TheCaretAfterAFinalLineBreakShowsAtTheStartOfTheNextLine) {
    FieldWriter params(kOrder);
    params.Int16(TextActor::kCaretShownParameter);
    AddText(Rect(100, 100, 100, 100), "ab\n", params);
    const platform::RecordedFrame& frame = Redraw();
    // The caret stands on the second line's baseline (114 + 16), 10 rows above it, at the pen of an empty line.
    EXPECT_EQ(frame.IndexAt(104, 130 - 10), test_support::kCaretColour);
    // The caret's 14 rows run from 120 to 133, so this is its last row, one column further right.
    EXPECT_EQ(frame.IndexAt(105, 130 + 3), test_support::kCaretColour);
    EXPECT_NE(frame.IndexAt(104 + 14 - 1, 114 - 10), test_support::kCaretColour) << "not after the 'b'";
}

TEST_F(TextActorTest, AlignedTextsAndTheirCaretsDrawAsBefore) {
    const test_support::GoldenFrame golden[] = {
        {"left, caret inside", 0xe9f1247440aa9039ull},
        {"centre, caret at the end", 0x152f082a5f623fabull},
        {"right, two lines, caret at the end", 0xf4cbe86d84208f6dull},
    };
    struct Row {
        uint16_t horizontal;
        const char* text;
        int32_t caret;
    };
    // The rows match the golden frames by index, so both lists must keep the same order. The last
    // text makes two lines: the limit is 120 - 8 = 112, which a sixteenth character of 7 pixels
    // would reach.
    const Row rows[] = {
        {text_alignment::kLeft, "abc def", 4},
        {text_alignment::kCentre, "hello", 5},
        {text_alignment::kRight, "abcdefghijklmnopqrs", 19},
    };
    FieldWriter params(kOrder);
    params.Int16(TextActor::kCaretShownParameter);
    params.Int16(TextActor::kMaxLengthParameter).Int16(40);
    TextActor* text = AddText(Rect(200, 150, 120, 60), "", params);
    AddPainted(Rect(190, 140, 140, 80), 3, 10);  // a backdrop behind the text
    for (size_t i = 0; i < std::size(rows); ++i) {
        Call(*text, 332, {ScriptValue::OfPtok(rows[i].horizontal)});
        Call(*text, 291, {ScriptValue::OfString(rows[i].text)});
        // This must follow the new text, which puts the caret at its end.
        Call(*text, 296, {Number(rows[i].caret)});
        test_support::ExpectGoldenFrame(Redraw(), golden[i]);
    }
}

}  // namespace
}  // namespace vardo
