// The licence, Setup and Custom Install dialogs on the headless windows,
// with the scripted user, the block font, a fake drive space and a counting
// beeper; and the Setup button of the autorun dialog that leads through them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/beeper.h"
#include "platform/dialogs/edit_field.h"
#include "platform/dialogs/headless_dialogs.h"
#include "platform/dialogs/list_box.h"
#include "platform/dialogs/text_view.h"
#include "platform/windows_1252.h"
#include "setup/install/custom_install_dialog.h"
#include "setup/install/install_path.h"
#include "setup/install/license_dialog.h"
#include "setup/install/setup_dialog.h"
#include "setup/install/setup_steps.h"
#include "tests/setup/autorun/autorun_fixture.h"
#include "tests/setup/install/fake_drive_spaces.h"
#include "tests/support/block_fonts.h"
#include "tests/support/golden_frames.h"
#include "tests/support/scripted_user.h"

namespace vardo::setup {
namespace {

using platform::DialogKey;
using platform::ModalDialog;
namespace custom = custom_install_control;
namespace setup_ids = setup_control;

// A fresh block font for each dialog, so that text is laid out without any font of the host.
platform::DialogFont BlockDialogFont() {
    return platform::DialogFont(std::make_shared<test_support::BlockFont>("Block", 12, false, false));
}

// The cast and the dereference are unchecked: call this only while the Custom Install dialog is
// the open one.
platform::EditField& PathField(ModalDialog& open) {
    return static_cast<platform::EditField&>(*open.Contents().Find(custom::kPath));
}
// The id must be that of a list box in the open dialog, as neither the lookup nor the cast is
// checked.
const platform::ListBox& List(ModalDialog& open, int32_t id) {
    return static_cast<const platform::ListBox&>(*open.Contents().Find(id));
}

// Every file and folder under a folder, with each file's bytes.
std::set<std::string> Tree(const fs::path& folder) {
    // The set sorts its entries, so two snapshots compare equal whatever order the file system
    // lists them in.
    std::set<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(entry.path(), folder).string();
        // With the bytes in the entry, a file that was rewritten shows up as well as one that was
        // added or removed.
        if (entry.is_regular_file()) line += "=" + test_support::TempRoot::Read(entry.path());
        entries.insert(line);
    }
    return entries;
}

// Opens the real dialogs on headless windows. A test first queues the whole script on user_, then
// calls one of the Run helpers, which plays it to the end. Checks inside the script see the open
// dialog; whatever is needed afterwards must be copied out of it.
class SetupDialogsTest : public AutorunFixture {
protected:
    SetupDialogsTest() : beeps_(beeper_) {
        // Gives drive C one folder from the start, which the folder list tests expect to find as
        // [WINDOWS].
        fs::create_directories(root_.DriveC() / "WINDOWS");
        // 1,000,000 clusters of 4,096 bytes are 4,000,000 KB, enough that space never stands in
        // the way unless a test lowers it.
        spaces_.SetFreeClusters(1'000'000);
    }

    // Runs a dialog of setup's with the scripted user; answers its result.
    bool Run(const std::function<bool(platform::DialogLoop&)>& run) {
        platform::DialogLoop loop(system_);
        // The user must be attached before the dialog runs, since run returns only once the dialog
        // has closed.
        user_.Attach(loop);
        const bool result = run(loop);
        // A script with steps left over fails here, for instance when a dialog closed too early or
        // an expected one never opened.
        EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
        return result;
    }
    bool RunLicense() {
        return Run([&](platform::DialogLoop& loop) {
            LicenseDialog dialog(context_, BlockDialogFont());
            // Without an owner, so the dialog is centred on the work area.
            return dialog.Run(loop, nullptr);
        });
    }
    // Answers the folder the dialog ends with, none after Cancel.
    std::optional<std::string> RunSetup() {
        std::string folder;
        const bool accepted = Run([&](platform::DialogLoop& loop) {
            SetupDialog dialog(context_, spaces_, BlockDialogFont());
            const bool result = dialog.Run(loop, nullptr);
            // Read inside the lambda, because the dialog is destroyed when it returns.
            folder = dialog.InstallFolder();
            return result;
        });
        // Drops the folder after Cancel, so a test can compare with std::nullopt instead of
        // whatever the dialog still held.
        return accepted ? std::optional<std::string>(folder) : std::nullopt;
    }
    std::optional<std::string> RunCustomInstall(const std::string& install_folder = kInstallFolder) {
        std::string folder;
        const bool ok = Run([&](platform::DialogLoop& loop) {
            // The needed size is 0 here, so OK asks only for the margin of 1,000,000 free bytes.
            CustomInstallDialog dialog(context_, spaces_, BlockDialogFont(), install_folder, 0);
            const bool result = dialog.Run(loop, nullptr);
            folder = dialog.InstallFolder();
            return result;
        });
        return ok ? std::optional<std::string>(folder) : std::nullopt;
    }

    // A look at the Setup dialog's folder and lines.
    struct SetupLines {
        std::string folder, available, needed;
        bool setup_enabled;
        friend bool operator==(const SetupLines&, const SetupLines&) = default;
        // Found by GoogleTest, so a failed comparison prints the folder, both lines and the
        // button's state in readable form.
        friend void PrintTo(const SetupLines& l, std::ostream* out) {
            *out << "\"" << l.folder << "\" \"" << l.available << "\" \"" << l.needed << "\" Setup " << l.setup_enabled;
        }
    };
    // Copies the texts out, so the result can still be compared once the dialog has closed. The
    // Setup dialog must be the open one, as the lookups are not checked.
    static SetupLines ReadLines(ModalDialog& open) {
        const platform::Dialog& dialog = open.Contents();
        return SetupLines{dialog.Find(setup_ids::kFolder)->Text(), dialog.Find(setup_ids::kAvailable)->Text(),
                          dialog.Find(setup_ids::kNeeded)->Text(), dialog.Find(setup_ids::kSetup)->Enabled()};
    }

    // A source stream of `bytes` on the disc, with no models.
    void SourceOfBytes(size_t bytes) {
        // The disc goes in first. Without a models folder the measured size is exactly the
        // stream's, which keeps the expected KB figures easy to work out.
        InsertDisc();
        OnDisc("DATA/INSTALL.CXT", std::string(bytes, 's'));
    }

    // Made with the fixture, before a test inserts a disc or writes files. The dialogs still find
    // those, so tests can change the mounts and folders between runs without a new context.
    const AutorunContext context_ = Context();
    // Declared before beeps_, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the counter outlives its user.
    platform::CountingBeeper beeper_;
    platform::ScopedBeeper beeps_;
    FakeDriveSpaces spaces_;
    platform::HeadlessDialogSystem system_;
    test_support::ScriptedUser user_;
};

// The licence.

TEST_F(SetupDialogsTest, TheLicenseShowsTheFilesCharactersFromTheDiscOrTheLauncherFolder) {
    std::string high;
    // The counter is an int because one of unsigned char could never exceed 0xFF, and the loop
    // would not end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) high += static_cast<char>(byte);
    struct Case {
        const char* what;
        bool disc;
        const char* name;  // under the disc or the launcher's folder; null for none
        std::string bytes;
        std::string shown;
    };
    // At most 10,239 bytes of the file are shown, so 15,000 lose their last 4,761. The row with a
    // zero byte passes its length, 10, since a string built from the literal alone would already
    // stop at the zero. In the last row the file x turns license.txt into a folder, which counts
    // as no licence.
    const std::vector<Case> cases{
        {"short, on the disc", true, "LICENSE.TXT", "Short\r\nterms", "Short\r\nterms"},
        {"in the launcher folder", false, "license.txt", "Be nice.", "Be nice."},
        {"named in another case", false, "License.Txt", "Mixed", "Mixed"},
        {"15,000 bytes", true, "license.txt", std::string(15'000, 'L'), std::string(10'239, 'L')},
        {"high bytes", true, "LICENSE.TXT", high, platform::Windows1252ToUtf8(high)},
        {"a zero byte ends it", true, "LICENSE.TXT", std::string("Up to\0here", 10), "Up to"},
        {"no file", true, nullptr, "", kNoLicenseText},
        {"a folder of that name", false, "license.txt/x", "", kNoLicenseText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mounts and disc folder start empty for each row, so a licence on an earlier row's disc
        // cannot answer for this one.
        mounts_ = FakeMountTable();
        fs::remove_all(disc_);
        fs::remove_all(root_.Path() / "other/launcher/license.txt");
        fs::create_directories(disc_);
        if (c.disc) InsertDisc();
        if (c.name != nullptr) {
            if (c.disc) {
                OnDisc(c.name, c.bytes);
            } else {
                File(fs::path("other/launcher") / c.name, c.bytes);
            }
        }
        std::string shown;
        // The previous script is used up, so each run gets a new one.
        user_ = test_support::ScriptedUser();
        // The text is copied while the dialog is open, because its controls are gone once
        // RunLicense returns.
        user_.Check(kLicenseDialogId, [&](ModalDialog& open) {
                 shown = open.Contents().Find(license_control::kText)->Text();
             }).Press(kLicenseDialogId, license_control::kAgree);
        EXPECT_TRUE(RunLicense());
        EXPECT_EQ(shown, c.shown);
    }
    // The euro sign for 0x80 and the low quote for 0x82 take 3 bytes each in UTF-8. With nothing
    // between them for 0x81, they fill the first 6.
    EXPECT_EQ(platform::Windows1252ToUtf8(high).substr(0, 6), "€‚") << "0x81 is one of the five left out";
}

TEST_F(SetupDialogsTest, AgreeAgreesAndDisagreeEscAndCloseDoNot) {
    struct Case {
        const char* what;
        std::function<void(test_support::ScriptedUser&)> act;
        bool agreed;
    };
    // Enter acts as Agree and Esc as Disagree, so the two keys must give the same results as the
    // buttons.
    const std::vector<Case> cases{
        {"Agree", [](test_support::ScriptedUser& u) { u.Press(kLicenseDialogId, license_control::kAgree); }, true},
        {"Enter", [](test_support::ScriptedUser& u) { u.Key(kLicenseDialogId, DialogKey::kEnter); }, true},
        {"Disagree", [](test_support::ScriptedUser& u) { u.Press(kLicenseDialogId, license_control::kDisagree); },
         false},
        {"Esc", [](test_support::ScriptedUser& u) { u.Key(kLicenseDialogId, DialogKey::kEscape); }, false},
    };
    for (const Case& c : cases) {
        user_ = test_support::ScriptedUser();
        c.act(user_);
        EXPECT_EQ(RunLicense(), c.agreed) << c.what;
    }
    // The window of the last row's run; its record can still be read after the dialog has closed.
    const platform::HeadlessWindowRecord& window = *system_.LastWindow();
    EXPECT_EQ(window.caption, "License Agreement");
    EXPECT_EQ(window.x, (1024 - window.width) / 2) << "centred on the desktop's work area";
    EXPECT_EQ(window.y, (740 - window.height) / 2);
}

// The path field.

TEST_F(SetupDialogsTest, ABlankTypedIsTakenOutWithABeepAndTheCaretStaysWhereItWasTyped) {
    // The field opens with the install folder in it, so it is emptied before anything is typed.
    // The blank is the sixth character typed; with it removed, the caret stands at 5, behind
    // "C:\MY", with nothing selected. The letters that follow therefore join on directly, and the
    // beep count stays at 1.
    user_.Check(kCustomInstallDialogId, [](ModalDialog& open) { PathField(open).SetEditText(""); })
        .Type(kCustomInstallDialogId, "C:\\MY ")
        .Check(kCustomInstallDialogId,
               [&](ModalDialog& open) {
                   EXPECT_EQ(PathField(open).Text(), "C:\\MY");
                   EXPECT_EQ(PathField(open).Caret(), 5);
                   EXPECT_EQ(PathField(open).SelectionStart(), 5);
                   EXPECT_EQ(beeper_.Count(), 1);
               })
        .Type(kCustomInstallDialogId, "GAMES")
        .Check(kCustomInstallDialogId,
               [&](ModalDialog& open) {
                   EXPECT_EQ(PathField(open).Text(), "C:\\MYGAMES");
                   EXPECT_EQ(beeper_.Count(), 1);
               })
        .Press(kCustomInstallDialogId, custom::kOk);
    EXPECT_EQ(RunCustomInstall(), "C:\\MYGAMES");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(SetupDialogsTest, EachInvalidCharacterIsTakenOutAndSmallLettersArriveAsCapitals) {
    struct Case {
        std::string typed, shown;
        int beeps;
    };
    std::vector<Case> cases;
    // One row for each of the twelve characters, so a change to the list is followed here without
    // an edit, though the total at the end counts on twelve.
    for (const char c : std::string(kInvalidPathCharacters)) cases.push_back({std::string("C:\\A") + c + "B", "C:\\AB", 1});
    cases.push_back({"C:\\A*?B", "C:\\AB", 2});
    cases.push_back({"c:\\my.games", "C:\\MY.GAMES", 0});
    // Only queues the steps; they all run later in a single opening of the dialog. The lambdas
    // hold references into cases, so it must stay alive and unchanged until RunCustomInstall
    // returns.
    for (const Case& c : cases) {
        user_.Check(kCustomInstallDialogId, [](ModalDialog& open) { PathField(open).SetEditText(""); })
            .Type(kCustomInstallDialogId, c.typed)
            .Check(kCustomInstallDialogId, [&](ModalDialog& open) {
                EXPECT_EQ(PathField(open).Text(), c.shown) << c.typed;
            });
    }
    user_.Press(kCustomInstallDialogId, custom::kCancel);
    EXPECT_EQ(RunCustomInstall(), std::nullopt);
    // Twelve single characters give one beep each and "*?" gives two. Changing small letters to
    // capitals and typing a dot add none.
    EXPECT_EQ(beeper_.Count(), 12 + 2);
}

TEST_F(SetupDialogsTest, ANameTooLongShowsTheSystemsErrorAndDisablesOkUntilItIsShortened) {
    // 255 letters are the longest name that parses, so OK is still enabled and no box has come up.
    // The 256th letter brings the error, and one Backspace returns the text to the allowed length.
    user_.Check(kCustomInstallDialogId, [](ModalDialog& open) { PathField(open).SetEditText(""); })
        .Type(kCustomInstallDialogId, std::string(255, 'A'))
        .Check(kCustomInstallDialogId,
               [&](ModalDialog& open) {
                   EXPECT_TRUE(open.Contents().Find(custom::kOk)->Enabled());
                   EXPECT_TRUE(boxes_.Shown().empty());
               })
        .Type(kCustomInstallDialogId, "A")
        .Check(kCustomInstallDialogId,
               [&](ModalDialog& open) {
                   EXPECT_FALSE(open.Contents().Find(custom::kOk)->Enabled());
                   // Must be an ASSERT, as the lines below read element 0. It leaves only this
                   // lambda; the rest of the script still runs.
                   ASSERT_EQ(boxes_.Shown().size(), 1u);
                   EXPECT_EQ(boxes_.Shown()[0].caption, "GetLastError:");
                   EXPECT_EQ(boxes_.Shown()[0].text, "File name too long");
                   EXPECT_EQ(boxes_.Shown()[0].kind, platform::MessageBoxKind::kInformation);
                   EXPECT_EQ(system_.LastWindow()->boxes_shown, 1) << "over the dialog";
               })
        .Key(kCustomInstallDialogId, DialogKey::kBackspace)
        .Check(kCustomInstallDialogId,
               [](ModalDialog& open) { EXPECT_TRUE(open.Contents().Find(custom::kOk)->Enabled()); })
        .Press(kCustomInstallDialogId, custom::kCancel);
    EXPECT_EQ(RunCustomInstall(), std::nullopt);
}

// The lists.

TEST_F(SetupDialogsTest, TheListsHoldDriveCAloneAndItsRealFoldersAndWalkUpAndDown) {
    // Sets up what the list must show and what it must leave out: two levels of real folders, a
    // plain file, and a link to a folder.
    fs::create_directories(root_.DriveC() / "PELLAM/VARDO_SPEEDLINE");
    fs::create_directories(root_.DriveC() / "PELLAM/(OLD)");
    File("drive_c/readme.txt");
    fs::create_directory_symlink("/", root_.DriveC() / "ROOT");
    user_.Check(kCustomInstallDialogId,
                [](ModalDialog& open) {
                    EXPECT_EQ(List(open, custom::kDrives).Items(), (std::vector<std::string>{"[-c-]"}));
                    EXPECT_EQ(List(open, custom::kFolders).Items(), (std::vector<std::string>{"[PELLAM]", "[WINDOWS]"}))
                        << "no link, no file, no [..] at the root";
                    EXPECT_EQ(open.Contents().Find(custom::kListedPath)->Text(), "c:\\");
                    // The walk's current folder is kept in a hidden control, in lower case for the
                    // drive, while the path field shows it with a capital.
                    EXPECT_FALSE(open.Contents().Find(custom::kListedPath)->Visible());
                    EXPECT_EQ(open.Contents().Focus(), custom::kPath);
                    EXPECT_EQ(PathField(open).Text(), kInstallFolder);
                })
        .Choose(kCustomInstallDialogId, custom::kFolders, "[PELLAM]")
        .Check(kCustomInstallDialogId,
               [](ModalDialog& open) {
                   // The chosen folder ends in a backslash, so a name can be typed straight after
                   // it.
                   EXPECT_EQ(PathField(open).Text(), "C:\\PELLAM\\");
                   EXPECT_EQ(List(open, custom::kFolders).Items(),
                             (std::vector<std::string>{"[..]", "[(OLD)]", "[VARDO_SPEEDLINE]"}))
                       << "[..] on top, though \"(\" sorts before \".\"";
               })
        .Choose(kCustomInstallDialogId, custom::kFolders, "[..]")
        .Check(kCustomInstallDialogId,
               [](ModalDialog& open) {
                   EXPECT_EQ(PathField(open).Text(), "C:\\");
                   EXPECT_EQ(open.Contents().Find(custom::kListedPath)->Text(), "c:\\");
                   // Back at the root, [..] is gone again and only [PELLAM] and [WINDOWS] remain.
                   EXPECT_EQ(List(open, custom::kFolders).Items().size(), 2u);
               })
        .Choose(kCustomInstallDialogId, custom::kFolders, "[PELLAM]")
        .Choose(kCustomInstallDialogId, custom::kDrives, "[-c-]")
        .Check(kCustomInstallDialogId,
               [](ModalDialog& open) {
                   // Choosing the drive does two things: the path field returns to the folder the
                   // dialog was opened with, and the list goes back from PELLAM to the root's
                   // folders.
                   EXPECT_EQ(PathField(open).Text(), "C:\\GAMES\\VS") << "the install folder's folder part";
                   EXPECT_EQ(List(open, custom::kFolders).Items(), (std::vector<std::string>{"[PELLAM]", "[WINDOWS]"}));
               })
        .Press(kCustomInstallDialogId, custom::kOk);
    EXPECT_EQ(RunCustomInstall("C:\\GAMES\\VS"), "C:\\GAMES\\VS");
    EXPECT_FALSE(fs::exists(root_.DriveC() / "GAMES")) << "choosing makes nothing";
}

TEST_F(SetupDialogsTest, OkKeepsTheDialogOpenWhileThePathIsRefused) {
    // With 100 bytes free, A:\X is refused for its drive, and C:\X for space: (1,000,000 - 100) /
    // 1024 = 976 KB short. The third OK succeeds because exactly 1,000,000 bytes are free by then.
    spaces_.SetFreeBytes(100);
    user_.Check(kCustomInstallDialogId, [](ModalDialog& open) { PathField(open).SetEditText("A:\\X"); })
        .Press(kCustomInstallDialogId, custom::kOk)
        .Check(kCustomInstallDialogId, [](ModalDialog& open) { PathField(open).SetEditText("C:\\X"); })
        .Press(kCustomInstallDialogId, custom::kOk)
        .Check(kCustomInstallDialogId, [&](ModalDialog&) { spaces_.SetFreeBytes(1'000'000); })
        .Press(kCustomInstallDialogId, custom::kOk);
    EXPECT_EQ(RunCustomInstall(), "C:\\X");
    // Two boxes for three presses of OK: the accepted one shows none. The count must hold before
    // the elements are read.
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    EXPECT_EQ(boxes_.Shown()[0].text, "Path A:\\X is not valid.  Please specify a different path.");
    EXPECT_EQ(boxes_.Shown()[1].text, "Insufficient disk space, 976KB are required.");
    for (const auto& box : boxes_.Shown()) {
        EXPECT_EQ(box.caption, "Vardo Speedline");
        EXPECT_EQ(box.kind, platform::MessageBoxKind::kError);
    }
}

// The Setup dialog.

TEST_F(SetupDialogsTest, TheSetupDialogWritesTheSpaceLinesAndWantsTwelveSpareClusters) {
    // 10,000 bytes are 3 clusters of 4,096; (10,000 + 500,000) >> 10 = 498.
    SourceOfBytes(10'000);
    struct Case {
        uint64_t free_clusters, sectors_per_cluster;
        SetupLines lines;
    };
    // With 4 KB clusters, 3 + 12 = 15 free ones are 60 KB and just enough; 14 are 56 KB and too
    // few. Zero sectors make a cluster size of 0: the source then counts as no clusters, so 12
    // free ones suffice although 0 KB are shown.
    const std::vector<Case> cases{
        {3 + 12, 8, {kInstallFolder, "Space available on drive C: 60 KB", "Space needed on drive C: 498 KB", true}},
        {3 + 11, 8,
         {kInstallFolder, "Space available on drive C: 56 KB",
          "Space needed on drive C: 498 KB    ** Insufficient space available ** ", false}},
        {12, 0, {kInstallFolder, "Space available on drive C: 0 KB", "Space needed on drive C: 498 KB", true}},
        {11, 0,
         {kInstallFolder, "Space available on drive C: 0 KB",
          "Space needed on drive C: 498 KB    ** Insufficient space available ** ", false}},
    };
    for (const Case& c : cases) {
        // Set before the dialog is built, since the lines are read as soon as it is open.
        spaces_.SetFreeClusters(c.free_clusters, c.sectors_per_cluster);
        SetupLines lines;
        user_ = test_support::ScriptedUser();
        user_.Check(kSetupDialogId, [&](ModalDialog& open) { lines = ReadLines(open); })
            .Press(kSetupDialogId, setup_ids::kCancel);
        EXPECT_EQ(RunSetup(), std::nullopt);
        EXPECT_EQ(lines, c.lines) << c.free_clusters << " clusters of " << c.sectors_per_cluster << " sectors";
    }
    // Clusters of 1,024 bytes: 123 free ones read as 123 KB. The source takes 10 of them and the
    // spare ones 12, so 22 are wanted and the Setup button can be pressed.
    spaces_.space = DriveSpace::FromClusters(DriveKind::kFixed, 1, 1024, 123, 1000);
    user_ = test_support::ScriptedUser();
    user_.Check(kSetupDialogId,
                [](ModalDialog& open) {
                    EXPECT_EQ(open.Contents().Find(setup_ids::kAvailable)->Text(), "Space available on drive C: 123 KB");
                    EXPECT_EQ(open.Contents().Caption(), "Setup");
                })
        .Press(kSetupDialogId, setup_ids::kSetup);
    EXPECT_EQ(RunSetup(), kInstallFolder);
    EXPECT_EQ(spaces_.asked.back(), "C:\\");
}

TEST_F(SetupDialogsTest, BrowseAndOkTakeTheFolderAndWriteBothLinesAgain) {
    SourceOfBytes(10'000);
    // The lines as they stand with the fixture's own drive space; they must read the same after
    // Browse and Cancel.
    const SetupLines before{kInstallFolder, "Space available on drive C: 4000000 KB", "Space needed on drive C: 498 KB",
                            true};
    user_.Check(kSetupDialogId, [&](ModalDialog& open) { EXPECT_EQ(ReadLines(open), before); })
        .Press(kSetupDialogId, setup_ids::kBrowse)
        .Check(kCustomInstallDialogId,
               [&](ModalDialog& open) {
                   // Window 0 is the Setup dialog, the first one opened in this run.
                   EXPECT_FALSE(system_.Windows()[0]->shown) << "Setup hides meanwhile";
                   PathField(open).SetEditText("C:\\OTHER");
               })
        .Press(kCustomInstallDialogId, custom::kCancel)
        .Check(kSetupDialogId,
               [&](ModalDialog& open) {
                   EXPECT_TRUE(system_.Windows()[0]->shown);
                   EXPECT_EQ(ReadLines(open), before) << "Cancel changes nothing";
               })
        .Press(kSetupDialogId, setup_ids::kBrowse)
        .Check(kCustomInstallDialogId,
               [&](ModalDialog& open) {
                   EXPECT_EQ(PathField(open).Text(), kInstallFolder) << "the default again";
                   PathField(open).SetEditText("C:\\GAMES\\VS");
                   // Changed while Custom Install is open, so the 300 × 4 = 1200 KB seen
                   // afterwards show that OK makes Setup ask for the space again.
                   spaces_.SetFreeClusters(300, 8);
               })
        .Press(kCustomInstallDialogId, custom::kOk)
        .Check(kSetupDialogId,
               [&](ModalDialog& open) {
                   EXPECT_EQ(ReadLines(open),
                             (SetupLines{"C:\\GAMES\\VS", "Space available on drive C: 1200 KB",
                                         "Space needed on drive C: 498 KB", true}));
                   spaces_.SetFreeClusters(100'000, 8);
               })
        .Press(kSetupDialogId, setup_ids::kCancel);
    EXPECT_EQ(RunSetup(), std::nullopt);
    const platform::HeadlessWindowRecord& setup = *system_.Windows()[0];
    // Browse was pressed twice, and each press opened a new window: 0 is Setup, 1 the cancelled
    // Custom Install and 2 the accepted one.
    const platform::HeadlessWindowRecord& custom_install = *system_.Windows()[2];
    EXPECT_EQ(custom_install.caption, "Custom Install");
    // Halving odd widths drops half a pixel, so the two centres may differ by 1.
    EXPECT_NEAR(custom_install.x + custom_install.width / 2, setup.x + setup.width / 2, 1) << "centred over Setup";
}

// Setup from the autorun dialog.

class SetupButtonTest : public SetupDialogsTest {
protected:
    // Puts the autorun dialog in the state where Setup is enabled and Play is not, which
    // ExpectAutorunAsBefore relies on.
    SetupButtonTest() { UseMode("Setup:Required"); }

    int RunAutorun() {
        AutorunDialog autorun(Context(), BlockDialogFont());
        // The button must be connected before the dialog runs. The callback refers to this
        // fixture, which outlives the dialog.
        ConnectSetupButton(autorun, SetupSteps{spaces_,
                                               [this](AutorunDialog&, const std::string& folder) {
                                                   installs_.push_back(folder);
                                               },
                                               BlockDialogFont(), BlockDialogFont()});
        platform::DialogLoop loop(system_);
        user_.Attach(loop);
        const int code = autorun.Run(loop);
        EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
        return code;
    }
    // Queues a check at this point of the script; nothing is compared until RunAutorun plays it.
    void ExpectAutorunAsBefore() {
        user_.Check(kAutorunDialogId, [](ModalDialog& open) {
            const platform::Dialog& dialog = open.Contents();
            EXPECT_EQ(dialog.Find(autorun_control::kStatus)->Text(), "Setup must be performed before playing.");
            EXPECT_TRUE(dialog.Find(autorun_control::kSetup)->Enabled());
            EXPECT_FALSE(dialog.Find(autorun_control::kPlay)->Enabled());
            // No input may be left waiting in the autorun window once the dialogs over it have
            // closed.
            EXPECT_TRUE(open.Window()->TakeInput() == std::nullopt);
        });
    }

    std::vector<std::string> installs_;
};

TEST_F(SetupButtonTest, DisagreeOrCancelLeaveTheAutorunDialogAsItWasAndWriteNothing) {
    SourceOfBytes(100);
    // Taken after the disc's files are written and before any dialog opens, so a difference at the
    // end can only come from the run.
    const std::set<std::string> tree = Tree(root_.Path());
    // Three ways back are tried in one run: Disagree, Esc in the licence, and Cancel in Setup
    // after Agree. The Setup button has to work again after each of them.
    user_.Press(kAutorunDialogId, autorun_control::kSetup).Press(kLicenseDialogId, license_control::kDisagree);
    ExpectAutorunAsBefore();
    user_.Press(kAutorunDialogId, autorun_control::kSetup)
        .Key(kLicenseDialogId, DialogKey::kEscape)
        .Press(kAutorunDialogId, autorun_control::kSetup)
        .Press(kLicenseDialogId, license_control::kAgree)
        .Press(kSetupDialogId, setup_ids::kCancel);
    ExpectAutorunAsBefore();
    user_.Press(kAutorunDialogId, autorun_control::kExit);
    EXPECT_EQ(RunAutorun(), AutorunDialog::kClosedCode);
    EXPECT_TRUE(installs_.empty());
    EXPECT_EQ(Tree(root_.Path()), tree) << "nothing written anywhere";
}

TEST_F(SetupButtonTest, AgreeAndSetupHandTheFolderToTheInstallOnce) {
    SourceOfBytes(100);
    user_.Press(kAutorunDialogId, autorun_control::kSetup)
        .Check(kLicenseDialogId,
               [&](ModalDialog& open) {
                   // The licence has the autorun dialog as its owner, which is disabled as long as
                   // the licence is open.
                   EXPECT_EQ(open.Owner()->Contents().TemplateId(), kAutorunDialogId);
                   EXPECT_FALSE(system_.Windows()[0]->enabled) << "the autorun dialog waits";
               })
        .Press(kLicenseDialogId, license_control::kAgree)
        .Press(kSetupDialogId, setup_ids::kSetup)
        .Check(kAutorunDialogId, [&](ModalDialog&) { EXPECT_EQ(installs_.size(), 1u); })
        .Press(kAutorunDialogId, autorun_control::kExit);
    EXPECT_EQ(RunAutorun(), AutorunDialog::kClosedCode);
    // Compared as a whole list, so a second call or another folder would fail as well.
    EXPECT_EQ(installs_, (std::vector<std::string>{kInstallFolder}));
}

// Golden frames.

TEST_F(SetupDialogsTest, TheDialogsAsTheyOpen) {
    // The pictures depend on this setup: the stream's size appears in Setup's space line, and
    // PELLAM joins WINDOWS in the folder list.
    SourceOfBytes(10'000);
    // Holds an empty line and a run of 600 letters without a break, so the picture also covers how
    // the text view deals with both.
    OnDisc("LICENSE.TXT", "Terms of use\r\n\r\n" + std::string(600, 'x') + "\r\nEnd");
    fs::create_directories(root_.DriveC() / "PELLAM");
    // Makes a script step that compares the newest window's last picture. The step keeps its own
    // copy of frame, because the parameter is gone by the time the script runs.
    const auto golden = [this](test_support::GoldenFrame frame) {
        return [this, frame](ModalDialog&) { test_support::ExpectGoldenFrame(system_.LastWindow()->LastPicture(), frame); };
    };
    user_.Check(kLicenseDialogId, golden({"license", 0x0710d699ced3018bull})).Press(kLicenseDialogId, license_control::kAgree);
    EXPECT_TRUE(RunLicense());
    // The licence run has used up its script; Setup and Custom Install share the next one, since
    // Browse opens the second from the first.
    user_ = test_support::ScriptedUser();
    user_.Check(kSetupDialogId, golden({"setup", 0x11eab43d502582abull}))
        .Press(kSetupDialogId, setup_ids::kBrowse)
        .Check(kCustomInstallDialogId, golden({"custom_install", 0x49e718acb3c6368dull}))
        .Press(kCustomInstallDialogId, custom::kCancel)
        .Press(kSetupDialogId, setup_ids::kCancel);
    EXPECT_EQ(RunSetup(), std::nullopt);
}

}  // namespace
}  // namespace vardo::setup
