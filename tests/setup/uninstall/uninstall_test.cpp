// The uninstall over installs the install run made in a private drive C:,
// with recorded boxes: what goes, what stays, what names another install,
// Cancel, no log, hostile logs; and the autorun dialog's Uninstall button
// with a recording starter.
#include "setup/uninstall/uninstall.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dialogs/headless_dialogs.h"
#include "platform/profile.h"
#include "setup/autorun/autorun_controls.h"
#include "setup/base/registry.h"
#include "setup/install_run/install_run.h"
#include "setup/uninstall/start_uninstaller.h"
#include "tests/setup/autorun/autorun_fixture.h"
#include "tests/support/block_fonts.h"
#include "tests/support/install_log_builder.h"
#include "tests/support/scripted_user.h"

namespace vardo::setup {
namespace {

namespace control = autorun_control;
using platform::MessageBoxKind;
using test_support::InstallLogBuilder;

platform::DialogFont BlockDialogFont() {
    return platform::DialogFont(std::make_shared<test_support::BlockFont>("Block", 12, false, false));
}

// Every file, folder and link under a folder: files with their bytes.
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> entries;
    // A folder that is not there gives the same empty set as an empty one, so a test that must
    // tell them apart has to ask for the folder as well.
    if (!fs::exists(fs::symlink_status(folder))) return entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().lexically_relative(folder).string();
        // Asked first, because is_regular_file follows links and would list a link to a file as
        // the file itself. Only the arrow is noted, not the target, and the iterator does not go
        // into linked folders.
        if (entry.is_symlink()) {
            line += "->";
        } else if (entry.is_regular_file()) {
            // The bytes are part of the entry, as in "Models/A.DAT=changed", so comparing two
            // trees also finds a file whose contents changed. A change of time alone does not
            // show.
            line += "=" + test_support::TempRoot::Read(entry.path());
        } else {
            line += "/";
        }
        entries.insert(line);
    }
    return entries;
}

void WriteAt(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the caller looks at the file's size or time.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The system's files, with one operation failed when told.
class FailingFiles final : public InstallFiles {
public:
    int MakeFolder(const std::string& path, bool& made) override { return system_.MakeFolder(path, made); }
    int CreateNewFile(const std::string& folder, std::string_view stem, std::string& path) override {
        return system_.CreateNewFile(folder, stem, path);
    }
    int CopyInto(const std::string& source, const std::string& target, bool program,
                 const CopiedBlock& copied) override {
        return system_.CopyInto(source, target, program, copied);
    }
    int Rename(const std::string& from, const std::string& to) override { return system_.Rename(from, to); }
    int WriteFile(const std::string& path, std::string_view bytes) override { return system_.WriteFile(path, bytes); }
    int WriteProfileValue(std::string_view file, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value) override {
        // Returns before the system's files are reached, so the profile stays as it was. The code
        // given here is also the source of the "Permission denied" text that a test expects.
        if (fail_profile_writes) return EACCES;
        return system_.WriteProfileValue(file, section, key, value);
    }
    int Sync(const std::string& folder) override { return system_.Sync(folder); }
    int RemoveFile(const std::string& path) override {
        // Noted before the removal is tried, so the list keeps the order of the calls and also
        // holds paths whose removal failed.
        removed.push_back(path);
        return system_.RemoveFile(path);
    }
    int RemoveFolder(const std::string& path) override { return system_.RemoveFolder(path); }

    // Off at first, since the install run writes its own values through this same object; a test
    // sets it only once the install is done.
    bool fail_profile_writes = false;
    // Collects over the object's whole life, the install run included, so a test can rely on the
    // end of the list but not on its length or its start.
    std::vector<std::string> removed;

private:
    SystemInstallFiles system_;
};

class UninstallTest : public AutorunFixture {
protected:
    // Lays out the disc and the players' files that the tests share. It does not install anything:
    // a test calls Install() itself, often once for each case after clearing the folder.
    UninstallTest() {
        fs::create_directories(root_.DriveC() / "WINDOWS");
        File("other/launcher/Vardo_Speedline", "player", true);
        File("other/launcher/Uninstall_Vardo_Speedline", "uninstaller", true);
        InsertDisc();
        OnDisc("DATA/INSTALL.CXT", "stream");
        OnDisc("DATA/MODELS/A.DAT", "a");
        OnDisc("DATA/MODELS/SUB/B.DAT", "b");
        // The players' own, written by the player before.
        root_.Write("drive_c/WINDOWS/Pellam/Vardo Speedline/NAMES", "Ana\r\n");
        // With NAMES above, this is what PlayersFiles() watches. It lies under the Windows folder,
        // outside the usual install folder, and has to outlast the uninstall.
        root_.Write("drive_c/WINDOWS/Pellam/Vardo Speedline/USER1hi/INFO", "info");
    }

    // The install run from the autorun dialog on the headless windows.
    void Install(const std::string& folder = kInstallFolder) {
        // The install needs an open autorun dialog, and Run does not return until that dialog
        // ends. The work is therefore done in a scripted step inside the loop, which then closes
        // the dialog itself.
        AutorunDialog autorun(Context(), BlockDialogFont());
        platform::DialogLoop loop(system_);
        test_support::ScriptedUser user;
        user.Attach(loop);
        // Stays false when the scripted step is not reached, so the assertion after the loop
        // catches that as well as a failed install.
        bool installed = false;
        user.Check(kAutorunDialogId, [&](platform::ModalDialog& open) {
            installed = RunSetup(autorun, folder, InstallRunParts{files_, nullptr});
            open.End(AutorunDialog::kClosedCode);
        });
        autorun.Run(loop);
        ASSERT_TRUE(installed);
        // Its menu, as the desktop menu's player item names it.
        menu_player_ = (InstallFolderOnHost() / "Vardo_Speedline").string();
        // Put by hand into the section where the install keeps its uninstall entry, to show that
        // the uninstall takes out single values and not the section as a whole.
        platform::WriteProfileString(kRegistryFile, MachineKeySection(UninstallKeyPath(Texts())), "Publisher", "us");
        // Drops the boxes shown during the install, so that index 0 is the uninstall's question.
        // It also drops queued answers, so a test that wants Cancel must queue it after this call.
        boxes_ = test_support::RecordingMessageBoxes();
    }

    UninstallOutcome Uninstall(const fs::path& folder) {
        // Real file operations go through files_, while the desktop menu is replaced by two
        // members: the first function reads menu_player_ at the time of the call, so a test may
        // change it after Install(), and the second only counts.
        UninstallParts parts{files_, [this](const LauncherTexts&) { return menu_player_; },
                             [this](const LauncherTexts&) { ++menus_removed_; }};
        return RunUninstall(Texts(), folder.string(), parts);
    }
    UninstallOutcome Uninstall() { return Uninstall(InstallFolderOnHost()); }

    // Empty once the value is gone; otherwise the DOS path of the installed stream, by which the
    // uninstall knows whose install the key names.
    std::optional<std::string> InstallValue() {
        return platform::ReadProfileString("Vardo_Speedline.INI", "Vardo Speedline", "Install");
    }
    std::optional<std::string> EntryValue(std::string_view name) {
        return ReadMachineValue(UninstallKeyPath(Texts()), name);
    }
    // Checks each caption on the way, so it suits only runs whose boxes all carry the title. Where
    // a system error is shown under another caption, the test reads the recorded boxes directly.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.Shown()) {
            EXPECT_EQ(box.caption, "Vardo Speedline");
            texts.push_back(box.text);
        }
        return texts;
    }
    std::set<std::string> PlayersFiles() { return Tree(root_.DriveC() / "WINDOWS/Pellam"); }

    // The tests hand over a host path, yet the box has to name the folder by its DOS path on drive
    // C:.
    static inline const std::string kQuestion =
        "Remove \"Vardo Speedline\" and all of its installed files from C:\\PELLAM\\VARDO_SPEEDLINE?\r\n\r\n"
        "The players' names, records and drawings are kept.";
    static inline const std::string kRemoved = "\"Vardo Speedline\" has been removed.";
    static inline const std::string kKept =
        "\"Vardo Speedline\" has been removed. The folder C:\\PELLAM\\VARDO_SPEEDLINE was kept, since it still "
        "holds files that setup did not install.";

    platform::HeadlessDialogSystem system_;
    FailingFiles files_;
    // Host path of the program that the menu starts. Install() points it into the install folder;
    // a path elsewhere makes the menu another install's, which must be kept.
    std::optional<std::string> menu_player_;
    // Not reset by Install(), so it adds up over the cases of a looping test.
    int menus_removed_ = 0;
};

TEST_F(UninstallTest, EverythingListedGoesAndTheInstallFolderWithIt) {
    Install();
    // Taken after the install and before the uninstall, so only what the uninstall does can make a
    // difference.
    const std::set<std::string> players = PlayersFiles();
    EXPECT_EQ(Uninstall(), UninstallOutcome::kRemoved);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kQuestion, kRemoved}));
    EXPECT_EQ(boxes_.Shown()[0].kind, MessageBoxKind::kOkCancel);
    EXPECT_FALSE(fs::exists(root_.DriveC() / "PELLAM")) << "the folder made above it too";
    EXPECT_FALSE(InstallValue());
    EXPECT_FALSE(EntryValue("UninstallString"));
    EXPECT_FALSE(EntryValue("DisplayName"));
    EXPECT_EQ(EntryValue("Publisher"), "us") << "a value the install did not write";
    EXPECT_EQ(menus_removed_, 1);
    EXPECT_EQ(PlayersFiles(), players);
    // The uninstaller goes last, after its log.
    ASSERT_GE(files_.removed.size(), 2u);
    EXPECT_EQ(fs::path(files_.removed.back()).filename(), "Uninstall_Vardo_Speedline");
    EXPECT_EQ(fs::path(files_.removed[files_.removed.size() - 2]).filename(), "Uninstall_Vardo_Speedline.log");
}

TEST_F(UninstallTest, WhatTheInstallDidNotWriteStaysAndKeepsTheFolder) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> change;
        // Compared with the whole tree, so a case shows both that its own file stayed and that
        // everything else the install wrote went. Folders stay only as far as they hold something.
        std::set<std::string> left;  // in the install folder
    };
    const std::vector<Case> cases{
        {"a file changed since",
         [](const fs::path& folder) { WriteAt(folder / "Models/A.DAT", "changed"); },
         {"Models/", "Models/A.DAT=changed"}},
        {"a file of the same size touched since",
         [](const fs::path& folder) {
             // The bytes remain "b" and the size 1, so the time is the only sign of a change. A
             // step of five seconds also shows in a stamp kept in whole seconds.
             fs::last_write_time(folder / "Models/SUB/B.DAT",
                                 fs::last_write_time(folder / "Models/SUB/B.DAT") + std::chrono::seconds(5));
         },
         {"Models/", "Models/SUB/", "Models/SUB/B.DAT=b"}},
        {"a file the user added", [](const fs::path& folder) { WriteAt(folder / "Models/mine.txt", "mine"); },
         {"Models/", "Models/mine.txt=mine"}},
        {"the easel's drawings",
         [](const fs::path& folder) {
             // The log has no record of these two, although they lie directly in the install
             // folder.
             WriteAt(folder / "users.idx", "1\n");
             WriteAt(folder / "USER1hi/cat.esl", "drawing");
         },
         {"users.idx=1\n", "USER1hi/", "USER1hi/cat.esl=drawing"}},
        {"a file named as an unfinished copy of one the install did not write",
         [](const fs::path& folder) { WriteAt(folder / "Models/mine.txt.~part.Ab12Cd", "mine"); },
         {"Models/", "Models/mine.txt.~part.Ab12Cd=mine"}},
        {"a file replaced by a link to one of the same stamp",
         [](const fs::path& folder) {
             // A rename keeps size and time, so whoever follows the new link finds just the stamp
             // the log gives. Only a look at the link itself shows that this is no longer the
             // installed file. The target goes to PELLAM, one level above the install folder.
             fs::rename(folder / "Vardo_Speedline.CXT", folder / "../moved.CXT");
             fs::create_symlink(folder / "../moved.CXT", folder / "Vardo_Speedline.CXT");
         },
         {"Vardo_Speedline.CXT->"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What one case leaves would otherwise turn up in the tree of the next.
        fs::remove_all(root_.DriveC() / "PELLAM");
        Install();
        c.change(InstallFolderOnHost());
        const std::set<std::string> players = PlayersFiles();
        EXPECT_EQ(Uninstall(), UninstallOutcome::kFolderKept);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kQuestion, kKept}));
        EXPECT_EQ(Tree(InstallFolderOnHost()), c.left);
        // The key goes even though the folder is kept, since the title itself is no longer
        // installed.
        EXPECT_FALSE(InstallValue());
        EXPECT_EQ(PlayersFiles(), players);
    }
    // Can be read here because the link case is the last one; a case after it would begin by
    // deleting PELLAM, and this file with it.
    EXPECT_EQ(test_support::TempRoot::Read(root_.DriveC() / "PELLAM/moved.CXT"), "stream")
        << "never removed through the link";
}

// What a folder there before the install, or a run killed in its copy,
// leaves is no file of the user's: the box says the title was removed.
TEST_F(UninstallTest, AFolderThereBeforeOrARunKilledInTheCopyIsNotSaidToHoldTheUsersFiles) {
    struct Case {
        const char* what;
        // Runs ahead of the install, so the folders it makes are already there and do not count as
        // made by the install.
        std::function<void(const fs::path& folder)> before;  // the install
        std::function<void(const fs::path& folder)> after;
        std::set<std::string> left;  // in the install folder, which stays when not empty
        bool folder_left;
    };
    const std::vector<Case> cases{
        {"an empty folder made by the user",
         [](const fs::path& folder) { fs::create_directories(folder); }, [](const fs::path&) {}, {}, true},
        {"an earlier run killed in the copy",
         [](const fs::path& folder) {
             // Writing this file also makes Models, which the install then finds in place. Both
             // unfinished copies are gone at the end because they carry the names of installed
             // files, but Models was there before and stays, empty. The outcome is still kRemoved,
             // as nothing of the user's is left.
             WriteAt(folder / "Models/A.DAT.~part.Ab12Cd", "");
             WriteAt(folder / "Vardo_Speedline.CXT.~part.x9Y8z7", "str");
         },
         [](const fs::path&) {}, {"Models/"}, true},
        {"a later run killed in the copy",
         [](const fs::path&) {},
         [](const fs::path& folder) {
             // Here the install made every folder, so once these leftovers of installed names are
             // gone the folders can go too. Compare "mine.txt.~part.Ab12Cd" in the test above,
             // which stays because the install wrote no mine.txt.
             WriteAt(folder / "Models/SUB/B.DAT.~part.Ab12Cd", "b");
             WriteAt(folder / "Uninstall_Vardo_Speedline.~part.Qw3Er4", "");
         },
         {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_.DriveC() / "PELLAM");
        c.before(InstallFolderOnHost());
        Install();
        c.after(InstallFolderOnHost());
        EXPECT_EQ(Uninstall(), UninstallOutcome::kRemoved);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kQuestion, kRemoved}));
        EXPECT_EQ(Tree(InstallFolderOnHost()), c.left);
        // Needed next to the tree, which is empty both for the user's empty folder that stays and
        // for a folder that is gone.
        EXPECT_EQ(fs::is_directory(InstallFolderOnHost()), c.folder_left);
    }
}

// An install in the drive's root holds the Windows folder, and with it the
// players' folder: a log naming the players' files with their stamps
// removes none of them.
TEST_F(UninstallTest, AnInstallInTheDrivesRootNeverTouchesThePlayersFolder) {
    Install("C:\\");
    const fs::path folder = root_.DriveC();
    const fs::path log_file = folder / "Uninstall_Vardo_Speedline.log";
    InstallLogBuilder players("");
    for (const char* file : {"NAMES", "USER1hi/INFO"}) {
        const std::string path = std::string("WINDOWS/Pellam/Vardo Speedline/") + file;
        // The record takes its stamp from the file as it is now, so the stamp gives no reason to
        // keep the file; the uninstall has to spare it for where it lies.
        players.FileAsOnDisk(folder / path, path);
    }
    players.Folder("WINDOWS/Pellam/Vardo Speedline/USER1hi").Folder("WINDOWS/Pellam/Vardo Speedline");
    // Appended, so the install's header and records stay in front: the log is still accepted, and
    // the install's own files are still removed by it.
    std::ofstream(log_file, std::ios::binary | std::ios::app) << players.Text();
    const std::set<std::string> before = PlayersFiles();

    // The root still holds the Windows folder, so it cannot be removed and counts as kept.
    EXPECT_EQ(Uninstall(folder), UninstallOutcome::kFolderKept);
    EXPECT_EQ(PlayersFiles(), before);
    EXPECT_FALSE(fs::exists(folder / "Models")) << "the install's own files go";
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    // The root is shown with its single backslash, directly followed by the question mark. The
    // usual question names another folder, so only this part is looked for.
    EXPECT_NE(boxes[0].find("from C:\\?"), std::string::npos) << boxes[0];
}

TEST_F(UninstallTest, AKeyAnEntryAndAMenuNamingAnotherInstallAreKept) {
    Install();
    // Replaces the value that Install() wrote, as a later install in another folder would. The
    // entry and the menu are turned to that folder in the same way below.
    SetInstallValue("C:\\OTHER\\Vardo_Speedline.CXT");
    platform::WriteProfileString(kRegistryFile, MachineKeySection(UninstallKeyPath(Texts())), "UninstallString",
                                 "C:\\OTHER\\Uninstall_Vardo_Speedline");
    menu_player_ = (root_.DriveC() / "OTHER/Vardo_Speedline").string();
    fs::create_directories(root_.DriveC() / "OTHER");
    // The outcome speaks of this folder only: its files go although the key, the entry and the
    // menu stay with the other install.
    EXPECT_EQ(Uninstall(), UninstallOutcome::kRemoved);
    EXPECT_EQ(InstallValue(), "C:\\OTHER\\Vardo_Speedline.CXT");
    EXPECT_EQ(EntryValue("UninstallString"), "C:\\OTHER\\Uninstall_Vardo_Speedline");
    // Still as this install wrote it. It stays because the entry is kept as a whole once its
    // UninstallString names another folder.
    EXPECT_EQ(EntryValue("DisplayName"), "Vardo Speedline");
    EXPECT_EQ(menus_removed_, 0);
}

TEST_F(UninstallTest, NamesOfThisInstallAreKnownInAnyCaseAndThroughALink) {
    Install();
    fs::create_directory_symlink(root_.DriveC() / "PELLAM", root_.DriveC() / "ALIAS");
    // Nothing here matches the install path as text: the case differs and the first folder is the
    // link ALIAS. Followed on disk, ALIAS leads to PELLAM and the rest to VARDO_SPEEDLINE, so it
    // is the same file, and the key has to go.
    SetInstallValue("c:\\alias\\vardo_speedline\\VARDO_SPEEDLINE.cxt");
    EXPECT_EQ(Uninstall(), UninstallOutcome::kRemoved);
    EXPECT_FALSE(InstallValue());
}

TEST_F(UninstallTest, CancelNoLogOrAnUnreadableOneChangeNothing) {
    struct Case {
        const char* what;
        // Called with the log's path after the install, so each case starts from a log that would
        // be accepted.
        std::function<void(const fs::path& log)> change;
        UninstallOutcome outcome;
        std::vector<std::string> boxes;
    };
    const std::string not_installed = "\"Vardo Speedline\" is not installed in C:\\PELLAM\\VARDO_SPEEDLINE.";
    const std::vector<Case> cases{
        {"Cancel", [this](const fs::path&) { boxes_.QueueAnswer(platform::MessageBoxAnswer::kCancel); },
         UninstallOutcome::kCancelled, {kQuestion}},
        {"no log", [](const fs::path& log) { fs::remove(log); }, UninstallOutcome::kNotInstalled, {not_installed}},
        {"another header", [](const fs::path& log) { InstallLogBuilder("Vardo Speedline install log 2").WriteTo(log); },
         UninstallOutcome::kNotInstalled, {not_installed}},
        {"a log over 8 MiB",
         [](const fs::path& log) {
             InstallLogBuilder big;
             // 8 << 20 is 8,388,608 characters in this line alone, exactly 8 MiB, so the rest of
             // what the builder writes takes the file over the limit.
             big.Line(std::string(size_t{8} << 20, 'x'));
             big.WriteTo(log);
         },
         UninstallOutcome::kNotInstalled, {not_installed}},
        {"a log that is a link",
         [this](const fs::path& log) {
             // The log moves with its bytes unchanged, so it would be accepted if the link were
             // followed; being a link is the only reason to refuse it.
             fs::rename(log, root_.Path() / "elsewhere.log");
             fs::create_symlink(root_.Path() / "elsewhere.log", log);
         },
         UninstallOutcome::kNotInstalled, {not_installed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_.DriveC() / "PELLAM");
        fs::remove(root_.Path() / "elsewhere.log");
        Install();
        const fs::path log = InstallFolderOnHost() / "Uninstall_Vardo_Speedline.log";
        c.change(log);
        // Taken after the case's own change, and over the whole private root, so it covers the
        // profile files and the players' folder as well as the install.
        const std::set<std::string> before = Tree(root_.Path());
        EXPECT_EQ(Uninstall(), c.outcome);
        // After Cancel the question is the only box, and without a usable log the question is not
        // asked at all.
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Tree(root_.Path()), before);
        EXPECT_EQ(menus_removed_, 0);
    }
}

TEST_F(UninstallTest, AKeyThatCannotBeRemovedStopsTheUninstallBeforeAnythingGoes) {
    Install();
    // Set only now, as the install above needs its profile writes to succeed.
    files_.fail_profile_writes = true;
    const std::set<std::string> before = Tree(root_.Path());
    EXPECT_EQ(Uninstall(), UninstallOutcome::kKeyKept);
    // No file is gone although the key failed, which holds only as long as the key is dealt with
    // before the first file is removed. With the order turned round, a failure would leave a key
    // naming an install that is partly deleted.
    EXPECT_EQ(Tree(root_.Path()), before);
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[1].caption, "GetLastError:");
    // The system's text for EACCES, the code that FailingFiles returns.
    EXPECT_EQ(boxes_.Shown()[1].text, "Permission denied");
}

// Logs that name what lies outside the install folder, each of whose files
// has the stamp the record gives, so only the path keeps it.
TEST_F(UninstallTest, AHostileLogRemovesNothingOutsideTheInstallFolderNorThroughALink) {
    const fs::path outside = File("outside/victim", "victim").parent_path();
    File("outside/empty/.keep", "");
    // The file served only to have its folder made. What remains is an empty folder, the one kind
    // that a folder record could remove if its path were followed.
    fs::remove(outside / "empty/.keep");
    const fs::path home_file = File("home/user/notes.txt", "notes");
    struct Case {
        const char* what;
        std::function<void(InstallLogBuilder& log, const fs::path& folder)> records;
    };
    const std::vector<Case> cases{
        {"../outside",
         [&](InstallLogBuilder& log, const fs::path&) {
             // From PELLAM/VARDO_SPEEDLINE the three steps up lead past PELLAM and drive C: to the
             // private root, where outside lies. Both paths therefore name real things that could
             // be removed.
             log.FileAsOnDisk(outside / "victim", "../../../outside/victim").Folder("../../../outside/empty");
         }},
        {"/etc/passwd", [&](InstallLogBuilder& log, const fs::path&) { log.FileAsOnDisk("/etc/passwd", "/etc/passwd"); }},
        {"an absolute path into the home",
         [&](InstallLogBuilder& log, const fs::path&) { log.FileAsOnDisk(home_file, home_file.string()).Folder(outside.string()); }},
        {"a component that is a link to outside",
         [&](InstallLogBuilder& log, const fs::path& folder) {
             // These paths have no step up and look as if they stayed in the install folder. Only
             // checking each component on disk shows that LINK leads out. The last record names
             // the link itself, which stays too.
             fs::create_directory_symlink(outside, folder / "Models/LINK");
             log.FileAsOnDisk(outside / "victim", "Models/LINK/victim").Folder("Models/LINK/empty").Folder("Models/LINK");
         }},
        {"a folder record that is a link",
         [&](InstallLogBuilder& log, const fs::path& folder) {
             // The target is empty, so removing it would succeed if the link were followed.
             fs::create_directory_symlink(outside / "empty", folder / "GONE");
             log.Folder("GONE");
         }},
        {"records mangled and parents past the drive",
         [&](InstallLogBuilder& log, const fs::path&) {
             // Asks for 64 folders above the install to go, then gives records with too few
             // fields, a size that is no number or is negative, an empty name, a doubled slash, an
             // unknown letter, a "." component and a zero byte. The length 5 is given because the
             // string would otherwise end at that zero byte.
             log.Parents(64).Line("F 6").Line("F x y Models/A.DAT").Line("F -1 0 a").Line("D ").Line("D Models//SUB")
                 .Line("Q whatever").Line("D Models/./SUB").Line(std::string("D a\0b", 5));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_.DriveC() / "PELLAM");
        Install();
        const fs::path folder = InstallFolderOnHost();
        // The install's own records, then the hostile ones.
        InstallLogBuilder log;
        // One parent stands for PELLAM, which the install made above its own folder.
        log.Parents(1).Folder(".").Folder("Models").Folder("Models/SUB");
        for (const char* file : {"Models/A.DAT", "Models/SUB/B.DAT", "Uninstall_Vardo_Speedline", "Vardo_Speedline",
                                 "Vardo_Speedline.CXT"}) {
            // Stamps are read from the files just installed, so these records are good and the
            // uninstall has real work to do beside the hostile ones.
            log.FileAsOnDisk(folder / file, file);
        }
        c.records(log, folder);
        // Written last, when the links a case needs are in place, and in place of the log that the
        // install left.
        log.WriteTo(folder / "Uninstall_Vardo_Speedline.log");
        const std::set<std::string> before_outside = Tree(root_.Path() / "outside");
        const std::set<std::string> before_home = Tree(root_.Path() / "home");
        const std::set<std::string> players = PlayersFiles();

        Uninstall();
        EXPECT_EQ(Tree(root_.Path() / "outside"), before_outside);
        EXPECT_EQ(Tree(root_.Path() / "home"), before_home);
        EXPECT_EQ(PlayersFiles(), players);
        EXPECT_TRUE(fs::exists("/etc/passwd"));
        // The climb over the parents has to end below the drive, even when the log asks for 64 of
        // them.
        EXPECT_TRUE(fs::is_directory(root_.DriveC())) << "drive C: itself stays";
        std::set<std::string> left = Tree(folder);
        for (const std::string& entry : left) {
            // In the case with Models/LINK, Models/ and the link remain; with GONE, only that
            // link. In the other cases the tree may be empty, and this loop then has nothing to
            // check.
            EXPECT_TRUE(entry.find("->") != std::string::npos || entry == "Models/")
                << entry << ": only the links the log named, and the folders holding them, stay";
        }
    }
}

// The Uninstall button.

class StartUninstallerTest : public UninstallTest {
protected:
    // Puts an install in place without the install run, as these tests are about the button and
    // the dialog. The starter only records what it is asked to start, so no uninstaller really
    // runs.
    StartUninstallerTest() { WriteCompleteInstall(); }

    // The newest window, which is the current dialog's, as system_ is kept over the cases of a
    // test. There must be one already, so call this from a scripted step or a wait.
    platform::HeadlessWindowRecord& Window() { return *system_.Windows().back(); }

    // Runs the dialog with the button connected; `steps` adds the user's
    // steps, the first of which may press Uninstall.
    void RunDialog(const std::function<void(test_support::ScriptedUser&, AutorunDialog&)>& steps) {
        AutorunDialog autorun(Context(), BlockDialogFont());
        ConnectUninstallButton(autorun);
        platform::DialogLoop loop(system_);
        user_.Attach(loop);
        // This only queues the steps; they run inside the loop below. What they capture must
        // therefore live until Run returns.
        steps(user_, autorun);
        // Queued after the caller's steps, so the dialog closes and Run returns once they are
        // done.
        user_.Press(kAutorunDialogId, control::kExit);
        autorun.Run(loop);
        // A script that stopped half way, or gave up on a wait, would leave checks that did not
        // run; this turns that into a failure.
        EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
    }

    // What the user sees of the dialog, gathered in one value so that a single comparison covers
    // the text, the three buttons and the focus.
    struct Shown {
        std::string status;
        bool play, setup, uninstall;
        int32_t focus;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // Copies the state out while the dialog is open, so that it can be compared after the dialog
    // has ended.
    static Shown StateOf(platform::ModalDialog& open) {
        platform::Dialog& dialog = open.Contents();
        return Shown{dialog.Find(control::kStatus)->Text(), dialog.Find(control::kPlay)->Enabled(),
                     dialog.Find(control::kSetup)->Enabled(), dialog.Find(control::kUninstall)->Enabled(), dialog.Focus()};
    }

    test_support::ScriptedUser user_;
};

TEST_F(StartUninstallerTest, WithoutAnExecutableUninstallerNothingHappensAndAFailedStartShowsTheSystemsText) {
    const fs::path uninstaller = InstallFolderOnHost() / "Uninstall_Vardo_Speedline";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases{
        {"no uninstaller", [&] { fs::remove(uninstaller); }, {}},
        {"not executable", [&] { fs::permissions(uninstaller, fs::perms::owner_read | fs::perms::owner_write); }, {}},
        {"a link to a program",
         [&] {
             // The target is executable, so following the link would find a program that can be
             // started. The link itself has to be refused.
             fs::remove(uninstaller);
             fs::create_symlink(File("elsewhere/program", "#!/bin/sh\n", true), uninstaller);
         },
         {}},
        {"a start that fails", [&] { starter_.answer.reset(); }, {"GetLastError: Exec format error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a link here, which must be gone before the install is
        // written again.
        fs::remove(uninstaller);
        fs::remove_all(root_.Path() / "elsewhere");
        WriteCompleteInstall();
        starter_ = RecordingStarter();
        boxes_ = test_support::RecordingMessageBoxes();
        // A script that has finished cannot serve again, so each run of the dialog gets a new one.
        user_ = test_support::ScriptedUser();
        c.change();
        // Without an uninstaller the install is incomplete and the button
        // disabled: what it does is called directly.
        RunDialog([&](test_support::ScriptedUser& user, AutorunDialog& autorun) {
            user.Check(kAutorunDialogId, [&](platform::ModalDialog&) {
                // False covers both the quiet refusal and the failed start, and in both the dialog
                // must be as before: visible, with no process being watched.
                EXPECT_FALSE(StartUninstaller(autorun));
                EXPECT_TRUE(Window().shown);
                EXPECT_FALSE(autorun.IsWatching());
            });
        });
        std::vector<std::string> boxes;
        for (const auto& box : boxes_.Shown()) boxes.push_back(box.caption + " " + box.text);
        EXPECT_EQ(boxes, c.boxes);
        // The number of boxes serves as the number of starts: none for the three quiet cases, one
        // of each for the start that fails.
        EXPECT_EQ(starter_.started.size(), c.boxes.size()) << "started only in the last case";
    }
}

TEST_F(StartUninstallerTest, TheDialogHidesWhileItRunsAndComesBackAsTheInstallIsLeft) {
    // After the status come Play, Setup and Uninstall, then the focus. Without an install only
    // Setup can be pressed and has the focus; with one it is the other way round, and Play has the
    // focus.
    const Shown setup_needed{"Setup must be performed before playing.", false, true, false, control::kSetup};
    const Shown ready{"Ready to Play!", true, false, true, control::kPlay};
    struct Case {
        const char* what;
        bool removed;
        bool raised_meanwhile;  // by a second start of the launcher
        Shown after;
    };
    for (const Case& c : {Case{"removed", true, false, setup_needed}, Case{"kept", false, false, ready},
                          Case{"kept, raised meanwhile", false, true, ready}}) {
        SCOPED_TRACE(c.what);
        WriteCompleteInstall();
        starter_ = RecordingStarter();
        user_ = test_support::ScriptedUser();
        // Stays empty when the last step is not reached, and an empty value equals neither
        // expected state.
        std::optional<Shown> after;
        RunDialog([&](test_support::ScriptedUser& user, AutorunDialog& autorun) {
            // Waits for both signs, since the next step ends the recorded process, and that must
            // be seen by a dialog already hidden and watching.
            user.Press(kAutorunDialogId, control::kUninstall).WaitUntil("hidden", [&] { return !Window().shown && autorun.IsWatching(); })
                .Check(kAutorunDialogId,
                       [&](platform::ModalDialog& open) {
                           // One start, with the host path as the only element of its command
                           // line.
                           EXPECT_EQ(starter_.started,
                                     (std::vector<std::vector<std::string>>{
                                         {(InstallFolderOnHost() / "Uninstall_Vardo_Speedline").string()}}));
                           if (c.raised_meanwhile) {
                               // A raise request brings the window back early, but the watch has
                               // to go on, or the end of the uninstaller would go unnoticed and
                               // the buttons would not be brought up to date.
                               autorun.OnRaiseRequest(open);
                               EXPECT_TRUE(Window().shown);
                               EXPECT_TRUE(autorun.IsWatching());
                           }
                           // Does the part of an uninstall that matters here: this profile holds
                           // the Install value. It must go before the process is reported as
                           // ended, because the dialog looks at the install once it sees that end.
                           if (c.removed) fs::remove(root_.DriveC() / "WINDOWS/Vardo_Speedline.INI");
                           // An empty list means that the recorded uninstaller has ended, which
                           // the dialog notices while watching.
                           starter_.running.clear();
                       })
                .WaitUntil("the uninstaller seen to end", [&] { return !autorun.IsWatching(); })
                .Check(kAutorunDialogId, [&](platform::ModalDialog& open) {
                    // Holds in all three cases: the window comes back, or stays if it was raised,
                    // whatever became of the install.
                    EXPECT_TRUE(Window().shown);
                    after = StateOf(open);
                });
        });
        EXPECT_EQ(after, c.after);
    }
}

}  // namespace
}  // namespace vardo::setup

