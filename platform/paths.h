#pragma once
// Windows paths of the title on the host's file system.
//
// The title and the engine speak in Windows paths ("C:\WINDOWS\...", "A:\floppy.dat",
// names from the title's file table). Here each drive letter is a folder of
// ours: C: is <user root>/drive_c (so the Windows folder is drive_c/WINDOWS),
// A: is <user root>/drive_a unless a setting names another folder, and the
// title's CD is whatever folder the data location found. Backslashes become
// slashes, and every component resolves case-insensitively against what is
// on disk, as it would on the original file system.
//
// A Windows path never leaves its drive's folder: ".." stops at the drive's
// root. An absolute host path ("/home/...") is taken as it is, apart from the
// case-insensitive resolution.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::platform {

class PathMapper {
public:
    // Roots from the environment: DefaultUserRootPath(), made when missing
    // and accepted only by CheckUserRoot. Without an accepted root the
    // mapper has none: drives C: and A: map nowhere and UserRootProblem()
    // says why.
    PathMapper();
    // Roots under the given folder (tests); an empty folder gives no root.
    explicit PathMapper(std::string user_root);
    // A mapper without a user root, for the reason given.
    static PathMapper WithoutUserRoot(std::string problem);

    const std::string& UserRoot() const { return user_root_; }
    // Empty while there is a user root; otherwise why there is none.
    const std::string& UserRootProblem() const { return user_root_problem_; }

    // Maps a drive letter to a host folder; an empty folder removes the mapping.
    void MapDrive(char letter, std::string host_folder);
    // The host folder of a drive, or nothing when the drive is not mapped.
    std::optional<std::string> DriveFolder(char letter) const;

    // The Windows folder as the title names it.
    static constexpr const char* kWindowsFolder = "C:\\WINDOWS";

    // The host path of a Windows or host path. Components that exist on disk
    // in another case take the case found on disk; missing components are
    // kept as given, so a file can be created. Answers nothing for a path on
    // an unmapped drive or an empty path.
    std::optional<std::string> ToHost(std::string_view path) const;

    // ToHost, or a path that opens nothing (so a caller can hand it straight
    // to open() and get its ordinary failure).
    std::string ToHostOrInvalid(std::string_view path) const;

private:
    std::string user_root_;
    std::string user_root_problem_;
    std::string drive_folders_[26];
};

// ${XDG_DATA_HOME:-<home>/.local/share}/vardo-speedline, the home folder as
// HomeFolder() has it; a relative XDG_DATA_HOME counts as unset. Nothing when
// no home folder is known: the player's files never go to a shared folder.
std::optional<std::string> DefaultUserRootPath();

// Makes the user root when missing (mode 0700, missing parents as well) and
// accepts it only as a folder of the user's own that nobody else may change
// (checked through its descriptor); false with the reason otherwise.
bool CheckUserRoot(const std::string& path, std::string* why_not = nullptr);

// The process's mapper, used by the engine's file objects. Configured once at
// start; tests install their own.
PathMapper& Paths();
void InstallPaths(PathMapper* mapper);  // nullptr puts the default back

class ScopedPaths {
public:
    explicit ScopedPaths(PathMapper& mapper) { InstallPaths(&mapper); }
    ~ScopedPaths() { InstallPaths(nullptr); }
    ScopedPaths(const ScopedPaths&) = delete;
    ScopedPaths& operator=(const ScopedPaths&) = delete;
};

// Joins a name onto a folder, both possibly Windows-style, with one separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// True for a bare file name: not empty, no "/" or "\", no drive (":"), not
// "." or "..". Names that come from scripts or records must pass this before
// they are joined onto a folder.
bool IsPlainFileName(std::string_view name);

// Windows wildcard matching: "*" any run, "?" one character, case-insensitive
// (ASCII). A name without a dot also matches as if it ended in ".", so "*.*"
// and "*." match "NAMES".
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct DirectoryEntry {
    std::string name;
    bool is_directory = false;
};

// The entries of a folder whose names match the last component of a Windows
// or host pattern ("C:\WINDOWS\*.INI"), in the order the file system gives
// them. Only plain names (IsPlainFileName) are listed: "." and "..", and a
// host name holding "\" or ":", are left out. Empty when the folder cannot
// be read.
std::vector<DirectoryEntry> ListMatching(std::string_view pattern);

// ASCII case-insensitive equality, as the original file system compared names.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vardo::platform
