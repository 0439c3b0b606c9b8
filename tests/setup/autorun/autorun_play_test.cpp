/*
 * Tests what Play and Help pick from the disc, the install on drive C: and the folders round the
 * launcher. Each test arranges files under the fixture's private root, calls PlayTitle, PlayEntry
 * or FindHelpFile with a fresh Context, and compares the command lines that the recording starter
 * wrote down, so no program really runs. Where the player cannot be found, the Play helper stands
 * in for the user at the insert-disc box and counts how often it was asked.
 */
#include "setup/autorun/autorun_play.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "setup/base/registered_program.h"
#include "tests/setup/autorun/autorun_fixture.h"

namespace vardo::setup {
namespace {

using platform::MessageBoxAnswer;
using Started = std::vector<std::vector<std::string>>;

class AutorunPlayTest : public AutorunFixture {
protected:
    // A value inherited from the environment of the test run could otherwise reach the code under
    // test.
    AutorunPlayTest() { ::unsetenv(kHandedOverVariable); }

    // PlayTitle, the disc asked for with the answers given (then Cancel).
    bool Play(std::deque<MessageBoxAnswer> answers = {}, std::function<void()> on_ask = nullptr) {
        asked_ = 0;
        // The callback runs on_ask before it answers, so a test can change the files between the
        // box and the next look. Once the answers are used up it says Cancel, which ends the
        // asking instead of looping for ever.
        return PlayTitle(Context(), [&, on_ask] {
            ++asked_;
            if (on_ask) on_ask();
            if (answers.empty()) return MessageBoxAnswer::kCancel;
            const MessageBoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    std::string InstalledPlayer() const { return (InstallFolderOnHost() / "Vardo_Speedline").string(); }

    int asked_ = 0;
};

TEST_F(AutorunPlayTest, TheBootStreamIsTheDiscsThenTheLauncherParentsThenNone) {
    WriteCompleteInstall();
    const fs::path on_disc = OnDisc("data/boot.stm");
    const fs::path beside = File("other/DATA/BOOT.STM");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Started started;
    };
    // The cases build on each other and must stay in this order: the first inserts the disc, the
    // second takes it out, the third removes the file beside the launcher as well.
    const Case cases[] = {
        {"the disc found, its names in any case", [&] { InsertDisc(); },
         {{InstalledPlayer(), on_disc.string()}}},
        {"no disc: the launcher folder's parent", [&] { mounts_.Remove(disc_.string()); },
         {{InstalledPlayer(), beside.string()}}},
        {"neither: no argument", [&] { fs::remove(beside); }, {{InstalledPlayer()}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        starter_.started.clear();
        test.arrange();
        EXPECT_TRUE(Play());
        EXPECT_EQ(starter_.started, test.started);
        EXPECT_EQ(asked_, 0);
    }
}

TEST_F(AutorunPlayTest, AMissingPlayerAsksForTheDiscUntilRetryFindsIt) {
    WriteCompleteInstall();
    fs::remove(InstallFolderOnHost() / "Vardo_Speedline");
    EXPECT_FALSE(Play());
    EXPECT_EQ(asked_, 1) << "Cancel: nothing starts";
    EXPECT_TRUE(starter_.started.empty());
    EXPECT_EQ(InsertDiscText(Texts()),
              "The \"Vardo Speedline\" CD-ROM was not found in the CD-ROM drive. Please insert it in a CD-ROM drive "
              "and press Retry.");

    // The first look fails and box 1 gets Retry; the second look fails, and box 2 creates the
    // player before its Retry; the third look starts it. Hence two boxes and one start.
    int retries = 0;
    EXPECT_TRUE(Play({MessageBoxAnswer::kRetry, MessageBoxAnswer::kRetry}, [&] {
        if (++retries == 2) File(fs::relative(InstallFolderOnHost() / "Vardo_Speedline", root_.Path()), "#!/bin/sh\n", true);
    }));
    EXPECT_EQ(asked_, 2) << "the player appeared after the second box";
    EXPECT_EQ(starter_.started, (Started{{InstalledPlayer()}}));
}

TEST_F(AutorunPlayTest, WhatIsNoExecutableFileStartsNothing) {
    const fs::path folder = fs::relative(InstallFolderOnHost(), root_.Path());
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"the value names the install folder itself", [&] {
             WriteCompleteInstall();
             SetInstallValue(kInstallFolder);
         }},
        {"the player is a folder", [&] {
             WriteCompleteInstall();
             fs::remove(root_.Path() / folder / "Vardo_Speedline");
             fs::create_directories(root_.Path() / folder / "Vardo_Speedline");
         }},
        {"the player may not be executed", [&] {
             WriteCompleteInstall();
             fs::permissions(root_.Path() / folder / "Vardo_Speedline", fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"a relative value", [&] {
             WriteCompleteInstall();
             // A program of the player's name lies in the launcher's own folder, so resolving the
             // relative value against that folder would show up as a start.
             File("other/launcher/Vardo_Speedline", "#!/bin/sh\n", true);
             SetInstallValue("PELLAM\\Vardo_Speedline.CXT");
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case begins with an empty drive C:, so nothing from the case before can supply a
        // player.
        fs::remove_all(root_.DriveC());
        test.arrange();
        EXPECT_FALSE(Play());
        EXPECT_TRUE(starter_.started.empty());
    }
}

// The registered value is split into a program and its arguments, here the path and --title. No
// callback is passed, because with the player installed no box is needed.
TEST_F(AutorunPlayTest, TheRegisteredPlayProgramWinsOverTheTitle) {
    WriteCompleteInstall();
    const fs::path program = File("other/tools/play", "#!/bin/sh\n", true);
    root_.Write("drive_c/WINDOWS/registry.ini",
                "[HKEY_LOCAL_MACHINE\\Software\\Pellam\\Vardo Speedline]\nYlmplay Program=" + program.string() +
                    " --title\n");
    EXPECT_TRUE(PlayEntry(Context(), nullptr));
    EXPECT_EQ(starter_.started, (Started{{program.string(), "--title"}}));

    starter_.started.clear();
    fs::remove(program);
    EXPECT_TRUE(PlayEntry(Context(), nullptr)) << "a registered program that is not there: the title plays";
    EXPECT_EQ(starter_.started, (Started{{InstalledPlayer()}}));
}

// A disc in the drive decides alone: the file beside the launcher, found a moment before, no
// longer counts even though the disc has none. The name on the disc matches in capitals too.
TEST_F(AutorunPlayTest, TheHelpFileIsTheDiscsElseTheLauncherParents) {
    const fs::path beside = File("other/Vardo_Speedline.WRI");
    EXPECT_EQ(FindHelpFile(Context()), beside.string()) << "no disc";
    InsertDisc();
    EXPECT_EQ(FindHelpFile(Context()), std::nullopt) << "the disc is the current folder and holds none";
    const fs::path on_disc = OnDisc("VARDO_SPEEDLINE.WRI");
    EXPECT_EQ(FindHelpFile(Context()), on_disc.string());
}

}  // namespace
}  // namespace vardo::setup
