// The install run from the autorun dialog on the headless windows: what it
// writes, its progress, a second install, the source without a disc, the
// boxes that ask for the disc; each of its steps failed, a quit request and
// the process ended mid-run; a hostile disc.
#include "setup/install_run/install_run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dialogs/headless_dialogs.h"
#include "platform/profile.h"
#include "setup/autorun/autorun_controls.h"
#include "setup/base/registry.h"
#include "setup/install_run/install_log.h"
#include "tests/setup/autorun/autorun_fixture.h"
#include "tests/support/block_fonts.h"
#include "tests/support/scripted_user.h"
#include "tests/support/unprivileged.h"

namespace vardo::setup {
namespace {

namespace control = autorun_control;
using platform::MessageBoxAnswer;

platform::DialogFont BlockDialogFont() {
    return platform::DialogFont(std::make_shared<test_support::BlockFont>("Block", 12, false, false));
}

// The values index the name table in OpName, so the two keep the same order. RemoveFile and
// RemoveFolder have no value here, because the seam passes them straight on.
enum class Op { kMakeFolder, kCreateNewFile, kCopyInto, kRename, kWriteFile, kWriteProfileValue, kSync };

const char* OpName(Op op) {
    // One name for each Op in the enum's order. The cast does no range check, so an Op added
    // without its name reads the wrong entry or runs past the end.
    static const char* const names[] = {"MakeFolder", "CreateNewFile", "CopyInto", "Rename",
                                        "WriteFile",  "WriteProfileValue", "Sync"};
    return names[static_cast<int>(op)];
}

// The system's operations, with a seam: before each one a test may act, or
// fail the first whose operation matches and whose path holds a text. It
// also notes each progress the dialog shows.
class SeamFiles final : public InstallFiles {
public:
    // Matches a step by its operation and by a text found anywhere in the path that the operation
    // hands to Check, case included. An empty path_part would match the first step of that
    // operation, whatever its path.
    struct Fault {
        Op op;
        std::string path_part;
        int error = EIO;
    };

    int MakeFolder(const std::string& path, bool& made) override {
        // Cleared before the check, so that an injected failure also reports that no folder was
        // made.
        made = false;
        return Check(Op::kMakeFolder, path) ? fired_error_ : system_.MakeFolder(path, made);
    }
    int CreateNewFile(const std::string& folder, std::string_view stem, std::string& path) override {
        // The final name is known only after the system has chosen it, so the seam sees the folder
        // and the stem that was asked for. On an injected failure `path` is left as the caller had
        // it.
        return Check(Op::kCreateNewFile, folder + "/" + std::string(stem)) ? fired_error_
                                                                          : system_.CreateNewFile(folder, stem, path);
    }
    int CopyInto(const std::string& source, const std::string& target, bool program,
                 const CopiedBlock& copied) override {
        // Source and target are joined by an arrow so that a fault can pick either side:
        // "launcher/Vardo_Speedline ->" ends on a source, while "-> /some/file" begins a target.
        return Check(Op::kCopyInto, source + " -> " + target) ? fired_error_
                                                              : system_.CopyInto(source, target, program, copied);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Check(Op::kRename, from + " -> " + to) ? fired_error_ : system_.Rename(from, to);
    }
    int WriteFile(const std::string& path, std::string_view bytes) override {
        return Check(Op::kWriteFile, path) ? fired_error_ : system_.WriteFile(path, bytes);
    }
    int WriteProfileValue(std::string_view file, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value) override {
        // The ending tells a write from a removal. A fault on "Vardo_Speedline.INI Install =" hits
        // the write of the key but not the later removal of the same key, which reads "... Install
        // removed".
        return Check(Op::kWriteProfileValue, std::string(file) + " " + std::string(key) + (value ? " =" : " removed"))
                   ? fired_error_
                   : system_.WriteProfileValue(file, section, key, value);
    }
    int Sync(const std::string& folder) override { return Check(Op::kSync, folder) ? fired_error_ : system_.Sync(folder); }
    // Removals skip Check: they cannot be made to fail, they do not reach `before`, and they are
    // not counted as steps. A run that takes its files back after an injected failure therefore
    // does so through the real system.
    int RemoveFile(const std::string& path) override { return system_.RemoveFile(path); }
    int RemoveFolder(const std::string& path) override { return system_.RemoveFolder(path); }

    std::optional<Fault> fault;
    // Called ahead of every checked operation with the same text that faults are matched against,
    // whether or not a fault is set or has already fired.
    std::function<void(Op, const std::string&)> before;
    // Borrowed, not owned. RunInstall points it at the dialog of the current run before the first
    // step, and while it is null no progress is noted.
    const AutorunDialog* dialog = nullptr;
    // Sampled just before each checked operation, with neighbouring repeats dropped. What one copy
    // adds is seen when the next operation starts. The list grows over several runs until a test
    // clears it or replaces the object.
    std::vector<int> progress;

private:
    // Answers whether this step is to fail. Progress is noted first, then `before` runs, and only
    // then is the fault looked at, so a callback that ends the process or asks to quit acts on a
    // step not yet done.
    bool Check(Op op, const std::string& path) {
        if (dialog != nullptr && (progress.empty() || progress.back() != dialog->Progress())) {
            progress.push_back(dialog->Progress());
        }
        if (before) before(op, path);
        // A fault fires once in the life of the object. Later steps that match go through to the
        // system, and setting a new fault does not rearm it: a test that needs a second one
        // assigns a fresh SeamFiles.
        if (!fault || fired_ || fault->op != op || path.find(fault->path_part) == std::string::npos) return false;
        fired_ = true;
        fired_error_ = fault->error;
        return true;
    }

    SystemInstallFiles system_;
    bool fired_ = false;
    int fired_error_ = 0;
};

// Every file, folder and link under a folder: files with their bytes.
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> entries;
    // A missing folder gives the empty set, the same as an empty folder. A test that must tell the
    // two apart checks for existence as well.
    if (!fs::exists(fs::symlink_status(folder))) return entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(entry.path(), folder).string();
        // Asked first because is_regular_file follows links: a link to a file would otherwise be
        // listed with the bytes of its target. The iterator does not descend into linked folders
        // by default, so a link that leads back up cannot make it loop.
        if (entry.is_symlink()) {
            line += "->";
        } else if (entry.is_regular_file()) {
            line += "=" + test_support::TempRoot::Read(entry.path());
        } else {
            line += "/";
        }
        entries.insert(line);
    }
    return entries;
}

class InstallRunTest : public AutorunFixture {
protected:
    // Sets up what each run needs: the WINDOWS folder, where the title's profile file goes, and
    // the launcher's two programs. Their bytes, "player" and "uninstaller", are what SampleInstall
    // expects to find installed.
    InstallRunTest() {
        fs::create_directories(root_.DriveC() / "WINDOWS");
        File("other/launcher/Vardo_Speedline", "player", true);
        File("other/launcher/Uninstall_Vardo_Speedline", "uninstaller", true);
    }

    // The sample's parts of a disc: a stream and a models tree.
    void WriteDisc(const std::string& stream, const std::map<std::string, std::string>& models) {
        InsertDisc();
        OnDisc("DATA/INSTALL.CXT", stream);
        // Made even when `models` is empty, so that the disc still has the tree.
        fs::create_directories(disc_ / "DATA/MODELS");
        for (const auto& [name, bytes] : models) OnDisc("DATA/MODELS/" + name, bytes);
    }
    // The sizes add up to 1,000 bytes, 300 for the stream and 100 and 600 for the models, so each
    // 10 bytes copied are one percent of progress.
    void WriteSampleDisc() { WriteDisc(std::string(300, 's'), {{"A.DAT", std::string(100, 'a')}, {"SUB/B.DAT", std::string(600, 'b')}}); }

    // Runs the install from the open autorun dialog; `after` looks at the
    // dialog once it is done. Answers the dialog's code.
    int RunInstall(const std::string& folder = kInstallFolder,
                   const std::function<void(AutorunDialog&)>& after = nullptr) {
        AutorunDialog autorun(Context(), BlockDialogFont());
        platform::DialogLoop loop(system_);
        user_.Attach(loop);
        files_.dialog = &autorun;
        user_.Check(kAutorunDialogId, [&](platform::ModalDialog& open) {
            // The two callbacks take the place of making and removing the menu. They note the
            // folder or count the call and answer true, so the tests can check that the run asked
            // for it.
            const InstallRunParts parts{files_,
                                        [this](const AutorunContext&, std::string_view at) {
                                            menus_.emplace_back(at);
                                            return true;
                                        },
                                        [this](const LauncherTexts&) {
                                            ++menus_removed_;
                                            return true;
                                        }};
            installed_ = RunSetup(autorun, folder, parts);
            if (after) after(autorun);
            // A quit request during the run may already have started to end the dialog, and then
            // its own code is kept.
            if (!open.IsEnding()) open.End(AutorunDialog::kClosedCode);
        });
        const int code = autorun.Run(loop);
        // Makes sure the callback really ran. Otherwise installed_ would still hold the result of
        // an earlier run, and the checks that follow would judge that one.
        EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
        return code;
    }

    // Empty when the key is not there. Names in a profile file match without regard to case, so
    // INSTALL finds the key that the run writes as Install.
    std::optional<std::string> InstallValue() {
        return platform::ReadProfileString("Vardo_Speedline.INI", "Vardo Speedline", "INSTALL");
    }
    std::optional<std::string> UninstallValue(std::string_view name) {
        return ReadMachineValue(UninstallKeyPath(Texts()), name);
    }
    std::optional<InstallLog> Log() { return ReadInstallLog((InstallFolderOnHost() / "Uninstall_Vardo_Speedline.log").string()); }

    // What a user sees of the dialog, gathered in one value so that a test compares it in a single
    // check. PrintTo lets a failed comparison show the fields by name.
    struct DialogState {
        std::string status;
        bool play, setup, uninstall;
        int32_t focus;
        int progress;  // 100: the whole title picture
        friend bool operator==(const DialogState&, const DialogState&) = default;
        friend void PrintTo(const DialogState& s, std::ostream* out) {
            *out << "\"" << s.status << "\" play " << s.play << " setup " << s.setup << " uninstall " << s.uninstall
                 << " focus " << s.focus << " progress " << s.progress;
        }
    };
    static DialogState StateOf(AutorunDialog& autorun) {
        platform::Dialog& dialog = autorun.Contents();
        return DialogState{dialog.Find(control::kStatus)->Text(), dialog.Find(control::kPlay)->Enabled(),
                           dialog.Find(control::kSetup)->Enabled(), dialog.Find(control::kUninstall)->Enabled(),
                           dialog.Focus(), autorun.Progress()};
    }
    // The two end states are opposites: after an install Play and Uninstall can be pressed and
    // Play has the focus, and without one only Setup can be pressed and has the focus. The picture
    // is whole in both, so a failed run must also put the progress back to 100.
    static inline const DialogState kReady{"Ready to Play!", true, false, true, control::kPlay, 100};
    static inline const DialogState kSetupNeeded{"Setup must be performed before playing.", false, true, false,
                                                 control::kSetup, 100};

    // The files of the sample disc's install.
    static std::set<std::string> SampleInstall() {
        return {"Models/",
                "Models/A.DAT=" + std::string(100, 'a'),
                "Models/SUB/",
                "Models/SUB/B.DAT=" + std::string(600, 'b'),
                "Uninstall_Vardo_Speedline=uninstaller",
                "Vardo_Speedline=player",
                "Vardo_Speedline.CXT=" + std::string(300, 's')};
    }
    std::set<std::string> InstalledTree() {
        std::set<std::string> tree = Tree(InstallFolderOnHost());
        // The log's line carries its bytes, which hold file times and differ from run to run, so
        // it is cut out by its prefix. The range takes in lines that start with the name and
        // \"=\". A leftover such as Uninstall_Vardo_Speedline.log.~part has a dot there instead,
        // stays in the set and fails the comparison.
        tree.erase(tree.lower_bound("Uninstall_Vardo_Speedline.log="), tree.upper_bound("Uninstall_Vardo_Speedline.log=\xff"));
        return tree;
    }

    platform::HeadlessDialogSystem system_;
    test_support::ScriptedUser user_;
    // Lives as long as the test, so a fault, a callback and the noted progress carry over from one
    // RunInstall to the next unless the test resets them.
    SeamFiles files_;
    bool installed_ = false;
    std::vector<std::string> menus_;
    int menus_removed_ = 0;
};

TEST_F(InstallRunTest, TheInstallWritesTheTitlesFilesItsLogTheKeyAndTheEntryAndIsReadyToPlay) {
    WriteSampleDisc();
    // The disc's file loses its write permission, so that the check of the copy's mode further
    // down shows the run added it.
    fs::permissions(disc_ / "DATA/MODELS/A.DAT", fs::perms::owner_read | fs::perms::group_read);
    std::optional<DialogState> after;
    RunInstall(kInstallFolder, [&](AutorunDialog& autorun) { after = StateOf(autorun); });
    EXPECT_TRUE(installed_);
    EXPECT_EQ(after, kReady);
    EXPECT_TRUE(boxes_.Shown().empty());

    EXPECT_EQ(InstalledTree(), SampleInstall()) << "and no unfinished file";
    EXPECT_EQ(InstallValue(), kInstalledStream);
    EXPECT_EQ(UninstallValue("DisplayName"), "Vardo Speedline");
    EXPECT_EQ(UninstallValue("UninstallString"), "C:\\PELLAM\\VARDO_SPEEDLINE\\Uninstall_Vardo_Speedline");
    EXPECT_EQ(menus_, (std::vector<std::string>{kInstallFolder}));

    const std::optional<InstallLog> log = Log();
    ASSERT_TRUE(log.has_value());
    // Counts the folders made above the install folder. Drive C: was there before and the install
    // folder itself is the \".\" in the list below, which leaves one.
    EXPECT_EQ(log->parents_made, 1) << "C:\\PELLAM";
    EXPECT_EQ(log->folders, (std::vector<std::string>{".", "Models", "Models/SUB"}));
    std::vector<std::string> files;
    for (const LoggedFile& file : log->files) {
        files.push_back(file.path);
        struct stat info {};
        ASSERT_EQ(::stat((InstallFolderOnHost() / file.path).c_str(), &info), 0);
        // Size and time in the log must be those of the file as it lies on the disk now, with the
        // time in whole nanoseconds. A step that touched a file after its entry was taken would
        // show here.
        EXPECT_EQ(file.bytes, static_cast<uint64_t>(info.st_size)) << file.path;
        EXPECT_EQ(file.modified_ns, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec) << file.path;
    }
    // In byte order, with paths relative to the install folder. The log does not list itself.
    EXPECT_EQ(files, (std::vector<std::string>{"Models/A.DAT", "Models/SUB/B.DAT", "Uninstall_Vardo_Speedline",
                                               "Vardo_Speedline", "Vardo_Speedline.CXT"}));

    // 100 of 1,000 bytes, then 700, then the stream.
    EXPECT_EQ(files_.progress, (std::vector<int>{100, 0, 10, 70, 100}));
    const auto& presents = system_.Windows().front()->presents;
    // Two neighbouring pictures with the same hash would mean that the dialog was drawn again with
    // nothing changed.
    for (size_t i = 1; i < presents.size(); ++i) EXPECT_NE(presents[i].hash, presents[i - 1].hash) << "present " << i;

    const auto mode = [&](const char* name) { return fs::status(InstallFolderOnHost() / name).permissions(); };
    EXPECT_NE(mode("Models/A.DAT") & fs::perms::owner_write, fs::perms::none) << "a read-only copy made writable";
    EXPECT_NE(mode("Vardo_Speedline") & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(IsInstallComplete(Texts(), kInstalledStream));
}

TEST_F(InstallRunTest, TheProgressCountsBytesOfTheNeededSizeAndAnEmptyTreeEndsAt100) {
    struct Case {
        const char* what;
        std::string stream;
        std::map<std::string, std::string> models;
        std::vector<int> progress;
    };
    // The leading 100 is the whole picture before the run starts its count at 0. In the second
    // case 4 bytes are needed: A.DAT gives 2 of 4, or 50, and B.DAT gives 4 of 4, which shows as
    // 99 because the empty stream is still to be copied. The other two go from 0 straight to 100,
    // since their empty models add nothing.
    const std::vector<Case> cases{
        {"empty files only", "", {{"A.DAT", ""}, {"B.DAT", ""}}, {100, 0, 100}},
        {"an empty stream after the models", "", {{"A.DAT", "aa"}, {"B.DAT", "bb"}}, {100, 0, 50, 99, 100}},
        {"empty models before a stream", "ssss", {{"A.DAT", ""}}, {100, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // WriteDisc only adds files, so the last case's models would stay on the disc and change
        // the needed size.
        fs::remove_all(disc_ / "DATA");
        fs::remove_all(root_.DriveC() / "PELLAM");
        WriteDisc(c.stream, c.models);
        // Without this the 100 that ended the last case would swallow the 100 that starts this
        // one, because neighbouring repeats are not noted.
        files_.progress.clear();
        RunInstall();
        EXPECT_TRUE(installed_);
        EXPECT_EQ(files_.progress, c.progress);
    }
}

TEST_F(InstallRunTest, ASecondInstallOverwritesEveryFileAndMakesReadOnlyCopiesWritable) {
    WriteSampleDisc();
    OnDisc("DATA/MODELS/OLD.DAT", "old");
    RunInstall();
    ASSERT_TRUE(installed_);
    fs::remove(disc_ / "DATA/MODELS/OLD.DAT");
    OnDisc("DATA/MODELS/A.DAT", "new a");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(InstallFolderOnHost())) {
        fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // The iterator visits what is inside the folder but not the folder itself, so its write
    // permission is taken away separately.
    fs::permissions(InstallFolderOnHost(), fs::perms::owner_write, fs::perm_options::remove);
    // A link where a copy goes is replaced, never written through.
    const fs::path outside = File("outside.txt", "keep");
    fs::remove(InstallFolderOnHost() / "Models/SUB/B.DAT");
    fs::create_symlink(outside, InstallFolderOnHost() / "Models/SUB/B.DAT");

    const bool privileged = ::geteuid() == 0;
    RunInstall();
    EXPECT_TRUE(installed_);
    // No box is expected from either run. Printing the text of one that did appear tells which
    // error stopped the run.
    for (const auto& box : boxes_.Shown()) ADD_FAILURE() << box.text;
    std::set<std::string> expected = SampleInstall();
    expected.erase("Models/A.DAT=" + std::string(100, 'a'));
    expected.insert({"Models/A.DAT=new a", "Models/OLD.DAT=old"});
    EXPECT_EQ(InstalledTree(), expected) << "the earlier install's file stays, its own";
    EXPECT_EQ(test_support::TempRoot::Read(outside), "keep");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(InstallFolderOnHost())) {
        // OLD.DAT is no longer on the disc, so the second run does not copy it anew. Its mode is
        // checked for an ordinary user alone.
        if (privileged && entry.path().filename() == "OLD.DAT") continue;
        EXPECT_NE(fs::status(entry.path()).permissions() & fs::perms::owner_write, fs::perms::none) << entry.path();
    }
    const std::optional<InstallLog> log = Log();
    ASSERT_TRUE(log.has_value());
    // The second run finds C:\PELLAM already there and makes no parent itself, so the 1 must come
    // over from the earlier log. With a 0 the knowledge that the folder belongs to the install
    // would be lost.
    EXPECT_EQ(log->parents_made, 1);
    EXPECT_EQ(log->folders, (std::vector<std::string>{".", "Models", "Models/SUB"})) << "the earlier install's folders";
    // The five files of the sample and OLD.DAT, which only the earlier run wrote.
    EXPECT_EQ(log->files.size(), 6u) << "OLD.DAT listed still";
    EXPECT_EQ(InstallValue(), kInstalledStream);
}

TEST_F(InstallRunTest, WithoutADiscTheSourceIsTheLauncherFolders) {
    // The same DATA layout as on a disc, placed beside the launcher's own programs. No disc is
    // inserted in this test.
    File("other/launcher/DATA/INSTALL.CXT", "stream");
    File("other/launcher/DATA/MODELS/A.DAT", "a");
    RunInstall();
    EXPECT_TRUE(installed_);
    EXPECT_EQ(test_support::TempRoot::Read(InstallFolderOnHost() / "Vardo_Speedline.CXT"), "stream");
    EXPECT_EQ(test_support::TempRoot::Read(InstallFolderOnHost() / "Models/A.DAT"), "a");
    EXPECT_TRUE(boxes_.Shown().empty());
}

// Boxes that run an action as one of them shows.
class ActingBoxes final : public platform::MessageBoxes {
public:
    ActingBoxes(test_support::RecordingMessageBoxes& inner, std::function<void(size_t shown)> act)
        : inner_(inner), act_(std::move(act)) {}
    MessageBoxAnswer Show(platform::MessageBoxKind kind, bool system_modal, std::string_view caption,
                          std::string_view text) override {
        const MessageBoxAnswer answer = inner_.Show(kind, system_modal, caption, text);
        // The box is already recorded at this point, so the count starts at 1 for the first one.
        act_(inner_.Shown().size());
        return answer;
    }

private:
    test_support::RecordingMessageBoxes& inner_;
    std::function<void(size_t)> act_;
};

TEST_F(InstallRunTest, WithoutASourceTwoRoundsOfRetryOrCancelAskForTheDisc) {
    struct Case {
        const char* what;
        std::vector<MessageBoxAnswer> answers;
        std::optional<size_t> disc_at_box;  // the disc goes in as this box shows
        size_t boxes;
        bool installed;
    };
    // A Retry that finds no disc asks again in the same round, and a Cancel ends the round. Two
    // Cancels thus take 2 boxes, and Retry, Cancel, Retry, Cancel takes 4. In the last case the
    // Cancel ends round one, the disc goes in as box 2 shows, and its Retry finds it.
    const std::vector<Case> cases{
        {"two Cancels", {MessageBoxAnswer::kCancel, MessageBoxAnswer::kCancel}, std::nullopt, 2, false},
        {"Retry, Cancel, Retry, Cancel", {MessageBoxAnswer::kRetry, MessageBoxAnswer::kCancel, MessageBoxAnswer::kRetry,
                                          MessageBoxAnswer::kCancel}, std::nullopt, 4, false},
        {"Cancel, then Retry with the disc in", {MessageBoxAnswer::kCancel, MessageBoxAnswer::kRetry}, 2, 2, true},
    };
    // Nothing is cleaned up between the cases, so the one that inserts the disc and installs has
    // to stay last. Any case after it would find a source and show no box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::RecordingMessageBoxes recorded;
        for (const MessageBoxAnswer answer : c.answers) recorded.QueueAnswer(answer);
        ActingBoxes acting(recorded, [&](size_t shown) {
            if (c.disc_at_box && shown == *c.disc_at_box) WriteSampleDisc();
        });
        // Declared after the boxes it puts in place, so it is destroyed before them.
        platform::ScopedMessageBoxes scoped(acting);
        const std::set<std::string> before = Tree(root_.Path());
        std::optional<DialogState> after;
        RunInstall(kInstallFolder, [&](AutorunDialog& autorun) { after = StateOf(autorun); });
        EXPECT_EQ(recorded.Shown().size(), c.boxes);
        for (const auto& box : recorded.Shown()) EXPECT_EQ(box.kind, platform::MessageBoxKind::kRetryCancel);
        EXPECT_EQ(installed_, c.installed);
        if (!c.installed) {
            EXPECT_EQ(Tree(root_.Path()), before) << "nothing changed";
            EXPECT_EQ(after, kSetupNeeded);
        } else {
            EXPECT_EQ(InstalledTree(), SampleInstall());
        }
    }
}

// Failures.

class InstallFailureTest : public InstallRunTest {
protected:
    // Nothing of the title in the folder, no key naming it, the dialog in
    // the setup-needed state with one box.
    void ExpectTakenBack(const std::optional<DialogState>& after, size_t boxes = 1) {
        EXPECT_FALSE(installed_);
        EXPECT_EQ(Tree(root_.DriveC() / "PELLAM"), std::set<std::string>{});
        // Needed beside the check above, because Tree answers the empty set for an empty folder as
        // well as for a missing one.
        EXPECT_FALSE(fs::exists(root_.DriveC() / "PELLAM")) << "the folders the installs made go too";
        // Compared with this install's value instead of with no value, since a key that names an
        // install in another folder is meant to stay.
        EXPECT_NE(InstallValue(), std::optional<std::string>(kInstalledStream));
        EXPECT_EQ(after, kSetupNeeded);
        EXPECT_EQ(boxes_.Shown().size(), boxes);
    }
};

TEST_F(InstallFailureTest, EachStepThatFailsShowsOneBoxAndTakesTheInstallAndTheEarlierOneBack) {
    struct Case {
        Op op;
        std::string path_part;
    };
    // One fault for each kind of step, from making the folder to writing the key. The paths are
    // those of the host, as the operations receive them. Files are first written under a name
    // ending in .~part and then renamed, so the stream has three ways to fail: creating the file,
    // copying into it and renaming it.
    const std::vector<Case> cases{
        {Op::kMakeFolder, "VARDO_SPEEDLINE"},
        {Op::kCreateNewFile, "Vardo_Speedline.CXT.~part"},
        {Op::kCopyInto, "MODELS/SUB/B.DAT"},
        {Op::kCopyInto, "INSTALL.CXT"},
        {Op::kRename, "-> " + InstallFolderOnHost().string() + "/Vardo_Speedline.CXT"},
        {Op::kCopyInto, "launcher/Uninstall_Vardo_Speedline"},
        {Op::kCopyInto, "launcher/Vardo_Speedline ->"},
        {Op::kWriteFile, "Uninstall_Vardo_Speedline.log"},
        {Op::kWriteProfileValue, "Vardo_Speedline.INI Install ="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OpName(c.op) + (" " + c.path_part));
        // An earlier install, with a file of its own that this run does not write.
        WriteSampleDisc();
        // The failing run does not copy this file, so it can disappear only if the earlier install
        // is taken back too.
        OnDisc("DATA/MODELS/OLD.DAT", "old");
        files_.fault.reset();
        RunInstall();
        ASSERT_TRUE(installed_);
        fs::remove(disc_ / "DATA/MODELS/OLD.DAT");
        // Starts the count afresh, so that the one box expected below belongs to the failing run.
        boxes_ = test_support::RecordingMessageBoxes();

        // A new object, not just a new fault: the seam fires once, and after the first case the
        // old one would let every later fault pass.
        files_ = SeamFiles();
        files_.fault = SeamFiles::Fault{c.op, c.path_part, ENOSPC};
        menus_removed_ = 0;
        std::optional<DialogState> after;
        RunInstall(kInstallFolder, [&](AutorunDialog& autorun) { after = StateOf(autorun); });
        ExpectTakenBack(after);
        EXPECT_EQ(UninstallValue("UninstallString"), std::nullopt) << "the earlier install's entry";
        EXPECT_EQ(menus_removed_, 1) << "and its menu";
        // ExpectTakenBack reports a missing box but does not stop the test, so the index is
        // guarded.
        if (!boxes_.Shown().empty()) {
            EXPECT_EQ(boxes_.Shown()[0].caption, "GetLastError:");
            EXPECT_EQ(boxes_.Shown()[0].text, "No space left on device");
        }
    }
}

TEST_F(InstallFailureTest, AnInstallInAnotherFolderKeepsItsKey) {
    WriteSampleDisc();
    // Key and entry both name C:\OTHER, while the run that fails goes to the usual folder. Neither
    // belongs to what is taken back, so both must come through with their values unchanged.
    SetInstallValue("C:\\OTHER\\Vardo_Speedline.CXT");
    const std::string entry = MachineKeySection(UninstallKeyPath(Texts()));
    ASSERT_TRUE(platform::WriteProfileString(kRegistryFile, entry, "UninstallString",
                                             "C:\\OTHER\\Uninstall_Vardo_Speedline"));
    files_.fault = SeamFiles::Fault{Op::kCopyInto, "INSTALL.CXT", EIO};
    std::optional<DialogState> after;
    RunInstall(kInstallFolder, [&](AutorunDialog& autorun) { after = StateOf(autorun); });
    ExpectTakenBack(after);
    EXPECT_EQ(InstallValue(), "C:\\OTHER\\Vardo_Speedline.CXT");
    EXPECT_EQ(UninstallValue("UninstallString"), "C:\\OTHER\\Uninstall_Vardo_Speedline") << "and its entry";
    EXPECT_EQ(menus_removed_, 0) << "and its menu";
}

TEST_F(InstallFailureTest, AnEntryNamingTheFolderThroughALinkIsTakenBackWithItsMenu) {
    WriteSampleDisc();
    RunInstall();
    ASSERT_TRUE(installed_);
    // ALIAS leads to PELLAM and the entry is spelled in other letter case, so its text does not
    // match the path the install wrote. It can be recognised only by finding out which folder it
    // really names.
    fs::create_directory_symlink(root_.DriveC() / "PELLAM", root_.DriveC() / "ALIAS");
    // Replaces the one value and leaves DisplayName from the first run in the entry. The checks
    // below want both gone.
    ASSERT_TRUE(platform::WriteProfileString(kRegistryFile, MachineKeySection(UninstallKeyPath(Texts())),
                                             "UninstallString", "C:\\alias\\vardo_speedline\\UNINSTALL_VARDO_SPEEDLINE"));
    files_ = SeamFiles();
    files_.fault = SeamFiles::Fault{Op::kCopyInto, "INSTALL.CXT", EIO};
    RunInstall();
    EXPECT_FALSE(installed_);
    EXPECT_FALSE(fs::exists(InstallFolderOnHost() / "Uninstall_Vardo_Speedline"));
    EXPECT_EQ(UninstallValue("UninstallString"), std::nullopt);
    EXPECT_EQ(UninstallValue("DisplayName"), std::nullopt);
    EXPECT_EQ(menus_removed_, 1);
}

TEST_F(InstallFailureTest, AReadOnlyTargetFolderFailsForAnOrdinaryUser) {
    WriteSampleDisc();
    // These folders are there before the run, so they are not its own to remove. The tree expected
    // at the end still has them, without any file.
    fs::create_directories(InstallFolderOnHost() / "Models/SUB");
    test_support::GiveToUnprivileged(root_.Path());
    // Owned by another: the run may not make it writable.
    if (::geteuid() == 0) ::chown((InstallFolderOnHost() / "Models/SUB").c_str(), 0, 0);
    fs::permissions(InstallFolderOnHost() / "Models/SUB", fs::perms::owner_read | fs::perms::owner_exec |
                                                              fs::perms::group_read | fs::perms::group_exec |
                                                              fs::perms::others_read | fs::perms::others_exec);
    // The checks are folded into one answer because they run under the helper as another user, and
    // the verdict is what comes back to this test.
    const test_support::ChildVerdict verdict = test_support::RunUnprivileged([&] {
        std::optional<DialogState> after;
        RunInstall(kInstallFolder, [&](AutorunDialog& autorun) { after = StateOf(autorun); });
        return !installed_ && after == kSetupNeeded && boxes_.Shown().size() == 1 &&
               boxes_.Shown()[0].text == "Permission denied" && !InstallValue() &&
               Tree(InstallFolderOnHost()) == std::set<std::string>{"Models/", "Models/SUB/"};
    });
    // Being unable to change the user says nothing about the install, so this skips the test
    // instead of failing it.
    if (verdict == test_support::ChildVerdict::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_EQ(verdict, test_support::ChildVerdict::kPassed);
}

TEST_F(InstallFailureTest, AQuitRequestDuringTheModelsCopyTakesTheRunBackAndEndsTheDialog) {
    WriteSampleDisc();
    // The request comes before the second model is copied. A.DAT is already written by then, so
    // there is something to take back.
    files_.before = [&](Op op, const std::string& path) {
        if (op == Op::kCopyInto && path.find("MODELS/SUB/B.DAT") != std::string::npos) system_.RequestQuit();
    };
    std::optional<DialogState> after;
    const int code = RunInstall(kInstallFolder, [&](AutorunDialog& autorun) { after = StateOf(autorun); });
    EXPECT_EQ(code, AutorunDialog::kClosedCode);
    ExpectTakenBack(after, 0);
}

TEST_F(InstallFailureTest, ARunEndedAtAnyStepLeavesNoKeyOrOneNamingACompleteInstall) {
    WriteSampleDisc();
    // Each pass runs the install in a child process that ends just before step `end_at`, counted
    // from 0: pass 0 ends before anything is done, pass 5 after five steps. The loop stops at the
    // first pass whose child gets through all its steps.
    for (int end_at = 0;; ++end_at) {
        SCOPED_TRACE(end_at);
        // Folder and key from the last pass go first, so that what is found below was left by this
        // child alone.
        fs::remove_all(root_.DriveC() / "PELLAM");
        fs::remove(root_.DriveC() / "WINDOWS/Vardo_Speedline.INI");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int count = 0;
            files_.before = [&](Op, const std::string&) {
                // _exit runs no destructors and no exit handlers, so the child neither takes the
                // install back nor cleans up files that the parent is about to look at.
                if (count++ == end_at) ::_exit(0);
            };
            RunInstall();
            ::_exit(installed_ ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const std::optional<std::string> value = InstallValue();
        // The key may be missing at any step, but once it is there the whole install must be in
        // place. This fails if the key is ever written before the last file is finished.
        if (value) EXPECT_TRUE(IsInstallComplete(Texts(), *value) && InstalledTree() == SampleInstall());
        // The child's codes are 0 for ended at its step, 3 for installed and 4 for a run that
        // finished without installing. The last one fails the check below.
        if (WEXITSTATUS(status) == 3) {
            EXPECT_EQ(value, kInstalledStream);
            break;
        }
        ASSERT_EQ(WEXITSTATUS(status), 0) << "ended at its step";
        // Keeps the loop from going on without end. An install of up to 100 steps still fits,
        // because the pass that completes it leaves the loop before this line.
        ASSERT_LT(end_at, 100);
    }
}

TEST_F(InstallFailureTest, AFolderInsideTheSourcesDataOrAPathThroughALinkFailsBeforeWriting) {
    // A copy of the disc on drive C:.
    fs::create_directories(root_.DriveC() / "DISC/DATA/MODELS");
    root_.Write("drive_c/DISC/DATA/INSTALL.CXT", "stream");
    root_.Write("drive_c/DISC/DATA/MODELS/A.DAT", "a");
    // The mount and the label make the folder count as an inserted disc, which gives a source that
    // lies on the same drive as the target.
    mounts_.Add((root_.DriveC() / "DISC").string());
    labels_.Set((root_.DriveC() / "DISC").string(), "VARDO_SL");
    const fs::path outside = root_.Path() / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, root_.DriveC() / "LINK");
    // Below the source's data, the data folder itself, and a folder reached through a link. In the
    // first two the install would write into the tree it is reading from, and in the third it
    // would write outside drive C:.
    for (const char* folder : {"C:\\DISC\\DATA\\VS", "C:\\DISC\\DATA", "C:\\LINK\\VS"}) {
        SCOPED_TRACE(folder);
        boxes_ = test_support::RecordingMessageBoxes();
        // Taken over the whole root, so a file written into the link's target would show as well.
        const std::set<std::string> before = Tree(root_.Path());
        std::optional<DialogState> after;
        RunInstall(folder, [&](AutorunDialog& autorun) { after = StateOf(autorun); });
        EXPECT_FALSE(installed_);
        EXPECT_EQ(Tree(root_.Path()), before);
        EXPECT_EQ(after, kSetupNeeded);
        EXPECT_EQ(boxes_.Shown().size(), 1u);
    }
}

TEST_F(InstallFailureTest, ARefusedRunLeavesTheInstallThatIsThereAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> refuse;
    };
    const fs::path moved = root_.Path() / "elsewhere";
    const std::vector<Case> cases{
        {"the folder reached through a link",
         [&] {
             fs::rename(root_.DriveC() / "PELLAM", moved);
             // The path leads to the same files as before, but now through a link.
             fs::create_directory_symlink(moved, root_.DriveC() / "PELLAM");
         }},
        {"the player there the launcher's own",
         [&] {
             fs::remove(InstallFolderOnHost() / "Vardo_Speedline");
             // A hard link makes the two names one file, so the player in the install folder is
             // the very file that the launcher has. Tree shows no difference, since the bytes are
             // the same.
             fs::create_hard_link(root_.Path() / "other/launcher/Vardo_Speedline",
                                  InstallFolderOnHost() / "Vardo_Speedline");
         }},
    };
    WriteSampleDisc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // If PELLAM is the link from the last case, this removes the link and not what it leads
        // to, so the moved folder is removed on its own.
        fs::remove_all(root_.DriveC() / "PELLAM");
        fs::remove_all(moved);
        files_ = SeamFiles();
        RunInstall();
        ASSERT_TRUE(installed_);
        c.refuse();
        boxes_ = test_support::RecordingMessageBoxes();
        // Taken after refuse() has changed the install, so the comparison shows what the refused
        // run did and nothing else.
        const std::set<std::string> before = Tree(root_.Path());
        std::optional<DialogState> after;
        RunInstall(kInstallFolder, [&](AutorunDialog& autorun) { after = StateOf(autorun); });
        EXPECT_FALSE(installed_);
        EXPECT_EQ(boxes_.Shown().size(), 1u);
        EXPECT_EQ(after, kSetupNeeded);
        EXPECT_EQ(Tree(root_.Path()), before) << "the install, its key and its entry";
        EXPECT_EQ(menus_removed_, 0);
    }
}

TEST_F(InstallRunTest, AHostileDiscCopiesItsRegularFilesAloneAndNothingOutsideTheFolder) {
    WriteDisc("stream", {{"A.DAT", "a"}});
    const fs::path secret = File("secret.txt", "secret");
    fs::create_symlink(secret, disc_ / "DATA/MODELS/LINKED.DAT");
    // Leads back to the folder above, so a copy that followed it would go round without end.
    fs::create_directory_symlink(disc_ / "DATA", disc_ / "DATA/MODELS/UP");
    // On the host this is one file whose name has backslashes in it. Read as a Windows path, it
    // would climb out of the models folder.
    OnDisc("DATA/MODELS/..\\..\\x", "escape");
    // Forty folders, one inside the other, with a file in the last, to go past the depth that the
    // copy follows.
    fs::path deep = disc_ / "DATA/MODELS";
    for (int level = 0; level < 40; ++level) deep /= "D";
    fs::create_directories(deep);
    root_.Write(fs::relative(deep / "END.DAT", root_.Path()), "deep");
    const std::set<std::string> outside_before = Tree(root_.Path() / "other");

    RunInstall();
    // What is left out does not make the run fail: the rest of the disc is still installed.
    EXPECT_TRUE(installed_);
    std::set<std::string> tree = InstalledTree();
    int folders = 0;
    for (const std::string& entry : tree) {
        EXPECT_EQ(entry.find("->"), std::string::npos) << entry;
        if (entry.back() == '/') ++folders;
    }
    // Of the 40 nested folders the first 31 are made and the 9 below them are left out, together
    // with END.DAT at the bottom.
    EXPECT_EQ(folders, 1 + 31) << "Models and 31 levels below it";
    EXPECT_EQ(tree.count("Models/A.DAT=a"), 1u);
    for (const char* left_out : {"Models/LINKED.DAT=secret", "Models/UP/", "Models/..\\..\\x=escape"}) {
        EXPECT_EQ(tree.count(left_out), 0u) << left_out;
    }
    EXPECT_EQ(Tree(root_.Path() / "other"), outside_before);
    EXPECT_FALSE(fs::exists(root_.DriveC() / "x"));
}

}  // namespace
}  // namespace vardo::setup
