/*
 * Runs the autorun dialog in its real loop on a headless dialog system, with a scripted user in
 * place of a person. A test first prepares the disc, the set-up mode and the install folder, then
 * queues the user's steps, and last calls RunDialog, which returns when the dialog ends. Checks
 * queued as steps see the open dialog; what is left afterwards is the exit code, the window's
 * record, the boxes shown and the programs started. Disc changes take two moves: the mount table
 * is altered, then the watch announces it.
 */
#include "setup/autorun/autorun_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialogs/headless_dialogs.h"
#include "platform/single_instance.h"
#include "tests/setup/autorun/autorun_fixture.h"
#include "tests/support/block_fonts.h"
#include "tests/support/golden_frames.h"
#include "tests/support/scripted_user.h"

namespace vardo::setup {
namespace {

namespace control = autorun_control;
using platform::DialogKey;
using platform::MessageBoxAnswer;
using platform::ModalDialog;

// A font from the test support, so that the measured layouts and the golden hashes do not depend
// on the fonts a machine has installed.
platform::DialogFont BlockDialogFont() {
    return platform::DialogFont(std::make_shared<test_support::BlockFont>("Block", 12, false, false));
}

// Boxes that do something while they are up (the user takes the disc out),
// then answer as the recorded boxes do.
class BoxesWithAction final : public platform::MessageBoxes {
public:
    explicit BoxesWithAction(test_support::RecordingMessageBoxes& recording) : recording_(recording) {}
    MessageBoxAnswer Show(platform::MessageBoxKind kind, bool system_modal, std::string_view caption,
                          std::string_view text) override {
        // The action runs before the box is recorded, so Shown() does not count this box yet while
        // it runs. It runs again for a second box. An empty function is skipped, as calling one
        // would throw.
        if (while_up) while_up();
        return recording_.Show(kind, system_modal, caption, text);
    }
    std::function<void()> while_up;

private:
    test_support::RecordingMessageBoxes& recording_;
};

class AutorunDialogTest : public AutorunFixture {
protected:
    // The disc is in before a test body starts. With nothing more prepared, the dialog comes up in
    // state two: setup required and not done.
    AutorunDialogTest() { InsertDisc(); }

    // Runs the dialog with the scripted user; answers the code it ended with.
    int RunDialog(platform::DialogLoopSources sources = {}) {
        if (sources.mounts == nullptr) sources.mounts = &watch_;
        // A new dialog for each run. It is kept after the loop ends, so that tests can still ask
        // for its state and layout.
        dialog_ = std::make_unique<AutorunDialog>(Context(), BlockDialogFont());
        platform::DialogLoop loop(system_, sources);
        user_.Attach(loop);
        const int code = dialog_->Run(loop);
        // The right exit code is not enough: a dialog that ends before the script is through, or a
        // wait that runs out, fails here.
        EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
        return code;
    }

    const platform::Control& ControlOf(ModalDialog& open, int32_t id) { return *open.Contents().Find(id); }
    const platform::HeadlessWindowRecord& Window() const { return *system_.LastWindow(); }

    // What the set-up gave each control, as a test reads it in one look.
    struct Controls {
        std::string status;  // "" for a hidden line
        // The order matters, as tests fill these by position: Play enabled, Setup shown, Setup
        // enabled, Uninstall shown, Uninstall enabled. Shown and enabled are separate, so a hidden
        // button can still read as enabled.
        bool play_enabled, setup_shown, setup_enabled, uninstall_shown, uninstall_enabled;
        int32_t focus;
        std::string caption;
        friend bool operator==(const Controls&, const Controls&) = default;
        friend void PrintTo(const Controls& c, std::ostream* out) {
            *out << "status \"" << c.status << "\", Play " << c.play_enabled << ", Setup " << c.setup_shown << "/"
                 << c.setup_enabled << ", Uninstall " << c.uninstall_shown << "/" << c.uninstall_enabled
                 << ", focus " << c.focus << ", caption \"" << c.caption << "\"";
        }
    };
    Controls Read(ModalDialog& open) {
        const platform::Control& status = ControlOf(open, control::kStatus);
        return Controls{status.Visible() ? status.Text() : std::string(),
                        ControlOf(open, control::kPlay).Enabled(),
                        ControlOf(open, control::kSetup).Visible(),
                        ControlOf(open, control::kSetup).Enabled(),
                        ControlOf(open, control::kUninstall).Visible(),
                        ControlOf(open, control::kUninstall).Enabled(),
                        open.Contents().Focus(),
                        open.Contents().Caption()};
    }
    // The controls are copied out while the dialog is open, and Exit is pressed afterwards, so the
    // result stays valid once the dialog has closed. Mode and install folder have to be prepared
    // before the call.
    Controls SetUpControls() {
        Controls read{};
        user_.Check(kAutorunDialogId, [&](ModalDialog& open) { read = Read(open); })
            .Press(kAutorunDialogId, control::kExit);
        EXPECT_EQ(RunDialog(), AutorunDialog::kClosedCode);
        return read;
    }

    platform::HeadlessDialogSystem system_;
    FakeMountWatch watch_;
    test_support::ScriptedUser user_;
    // Declared last and so destroyed first, while the system, the watch and the user it ran with
    // still exist.
    std::unique_ptr<AutorunDialog> dialog_;
};

// The set-up, one state a test.

TEST_F(AutorunDialogTest, StateZeroShowsPlayAndExitAloneWithNoFocus) {
    UseMode("Setup:None");
    // Reads as: no status line, Play enabled, Setup hidden though enabled, Uninstall hidden though
    // enabled, and no control focused.
    EXPECT_EQ(SetUpControls(), (Controls{"", true, false, true, false, true, platform::kNoFocus, "Vardo Speedline"}));
    EXPECT_EQ(dialog_->State(), SetupState::kNoSetup);
}

TEST_F(AutorunDialogTest, StateOneIsSetUpAndLaidOutAsStateTwoWithNoBox) {
    UseMode("Setup:Optional");
    EXPECT_EQ(SetUpControls(), (Controls{"Setup must be performed before playing.", false, true, true, true, false,
                                         control::kSetup, "Vardo Speedline"}));
    EXPECT_EQ(dialog_->State(), SetupState::kOptionalNotDone);
    // State() tells the optional mode from the required one, but the controls and the layout are
    // those of state two, which is why the expected layout is computed with kRequiredNotDone.
    EXPECT_EQ(dialog_->Layout(), LayoutAutorunDialog(320, 360, 15, SetupState::kRequiredNotDone, false));
    EXPECT_EQ(Window().width, dialog_->Layout().client_width);
    EXPECT_EQ(Window().height, dialog_->Layout().client_height);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AutorunDialogTest, StateTwoAsksForSetupWithSetupFocused) {
    EXPECT_EQ(SetUpControls(), (Controls{"Setup must be performed before playing.", false, true, true, true, false,
                                         control::kSetup, "Vardo Speedline"}));
}

TEST_F(AutorunDialogTest, StateThreeIsReadyToPlayWithPlayFocused) {
    WriteCompleteInstall();
    EXPECT_EQ(SetUpControls(),
              (Controls{"Ready to Play!", true, true, false, true, true, control::kPlay, "Vardo Speedline"}));
}

TEST_F(AutorunDialogTest, StateFourAsksForSetupAgain) {
    WriteCompleteInstall();
    // Taking one folder out of a complete install is enough for state four. Setup becomes enabled
    // again, while Uninstall is shown but disabled, unlike in state three.
    fs::remove_all(InstallFolderOnHost() / "Models");
    EXPECT_EQ(SetUpControls(), (Controls{"Existing setup is incomplete. Rerun setup before playing.", false, true,
                                         true, true, false, control::kSetup, "Vardo Speedline"}));
}

TEST_F(AutorunDialogTest, TheDialogIsCentredOnTheDesktopsWorkArea) {
    dialog_ = nullptr;
    user_.Press(kAutorunDialogId, control::kExit);
    RunDialog();
    const AutorunLayout& layout = dialog_->Layout();
    // The headless work area is 1024 by 740. The division drops a half pixel: a client 401 wide
    // would stand at 623 / 2 = 311.
    EXPECT_EQ(Window().x, (1024 - layout.client_width) / 2);
    EXPECT_EQ(Window().y, (740 - layout.client_height) / 2);
}

// How it ends.

TEST_F(AutorunDialogTest, ExitEscTheCloseButtonAndAQuitRequestEndItWithZero) {
    const std::vector<std::pair<const char*, std::function<void(ModalDialog&)>>> ways = {
        {"Exit", [](ModalDialog&) {}},
        {"Esc", [](ModalDialog& open) { open.Window()->PushUserInput(platform::DialogInput::Key(DialogKey::kEscape)); }},
        {"close", [](ModalDialog& open) { open.Window()->PushUserInput(platform::DialogInput::Close()); }},
        {"quit", [this](ModalDialog&) { system_.RequestQuit(); }},
    };
    for (const auto& [what, way] : ways) {
        SCOPED_TRACE(what);
        // A fresh script for each way, so that no steps or results of the last run carry over.
        user_ = test_support::ScriptedUser();
        // Compared as a string_view, since comparing the two pointers would not compare the text.
        // Exit is a button press and so takes the script's Press; the other ways act on the open
        // dialog or the system.
        if (std::string_view(what) == "Exit") {
            user_.Press(kAutorunDialogId, control::kExit);
        } else {
            user_.Check(kAutorunDialogId, way);
        }
        EXPECT_EQ(RunDialog(), AutorunDialog::kClosedCode);
    }
    EXPECT_TRUE(starter_.started.empty());
}

// Painting.

class AutorunPaintingTest : public AutorunDialogTest {
protected:
    // The picture area's rows in the last frame presented.
    static platform::TrueColourPicture PictureArea(const platform::TrueColourPicture& frame, const AutorunLayout& layout) {
        platform::TrueColourPicture area(layout.picture.width, layout.picture.height);
        area.Copy(frame, layout.picture, 0, 0);
        return area;
    }
};

TEST_F(AutorunPaintingTest, TheTitlePictureFillsTheEmptyOneFromTheTop) {
    const platform::TrueColourPicture title =
        DrawTitlePicture("Vardo Speedline", BlockDialogFont().Face()).ToTrueColour();
    const platform::TrueColourPicture empty = DrawEmptyPicture().ToTrueColour();
    struct Step {
        int percent;
        test_support::GoldenFrame golden;
        // Rows of the title picture expected from the top, out of 360, rounded down: 37 percent
        // gives 133.2 and so 133.
        int32_t title_rows;
    };
    const Step steps[] = {
        {0, {"progress_0", 0x1ce4999ddedb8af5ull}, 0},
        {37, {"progress_37", 0x08d8f930ef628faeull}, 133},
        {100, {"progress_100", 0x734b9c54c4337185ull}, 360},
    };
    for (const Step& step : steps) {
        // The step is captured by value because the check runs in RunDialog, after this loop has
        // ended; the other captures are locals that outlive the run.
        user_.Check(kAutorunDialogId, [&, step](ModalDialog& open) {
            SCOPED_TRACE(step.percent);
            dialog_->SetProgress(step.percent);
            const platform::TrueColourPicture& frame = Window().LastPicture();
            test_support::ExpectGoldenFrame(frame, step.golden);
            const platform::TrueColourPicture area = PictureArea(frame, dialog_->Layout());
            platform::TrueColourPicture expected = empty;
            expected.Copy(title, {0, 0, 320, step.title_rows}, 0, 0);
            EXPECT_TRUE(area == expected) << "rows 0 to " << step.title_rows - 1 << " from the title picture";
            // SetProgress has to paint by itself and not leave it to the loop's next turn.
            EXPECT_EQ(open.Contents().NeedsPaint(), false) << "presented at once";
        });
    }
    user_.Press(kAutorunDialogId, control::kExit);
    RunDialog();
}

TEST_F(AutorunPaintingTest, AProgressEqualToTheCurrentOnePresentsNothingNew) {
    size_t presents = 0;
    user_.Check(kAutorunDialogId,
                [&](ModalDialog&) {
                    // The first call brings the progress to 50, whatever it was before. The count
                    // is taken after that, so only the repeated call is measured; the next Check
                    // runs a step later and would catch a delayed paint.
                    dialog_->SetProgress(50);
                    presents = Window().presents.size();
                    dialog_->SetProgress(50);
                    EXPECT_EQ(Window().presents.size(), presents);
                })
        .Check(kAutorunDialogId, [&](ModalDialog&) { EXPECT_EQ(Window().presents.size(), presents) << "nor later"; })
        .Press(kAutorunDialogId, control::kExit);
    RunDialog();
}

TEST_F(AutorunPaintingTest, TheWholeDialogInStatesTwoAndThree) {
    user_.Check(kAutorunDialogId, [&](ModalDialog&) {
             // The same hash as progress_100 above: a dialog whose progress was not touched shows
             // the whole title picture.
             test_support::ExpectGoldenFrame(Window().LastPicture(), {"state_2", 0x734b9c54c4337185ull});
         })
        .Press(kAutorunDialogId, control::kExit);
    RunDialog();

    WriteCompleteInstall();
    user_ = test_support::ScriptedUser();
    user_.Check(kAutorunDialogId, [&](ModalDialog&) {
             test_support::ExpectGoldenFrame(Window().LastPicture(), {"state_3", 0x2ecf94e5bc0c5e39ull});
         })
        .Press(kAutorunDialogId, control::kExit);
    RunDialog();
}

// Play, as the dialog answers it.

TEST_F(AutorunDialogTest, APlayThatStartsTheTitleEndsTheDialogWithOne) {
    WriteCompleteInstall();
    OnDisc("DATA/BOOT.STM");
    // Enter reaches Play because a complete install leaves the focus on it.
    user_.Key(kAutorunDialogId, DialogKey::kEnter);
    EXPECT_EQ(RunDialog(), AutorunDialog::kPlayedCode);
    ASSERT_EQ(starter_.started.size(), 1u);
    EXPECT_EQ(starter_.started[0][0], (InstallFolderOnHost() / "Vardo_Speedline").string());
}

TEST_F(AutorunDialogTest, InStateZeroEnterPressesPlayTheDefaultButton) {
    UseMode("Setup:None");
    File("other/launcher/Vardo_Speedline", "#!/bin/sh\n", true);
    // No control has the focus in this state, so Enter has to fall through to the default button.
    user_.Key(kAutorunDialogId, DialogKey::kEnter);
    EXPECT_EQ(RunDialog(), AutorunDialog::kPlayedCode);
    ASSERT_EQ(starter_.started.size(), 1u);
    EXPECT_EQ(starter_.started[0][0], (root_.Path() / "other/launcher/Vardo_Speedline").string());
}

TEST_F(AutorunDialogTest, ThePlayerMissingAsksForTheDiscAndCancelKeepsTheDialog) {
    UseMode("Setup:None");
    // No player file was made, so Play puts up its box. With no answer queued the box is
    // cancelled, and the dialog is still there for the Check and the Exit press.
    user_.Key(kAutorunDialogId, DialogKey::kEnter)
        .Check(kAutorunDialogId, [&](ModalDialog&) { EXPECT_EQ(boxes_.Shown().size(), 1u); })
        .Press(kAutorunDialogId, control::kExit);
    EXPECT_EQ(RunDialog(), AutorunDialog::kClosedCode);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].kind, platform::MessageBoxKind::kRetryCancel);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Vardo Speedline");
    EXPECT_EQ(boxes_.Shown()[0].text,
              "The \"Vardo Speedline\" CD-ROM was not found in the CD-ROM drive. Please insert it in a CD-ROM drive "
              "and press Retry.");
    EXPECT_EQ(Window().boxes_shown, 1) << "owned by the dialog's window";
    EXPECT_TRUE(starter_.started.empty());
}

// The disc going away.

TEST_F(AutorunDialogTest, TheDiscGoingAwayEndsTheDialogUnlessItStays) {
    InsertFloppy();
    const std::string floppy = (root_.Path() / "media/FLOPPY").string();
    // The three checks run as separate steps, so the loop can act on an announcement before the
    // next one looks. Exit is not pressed in this script: taking out the disc has to end the
    // dialog by itself.
    user_.Check(kAutorunDialogId,
                [&](ModalDialog&) {
                    mounts_.Remove(floppy);
                    watch_.Announce();
                })
        .Check(kAutorunDialogId,
               [&](ModalDialog&) {
                   InsertFloppy();
                   watch_.Announce();
               })
        .Check(kAutorunDialogId, [&](ModalDialog& open) {
            EXPECT_FALSE(open.HasEnded()) << "another volume went, and came: the dialog stays";
            mounts_.Remove(disc_.string());
            watch_.Announce();
        });
    EXPECT_EQ(RunDialog(), AutorunDialog::kClosedCode);
}

TEST_F(AutorunDialogTest, TheDiscGoingAwayWhilePlayRunsEndsTheDialogWhenPlayReturns) {
    BoxesWithAction boxes(boxes_);
    platform::ScopedMessageBoxes installed(boxes);
    UseMode("Setup:None");
    // The disc goes while Play is still waiting for the box's answer. The dialog must hold its end
    // back until Play returns; otherwise it would close under its own box.
    boxes.while_up = [&] {
        mounts_.Remove(disc_.string());
        watch_.Announce();
    };
    user_.Key(kAutorunDialogId, DialogKey::kEnter);
    // Cancel: Play returns without a start, and then the dialog ends.
    EXPECT_EQ(RunDialog(), AutorunDialog::kClosedCode);
    EXPECT_EQ(boxes_.Shown().size(), 1u) << "one box: the dialog did not end before it was answered";
    EXPECT_TRUE(starter_.started.empty());
}

TEST_F(AutorunDialogTest, APlayThatStartsAfterTheDiscWentStillEndsTheDialogAsPlayed) {
    BoxesWithAction boxes(boxes_);
    platform::ScopedMessageBoxes installed(boxes);
    UseMode("Setup:None");
    const fs::path player = root_.Path() / "other/launcher/Vardo_Speedline";
    boxes.while_up = [&] {
        mounts_.Remove(disc_.string());
        watch_.Announce();
        // The player appears while the box is up, so the queued Retry finds it and Play starts it
        // without a second box. By then the disc's going is already announced, yet the played code
        // wins over the closed one.
        File(fs::relative(player, root_.Path()), "#!/bin/sh\n", true);
    };
    boxes_.QueueAnswer(MessageBoxAnswer::kRetry);
    user_.Key(kAutorunDialogId, DialogKey::kEnter);
    EXPECT_EQ(RunDialog(), AutorunDialog::kPlayedCode) << "the dialog waits for Play while it is busy";
    EXPECT_EQ(starter_.started, (std::vector<std::vector<std::string>>{{player.string()}}));
}

// Help.

TEST_F(AutorunDialogTest, WithoutAHelpFileHelpIsHiddenAndTheLayoutHasNoPlaceForIt) {
    user_.Check(kAutorunDialogId, [&](ModalDialog& open) { EXPECT_FALSE(ControlOf(open, control::kHelp).Visible()); })
        .Press(kAutorunDialogId, control::kExit);
    RunDialog();
    EXPECT_FALSE(dialog_->HelpShown());
    EXPECT_EQ(dialog_->Layout(), LayoutAutorunDialog(320, 360, 15, SetupState::kRequiredNotDone, false));
}

class AutorunHelpTest : public AutorunDialogTest {
protected:
    // PATH is replaced, not extended, so the search finds the xdg-open made here and not one the
    // machine has. The environment belongs to the whole process, so the destructor puts the old
    // value back for later tests.
    AutorunHelpTest() {
        const char* path = std::getenv("PATH");
        saved_path_ = path != nullptr ? path : "";
        viewer_ = File("bin/xdg-open", "#!/bin/sh\n", true);
        ::setenv("PATH", (root_.Path() / "bin").c_str(), 1);
    }
    ~AutorunHelpTest() override { ::setenv("PATH", saved_path_.c_str(), 1); }

    std::string saved_path_;
    fs::path viewer_;
};

TEST_F(AutorunHelpTest, HelpOpensTheDiscsHelpFileInTheViewer) {
    const fs::path help = OnDisc("VARDO_SPEEDLINE.WRI");
    user_.Press(kAutorunDialogId, control::kHelp).Press(kAutorunDialogId, control::kExit);
    EXPECT_EQ(RunDialog(), AutorunDialog::kClosedCode);
    EXPECT_TRUE(dialog_->HelpShown());
    EXPECT_EQ(dialog_->Layout(), LayoutAutorunDialog(320, 360, 15, SetupState::kRequiredNotDone, true));
    EXPECT_EQ(starter_.started, (std::vector<std::vector<std::string>>{{viewer_.string(), help.string()}}));
}

TEST_F(AutorunHelpTest, WithoutTheViewerNothingHappens) {
    OnDisc("VARDO_SPEEDLINE.WRI");
    // The help file is there, so the button shows, but PATH now leads to an empty search. The
    // press is dropped without a box, and the dialog goes on until Exit.
    fs::remove(viewer_);
    user_.Press(kAutorunDialogId, control::kHelp).Press(kAutorunDialogId, control::kExit);
    EXPECT_EQ(RunDialog(), AutorunDialog::kClosedCode);
    EXPECT_TRUE(starter_.started.empty());
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(AutorunHelpTest, TheDiscGoingAwayWhileHelpIsBusyEndsTheDialogWhenHelpReturns) {
    // The file has to exist when the dialog is set up, or the Help button would be hidden and
    // could not be pressed.
    const fs::path help = OnDisc("VARDO_SPEEDLINE.WRI");
    BoxesWithAction boxes(boxes_);
    platform::ScopedMessageBoxes installed(boxes);
    boxes.while_up = [&] {
        mounts_.Remove(disc_.string());
        watch_.Announce();
    };
    // The file went before Help was pressed: Help asks for the disc, which
    // is taken out while the box is up.
    user_.Check(kAutorunDialogId, [&](ModalDialog&) { fs::remove(help); }).Press(kAutorunDialogId, control::kHelp);
    EXPECT_EQ(RunDialog(), AutorunDialog::kClosedCode);
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_TRUE(starter_.started.empty());
}

// Messages 1047 and 1048.

TEST_F(AutorunDialogTest, BackToSetupNeededSetsTheControlsAndBringsTheDialogForward) {
    WriteCompleteInstall();
    user_.Check(kAutorunDialogId,
                [&](ModalDialog& open) {
                    dialog_->BackToSetupNeeded();
                    // The install on disk is still complete, yet the controls are those of state
                    // two: the call sets them whatever the folder holds.
                    EXPECT_EQ(Read(open), (Controls{"Setup must be performed before playing.", false, true, true, true,
                                                    false, control::kSetup, "Vardo Speedline"}));
                    EXPECT_EQ(Window().raise_count, 1);
                })
        .Press(kAutorunDialogId, control::kExit);
    RunDialog();
}

TEST_F(AutorunDialogTest, ASecondStartRaisesTheDialogTwiceASecondApartAndItAnswersMeanwhile) {
    // Time moves only when the test advances it, so the second between the raises can be checked
    // to the millisecond without sleeping.
    platform::ManualClock clock(1000000);
    platform::ScopedClock installed_clock(clock);
    char pattern[] = "/tmp/vardo-auto-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    {
        // The block ends the claim before its folder is removed below.
        platform::InstanceClaim claim = platform::ClaimSingleInstance(folder, platform::kLauncherInstance);
        ASSERT_EQ(claim.outcome, platform::InstanceClaim::Outcome::kFirstCopy) << claim.why_not;
        std::future<bool> second;
        user_.Check(kAutorunDialogId,
                    [&](ModalDialog&) {
                        // Asked from another thread, because the call waits for an answer that the
                        // dialog's loop gives on this one; asked here, it would hold up the loop
                        // it waits for.
                        second = std::async(std::launch::async, [&] {
                            return platform::AskRunningInstanceToRaise(folder, platform::kLauncherInstance, 5000);
                        });
                    })
            .WaitUntil("the first raise", [&] { return Window().raise_count == 1; })
            .Key(kAutorunDialogId, DialogKey::kTab)
            .Check(kAutorunDialogId,
                   [&](ModalDialog& open) {
                       // Tab went from Setup to Exit, which shows that the loop still takes keys
                       // while the second raise is pending.
                       EXPECT_EQ(open.Contents().Focus(), control::kExit) << "input answered between the two";
                       // 999000 microseconds are just short of a second, so the next check must
                       // still count one raise. The 1000 added there complete the second and let
                       // the other raise come.
                       clock.AdvanceMicroseconds(999000);
                   })
            .Check(kAutorunDialogId,
                   [&](ModalDialog&) {
                       EXPECT_EQ(Window().raise_count, 1) << "not before the second";
                       clock.AdvanceMicroseconds(1000);
                   })
            .WaitUntil("the second raise", [&] { return Window().raise_count == 2; })
            .Press(kAutorunDialogId, control::kExit);
        RunDialog(platform::DialogLoopSources{claim.lock.get(), &watch_, nullptr});
        EXPECT_EQ(Window().raise_count, 2);
        // Waits for the other thread to finish. The future was filled by the first Check, so the
        // script must have run before this line.
        EXPECT_TRUE(second.get()) << "answered from the loop";
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace vardo::setup
