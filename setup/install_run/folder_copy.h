#pragma once
// Copying the title's files from the disc: one file over its target, and a
// folder tree, through the install's file operations (install_files.h).
//
// A file is copied into a new file beside its target (its name followed by
// kUnfinishedSuffix and a suffix of its own), which is renamed onto the
// target once it is complete: a target is never seen half written, and a
// link at the target is replaced, never written through.
//
// A tree is copied as FolderSize measures it: only regular files and real
// folders, a symbolic link skipped (never followed), at most
// kFolderSizeLevels levels, and no entry whose name is not a plain file name
// (one holding "\", ":" or a control character, "." and ".."), so nothing
// lands outside the target folder. Entries go in the byte order of their
// names.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/install_run/install_files.h"

namespace vardo::setup {

inline constexpr std::string_view kUnfinishedSuffix = ".~part";

// Whether a name is that of an unfinished copy onto a file named
// `target_name`, as a run ended in the copy leaves it: the target's name,
// kUnfinishedSuffix, and the system's new-file suffix ("." and six letters
// or digits).
bool IsUnfinishedCopyOf(std::string_view name, std::string_view target_name);

// What a copy has made, so that a run that fails can take it back.
struct CopyRecord {
    std::vector<std::string> folders_made;   // host paths, each parent before its children
    std::vector<std::string> files_written;  // host paths of the finished copies
    std::vector<std::string> unfinished;     // new files not yet renamed onto their targets
};

struct CopyHooks {
    // Between the blocks of a file; false cancels the copy.
    CopiedBlock block;
    // After each file, with its bytes.
    std::function<void(uint64_t file_bytes)> file_done;
};

// Whether a name from the disc is one to copy.
bool IsCopyableName(std::string_view name);

// Copies a regular file over a target (a host path); 0 or the error number.
int CopyFileOver(InstallFiles& files, const std::string& source, const std::string& target, bool program,
                 const CopyHooks& hooks, CopyRecord& record);

// Copies the tree of a real folder into a target folder, made where it is
// missing (CopyFolderTree); 0 or the first error number, where it stops.
int CopyFolderTree(InstallFiles& files, const std::string& target, const std::string& source,
                   const CopyHooks& hooks, CopyRecord& record);

}  // namespace vardo::setup
