/*
 * Drives a Dialog directly, with no window or loop, by handing it inputs and looking at the
 * commands, focus and picture that result. The fixture lays out one button of each state, and its
 * helpers reduce an input to the id of the button it pressed, or to nothing. Focus and a held
 * mouse button carry over from one input to the next, so the order of lines within a test matters.
 */
#include "platform/dialogs/dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/block_fonts.h"
#include "tests/support/golden_frames.h"

namespace vardo::platform {
namespace {

using test_support::BlockFont;

// Fixed-size block letters keep the painted frames independent of the fonts installed on the
// machine.
DialogFont BlockDialogFont() { return DialogFont(std::make_shared<BlockFont>("Block", 12, false, false)); }

// Buttons 1 (the default), 3000, 1011 (disabled), 3006 (hidden) and 2, in
// that order, with a line of text and a picture between them.
class DialogTest : public ::testing::Test {
protected:
    // The order of these calls is the Tab order the tests expect. The boxes matter too: the clicks
    // below use coordinates picked to fall inside or just outside them.
    DialogTest() : dialog_(101, BlockDialogFont(), "Title") {
        dialog_.SetClientSize(200, 120);
        dialog_.AddButton(1, {10, 10, 50, 20}, "Play", true);
        dialog_.AddStaticText(1013, {10, 40, 180, 15}, "Status");
        dialog_.AddButton(3000, {70, 10, 50, 20}, "Help");
        dialog_.AddButton(1011, {10, 90, 50, 20}, "Setup").Enable(false);
        dialog_.AddPictureArea(108, {130, 10, 20, 20}, [](TrueColourPicture& picture, const PixelRect& area) {
            picture.Fill(area, Rgb(200, 0, 0));
        });
        dialog_.AddButton(3006, {70, 90, 50, 20}, "Uninstall").Show(false);
        dialog_.AddButton(2, {130, 90, 50, 20}, "Exit");
    }

    // Nothing means the input sent no command; a command with a code other than kClicked fails the
    // test here.
    std::optional<int32_t> Pressed(const DialogInput& input) {
        const std::optional<DialogCommand> command = dialog_.HandleInput(input);
        if (!command) return std::nullopt;
        EXPECT_EQ(command->code, kClicked);
        return command->id;
    }
    std::optional<int32_t> Key(DialogKey key, bool shift = false) { return Pressed(DialogInput::Key(key, shift)); }
    // Taking separate press and release points lets a test slide off the button before letting go.
    std::optional<int32_t> Click(int32_t x, int32_t y, int32_t release_x, int32_t release_y) {
        EXPECT_EQ(Pressed(DialogInput::MouseDown(x, y)), std::nullopt) << "a press alone sends nothing";
        return Pressed(DialogInput::MouseUp(release_x, release_y));
    }

    Dialog dialog_;
};

TEST_F(DialogTest, TabMovesOverTheUsableButtonsAround) {
    EXPECT_EQ(dialog_.Focus(), kNoFocus);
    std::vector<int32_t> forwards;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Key(DialogKey::kTab), std::nullopt);
        forwards.push_back(dialog_.Focus());
    }
    EXPECT_EQ(forwards, (std::vector<int32_t>{1, 3000, 2, 1})) << "past the disabled, hidden and static ones";
    std::vector<int32_t> backwards;
    // Starting from button 1, the first step back wraps round to 2.
    for (int i = 0; i < 3; ++i) {
        Key(DialogKey::kTab, true);
        backwards.push_back(dialog_.Focus());
    }
    EXPECT_EQ(backwards, (std::vector<int32_t>{2, 3000, 1}));

    dialog_.ClearFocus();
    Key(DialogKey::kTab, true);
    EXPECT_EQ(dialog_.Focus(), 2) << "from nowhere, Shift-Tab goes to the last";
    EXPECT_FALSE(dialog_.SetFocus(1011)) << "a disabled button takes no focus";
    EXPECT_FALSE(dialog_.SetFocus(1013)) << "nor does text";
    // A refused SetFocus leaves the earlier focus where it was.
    EXPECT_EQ(dialog_.Focus(), 2);
}

TEST_F(DialogTest, EnterSpaceAndEscPressTheirButtons) {
    EXPECT_EQ(Key(DialogKey::kEnter), 1) << "no focus: the default button";
    EXPECT_EQ(Key(DialogKey::kSpace), std::nullopt) << "no focus: Space presses nothing";
    EXPECT_EQ(Key(DialogKey::kEscape), 2);
    EXPECT_EQ(Pressed(DialogInput::Close()), 2);

    // With a focus set, Enter goes to that button instead of the default.
    ASSERT_TRUE(dialog_.SetFocus(3000));
    EXPECT_EQ(Key(DialogKey::kEnter), 3000) << "the focused button";
    EXPECT_EQ(Key(DialogKey::kSpace), 3000);
    EXPECT_EQ(Key(DialogKey::kOther), std::nullopt);
    EXPECT_EQ(Pressed(DialogInput::Text("x")), std::nullopt);

    dialog_.ClearFocus();
    // Enter does not pass on to another usable button when the default is disabled; it sends
    // nothing.
    dialog_.Find(1)->Enable(false);
    EXPECT_EQ(Key(DialogKey::kEnter), std::nullopt) << "a disabled default button";
    dialog_.Find(2)->Enable(false);
    EXPECT_EQ(Key(DialogKey::kEscape), std::nullopt) << "a disabled cancel button";
    EXPECT_EQ(Pressed(DialogInput::Close()), std::nullopt);
}

TEST_F(DialogTest, APressAndAReleaseOnTheSameUsableButtonPressIt) {
    // Button 3000 covers x from 70 to 120 and y from 10 to 30, so both points lie inside and the
    // release need not be where the press was. Below, y = 35 is just under it.
    EXPECT_EQ(Click(80, 15, 110, 25), 3000);
    EXPECT_EQ(dialog_.Focus(), 3000) << "the press gave it the focus";
    EXPECT_EQ(Click(80, 15, 20, 15), std::nullopt) << "released over another button";
    EXPECT_EQ(Click(80, 15, 80, 35), std::nullopt) << "released beside it";
    EXPECT_EQ(Click(20, 95, 20, 95), std::nullopt) << "a disabled button";
    EXPECT_EQ(Click(80, 95, 80, 95), std::nullopt) << "a hidden button";
    EXPECT_EQ(Click(5, 5, 5, 5), std::nullopt) << "no control";
    EXPECT_EQ(Pressed(DialogInput::MouseUp(20, 15)), std::nullopt) << "a release alone";

    // A button that goes while the mouse is held on it is not pressed.
    EXPECT_EQ(Pressed(DialogInput::MouseDown(140, 95)), std::nullopt);
    dialog_.Find(2)->Enable(false);
    EXPECT_EQ(dialog_.Focus(), kNoFocus) << "a disabled button loses the focus";
    // Enabling the button again before the release shows that disabling it dropped the press for
    // good; otherwise the release would find a usable button and press it.
    dialog_.Find(2)->Enable(true);
    EXPECT_EQ(Pressed(DialogInput::MouseUp(140, 95)), std::nullopt);
}

TEST_F(DialogTest, PaintingDrawsTheSystemsButtonsAndTextCutAtTheirBoxes) {
    // The box is 60 by 30 pixels: ten 6-pixel letters across and two 15-pixel lines down, too
    // little for the whole sentence.
    dialog_.AddStaticText(5000, {10, 62, 60, 30}, "wrapped words over lines and cut", true);
    dialog_.AddStaticText(5001, {80, 62, 40, 15}, "one line cut at its box");
    dialog_.Find(1013)->SetText("");
    test_support::ExpectGoldenFrame(dialog_.Paint(), {"no focus: the default framed", 0xf501d4c4055fb4aeull});
    // Painting settles the dialog's pending change, and moving the focus below raises a new one. A
    // caller can therefore skip repainting while this is false.
    EXPECT_FALSE(dialog_.NeedsPaint());

    ASSERT_TRUE(dialog_.SetFocus(3000));
    EXPECT_TRUE(dialog_.NeedsPaint());
    test_support::ExpectGoldenFrame(dialog_.Paint(), {"focus on Help", 0xac1755a1af073b0aull});

    // No release follows, so the picture catches the button while it is held.
    dialog_.HandleInput(DialogInput::MouseDown(140, 95));
    test_support::ExpectGoldenFrame(dialog_.Paint(), {"Exit held down", 0x801f96fea1f0d526ull});
}

}  // namespace
}  // namespace vardo::platform
