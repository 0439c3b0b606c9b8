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

enum class Op { kMakeFolder, kCreateNewFile, kCopyInto, kRename, kWriteFile, kWriteProfileValue, kSync };

const char* OpName(Op op) {
    static const char* const names[] = {"MakeFolder", "CreateNewFile", "CopyInto", "Rename",
                                        "WriteFile",  "WriteProfileValue", "Sync"};
    return names[static_cast<int>(op)];
}

// The system's operations, with a seam: before each one a test may act, or
// fail the first whose operation matches and whose path holds a text. It
// also notes each progress the dialog shows.
class SeamFiles final : public InstallFiles {
public:
    struct Fault {
        Op op;
        std::string path_part;
        int error = EIO;
    };

    int MakeFolder(const std::string& path, bool& made) override {
        made = false;
        return Check(Op::kMakeFolder, path) ? fired_error_ : system_.MakeFolder(path, made);
    }
    int CreateNewFile(const std::string& folder, std::string_view stem, std::string& path) override {
        return Check(Op::kCreateNewFile, folder + "/" + std::string(stem)) ? fired_error_
                                                                          : system_.CreateNewFile(folder, stem, path);
    }
    int CopyInto(const std::string& source, const std::string& target, bool program,
                 const CopiedBlock& copied) override {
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
        return Check(Op::kWriteProfileValue, std::string(file) + " " + std::string(key))
                   ? fired_error_
                   : system_.WriteProfileValue(file, section, key, value);
    }
    int Sync(const std::string& folder) override { return Check(Op::kSync, folder) ? fired_error_ : system_.Sync(folder); }
    int RemoveFile(const std::string& path) override { return system_.RemoveFile(path); }
    int RemoveFolder(const std::string& path) override { return system_.RemoveFolder(path); }

    std::optional<Fault> fault;
    std::function<void(Op, const std::string&)> before;
    const AutorunDialog* dialog = nullptr;
    std::vector<int> progress;

private:
    bool Check(Op op, const std::string& path) {
        if (dialog != nullptr && (progress.empty() || progress.back() != dialog->Progress())) {
            progress.push_back(dialog->Progress());
        }
        if (before) before(op, path);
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
    if (!fs::exists(fs::symlink_status(folder))) return entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(entry.path(), folder).string();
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
    InstallRunTest() {
        fs::create_directories(root_.DriveC() / "WINDOWS");
        File("other/launcher/Vardo_Speedline", "player", true);
        File("other/launcher/Uninstall_Vardo_Speedline", "uninstaller", true);
    }

    // The sample's parts of a disc: a stream and a models tree.
    void WriteDisc(const std::string& stream, const std::map<std::string, std::string>& models) {
        InsertDisc();
        OnDisc("DATA/INSTALL.CXT", stream);
        fs::create_directories(disc_ / "DATA/MODELS");
        for (const auto& [name, bytes] : models) OnDisc("DATA/MODELS/" + name, bytes);
    }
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
            installed_ = RunSetup(autorun, folder, InstallRunParts{files_, [this](const AutorunContext&, std::string_view at) {
                                                                        menus_.emplace_back(at);
                                                                        return true;
                                                                    }});
            if (after) after(autorun);
            if (!open.IsEnding()) open.End(AutorunDialog::kClosedCode);
        });
        const int code = autorun.Run(loop);
        EXPECT_TRUE(user_.Finished() && !user_.GaveUp());
        return code;
    }

    std::optional<std::string> InstallValue() {
        return platform::ReadProfileString("Vardo_Speedline.INI", "Vardo Speedline", "INSTALL");
    }
    std::optional<std::string> UninstallValue(std::string_view name) {
        return ReadMachineValue(UninstallKeyPath(Texts()), name);
    }
    std::optional<InstallLog> Log() { return ReadInstallLog((InstallFolderOnHost() / "Uninstall_Vardo_Speedline.log").string()); }

    struct DialogState {
        std::string status;
        bool play, setup, uninstall;
        int32_t focus;
        friend bool operator==(const DialogState&, const DialogState&) = default;
        friend void PrintTo(const DialogState& s, std::ostream* out) {
            *out << "\"" << s.status << "\" play " << s.play << " setup " << s.setup << " uninstall " << s.uninstall
                 << " focus " << s.focus;
        }
    };
    static DialogState StateOf(AutorunDialog& autorun) {
        platform::Dialog& dialog = autorun.Contents();
        return DialogState{dialog.Find(control::kStatus)->Text(), dialog.Find(control::kPlay)->Enabled(),
                           dialog.Find(control::kSetup)->Enabled(), dialog.Find(control::kUninstall)->Enabled(),
                           dialog.Focus()};
    }
    static inline const DialogState kReady{"Ready to Play!", true, false, true, control::kPlay};
    static inline const DialogState kSetupNeeded{"Setup must be performed before playing.", false, true, false,
                                                 control::kSetup};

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
        tree.erase(tree.lower_bound("Uninstall_Vardo_Speedline.log="), tree.upper_bound("Uninstall_Vardo_Speedline.log=\xff"));
        return tree;
    }

    platform::HeadlessDialogSystem system_;
    test_support::ScriptedUser user_;
    SeamFiles files_;
    bool installed_ = false;
    std::vector<std::string> menus_;
};

TEST_F(InstallRunTest, TheInstallWritesTheTitlesFilesItsLogTheKeyAndTheEntryAndIsReadyToPlay) {
    WriteSampleDisc();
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
    EXPECT_EQ(log->parents_made, 1) << "C:\\PELLAM";
    EXPECT_EQ(log->folders, (std::vector<std::string>{".", "Models", "Models/SUB"}));
    std::vector<std::string> files;
    for (const LoggedFile& file : log->files) {
        files.push_back(file.path);
        struct stat info {};
        ASSERT_EQ(::stat((InstallFolderOnHost() / file.path).c_str(), &info), 0);
        EXPECT_EQ(file.bytes, static_cast<uint64_t>(info.st_size)) << file.path;
        EXPECT_EQ(file.modified_ns, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec) << file.path;
    }
    EXPECT_EQ(files, (std::vector<std::string>{"Models/A.DAT", "Models/SUB/B.DAT", "Uninstall_Vardo_Speedline",
                                               "Vardo_Speedline", "Vardo_Speedline.CXT"}));

    // 100 of 1,000 bytes, then 700, then the stream.
    EXPECT_EQ(files_.progress, (std::vector<int>{100, 0, 10, 70, 100}));
    const auto& presents = system_.Windows().front()->presents;
    for (size_t i = 1; i < presents.size(); ++i) EXPECT_NE(presents[i].hash, presents[i - 1].hash) << "present " << i;

    const auto mode = [&](const char* name) { return fs::status(InstallFolderOnHost() / name).permissions(); };
    EXPECT_NE(mode("Models/A.DAT") & fs::perms::owner_write, fs::perms::none) << "a read-only copy made writable";
    EXPECT_NE(mode("Vardo_Speedline") & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(IsInstallComplete(Texts(), kInstalledStream));
}

}  // namespace
}  // namespace vardo::setup
