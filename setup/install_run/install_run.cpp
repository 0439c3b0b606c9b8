/*
 * Runs the setup: finds the source stream, checks the chosen folder, copies the title and two
 * programs, writes the install log and enters the install in the settings file. InstallRunner does
 * this in steps that share its members, and the first error number stops the chain. The install
 * counts as made once Commit has set the settings value. A failure before that goes to TakeBack,
 * which uses the copy record, the flags and the earlier log to remove what this run and the
 * earlier install put there. The uninstall entry and the menu follow the commit, and their
 * failures do not undo it.
 */
#include "setup/install_run/install_run.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

#include "platform/paths.h"
#include "setup/autorun/autorun_controls.h"
#include "setup/autorun/setup_state.h"
#include "setup/base/launcher_strings.h"
#include "setup/base/registry.h"
#include "setup/install/install_source.h"
#include "setup/install/system_error.h"
#include "setup/install_run/folder_copy.h"
#include "setup/install_run/install_log.h"
#include "setup/menu_group/program_group_setup.h"

namespace vardo::setup {
namespace {

constexpr int kFullPercent = 100;
constexpr const char* kModelsFolder = "Models";
constexpr const char* kUninstallKeyParent = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether host path `inner` is `outer` or lies inside it.
bool LiesIn(const std::string& inner, const std::string& outer) {
    // The test below wants a "/" right after `outer`, which keeps "/a/bc" out of "/a/b" but would
    // fail for a path directly under the root.
    if (outer == "/") return true;
    return inner == outer || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                              inner[outer.size()] == '/');
}

// The real path of a host path whose end may not exist yet: its longest
// existing beginning resolved, the rest kept.
std::string RealPathOf(const std::string& host) {
    // For "/c/New/Sub" where only "/c" exists, the head shrinks to "/c" while the tail grows to
    // "/New/Sub"; the resolved head and the tail are then joined.
    std::string head = host;
    std::string tail;
    for (;;) {
        char resolved[PATH_MAX];
        if (::realpath(head.c_str(), resolved) != nullptr) return std::string(resolved) + tail;
        const size_t slash = head.rfind('/');
        // Nothing is left to shorten, so the path goes back as it came.
        if (slash == std::string::npos || slash == 0) return host;
        tail = head.substr(slash) + tail;
        head.resize(slash);
    }
}

// Compares device and inode, so two spellings of a path or a link to the file count as the same. A
// missing file gives false, as for the targets of a first install.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The path stays empty for the caller to fill in. A time of 5 seconds and 20 nanoseconds becomes
// 5000000020. A link gives nothing, because lstat looks at the link itself.
std::optional<LoggedFile> StampOf(const std::string& host_path) {
    struct stat info {};
    if (::lstat(host_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return LoggedFile{{}, static_cast<uint64_t>(info.st_size),
                      static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Testing the first for being a folder is enough: with the same device and inode, the second is
// the same folder.
bool SameFolder(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && S_ISDIR(first.st_mode) &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Folds ASCII letters alone, so the answer does not depend on the locale; other bytes have to
// match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool IsRealFolder(const std::string& host_path) {
    struct stat info {};
    return ::lstat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One object serves one run, as its flags, byte count and copy record are not reset. It refers to
// the dialog, its context and the parts without copying them, so they have to outlive it.
class InstallRunner {
public:
    InstallRunner(AutorunDialog& autorun, std::string_view install_folder, const InstallRunParts& parts)
        : autorun_(autorun), context_(autorun.Context()), texts_(context_.texts), files_(parts.files),
          menu_(parts.menu), remove_menu_(parts.remove_menu), chosen_folder_(install_folder) {}

    bool Run() {
        const std::optional<std::string> source = LocateSetupSource(context_, [this] { return autorun_.AskForCd(); });
        // Nothing has been written yet, so a missing source or a quit request ends the run here
        // without TakeBack.
        if (!source || Ending()) return false;
        source_stream_ = *source;
        platform::ModalDialog* modal = autorun_.Modal();
        platform::Control& status = *autorun_.Contents().Find(autorun_control::kStatus);
        status.SetText(texts_.Block(block_string::kCopyingFiles));
        status.Show(true);
        if (modal != nullptr) {
            modal->EnableWindow(false);
            modal->SetWaitCursor(true);
            modal->PresentNow();
        }
        // Each step runs only while `error` is 0. The order matters: Prepare sets the paths the
        // others use, WriteLog needs the finished copies, and Commit comes last because it makes
        // the install count.
        int error = Prepare();
        if (error == 0) error = MakeStreamFile();
        if (error == 0) error = CopyTitle();
        if (error == 0) error = CopyPrograms();
        if (error == 0) error = WriteLog();
        if (error == 0) error = Commit();
        if (error != 0) TakeBack();
        if (modal != nullptr) {
            modal->SetWaitCursor(false);
            modal->EnableWindow(true);
        }
        if (error != 0) {
            // The picture shows no install half made.
            autorun_.SetProgress(kFullPercent);
            // A quit request wants the launcher to end, not a box.
            if (!Ending()) ShowSystemError(error, modal);
            autorun_.BackToSetupNeeded();
            return false;
        }
        Register();
        autorun_.ShowInstalled(stream_value_);
        return true;
    }

private:
    // Without a modal dialog there is no quit request to see, so the run goes on.
    bool Ending() const { return autorun_.Modal() != nullptr && autorun_.Modal()->IsEnding(); }

    // Lets the dialog repaint and see a quit request; false once it ends.
    bool Pump() {
        platform::ModalDialog* modal = autorun_.Modal();
        if (modal == nullptr) return true;
        modal->Loop().PumpWithoutInput(*modal);
        return !modal->IsEnding();
    }

    std::string InFolder(std::string_view name) const { return host_folder_ + "/" + std::string(name); }
    std::string StreamName() const { return texts_.Common(common_string::kInstalledStreamName); }
    std::string LogName() const { return texts_.Common(common_string::kInstallLog); }
    std::string UninstallerName() const { return texts_.Common(common_string::kUninstaller); }
    std::string PlayerName() const { return WithoutDriveSlot(texts_.Common(common_string::kPlayerProgram)); }
    std::string SettingsFile() const { return texts_.Block(block_string::kSettingsFile); }
    std::string SettingsSection() const { return texts_.Block(block_string::kTitleKeyWord); }
    std::string LauncherFolder() const { return InstallFolderOf(context_.own_program); }

    // The install folder's names below drive C:, "." and ".." taken out.
    static std::optional<std::vector<std::string>> FolderNames(std::string_view folder) {
        // "C:\" is the shortest folder accepted. "D:\X" and "C:X" give nothing, which Prepare
        // answers with EINVAL.
        if (folder.size() < 3 || (folder[0] != 'C' && folder[0] != 'c') || folder[1] != ':' || !IsSeparator(folder[2])) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        std::string name;
        // The added separator closes the last name. "C:\A\.\B\..\C" gives A and C; a ".." with no
        // name before it is dropped, so the names cannot lead above the drive.
        for (const char c : std::string(folder.substr(3)) + "\\") {
            if (!IsSeparator(c)) {
                name += c;
                continue;
            }
            if (name == "..") {
                if (!names.empty()) names.pop_back();
            } else if (!name.empty() && name != ".") {
                names.push_back(name);
            }
            name.clear();
        }
        return names;
    }

    // Step 2.
    int Prepare() {
        needed_ = MeasureInstallSource(source_stream_);
        const std::optional<std::vector<std::string>> names = FolderNames(chosen_folder_);
        const std::optional<std::string> drive = platform::Paths().DriveFolder('C');
        if (!names || !drive) return EINVAL;
        drive_folder_ = *drive;
        while (drive_folder_.size() > 1 && drive_folder_.back() == '/') drive_folder_.pop_back();
        std::string windows_folder = "C:";
        std::vector<std::string> host_levels;
        for (const std::string& name : *names) {
            windows_folder += "\\" + name;
            const std::optional<std::string> host = platform::Paths().ToHost(windows_folder);
            // Each level is mapped and checked by itself, so one that maps outside the drive's
            // folder is refused before anything is made. The host paths are kept because the
            // levels are made one by one below.
            if (!host || !LiesIn(*host, drive_folder_)) return EINVAL;
            host_levels.push_back(*host);
        }
        // "C:" alone means the current folder on that drive, so an install into the drive's root
        // needs the separator.
        if (names->empty()) windows_folder += "\\";
        windows_folder_ = windows_folder;
        host_folder_ = host_levels.empty() ? drive_folder_ : host_levels.back();
        stream_value_ = InstalledStreamValue(texts_, windows_folder);
        uninstaller_value_ = platform::JoinPath(windows_folder, UninstallerName());

        // A folder of the path that is a link: the run would act through it.
        for (const std::string& level : host_levels) {
            struct stat info {};
            // A level that does not exist yet passes; MakeFolder makes it further down.
            if (::lstat(level.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return ENOTDIR;
        }
        // What would copy the disc into itself, or a file onto itself.
        const std::string data_folder = RealPathOf(InstallFolderOf(source_stream_));
        // Both sides are resolved first, since a link or another spelling could hide that the
        // target lies in the source's folder.
        if (LiesIn(RealPathOf(host_folder_), data_folder)) return EINVAL;
        const std::string launcher = LauncherFolder();
        // Matches, for instance, when the launcher runs from the install folder itself: each
        // program would then be its own source and target.
        if (SameFile(source_stream_, InFolder(StreamName())) ||
            SameFile(launcher + "/" + UninstallerName(), InFolder(UninstallerName())) ||
            SameFile(launcher + "/" + PlayerName(), InFolder(PlayerName()))) {
            return EINVAL;
        }

        // From here on a failure has things to take back.
        checked_ = true;
        // Read before the copy, because WriteLog replaces this file, and both WriteLog and
        // TakeBack need the old records.
        earlier_ = ReadInstallLog(InFolder(LogName()));
        const std::string value = ReadInstalledStreamPath(texts_, block_string::kTitleKeyWord);
        // The old install must not count as installed while its files are being replaced, so its
        // value goes first. A value that names a stream elsewhere stays until Commit overwrites
        // it.
        if (!value.empty() && platform::Paths().ToHost(value) == InFolder(StreamName())) {
            if (const int error = files_.WriteProfileValue(SettingsFile(), SettingsSection(), kInstallKey, std::nullopt)) {
                return error;
            }
        }

        bool made = false;
        // `made` is not kept for the drive's folder or the Windows folder, so neither is recorded
        // as made by this run.
        if (const int error = files_.MakeFolder(drive_folder_, made)) return error;
        const std::string windows = platform::Paths().ToHostOrInvalid(platform::PathMapper::kWindowsFolder);
        if (const int error = files_.MakeFolder(windows, made)) return error;
        for (size_t level = 0; level < host_levels.size(); ++level) {
            if (const int error = files_.MakeFolder(host_levels[level], made)) return error;
            if (!made) continue;
            // When both levels of C:\PELLAM\GAME are new, PELLAM goes to made_above_ and GAME sets
            // folder_made_. The log keeps them apart too: a count for the levels above, "." for
            // the install folder.
            if (level + 1 < host_levels.size()) {
                made_above_.push_back(host_levels[level]);
            } else {
                folder_made_ = true;
            }
        }
        return 0;
    }

    // Step 3: the stream is copied into a new file beside its name, so the
    // rename that finishes it stays on one file system.
    int MakeStreamFile() {
        const int error =
            files_.CreateNewFile(host_folder_, StreamName() + std::string(kUnfinishedSuffix), stream_unfinished_);
        // Recorded at once, so that TakeBack finds the new file if a later step fails or is
        // cancelled.
        if (error == 0) record_.unfinished.push_back(stream_unfinished_);
        return error;
    }

    int Percent() const {
        if (needed_ == 0) return 0;
        // After 300 of 400 bytes this is 75. The min holds the result at 100 when more is copied
        // than was measured.
        return static_cast<int>(std::min<uint64_t>(running_, needed_) * kFullPercent / needed_);
    }

    CopyHooks Hooks(bool with_progress) {
        CopyHooks hooks;
        // Pump's answer becomes the hook's, so a quit request stops the copy after the current
        // block instead of after the whole file.
        hooks.block = [this](uint64_t) { return Pump(); };
        if (with_progress) {
            hooks.file_done = [this](uint64_t bytes) {
                running_ += bytes;
                // The title picture is full only once the stream is in.
                autorun_.SetProgress(std::min(Percent(), kFullPercent - 1));
            };
        }
        return hooks;
    }

    // Step 4.
    int CopyTitle() {
        autorun_.SetProgress(0);
        if (const int error = CopyFolderTree(files_, InFolder(kModelsFolder), SourceModelsPath(source_stream_),
                                             Hooks(true), record_)) {
            return error;
        }
        // The stream's bytes go to Pump but not to running_, so the picture keeps the tree's last
        // percentage until the rename below.
        if (const int error = files_.CopyInto(source_stream_, stream_unfinished_, false,
                                              [this](uint64_t) { return Pump(); })) {
            return error;
        }
        if (const int error = files_.Rename(stream_unfinished_, InFolder(StreamName()))) return error;
        // The unfinished name is gone after the rename. Moving the entry to files_written lets
        // WriteLog list the stream and TakeBack remove it under its final name.
        record_.unfinished.erase(std::find(record_.unfinished.begin(), record_.unfinished.end(), stream_unfinished_));
        record_.files_written.push_back(InFolder(StreamName()));
        autorun_.SetProgress(kFullPercent);
        return 0;
    }

    // Step 5: our own programs, never the disc's.
    int CopyPrograms() {
        // These copies run without progress, as CopyTitle has already set the picture to full.
        for (const std::string& name : {UninstallerName(), PlayerName()}) {
            if (const int error =
                    CopyFileOver(files_, LauncherFolder() + "/" + name, InFolder(name), true, Hooks(false), record_)) {
                return error;
            }
        }
        return 0;
    }

    std::string Relative(const std::string& host_path) const {
        // With the install folder "/c/GAME", the path "/c/GAME/Models/a.bin" gives "Models/a.bin".
        // The path has to be the install folder or lie inside it.
        return host_path == host_folder_ ? "." : host_path.substr(host_folder_.size() + 1);
    }

    // Whether a file the earlier install logged is still the one it wrote.
    bool EarlierFileStands(const LoggedFile& file) const { return LoggedFileStands(host_folder_, file); }

    // Step 6: what this run made, with what the earlier install made that
    // is still there, so the uninstaller takes both.
    int WriteLog() {
        InstallLog log;
        log.parents_made = static_cast<int>(made_above_.size());
        std::set<std::string> folders;
        std::set<std::string> written;
        if (folder_made_) folders.insert(".");
        for (const std::string& folder : record_.folders_made) folders.insert(Relative(folder));
        for (const std::string& file : record_.files_written) {
            // Size and time are read from the finished copy, because CopyInto does not carry over
            // the source's modification time.
            std::optional<LoggedFile> stamp = StampOf(file);
            // A copy that is gone by now fails the run, so no log is written with a file left out.
            if (!stamp) return ENOENT;
            stamp->path = Relative(file);
            written.insert(stamp->path);
            log.files.push_back(*stamp);
        }
        if (earlier_) {
            // A second install finds the parent folders there and counts 0, while the first one's
            // log may say 1; the larger count keeps them known to the uninstaller.
            log.parents_made = std::max(log.parents_made, earlier_->parents_made);
            for (const std::string& folder : earlier_->folders) {
                if (ReachedWithoutLinks(host_folder_, folder) && IsRealFolder(InFolder(folder))) folders.insert(folder);
            }
            for (const LoggedFile& file : earlier_->files) {
                // A file this run wrote already has its new record, and the old one would list the
                // path a second time with an outdated stamp.
                if (written.count(file.path) == 0 && EarlierFileStands(file)) log.files.push_back(file);
            }
        }
        // "." first, then each parent before its children.
        if (folders.erase(".") > 0) log.folders.push_back(".");
        // The set is in byte order, where "Models" comes before "Models/a" because it is the
        // beginning of it.
        log.folders.insert(log.folders.end(), folders.begin(), folders.end());
        std::sort(log.files.begin(), log.files.end(),
                  [](const LoggedFile& a, const LoggedFile& b) { return a.path < b.path; });
        if (const int error = files_.WriteFile(InFolder(LogName()), FormatInstallLog(log))) return error;
        // Set only once the log is in place, so TakeBack does not remove a file of that name that
        // is neither this run's log nor one it could read before.
        log_written_ = true;
        return 0;
    }

    // Step 7.
    int Commit() {
        // The last look at a quit request; past this line only a failed sync or settings write
        // stops the install.
        if (Ending()) return ECANCELED;
        // The copies reach the disk before the settings value names them, so a crash in between
        // does not leave a value that points to an incomplete stream.
        if (const int error = files_.Sync(host_folder_)) return error;
        return files_.WriteProfileValue(SettingsFile(), SettingsSection(), kInstallKey, stream_value_);
    }

    // Step 8: the install stands whatever these do.
    void Register() {
        const std::string section = MachineKeySection(UninstallKeyPath(texts_));
        // The uninstall command is written only after the display name went in, so a failed first
        // write does not leave a command without a name.
        if (files_.WriteProfileValue(kRegistryFile, section, kDisplayNameValue, texts_.TitleName()) == 0) {
            files_.WriteProfileValue(kRegistryFile, section, kUninstallStringValue, uninstaller_value_);
        }
        // An empty function means that no menu is made.
        if (menu_) menu_(context_, windows_folder_);
    }

    void TakeBack() {
        // A run refused before it wrote changes nothing.
        if (!checked_) return;
        // Once more, where the removal before the copy failed.
        const std::string value = ReadInstalledStreamPath(texts_, block_string::kTitleKeyWord);
        // The value is removed only if it names this folder's stream; one for an install elsewhere
        // is kept.
        if (!value.empty() && platform::Paths().ToHost(value) == InFolder(StreamName())) {
            files_.WriteProfileValue(SettingsFile(), SettingsSection(), kInstallKey, std::nullopt);
        }
        // Results are not checked during the removal, so one file that cannot be removed does not
        // keep the others in place.
        for (const std::string& file : record_.unfinished) files_.RemoveFile(file);
        for (const std::string& file : record_.files_written) files_.RemoveFile(file);
        // The uninstall entry and the menu of the install that was here:
        // they would start programs that are gone.
        if (RemoveUninstallEntryOf(texts_, files_, host_folder_) && remove_menu_) remove_menu_(texts_);
        // A set, because this run and the earlier log may name the same folder, which is then
        // tried once.
        std::set<std::string> folders(record_.folders_made.begin(), record_.folders_made.end());
        folders.insert(made_above_.begin(), made_above_.end());
        if (folder_made_) folders.insert(host_folder_);
        if (log_written_ || earlier_) files_.RemoveFile(InFolder(LogName()));
        if (earlier_) {
            for (const LoggedFile& file : earlier_->files) {
                // The earlier install goes as well, since this run may already have replaced part
                // of it. Its files are removed only where they still match their records.
                if (EarlierFileStands(file)) files_.RemoveFile(InFolder(file.path));
            }
            for (const std::string& folder : earlier_->folders) {
                if (ReachedWithoutLinks(host_folder_, folder)) folders.insert(folder == "." ? host_folder_ : InFolder(folder));
            }
            std::string above = host_folder_;
            // With "/c/A/B" and a count of 1 this adds "/c/A". A log that claims 5 levels still
            // stops before the drive's folder "/c", which is not added here.
            for (int level = 0; level < earlier_->parents_made; ++level) {
                above = InstallFolderOf(above);
                if (above.empty() || !LiesIn(above, drive_folder_) || above == drive_folder_) break;
                folders.insert(above);
            }
        }
        // The deepest first: a child's path is longer than its parent's.
        std::vector<std::string> order(folders.begin(), folders.end());
        std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        // A folder that still holds something is not removed, so files that neither install
        // recorded keep their folders.
        for (const std::string& folder : order) files_.RemoveFolder(folder);
    }

    AutorunDialog& autorun_;
    const AutorunContext& context_;
    const LauncherTexts& texts_;
    InstallFiles& files_;
    const std::function<bool(const AutorunContext&, std::string_view)>& menu_;
    const std::function<bool(const LauncherTexts&)>& remove_menu_;
    std::string chosen_folder_;

    std::string source_stream_;
    std::string drive_folder_;
    std::string host_folder_;
    std::string windows_folder_;
    // The stream's path in Windows form, which Commit stores and ShowInstalled receives.
    std::string stream_value_;
    std::string uninstaller_value_;
    // Host path of the stream's new file, set by MakeStreamFile and used until CopyTitle renames
    // it.
    std::string stream_unfinished_;
    uint64_t needed_ = 0;
    // Bytes of the tree files finished so far, counted up by the file_done hook.
    uint64_t running_ = 0;
    // The log found in the folder before the copy; empty when there was none that could be read.
    std::optional<InstallLog> earlier_;
    // Host paths of the folders this run made above the install folder, outermost first; the log
    // keeps only their number.
    std::vector<std::string> made_above_;
    bool checked_ = false;
    bool folder_made_ = false;
    bool log_written_ = false;
    CopyRecord record_;
};

}  // namespace

std::optional<std::string> LocateSetupSource(const AutorunContext& context, const AskForCdFunction& ask_for_cd) {
    // The box comes back once after a Cancel; only the second one gives up.
    for (int round = 0; round < 2; ++round) {
        // A Retry answer searches again without using up the round; another answer, or no function
        // to ask with, ends it.
        for (;;) {
            if (FindTitleDisc(context)) return SourceStreamPath(context);
            const std::string launcher_stream = SourceStreamPath(context);
            // When the disc is not found, a stream file already at the context's own path will do,
            // and no box is shown.
            if (ProbeFile(launcher_stream)) return launcher_stream;
            if (!ask_for_cd || ask_for_cd() != platform::MessageBoxAnswer::kRetry) break;
        }
    }
    return std::nullopt;
}

std::string InstalledStreamValue(const LauncherTexts& texts, std::string_view install_folder) {
    return platform::JoinPath(install_folder, texts.Common(common_string::kInstalledStreamName));
}

// Register and RemoveUninstallEntryOf both take the key from here, so the entry that is removed is
// the one that was written.
std::string UninstallKeyPath(const LauncherTexts& texts) {
    return std::string(kUninstallKeyParent) + "\\" + texts.TitleName();
}

// The name is compared without regard to case, as Windows treats names, but the folder by device
// and inode, so another spelling of it or a link to it still matches.
bool NamesFileIn(std::string_view path, const std::string& host_folder, std::string_view name) {
    const std::optional<std::string> host = platform::Paths().ToHost(path);
    if (!host) return false;
    const size_t slash = host->rfind('/');
    if (slash == std::string::npos) return false;
    // For a file right under the root the slash is at 0 and the part before it would be empty, so
    // "/" is passed instead.
    return EqualIgnoringCase(std::string_view(*host).substr(slash + 1), name) &&
           SameFolder(slash == 0 ? "/" : host->substr(0, slash), host_folder);
}

bool RemoveUninstallEntryOf(const LauncherTexts& texts, InstallFiles& files, const std::string& host_folder) {
    const std::string key = UninstallKeyPath(texts);
    const std::optional<std::string> uninstaller = ReadMachineValue(key, kUninstallStringValue);
    // An entry whose uninstaller lies in another folder belongs to another install and is left as
    // it is.
    if (!uninstaller || !NamesFileIn(*uninstaller, host_folder, texts.Common(common_string::kUninstaller))) return false;
    // The program first: an entry without it starts nothing.
    const std::string section = MachineKeySection(key);
    files.WriteProfileValue(kRegistryFile, section, kUninstallStringValue, std::nullopt);
    files.WriteProfileValue(kRegistryFile, section, kDisplayNameValue, std::nullopt);
    // True means that the entry was this folder's, not that both removals worked; TakeBack then
    // removes the menu too.
    return true;
}

bool RunSetup(AutorunDialog& autorun, std::string_view install_folder, const InstallRunParts& parts) {
    bool installed = false;
    // The lambda sets a local by reference, so the result depends on WhileBusy running it before
    // it returns.
    autorun.WhileBusy([&] { installed = InstallRunner(autorun, install_folder, parts).Run(); });
    return installed;
}

InstallRun SystemInstallRun() {
    return [](AutorunDialog& autorun, const std::string& install_folder) {
        // The parts are a temporary that lives until RunSetup returns, which covers the runner's
        // references to them. The result is dropped, as this function type is used for its effect
        // on the dialog.
        RunSetup(autorun, install_folder, InstallRunParts{SystemFiles(), CreateDesktopMenu, RemoveDesktopMenu});
    };
}

}  // namespace vardo::setup
