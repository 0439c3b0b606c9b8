/*
 * Tests how GetSetupState derives the setup state from the mode text, the Install value in the
 * settings file and the files of the install. Most cases write a complete install and then spoil
 * one part of it, so each shows that this part alone turns installed into incomplete. The cases
 * share the fixture's root, and the loop clears it before each one.
 */
#include "setup/autorun/setup_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/setup/autorun/autorun_fixture.h"

namespace vardo::setup {
namespace {

using SetupStateTest = AutorunFixture;

TEST_F(SetupStateTest, TheStateFollowsTheModeAndTheInstall) {
    const fs::path folder = fs::relative(InstallFolderOnHost(), root_.Path());
    struct Case {
        const char* what;
        const char* mode;
        std::function<void()> arrange;
        SetupState state;
    };
    // Setup:None comes out as state 0 even over a complete install, while an absent or empty
    // Install value means not done. Incomplete needs a value that names a stream whose install
    // lacks a part.
    const Case cases[] = {
        {"no setup, even when installed", "Setup:None", [&] { WriteCompleteInstall(); }, SetupState::kNoSetup},
        {"optional, no value", "Setup:Optional", [] {}, SetupState::kOptionalNotDone},
        {"shipped, no settings file", "Setup:Required", [] {}, SetupState::kRequiredNotDone},
        {"shipped, no value in the file", "Setup:Required", [&] { WriteSettings("[Vardo Speedline]\r\nOther=1\r\n"); },
         SetupState::kRequiredNotDone},
        {"shipped, an empty value", "Setup:Required", [&] { SetInstallValue(""); }, SetupState::kRequiredNotDone},
        {"complete", "Setup:Required", [&] { WriteCompleteInstall(); }, SetupState::kInstalled},
        {"no stream file", "Setup:Required",
         [&] {
             WriteCompleteInstall();
             fs::remove(root_.Path() / folder / "Vardo_Speedline.CXT");
         },
         SetupState::kIncomplete},
        {"no uninstaller", "Setup:Required",
         [&] {
             WriteCompleteInstall();
             fs::remove(root_.Path() / folder / "Uninstall_Vardo_Speedline");
         },
         SetupState::kIncomplete},
        {"no player", "Setup:Required",
         [&] {
             WriteCompleteInstall();
             fs::remove(root_.Path() / folder / "Vardo_Speedline");
         },
         SetupState::kIncomplete},
        {"no models tree", "Setup:Required",
         [&] {
             WriteCompleteInstall();
             fs::remove_all(root_.Path() / folder / "Models");
         },
         SetupState::kIncomplete},
        {"a models tree of empty files", "Setup:Required",
         [&] {
             // The file is written again with no bytes: a tree that has files but no content does
             // not count as models.
             WriteCompleteInstall();
             File(folder / "Models/jungle1.dat", "");
             File(folder / "Models/deeper/jungle2.map", "");
         },
         SetupState::kIncomplete},
        {"the models' only bytes three folders down", "Setup:Required",
         [&] {
             // Bytes at any depth must be enough, so a check that stops at the top folder of the
             // tree would fail here.
             WriteCompleteInstall();
             File(folder / "Models/jungle1.dat", "");
             File(folder / "Models/one/two/three/jungle2.map", "map");
         },
         SetupState::kInstalled},
        {"a models tree that is a link", "Setup:Required",
         [&] {
             // The link leads to a tree with bytes in it, so only the link itself can make this
             // install incomplete.
             WriteCompleteInstall();
             fs::rename(root_.Path() / folder / "Models", root_.Path() / "real_models");
             fs::create_directory_symlink(root_.Path() / "real_models", root_.Path() / folder / "Models");
         },
         SetupState::kIncomplete},
        {"the key in capitals", "Setup:Required",
         [&] {
             WriteCompleteInstall();
             WriteSettings(std::string("[VARDO SPEEDLINE]\r\nINSTALL=") + kInstalledStream + "\r\n");
         },
         SetupState::kInstalled},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        fs::remove_all(root_.DriveC());
        // The link case moves its tree outside drive C:, where clearing the drive does not reach
        // it.
        fs::remove_all(root_.Path() / "real_models");
        // Replaces the texts as well as the table, so the case cannot read the mode of the one
        // before it. It must come before Texts() is used below.
        UseMode(test.mode);
        test.arrange();
        const SetupStateAnswer answer = GetSetupState(Texts());
        EXPECT_EQ(answer.state, test.state);
    }
}

// The same install is asked about twice, with only the mode changed. State 0 must return an empty
// path although the settings file still holds the value.
TEST_F(SetupStateTest, TheValueIsKeptWhenTheModeAsksForSetup) {
    WriteCompleteInstall();
    EXPECT_EQ(GetSetupState(Texts()).installed_stream_path, kInstalledStream);
    UseMode("Setup:None");
    EXPECT_EQ(GetSetupState(Texts()).installed_stream_path, "") << "not read in state 0";
}

}  // namespace
}  // namespace vardo::setup
