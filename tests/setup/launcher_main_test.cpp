/*
 * Runs LauncherMain against a fake host and checks how far the start-up gets for given arguments,
 * registered programs and machines. A test sets the fields of host_ or writes the registry file,
 * calls Run, then reads host_.steps, host_.starter.started and the recorded message boxes. The
 * steps come in the order "one copy", "machine check", "dialog", so the last one recorded tells
 * where a run stopped. The exit code is 0 in all these runs and tells nothing about that. The last
 * test skips LauncherMain and runs the dialog itself on a headless system with a scripted user.
 */
#include "setup/launcher_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dialogs/headless_dialogs.h"
#include "platform/message_boxes.h"
#include "setup/autorun/autorun_controls.h"
#include "setup/base/launcher_strings.h"
#include "tests/support/scripted_user.h"
#include "setup/base/registered_program.h"
#include "tests/support/recording_starter.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/temp_root.h"

namespace vardo::setup {
namespace {

namespace fs = std::filesystem;

// A host that writes down which steps the start-up reached.
class FakeLauncherHost final : public LauncherHost {
public:
    std::string SystemLanguageCode() override { return "ENU"; }
    ProgramStarter& Starter() override { return starter; }
    std::string OwnProgram() override { return own_program; }
    const platform::MountTable& Mounts() override { return mounts; }
    const platform::VolumeLabels& Labels() override { return labels; }
    std::string DeviceFolder() override { return device_folder; }
    // The step is recorded before the answer is given, so a refused claim still leaves "one copy"
    // in the list.
    bool ClaimOneCopy() override {
        steps.push_back("one copy");
        return first_copy;
    }
    // Answers with a copy of the canned machine, but takes the CD-ROM drive from the search it is
    // handed. That ties the outcome to the arguments: a folder that exists counts as a drive, and
    // one that does not makes the machine check fail.
    MachineDescription DescribeMachine(const TitleDiscSearch& discs) override {
        steps.push_back("machine check");
        MachineDescription described = machine;
        described.cd_rom_drive = discs.HasCdRomDrive();
        return described;
    }
    // Returns at once instead of waiting for a user. The disc is looked up here because the
    // session is only lent for the call; tests compare the result afterwards.
    void RunAutorunDialog(LauncherSession& session) override {
        steps.push_back("dialog");
        dialog_title_disc = session.discs.FindTitleCd("VARDO_SL");
    }

    RecordingStarter starter;
    std::string own_program;
    FakeMountTable mounts;
    FakeVolumeLabels labels;
    std::string device_folder;
    bool first_copy = true;
    // Good enough for the machine check once a drive is found. DescribeMachine overwrites
    // cd_rom_drive on its copy, so this value stays the same from run to run.
    MachineDescription machine{true, 1024, 768, 1, 24, {WaveDevice{false, true}}, false};
    std::vector<std::string> steps;
    std::optional<std::string> dialog_title_disc;
};

class LauncherMainTest : public ::testing::Test {
protected:
    // The device folder is made empty inside the temporary root, so the disc search does not look
    // at the devices of the computer running the tests.
    LauncherMainTest() : installed_(boxes_) {
        host_.own_program = root_.Write("drive_c/VARDO/setup", "").string();
        fs::create_directories(root_.Path() / "dev");
        host_.device_folder = (root_.Path() / "dev").string();
    }

    // The value is written as it stands, program and arguments on one line, so splitting them is
    // left to the launcher.
    void RegisterAutorun(const std::string& value) const {
        root_.Write("drive_c/WINDOWS/registry.ini",
                    "[HKEY_LOCAL_MACHINE\\Software\\Pellam\\Vardo Speedline]\nAutorun Program=" + value + "\n");
    }
    // An empty file is enough because the recording starter runs nothing, but it gets the execute
    // permission so that it can pass for a program.
    std::string Program(const std::string& relative) const {
        const fs::path file = root_.Write(relative, "");
        fs::permissions(file, fs::perms::owner_all);
        return file.string();
    }

    // Each run is a launcher the user starts, without the hand-over's mark.
    int Run(const std::vector<std::string>& arguments) {
        ::unsetenv(kHandedOverVariable);
        return LauncherMain(arguments, host_);
    }
    // The environment belongs to the whole process, so a mark left by a run would otherwise reach
    // the tests after this one.
    ~LauncherMainTest() override { ::unsetenv(kHandedOverVariable); }

    test_support::TempRoot root_;
    test_support::RecordingMessageBoxes boxes_;
    // Declared after boxes_, which it refers to: members are built in order and destroyed in
    // reverse, so the recorder outlives its installation.
    platform::ScopedMessageBoxes installed_;
    FakeLauncherHost host_;
};

using Steps = std::vector<std::string>;

TEST_F(LauncherMainTest, ARegisteredProgramThatStartsEndsTheStartUpFirst) {
    const std::string program = Program("drive_c/OTHER/autorun");
    RegisterAutorun(program + " --from-setup");
    // With /INFO a run that gets past the registered program stops after one box, which keeps the
    // second run below short.
    EXPECT_EQ(Run({"/INFO"}), 0);
    EXPECT_EQ(host_.starter.started, (std::vector<std::vector<std::string>>{{program, "--from-setup"}}));
    EXPECT_EQ(host_.steps, Steps{}) << "before the one-copy check";
    EXPECT_TRUE(boxes_.Shown().empty());

    host_.starter.answer = std::nullopt;  // the start fails: the start-up goes on
    EXPECT_EQ(Run({"/INFO"}), 0);
    EXPECT_EQ(host_.steps, Steps{"one copy"});
}

TEST_F(LauncherMainTest, TheLauncherNamedAsTheRegisteredProgramStartsNothing) {
    // The launcher's file is made executable so that a missing permission cannot be the reason why
    // nothing starts. The registered line also carries an argument, so it differs from the bare
    // path and the program part has to be compared.
    fs::permissions(host_.own_program, fs::perms::owner_all);
    RegisterAutorun(host_.own_program + " /INFO");
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(host_.starter.started.empty());
    EXPECT_EQ(host_.steps.front(), "one copy");
}

TEST_F(LauncherMainTest, AnotherCopyBroughtForwardEndsTheStartUp) {
    host_.first_copy = false;
    EXPECT_EQ(Run({"/INFO"}), 0);
    EXPECT_EQ(host_.steps, Steps{"one copy"});
    EXPECT_TRUE(boxes_.Shown().empty()) << "not even the /INFO box";
}

TEST_F(LauncherMainTest, InfoShowsTheVolumeLabelAndEnds) {
    for (const char* argument : {"/INFO", "/info"}) {
        SCOPED_TRACE(argument);
        host_.steps.clear();
        EXPECT_EQ(Run({argument}), 0);
        EXPECT_EQ(host_.steps, Steps{"one copy"}) << "no machine check";
    }
    // The steps are cleared between the two spellings but the boxes are not, so both runs' boxes
    // are counted here. No volume or label was set up, so the label shown is not read from a disc.
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Autoplay info:");
    EXPECT_EQ(boxes_.Shown()[0].text, "Volume label:  VARDO_SL");
}

// /INFO counts as the switch only when it stands alone. With "x" behind it the line is taken as a
// folder, "/INFO x", which does not exist; so no drive is found, the box names it as missing, and
// the dialog is not reached.
TEST_F(LauncherMainTest, InfoWithMoreIsAFolderAndTheMachineCheckFollows) {
    EXPECT_EQ(Run({"/INFO", "x"}), 0);
    EXPECT_EQ(host_.steps, (Steps{"one copy", "machine check"}));
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Vardo Speedline");
    EXPECT_EQ(boxes_.Shown()[0].text,
              "\"Vardo Speedline\" cannot be played since the following have not been detected:\r\n"
              "\r\n    * a CD_ROM drive");
}

TEST_F(LauncherMainTest, AFitMachineGoesOnToTheDialogWithTheNamedDisc) {
    const fs::path disc = root_.Path() / "my disc";
    fs::create_directories(disc);
    EXPECT_EQ(Run({disc.string()}), 0) << "the folder is the CD-ROM drive";
    EXPECT_EQ(host_.steps, (Steps{"one copy", "machine check", "dialog"}));
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(host_.dialog_title_disc, disc.string());

    host_.steps.clear();
    // The two arguments are joined by a blank: ".../my" and "disc" give ".../my disc", the folder
    // made above. A path typed without quotes therefore still works.
    const std::vector<std::string> split = {(root_.Path() / "my").string(), "disc"};
    EXPECT_EQ(Run(split), 0) << "the arguments are one line";
    EXPECT_EQ(host_.steps.back(), "dialog");
}

TEST_F(LauncherMainTest, AChildThatEndedIsReapedWhileTheDialogWaits) {
    const LauncherTexts texts(LauncherStringTable(), kEnglishBlockBase);
    const TitleDiscSearch discs(host_.mounts, host_.labels, std::nullopt, host_.device_folder);
    SpawnedPrograms programs;
    LauncherSession session{texts, discs, programs, host_.own_program};
    // A real child process that ends at once; until it is reaped it stays behind as a zombie.
    const std::optional<pid_t> child = programs.Start({"/bin/true"});
    ASSERT_TRUE(child.has_value());
    platform::HeadlessDialogSystem system;
    test_support::ScriptedUser user;
    // Exit is pressed only after the wait is met, so the child must be noticed while the dialog is
    // still open and not when it closes.
    user.WaitUntil("the child reaped", [&] { return !programs.IsRunning(*child); })
        .Press(kAutorunDialogId, autorun_control::kExit);
    // The user is attached from the callback because the loop it acts on exists only once the
    // dialog runs.
    RunAutorunDialogOn(session, system, {}, [&](platform::DialogLoop& loop) { user.Attach(loop); });
    EXPECT_TRUE(user.Finished() && !user.GaveUp());
}

}  // namespace
}  // namespace vardo::setup
