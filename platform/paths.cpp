/*
 * Maps Windows and host paths to host paths and lists folders by wildcard. PathMapper keeps one
 * host folder per drive letter; ToHost picks the folder a path starts from, then adds its
 * components one by one, each matched against what is on disk. ListMatching sends the folder part
 * of its pattern through the mapper that Paths() returns and matches the names itself. That mapper
 * is process-wide state without a lock: either the one installed by InstallPaths or a default
 * built on first use.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/user_folders.h"

namespace vardo::platform {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The result indexes drive_folders_, "C" or "c" giving 2; callers must check for -1 first.
int DriveIndex(char letter) {
    const char l = Lower(letter);
    return (l >= 'a' && l <= 'z') ? l - 'a' : -1;
}

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat makes a link count as existing even when its target is missing, so its name is taken
    // as it is.
    return lstat(path.c_str(), &st) == 0;
}

// Splits on both separators, dropping empty components.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The component as it is on disk in `folder`: exact first, then the first
// entry equal but for case; the component itself when neither exists.
std::string ResolveComponent(const std::string& folder, std::string_view component) {
    // An empty folder stands for the host root: the join gives "/etc" for "etc", but opendir below
    // needs "/" spelled out.
    std::string exact = folder + "/" + std::string(component);
    if (Exists(exact)) return std::string(component);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "/" : folder.c_str()), closedir);
    if (dir) {
        while (dirent* entry = readdir(dir.get())) {
            if (NamesEqualIgnoringCase(entry->d_name, component)) return entry->d_name;
        }
    }
    return std::string(component);
}

// Not owned: whoever installs a mapper keeps it alive until it is replaced or
// InstallPaths(nullptr) is called.
PathMapper* installed = nullptr;

}  // namespace

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::optional<std::string> DefaultUserRootPath() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // Testing the first character also turns away a variable that is set but empty.
    if (data_home != nullptr && data_home[0] == '/') return std::string(data_home) + "/vardo-speedline";
    const std::optional<std::string> home = HomeFolder();
    if (!home) return std::nullopt;
    return *home + "/.local/share/vardo-speedline";
}

bool CheckUserRoot(const std::string& path, std::string* why_not) {
    if (!MakeFolders(path)) {
        if (why_not != nullptr) *why_not = path + ": cannot be created: " + std::strerror(errno);
        return false;
    }
    const int fd = OpenOwnFolder(path, 022, why_not);
    if (fd < 0) return false;
    // The descriptor was wanted only for the check; the path is what the mapper goes on to use.
    close(fd);
    return true;
}

PathMapper::PathMapper() {
    const std::optional<std::string> root = DefaultUserRootPath();
    std::string why_not;
    if (!root) {
        *this = WithoutUserRoot("no home folder is known for the player's files (HOME is not set and the "
                                "password database has none)");
    } else if (!CheckUserRoot(*root, &why_not)) {
        *this = WithoutUserRoot("the folder for the player's files " + why_not);
    } else {
        *this = PathMapper(*root);
    }
}

PathMapper::PathMapper(std::string user_root) : user_root_(std::move(user_root)) {
    while (user_root_.size() > 1 && user_root_.back() == '/') user_root_.pop_back();
    // Without this return the drives would be mapped to "/drive_c" and "/drive_a" at the host
    // root.
    if (user_root_.empty()) return;
    MapDrive('C', user_root_ + "/drive_c");
    MapDrive('A', user_root_ + "/drive_a");
}

PathMapper PathMapper::WithoutUserRoot(std::string problem) {
    // The string must be passed: the default constructor calls this function when it finds no
    // root, and the two would then call each other without end.
    PathMapper mapper{std::string()};
    mapper.user_root_problem_ = std::move(problem);
    return mapper;
}

void PathMapper::MapDrive(char letter, std::string host_folder) {
    const int index = DriveIndex(letter);
    if (index < 0) return;
    while (host_folder.size() > 1 && host_folder.back() == '/') host_folder.pop_back();
    drive_folders_[index] = std::move(host_folder);
}

std::optional<std::string> PathMapper::DriveFolder(char letter) const {
    const int index = DriveIndex(letter);
    // An empty string in the table means that the drive is not mapped.
    if (index < 0 || drive_folders_[index].empty()) return std::nullopt;
    return drive_folders_[index];
}

std::optional<std::string> PathMapper::ToHost(std::string_view path) const {
    if (path.empty()) return std::nullopt;

    std::string base;  // host folder the components are resolved under
    std::string_view rest = path;
    bool confined = false;  // Windows drive paths never climb above their drive
    if (path.size() >= 2 && path[1] == ':' && DriveIndex(path[0]) >= 0) {
        const std::optional<std::string> drive = DriveFolder(path[0]);
        if (!drive) return std::nullopt;
        base = *drive;
        // Only the letter and colon are cut off, so "C:X" and "C:\X" both start at the drive's
        // root; no current folder is kept for a drive.
        rest = path.substr(2);
        confined = true;
    } else if (path[0] == '\\') {
        // A rooted Windows path without a drive is on the current drive, C:.
        const std::optional<std::string> drive = DriveFolder('C');
        if (!drive) return std::nullopt;
        base = *drive;
        confined = true;
    } else if (path[0] == '/') {
        // Left empty because every component is added with a "/" before it, which already makes
        // the path absolute.
        base = "";  // host root
    } else {
        base = ".";
    }

    std::vector<std::string> resolved;
    for (std::string_view component : Components(rest)) {
        if (component == ".") continue;
        if (component == "..") {
            // Works on the text alone, without looking at links. "C:\A\..\..\B" drops A at the
            // first "..", ignores the second and ends as B in the drive's folder, while the
            // relative "../../x" keeps both.
            if (!resolved.empty() && resolved.back() != "..") {
                resolved.pop_back();
            } else if (!confined && base == ".") {
                resolved.emplace_back("..");  // a relative host path may climb, one level a ".."
            }
            continue;
        }
        // Built from the names already resolved, so each lookup happens in the folder as spelled
        // on disk: if "windows" was found as "WINDOWS", the next component is sought in "WINDOWS".
        std::string folder = base;
        for (const std::string& r : resolved) folder += "/" + r;
        resolved.push_back(ResolveComponent(folder, component));
    }

    std::string host = base;
    for (const std::string& r : resolved) host += "/" + r;
    // Happens for a path such as "/" or "/..", which leaves no components under the empty base.
    if (host.empty()) host = "/";
    return host;
}

std::string PathMapper::ToHostOrInvalid(std::string_view path) const {
    std::optional<std::string> host = ToHost(path);
    return host ? *host : std::string();
}

PathMapper& Paths() {
    // Checked before the static below, so a process that installs its mapper before the first call
    // does not create the default user root.
    if (installed != nullptr) return *installed;
    // Made on first use only: it makes the user root.
    static PathMapper defaults;
    return defaults;
}

void InstallPaths(PathMapper* mapper) { installed = mapper; }

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    // Only the folder decides the separator: "C:" and "A" join as "C:\A", "/home" and "A" as
    // "/home/A". An empty folder gets none, so the name stays relative.
    const bool windows = joined.find('\\') != std::string::npos ||
                         (joined.size() >= 2 && joined[1] == ':');
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') joined += windows ? '\\' : '/';
    joined += name;
    return joined;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // A zero byte would end the name early once it is passed on as a C string.
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

namespace {

bool MatchFrom(std::string_view pattern, std::string_view name) {
    // Iterative glob with one backtrack point: linear in practice, never recursive.
    size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last "*" takes one more character and matching resumes after it.
            // For "*.INI" against "A.B.INI" the star grows to "A", fails at "B", and succeeds once
            // it covers "A.B".
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up here, so whatever is left of the pattern after trailing stars, even a
    // "?", means no match.
    return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (MatchFrom(pattern, name)) return true;
    // The temporary string lives until the return expression is done, long enough for the view
    // that MatchFrom takes of it.
    if (name.find('.') == std::string_view::npos) return MatchFrom(pattern, std::string(name) + ".");
    return false;
}

std::vector<DirectoryEntry> ListMatching(std::string_view pattern) {
    std::vector<DirectoryEntry> entries;
    const size_t cut = pattern.find_last_of("/\\");
    std::string_view folder_part;
    std::string_view name_pattern = pattern;
    if (cut != std::string_view::npos) {
        folder_part = pattern.substr(0, cut + 1);
        name_pattern = pattern.substr(cut + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        folder_part = pattern.substr(0, 2);
        name_pattern = pattern.substr(2);
    }
    std::optional<std::string> folder = folder_part.empty() ? std::optional<std::string>(".")
                                                            : Paths().ToHost(folder_part);
    if (!folder) return entries;

    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder->c_str()), closedir);
    if (!dir) return entries;
    while (dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // A host name may hold "\" or ":", which a Windows path would read
        // as a folder or a drive: such names are not listed.
        if (!IsPlainFileName(name)) continue;
        if (!WildcardMatch(name_pattern, name)) continue;
        struct stat st {};
        // lstat reports a link as a link, so a link to a folder is listed with is_directory false,
        // as is an entry whose status cannot be read.
        const bool is_dir = lstat((*folder + "/" + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({std::string(name), is_dir});
    }
    return entries;
}

}  // namespace vardo::platform
