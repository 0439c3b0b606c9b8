#pragma once
// The install log, which the uninstaller reads: a text file in the install
// folder (common string 14) listing, relative to the install folder, every
// folder the install made and every file it wrote, with each file's size
// and modification time. Lines end with "\n":
//
//   Vardo Speedline install log 1
//   P <levels>                     folders above the install folder it made (C:\PELLAM: 1)
//   D <folder>                     a folder it made; "." is the install folder itself
//   F <bytes> <mtime ns> <file>    a file it wrote; its last modification in
//                                  nanoseconds since 1970
//
// A path is names joined by "/", each a plain file name without control
// characters, so it never leaves the install folder; it ends the line, so it
// may hold blanks. Folders are listed in the order they were made (a parent
// before its children). The log does not list itself.
//
// The log comes from the disc's user's drive and is untrusted: a file with
// another header, or larger than kLargestInstallLog, is no log; a record
// that does not parse is left out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::setup {

inline constexpr std::string_view kInstallLogHeader = "Vardo Speedline install log 1";
inline constexpr size_t kLargestInstallLog = size_t{8} << 20;
// More levels above the install folder than any path of ours has.
inline constexpr int kMostParentLevels = 64;

struct LoggedFile {
    std::string path;
    uint64_t bytes = 0;
    int64_t modified_ns = 0;
    friend bool operator==(const LoggedFile&, const LoggedFile&) = default;
};

struct InstallLog {
    int parents_made = 0;
    std::vector<std::string> folders;
    std::vector<LoggedFile> files;
    friend bool operator==(const InstallLog&, const InstallLog&) = default;
};

// Whether a relative path is one the log holds: plain names joined by "/"
// (or "." alone).
bool IsLoggablePath(std::string_view path);

// Whether a logged path under a host folder is reached through real
// folders alone, so that removing it never acts through a link.
bool ReachedWithoutLinks(const std::string& host_folder, std::string_view relative);

std::string FormatInstallLog(const InstallLog& log);
std::optional<InstallLog> ParseInstallLog(std::string_view text);
// Nothing when the file is missing, no regular file, too large, or no log.
std::optional<InstallLog> ReadInstallLog(const std::string& host_path);

}  // namespace vardo::setup
