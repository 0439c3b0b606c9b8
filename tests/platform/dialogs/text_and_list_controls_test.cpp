// The text view, the edit field, the list box and the group box, through
// the dialog's own input path, over the block font (6 px a character, 15 px
// a line).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/edit_field.h"
#include "platform/dialogs/list_box.h"
#include "platform/dialogs/text_view.h"
#include "platform/sdl/sdl_dialogs.h"
#include "tests/support/block_fonts.h"
#include "tests/support/golden_frames.h"

namespace vardo::platform {
namespace {

// Every character advances 6 px, so the tests can work out positions by hand: character n of a
// line starts 6 × n px from the text's left edge.
DialogFont BlockDialogFont() { return DialogFont(std::make_shared<test_support::BlockFont>("Block", 12, false, false)); }

constexpr int32_t kView = 10;
constexpr int32_t kEdit = 20;
constexpr int32_t kList = 30;

// Ten numbered lines in a view four lines high, an edit field 100 px wide
// (96 inside its border and margin: 16 characters), and a list of six items
// five high.
class TextAndListControlsTest : public ::testing::Test {
protected:
    // The dialog owns the controls. The pointers kept here are taken from what Add returns, so
    // they last only as long as dialog_ does.
    TextAndListControlsTest() : dialog_(1, BlockDialogFont()) {
        dialog_.SetClientSize(320, 200);
        std::string text;
        // The CR LF goes before each line but the first, so the text does not end in a line break
        // and the count is exactly ten.
        for (int line = 0; line < 10; ++line) text += (line > 0 ? "\r\n" : "") + std::string("line ") + std::to_string(line);
        view_ = &dialog_.Add(std::make_unique<TextView>(kView, PixelRect{10, 10, 150, 64}, text));
        edit_ = &dialog_.Add(std::make_unique<EditField>(kEdit, PixelRect{10, 90, 100, 20}, true));
        // 79 px less the 2 px border above and below is 75, five items of 15 px. The sixth item is
        // what brings the scroll bar.
        list_ = &dialog_.Add(std::make_unique<ListBox>(kList, PixelRect{180, 10, 120, 79}, true));
        for (const char* item : {"[pear]", "[Apple]", "[..]", "[banana]", "[cherry]", "[date]"}) list_->AddItem(item);
        // Each notice stores the text as it stands after that change, so the tests can check both
        // how many notices came and in what order.
        edit_->on_change = [this](EditField& field) { changes_.push_back(field.Text()); };
    }

    std::optional<DialogCommand> Input(const DialogInput& input) { return dialog_.HandleInput(input); }
    std::optional<DialogCommand> Key(DialogKey key, bool shift = false) { return Input(DialogInput::Key(key, shift)); }
    // Both halves of the click are always sent, whichever one yields the command. The press's
    // command wins, and the release's is returned only if the press gave none.
    std::optional<DialogCommand> Click(int32_t x, int32_t y) {
        const std::optional<DialogCommand> down = Input(DialogInput::MouseDown(x, y));
        const std::optional<DialogCommand> up = Input(DialogInput::MouseUp(x, y));
        return down ? down : up;
    }

    Dialog dialog_;
    TextView* view_;
    EditField* edit_;
    ListBox* list_;
    std::vector<std::string> changes_;
};

TEST_F(TextAndListControlsTest, TheTextViewEndsLinesAtCrLfAndScrollsByKeysWheelAndItsBar) {
    ASSERT_EQ(view_->Lines().size(), 10u);
    EXPECT_EQ(view_->Lines()[9], "line 9");
    EXPECT_EQ(view_->LinesInView(), 4);
    // Key inputs carry no position, so the view needs the focus before the key steps below can
    // reach it.
    ASSERT_TRUE(dialog_.SetFocus(kView));
    // Each step starts from where the one before left the view, so the rows cannot be reordered.
    // Ten lines less the four in view make 6 the last first line: Page Down goes from 1 to 5, then
    // only to 6. A wheel step is three lines, so -1 goes from 0 to 3, and 5, which would be 15
    // lines up, stops at 0.
    struct Step {
        DialogInput input;
        int32_t first_line;
    };
    // The bar is 16 px on the right, inside the 2 px border: arrows 16 px
    // high at y 12 and 56, the track between.
    const std::vector<Step> steps{
        {DialogInput::Key(DialogKey::kDown), 1},      {DialogInput::Key(DialogKey::kPageDown), 5},
        {DialogInput::Key(DialogKey::kPageDown), 6},  {DialogInput::Key(DialogKey::kUp), 5},
        {DialogInput::Key(DialogKey::kHome), 0},      {DialogInput::Key(DialogKey::kUp), 0},
        {DialogInput::Wheel(-1, 50, 30), 3},          {DialogInput::Wheel(5, 50, 30), 0},
        {DialogInput::Key(DialogKey::kEnd), 6},       {DialogInput::MouseDown(150, 14), 5},
        {DialogInput::MouseUp(150, 14), 5},           {DialogInput::MouseDown(150, 68), 6},
        {DialogInput::MouseUp(150, 68), 6},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        Input(steps[i].input);
        EXPECT_EQ(view_->FirstLine(), steps[i].first_line) << "step " << i;
    }
}

TEST_F(TextAndListControlsTest, TheTextViewsThumbFollowsTheDragWithinItsTrack) {
    Key(DialogKey::kHome);
    // Track 12 + 16 = 28 to 56 (28 px); the thumb 28 × 4 / 10 = 11 px, so it
    // travels 17 px over six lines.
    Input(DialogInput::MouseDown(150, 30));
    // The drag counts from the press at y 30, not from the thumb's top at 28, so 17 px down is the
    // thumb's whole travel and shows the last first line, 6.
    Input(DialogInput::MouseMove(150, 30 + 17));
    EXPECT_EQ(view_->FirstLine(), 6);
    // 8 px of the 17 over six lines is 8 × 6 / 17 = 2.8, which has to round to 3; cutting the
    // fraction off would give 2.
    Input(DialogInput::MouseMove(150, 30 + 8));
    EXPECT_EQ(view_->FirstLine(), 3);
    // The pointer is now far outside the view and the dialog, yet the move must still reach the
    // control where the drag began.
    Input(DialogInput::MouseMove(150, -100));
    EXPECT_EQ(view_->FirstLine(), 0) << "held to the track";
    Input(DialogInput::MouseUp(150, 0));
    Input(DialogInput::MouseMove(150, 47));
    EXPECT_EQ(view_->FirstLine(), 0) << "a move with the button up drags nothing";
}

TEST_F(TextAndListControlsTest, TheTextViewWrapsLongParagraphsAtWords) {
    // "one two three four" is 18 characters; with " five" it would be 23, over the 21 that fit.
    // The empty paragraph between the two line breaks keeps a line of its own.
    view_->SetText("one two three four five six seven\r\n\r\nend");
    // 150 − 4 (border) − 16 (bar) − 2 (margin) = 128 px: 21 characters.
    EXPECT_EQ(view_->Lines(), (std::vector<std::string>{"one two three four", "five six seven", "", "end"}));
    // A word longer than a line (a licence without blanks) breaks where it no
    // longer fits, so that none of it is out of reach.
    view_->SetText("ab " + std::string(50, 'w') + " cd");
    // The 50 letters split as 21 + 21 + 8. The long word starts on a fresh line instead of filling
    // the one with "ab", and "cd" does not join the last piece although 8 + 1 + 2 = 11 characters
    // would fit.
    EXPECT_EQ(view_->Lines(),
              (std::vector<std::string>{"ab", std::string(21, 'w'), std::string(21, 'w'), std::string(8, 'w'), "cd"}));
}

TEST_F(TextAndListControlsTest, TheEditFieldTypesInCapitalsOneNoticeACharacter) {
    ASSERT_TRUE(dialog_.SetFocus(kEdit));
    // Typing gives the dialog no command; the notices come through on_change, five of them for
    // this one input of five characters.
    EXPECT_EQ(Input(DialogInput::Text("c:\\ab")), std::nullopt);
    EXPECT_EQ(edit_->Text(), "C:\\AB");
    EXPECT_EQ(changes_, (std::vector<std::string>{"C", "C:", "C:\\", "C:\\A", "C:\\AB"}));
    EXPECT_EQ(edit_->Caret(), 5);
    // One input carries both a letter and a control byte: the byte alone is dropped, and é is
    // still taken and raised to É.
    Input(DialogInput::Text("é\x01"));
    EXPECT_EQ(edit_->Text(), "C:\\ABÉ") << "the set's own letters too; control characters are not taken";
}

TEST_F(TextAndListControlsTest, TheEditFieldsKeysMoveTheCaretAndEditTheSelection) {
    edit_->SetEditText("ABCDEF");
    EXPECT_EQ(edit_->Caret(), 0) << "a text set puts the caret at its start";
    ASSERT_TRUE(dialog_.SetFocus(kEdit));
    // start and end are the selection's bounds in ascending order, whichever way it was made. They
    // are equal when nothing is selected, and then both are the caret.
    struct Step {
        DialogInput input;
        std::string text;
        int32_t start, end;
    };
    // Two Shift+Left from 4 select 2 to 4, "CD", and the typed x replaces them, leaving the caret
    // at 3. Right with 0 to 3 selected only drops the selection and puts the caret at its end. The
    // Space key leaves the text alone, since characters come in as Text inputs.
    const std::vector<Step> steps{
        {DialogInput::Key(DialogKey::kEnd), "ABCDEF", 6, 6},
        {DialogInput::Key(DialogKey::kBackspace), "ABCDE", 5, 5},
        {DialogInput::Key(DialogKey::kLeft), "ABCDE", 4, 4},
        {DialogInput::Key(DialogKey::kLeft, true), "ABCDE", 3, 4},
        {DialogInput::Key(DialogKey::kLeft, true), "ABCDE", 2, 4},
        {DialogInput::Text("x"), "ABXE", 3, 3},
        {DialogInput::Key(DialogKey::kHome), "ABXE", 0, 0},
        {DialogInput::Key(DialogKey::kBackspace), "ABXE", 0, 0},
        {DialogInput::Key(DialogKey::kDelete), "BXE", 0, 0},
        {DialogInput::Key(DialogKey::kEnd, true), "BXE", 0, 3},
        {DialogInput::Key(DialogKey::kRight), "BXE", 3, 3},
        {DialogInput::Key(DialogKey::kDelete), "BXE", 3, 3},
        {DialogInput::Key(DialogKey::kSpace), "BXE", 3, 3},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        Input(steps[i].input);
        EXPECT_EQ(edit_->Text(), steps[i].text) << "step " << i;
        EXPECT_EQ(edit_->SelectionStart(), steps[i].start) << "step " << i;
        EXPECT_EQ(edit_->SelectionEnd(), steps[i].end) << "step " << i;
    }
    // Backspace at 0, Delete at the end and the Space key change nothing and so add no notice.
    EXPECT_EQ(changes_.size(), 4u) << "the set, the typing, and the Backspace and the Delete that changed something";
}

TEST_F(TextAndListControlsTest, TheEditFieldScrollsSidewaysToKeepTheCaretInViewAndAClickPlacesIt) {
    ASSERT_TRUE(dialog_.SetFocus(kEdit));
    Input(DialogInput::Text("ABCDEFGHIJKLMNOPQRST"));
    // The caret is at 20. From character 5 it stands 15 × 6 = 90 px in, inside the 96; from 4 it
    // would stand at 96, the very edge.
    EXPECT_EQ(edit_->FirstShown(), 5) << "16 characters fit before the caret";
    // Home has to come before the click: with the text still scrolled by 5, the same x would fall
    // on a later character.
    Key(DialogKey::kHome);
    EXPECT_EQ(edit_->FirstShown(), 0);
    // The text starts at x 13: the boundary nearest x 13 + 6 × 3 + 2 is 3.
    Click(13 + 6 * 3 + 2, 100);
    EXPECT_EQ(edit_->Caret(), 3);
    // The press fixes one end of the selection at 3 and the move takes the other to x 49, 36 px
    // into the text, which is boundary 6.
    Input(DialogInput::MouseDown(13 + 6 * 3 + 2, 100));
    Input(DialogInput::MouseMove(13 + 6 * 6, 100));
    Input(DialogInput::MouseUp(13 + 6 * 6, 100));
    EXPECT_EQ(edit_->SelectionStart(), 3);
    EXPECT_EQ(edit_->SelectionEnd(), 6) << "a drag selects";
    // Tab leaves the field and Shift+Tab comes back, so the selection of 3 to 6 is replaced by all
    // 20 characters.
    Key(DialogKey::kTab);
    Key(DialogKey::kTab, true);
    EXPECT_EQ(dialog_.Focus(), kEdit);
    EXPECT_EQ(edit_->SelectionEnd() - edit_->SelectionStart(), 20) << "Tab into the field selects it all";
}

TEST_F(TextAndListControlsTest, TheListBoxSortsWithoutCaseAndTellsEachSelectionTheUserMakes) {
    EXPECT_EQ(list_->Items(),
              (std::vector<std::string>{"[..]", "[Apple]", "[banana]", "[cherry]", "[date]", "[pear]"}));
    EXPECT_EQ(list_->ItemsInView(), 5);
    const DialogCommand selected{kList, kSelectionChanged};
    // Items are 15 px from y 12.
    EXPECT_EQ(Click(200, 12 + 15 * 2 + 3), selected);
    EXPECT_EQ(list_->Selection(), 2);
    EXPECT_EQ(Click(200, 12 + 15 * 2 + 3), selected) << "a click tells again";
    EXPECT_EQ(dialog_.Focus(), kList);
    EXPECT_EQ(Key(DialogKey::kDown), selected);
    EXPECT_EQ(Key(DialogKey::kEnd), selected);
    EXPECT_EQ(list_->Selection(), 5);
    // With five items in view, item 5 is visible at the earliest when item 1 is the first shown.
    EXPECT_EQ(list_->FirstShown(), 1) << "scrolled to show it";
    EXPECT_EQ(Key(DialogKey::kDown), std::nullopt) << "no change, no notice";
    // Page Up goes from 5 to 1, four items, one fewer than the view holds.
    EXPECT_EQ(Key(DialogKey::kPageUp), selected);
    EXPECT_EQ(list_->Selection(), 1);
    list_->SetSelection(4);
    EXPECT_EQ(list_->Selection(), 4);
    list_->Clear();
    EXPECT_EQ(list_->Selection(), ListBox::kNoSelection);
    EXPECT_EQ(Click(200, 20), std::nullopt) << "nothing to select";
}

TEST_F(TextAndListControlsTest, TheListBoxScrollsByItsBarAndTheWheelOnlyWhenItemsOverflow) {
    // The bar: x 282 to 298, its arrows at y 12 and 71.
    Click(290, 80);
    EXPECT_EQ(list_->FirstShown(), 1);
    Input(DialogInput::Wheel(1, 200, 40));
    EXPECT_EQ(list_->FirstShown(), 0);
    EXPECT_EQ(list_->ItemRect(5), PixelRect{}) << "out of view";
    list_->ScrollIntoView(5);
    // Item 5 is now in the last of the five rows, at y 72. Its width is 120 less the 4 px of
    // border and the 16 px bar; without the bar it is 116, as checked below.
    EXPECT_EQ(list_->ItemRect(5), (PixelRect{182, 12 + 15 * 4, 100, 15}));
    list_->Clear();
    list_->AddItem("[one]");
    EXPECT_EQ(list_->ItemRect(0).width, 116) << "no bar while everything fits";
}

TEST_F(TextAndListControlsTest, PaintingDrawsEachControlInTheSystemsLook) {
    dialog_.Add(std::make_unique<GroupBox>(40, PixelRect{10, 120, 300, 60}, "Folder"));
    edit_->SetEditText("C:\\PELLAM");
    dialog_.SetFocus(kEdit);
    list_->SetSelection(1);
    Key(DialogKey::kPageDown);
    // All the state is set up before this one Paint, so a single frame covers the group box, the
    // field with its text and focus, and the list with an item selected.
    test_support::ExpectGoldenFrame(dialog_.Paint(), {"controls", 0x3db9b89325beb254ull});
}

TEST_F(TextAndListControlsTest, AClickInAGroupBoxReachesTheButtonInside) {
    dialog_.Add(std::make_unique<GroupBox>(40, PixelRect{10, 120, 300, 60}, "Folder"));
    // The button lies wholly inside the box, which was added first and covers the same point. The
    // click must go past the box to the button, while a click on the box alone gives no command.
    dialog_.AddButton(3, {200, 140, 50, 20}, "Browse");
    EXPECT_EQ(Click(210, 150), (DialogCommand{3, kClicked}));
    EXPECT_EQ(Click(20, 150), std::nullopt);
}

// SDL's dummy drivers: the pointer's moves and the wheel reach the window.
TEST(SdlDialogInputTest, MovesAndTheWheelGoThroughSdlsQueue) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string why_not;
    // SDL reads the driver's name when its video starts, so the variable has to be set before this
    // call.
    const std::unique_ptr<SdlDialogSystem> system = SdlDialogSystem::Open(&why_not);
    ASSERT_NE(system, nullptr) << why_not;
    const std::unique_ptr<DialogWindow> window = system->OpenWindow("wheel", 100, 100);
    ASSERT_NE(window, nullptr);
    window->PushUserInput(DialogInput::MouseMove(30, 40));
    window->PushUserInput(DialogInput::Wheel(-2, 60, 70));
    // The pushed inputs pass through SDL's event queue, and the pump has to run before TakeInput
    // can hand them out.
    system->Pump();
    std::vector<std::string> seen;
    while (const std::optional<DialogInput> input = window->TakeInput()) {
        if (input->kind == DialogInput::Kind::kMouseMove) {
            seen.push_back("move " + std::to_string(input->x) + "," + std::to_string(input->y));
        }
        if (input->kind == DialogInput::Kind::kWheel) {
            seen.push_back("wheel " + std::to_string(input->wheel) + " at " + std::to_string(input->x) + "," +
                           std::to_string(input->y));
        }
    }
    // Two inputs were pushed and three come out: the wheel is preceded by a move to the place
    // where it turned.
    EXPECT_EQ(seen, (std::vector<std::string>{"move 30,40", "move 60,70", "wheel -2 at 60,70"}));
}

}  // namespace
}  // namespace vardo::platform
