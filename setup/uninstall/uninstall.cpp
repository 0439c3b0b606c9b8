/*
 * Takes one install away, driven by its log. Uninstaller::Run holds the order of the steps: it
 * reads the log into memory, asks, removes the settings key, then files, uninstall entry, menu,
 * log, uninstaller and folders. Past the key no failed removal stops the run; a last look at the
 * install folder decides which outcome is told. Paths are resolved once at the start and from then
 * on compared as text.
 */
#include "setup/uninstall/uninstall.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "platform/message_boxes.h"
#include "platform/paths.h"
#include "setup/autorun/setup_state.h"
#include "setup/base/launcher_strings.h"
#include "setup/base/registry.h"
#include "setup/install/system_error.h"
#include "setup/install_run/folder_copy.h"
#include "setup/install_run/install_run.h"
#include "setup/menu_group/program_group_setup.h"

namespace vardo::setup {
namespace {

namespace fs = std::filesystem;

// A path that cannot be resolved, such as one that does not exist, comes back as it was given.
std::string RealPath(const std::string& host) {
    char resolved[PATH_MAX];
    return ::realpath(host.c_str(), resolved) != nullptr ? std::string(resolved) : host;
}

// Whether host path `inner` lies strictly inside `outer`.
bool LiesBelow(const std::string& inner, const std::string& outer) {
    // The root already ends in its slash, so the test for a slash after `outer` below would not
    // fit it.
    if (outer == "/") return inner.size() > 1 && inner[0] == '/';
    // The slash test keeps siblings apart: "/c/apple" starts with "/c/app" but has 'l' where
    // "/c/app/x" has '/'. A path is not below itself.
    return inner.size() > outer.size() + 1 && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

// Drive C:'s host folder, resolved and without a trailing slash as LiesBelow needs it; empty when
// there is no such drive.
std::string DriveFolder() {
    const std::optional<std::string> drive = platform::Paths().DriveFolder('C');
    if (!drive) return {};
    std::string folder = RealPath(*drive);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool LiesIn(const std::string& inner, const std::string& outer) { return inner == outer || LiesBelow(inner, outer); }

// The folder as the user knows it: a Windows path on drive C:, else the host's.
std::string ShownFolder(const std::string& host_folder, const std::string& drive_folder) {
    if (!drive_folder.empty() && host_folder == drive_folder) return "C:\\";
    if (drive_folder.empty() || !LiesBelow(host_folder, drive_folder)) return host_folder;
    std::string shown = "C:";
    // With the drive at "/r/drive_c", "/r/drive_c/Games/V" leaves "/Games/V" and shows as
    // "C:\Games\V". A drive at "/" has no prefix to cut, as its slash is the one that must follow
    // "C:".
    for (const char c : host_folder.substr(drive_folder == "/" ? 0 : drive_folder.size())) shown += c == '/' ? '\\' : c;
    return shown;
}

// Whether a folder holds anything but folders, at any depth; a link, or
// a folder that cannot be listed, counts.
bool HoldsAFile(const std::string& folder) {
    std::error_code error;
    // A folder that is gone holds nothing; without this test the iterator's error would count it
    // as holding a file.
    if (fs::symlink_status(folder, error).type() == fs::file_type::not_found) return false;
    fs::recursive_directory_iterator entry(folder, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        // The entry's own status is read, not its target's, so a link to a folder is no folder
        // here.
        if (entry->symlink_status(error).type() != fs::file_type::directory) return true;
    }
    // A listing broken off by an error answers true, so the user is not told that a folder is
    // empty when nobody could look.
    return static_cast<bool>(error);
}

// Counts slashes: "/c/app/data" is 3 deep, "/c/app/data/cars" 4.
size_t Depth(const std::string& path) { return static_cast<size_t>(std::count(path.begin(), path.end(), '/')); }

// One run of the uninstall. It keeps references to the texts and parts, which must outlive it;
// `host_folder_` is resolved and has no trailing slash, so names can be joined to it and LiesBelow
// can compare it with `drive_folder_`.
class Uninstaller {
public:
    Uninstaller(const LauncherTexts& texts, const std::string& host_folder, const UninstallParts& parts)
        : texts_(texts), parts_(parts), files_(parts.files), drive_folder_(DriveFolder()),
          host_folder_(RealPath(host_folder)) {
        while (host_folder_.size() > 1 && host_folder_.back() == '/') host_folder_.pop_back();
    }

    UninstallOutcome Run() {
        const std::string shown = ShownFolder(host_folder_, drive_folder_);
        // Filtered before anything uses it, so each later step sees only records outside the
        // players' folder.
        const std::optional<InstallLog> log = WithoutPlayersFiles(ReadInstallLog(InFolder(LogName())));
        if (!log) {
            Say(platform::MessageBoxKind::kError, block_string::kNotInstalled, shown);
            return UninstallOutcome::kNotInstalled;
        }
        if (Say(platform::MessageBoxKind::kOkCancel, block_string::kUninstallQuestion, shown) !=
            platform::MessageBoxAnswer::kOk) {
            return UninstallOutcome::kCancelled;
        }

        if (const int error = RemoveKey()) {
            ShowSystemError(error);
            return UninstallOutcome::kKeyKept;
        }
        // The log and the uninstaller are held back: while both stand, a run cut short during
        // these steps can be started again.
        RemoveLoggedFiles(*log, host_folder_, files_, {LogName(), UninstallerName()});
        RemoveUninstallEntryOf(texts_, files_, host_folder_);
        RemoveMenu();
        files_.RemoveFile(InFolder(LogName()));
        // Works from the log in memory, its file being gone by now. The uninstaller goes only if
        // the log lists it and it is still the file that was installed.
        for (const LoggedFile& file : log->files) {
            if (file.path == UninstallerName() && LoggedFileStands(host_folder_, file)) files_.RemoveFile(InFolder(file.path));
        }
        // Must follow every file removal, since a folder goes only when it is empty.
        RemoveLoggedFolders(*log, host_folder_, drive_folder_, files_);

        // A folder that was there before the install stays, empty.
        if (HoldsAFile(host_folder_)) {
            Say(platform::MessageBoxKind::kInformation, block_string::kUninstalledFolderKept, shown);
            return UninstallOutcome::kFolderKept;
        }
        Say(platform::MessageBoxKind::kInformation, block_string::kUninstalled, shown);
        return UninstallOutcome::kRemoved;
    }

private:
    std::string InFolder(std::string_view name) const { return host_folder_ + "/" + std::string(name); }
    std::string LogName() const { return texts_.Common(common_string::kInstallLog); }
    std::string UninstallerName() const { return texts_.Common(common_string::kUninstaller); }

    platform::MessageBoxAnswer Say(platform::MessageBoxKind kind, uint32_t text, const std::string& folder) const {
        // The title's name first: a folder's name is never read for a placeholder.
        const std::string said = ReplacePlaceholder(texts_.WithTitleName(texts_.Block(text)), folder, 's');
        return platform::SystemMessageBoxes().Show(kind, false, texts_.TitleName(), said);
    }

    // Step 1: the player and the launcher take an install only through it.
    int RemoveKey() {
        // Returns 0 when the key is gone or was not this install's to remove, else the system's
        // error number. A key naming a stream in another folder belongs to another install and
        // stays.
        const std::string value = ReadInstalledStreamPath(texts_, block_string::kTitleKeyWord);
        if (value.empty() || !NamesFileIn(value, host_folder_, texts_.Common(common_string::kInstalledStreamName))) {
            return 0;
        }
        return files_.WriteProfileValue(texts_.Block(block_string::kSettingsFile),
                                        texts_.Block(block_string::kTitleKeyWord), kInstallKey, std::nullopt);
    }

    // The players' names and records: an install whose folder holds the
    // Windows folder wrote nothing there, so a record there is not its own.
    std::optional<InstallLog> WithoutPlayersFiles(std::optional<InstallLog> log) const {
        // The players' folder lies under the Windows folder, by publisher and title.
        const std::optional<std::string> players = platform::Paths().ToHost(platform::JoinPath(
            platform::PathMapper::kWindowsFolder,
            texts_.Common(common_string::kPublisherWord) + "\\" + texts_.TitleName()));
        if (!log || !players) return log;
        const std::string folder = RealPath(*players);
        // With the players' folder outside the install folder the log needs no filtering.
        if (!LiesBelow(folder, host_folder_)) return log;
        // With the install in "/c" and the players' folder at "/c/WINDOWS/P/T", the record
        // "WINDOWS/P/T/USER1/1.car" is dropped, while "WINDOWS/a.txt" stays in the log.
        const auto in_players = [&](std::string_view path) { return LiesIn(InFolder(path), folder); };
        std::erase_if(log->folders, in_players);
        std::erase_if(log->files, [&](const LoggedFile& file) { return in_players(file.path); });
        return log;
    }

    // Step 4.
    void RemoveMenu() {
        // Either function may be left empty; the menu is then not touched.
        if (!parts_.menu_player || !parts_.remove_menu) return;
        const std::optional<std::string> player = parts_.menu_player(texts_);
        const std::string name = WithoutDriveSlot(texts_.Common(common_string::kPlayerProgram));
        if (player && NamesFileIn(*player, host_folder_, name)) parts_.remove_menu(texts_);
    }

    const LauncherTexts& texts_;
    const UninstallParts& parts_;
    InstallFiles& files_;
    std::string drive_folder_;
    std::string host_folder_;
};

}  // namespace

// Works in two passes: first the logged files themselves, then unfinished copies beside them. The
// second pass takes its names from the whole log, including files in `last` and files the first
// pass kept or did not find.
void RemoveLoggedFiles(const InstallLog& log, const std::string& host_folder, InstallFiles& files,
                       const std::vector<std::string>& last) {
    for (const LoggedFile& file : log.files) {
        if (std::find(last.begin(), last.end(), file.path) != last.end()) continue;
        if (LoggedFileStands(host_folder, file)) files.RemoveFile(host_folder + "/" + file.path);
    }
    // The unfinished copies onto logged files that a run ended in its copy
    // left beside them.
    std::map<std::string, std::set<std::string>> names_by_folder;
    for (const LoggedFile& file : log.files) {
        if (!ReachedWithoutLinks(host_folder, file.path)) continue;
        // "data/cars/a.car" gives folder "data/cars" and name "a.car"; a path without a slash lies
        // in the install folder itself. Grouping by folder lets each one be listed just once.
        const size_t slash = file.path.rfind('/');
        const std::string folder = slash == std::string::npos ? host_folder : host_folder + "/" + file.path.substr(0, slash);
        names_by_folder[folder].insert(slash == std::string::npos ? file.path : file.path.substr(slash + 1));
    }
    for (const auto& [folder, names] : names_by_folder) {
        // A folder that cannot be listed is passed over, never thrown from.
        std::error_code error;
        fs::directory_iterator entry(folder, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            const std::string name = entry->path().filename().string();
            // The text before the last suffix must be a logged name of this same folder;
            // IsUnfinishedCopyOf then judges the whole name.
            const size_t part = name.rfind(kUnfinishedSuffix);
            if (part == std::string::npos || names.count(name.substr(0, part)) == 0) continue;
            std::error_code status_error;
            // Only a regular file goes: a link or folder that bears such a name is kept.
            if (IsUnfinishedCopyOf(name, name.substr(0, part)) &&
                entry->symlink_status(status_error).type() == fs::file_type::regular) {
                files.RemoveFile(entry->path().string());
            }
        }
    }
}

void RemoveLoggedFolders(const InstallLog& log, const std::string& host_folder, const std::string& drive_folder,
                         InstallFiles& files) {
    // A set, so a folder logged twice is tried once.
    std::set<std::string> folders;
    for (const std::string& folder : log.folders) {
        if (!ReachedWithoutLinks(host_folder, folder)) continue;
        // The record "." stands for the install folder itself.
        const std::string path = folder == "." ? host_folder : host_folder + "/" + folder;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) folders.insert(path);
    }
    std::vector<std::string> order(folders.begin(), folders.end());
    // Children must come before their parents, or a parent would still hold them when its turn
    // comes and would stay.
    std::stable_sort(order.begin(), order.end(),
                     [](const std::string& a, const std::string& b) { return Depth(a) > Depth(b); });
    // The folders made above the install folder, inside drive C: alone.
    if (!drive_folder.empty() && LiesBelow(host_folder, drive_folder)) {
        // Climbs one level per folder made and appends after the sort, so these go last, nearest
        // first. With drive "/c", install folder "/c/a/b/v" and 2 parents made, "/c/a/b" and then
        // "/c/a" are added; a count of 3 would reach "/c" and stop there, as the drive's own
        // folder is not below itself.
        std::string above = host_folder;
        for (int level = 0; level < log.parents_made; ++level) {
            above = above.substr(0, above.rfind('/'));
            if (!LiesBelow(above, drive_folder)) break;
            order.push_back(above);
        }
    }
    // Only an empty folder goes; one that is not stops nothing.
    for (const std::string& folder : order) files.RemoveFolder(folder);
}

UninstallOutcome RunUninstall(const LauncherTexts& texts, const std::string& host_folder, const UninstallParts& parts) {
    return Uninstaller(texts, host_folder, parts).Run();
}

UninstallParts SystemUninstallParts() {
    return UninstallParts{SystemFiles(), DesktopMenuPlayer,
                          [](const LauncherTexts& texts) { RemoveDesktopMenu(texts); }};
}

}  // namespace vardo::setup
