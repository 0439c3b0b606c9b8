#pragma once
// The user's own folders: the home folder, and folders of ours that only the
// user may change. The player's files and its temporary files live in such
// folders, never in one that another user could have made first and filled.

#include <sys/types.h>

#include <optional>
#include <string>

namespace vardo::platform {

// The user's home folder: $HOME when it is an absolute path, else the home
// folder the password database gives the effective user. Nothing when
// neither names one.
std::optional<std::string> HomeFolder();

// Makes the folder and every missing folder above it, each new one with mode
// 0700; folders that exist are left as they are. False (errno set) when a
// level cannot be made.
bool MakeFolders(const std::string& path);

// Opens a folder without following a link in its last component and judges
// it by what was opened, so it cannot be swapped between the check and its
// use: it must be a folder owned by the effective user with none of the
// `forbidden_mode` bits. Answers the open descriptor, or -1 with the reason
// ("<path>: is a symbolic link", "... belongs to another user", ...).
int OpenOwnFolder(const std::string& path, mode_t forbidden_mode, std::string* why_not = nullptr);

}  // namespace vardo::platform
