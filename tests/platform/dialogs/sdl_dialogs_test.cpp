#include "platform/sdl/sdl_dialogs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/modal_dialog.h"
#include "platform/message_boxes.h"
#include "tests/support/block_fonts.h"
#include "tests/support/recording_message_boxes.h"

namespace vardo::platform {
namespace {

// SDL's dummy drivers: windows without a display, input only as pushed.
class SdlDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The driver is named before Open because SDL reads the variable when its video part
        // starts. A failed assertion here keeps the test body from running with a null system.
        std::string why_not;
        system_ = SdlDialogSystem::Open(&why_not);
        ASSERT_NE(system_, nullptr) << why_not;
    }

    std::unique_ptr<SdlDialogSystem> system_;
};

class TypingHandler final : public DialogHandler {
public:
    void OnCommand(ModalDialog& dialog, const DialogCommand& command) override {
        commands.push_back(command.id);
        // The dialog's exit code is the number of commands so far, the cancel itself included, so
        // Run's result also shows whether one was lost or doubled.
        if (command.id == kCancelCommand) dialog.End(static_cast<int>(commands.size()));
    }
    std::vector<int32_t> commands;
};

TEST_F(SdlDialogsTest, InputPushedAsTheUsersGoesThroughSdlsQueueToItsWindow) {
    Dialog dialog(101, DialogFont(std::make_shared<test_support::BlockFont>("Block", 12, false, false)), "Über");
    dialog.SetClientSize(200, 60);
    dialog.AddButton(1, {10, 10, 80, 30}, "Play", true);
    dialog.AddButton(3000, {110, 10, 80, 30}, "Help");
    DialogLoop loop(*system_);
    loop.SetWindowIcon(TrueColourPicture(48, 48, Rgb(0, 128, 0)));
    TypingHandler handler;
    test_support::RecordingMessageBoxes boxes;
    ScopedMessageBoxes installed(boxes);
    int step = 0;
    loop.SetIdleHook([&](DialogLoop& running) {
        ModalDialog& top = *running.Top();
        DialogWindow& window = *top.Window();
        switch (step++) {
            case 0:
                // The point (150, 25) lies inside Help, which covers x from 110 to 190; the press
                // also gives Help the focus that the next step checks.
                window.PushUserInput(DialogInput::MouseDown(150, 25));
                window.PushUserInput(DialogInput::MouseUp(150, 25));
                break;
            case 1:
                EXPECT_EQ(top.Contents().Focus(), 3000);
                // Shift-Tab moves the focus from Help back to Play, so Space presses button 1. The
                // text between them goes to a dialog made of buttons alone and sends no command.
                window.PushUserInput(DialogInput::Key(DialogKey::kTab, true));
                window.PushUserInput(DialogInput::Text("ß and more than thirty-one bytes of typed text"));
                window.PushUserInput(DialogInput::Key(DialogKey::kSpace));
                break;
            case 2:
                // The wait cursor, minimising and raising have no result to check here; the window
                // must still take input afterwards.
                top.SetWaitCursor(true);
                top.SetWaitCursor(false);
                top.Minimise();
                top.Raise();
                EXPECT_EQ(top.ShowMessageBox(MessageBoxKind::kRetryCancel, "Caption", "Text"),
                          MessageBoxAnswer::kCancel);
                // Play has the focus and is also the default. Disabling it takes away both,
                // leaving Enter with nothing to press.
                top.Contents().Find(1)->Enable(false);
                window.PushUserInput(DialogInput::Key(DialogKey::kEnter));
                // The dialog has no button 2, yet closing it still sends the cancel command. In
                // the Dialog tests a button 2 that exists but is disabled stops it.
                window.PushUserInput(DialogInput::Close());
                break;
            default:
                break;
        }
    });
    ModalDialog modal(loop, dialog, handler);
    // The three commands are Help, Play and the cancel.
    EXPECT_EQ(modal.Run(), 3);
    EXPECT_EQ(handler.commands, (std::vector<int32_t>{3000, 1, kCancelCommand}))
        << "Enter pressed nothing: the default is disabled and nothing has the focus";
    ASSERT_EQ(boxes.Shown().size(), 1u);
}

// Boxes that do what the test says while the first is up, and answer Cancel.
class BoxesWithAction final : public MessageBoxes {
public:
    MessageBoxAnswer Show(MessageBoxKind, bool, std::string_view, std::string_view) override {
        // Acting on the first box alone keeps a click that got through from pushing another click
        // with each new box.
        if (++shown == 1 && while_first_up) while_first_up();
        return MessageBoxAnswer::kCancel;
    }
    std::function<void()> while_first_up;
    int shown = 0;
};

// Asks for the disc when Play is pressed; Exit ends it.
class BoxOnPlayHandler final : public DialogHandler {
public:
    void OnCommand(ModalDialog& dialog, const DialogCommand& command) override {
        // Logged before the box is shown, so a second press of Play would appear as another 1 in
        // the list.
        commands.push_back(command.id);
        if (command.id == 1) dialog.ShowMessageBox(MessageBoxKind::kRetryCancel, "Boxed", "Insert the disc");
        if (command.id == kCancelCommand) dialog.End(kCancelCommand);
    }
    std::vector<int32_t> commands;
};

TEST_F(SdlDialogsTest, AClickOnTheDialogWhileItsBoxIsUpIsDropped) {
    Dialog dialog(101, DialogFont(std::make_shared<test_support::BlockFont>("Block", 12, false, false)), "Boxed");
    dialog.SetClientSize(200, 60);
    dialog.AddButton(1, {10, 10, 80, 30}, "Play", true);
    dialog.AddButton(2, {110, 10, 80, 30}, "Exit");
    DialogLoop loop(*system_);
    BoxOnPlayHandler handler;
    ModalDialog modal(loop, dialog, handler);
    BoxesWithAction boxes;
    ScopedMessageBoxes installed(boxes);
    // SDL's boxes leave their parent clickable: the user clicks Play again.
    boxes.while_first_up = [&] {
        // The window is looked up when the box is up, not when the callback is set: the dialog has
        // a window only while it runs.
        modal.Window()->PushUserInput(DialogInput::MouseDown(20, 20));
        modal.Window()->PushUserInput(DialogInput::MouseUp(20, 20));
    };
    int passes = 0;
    loop.SetIdleHook([&](DialogLoop& running) {
        DialogWindow& window = *running.Top()->Window();
        // Enter presses Play, the default, since nothing has the focus yet. Esc waits for the
        // third pass, so a click that outlived the box would have a turn in which to be seen.
        if (passes++ == 0) {
            window.PushUserInput(DialogInput::Key(DialogKey::kEnter));
        } else if (passes == 3) {
            window.PushUserInput(DialogInput::Key(DialogKey::kEscape));
        }
    });
    EXPECT_EQ(modal.Run(), kCancelCommand);
    EXPECT_EQ(handler.commands, (std::vector<int32_t>{1, kCancelCommand}));
    EXPECT_EQ(boxes.shown, 1);
}

TEST_F(SdlDialogsTest, TheDesktopIsTheDisplays) {
    // The size depends on the driver, so the test asks only that it is not empty.
    const DesktopGeometry desktop = system_->Desktop();
    EXPECT_GT(desktop.screen.width, 0);
    EXPECT_GT(desktop.screen.height, 0);
}

}  // namespace
}  // namespace vardo::platform
