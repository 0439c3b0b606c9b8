/*
 * Copies a folder tree through InstallFiles, parents before their contents. Each file is written
 * under an unfinished name beside its target and renamed once complete, so a copy that breaks off
 * does not leave half a file under the final name. CopyRecord gathers what was made on the way,
 * and stays filled on failure so that the caller can see what there is to undo. The first error
 * number that is not zero ends the whole walk and is handed up through the levels.
 */
#include "setup/install_run/folder_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/paths.h"
#include "setup/base/folder_size.h"

namespace vardo::setup {
namespace {

struct Entry {
    std::string name;
    bool folder = false;
};

// The copyable regular files and real folders of a real folder, sorted;
// 0 or the listing's error.
int ListFolder(const std::string& host_folder, std::vector<Entry>& entries) {
    errno = 0;
    const int fd = ::open(host_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno != 0 ? errno : EIO;
    // From here on the descriptor belongs to the folder stream, and closedir closes it; only when
    // this call fails must it be closed by hand.
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        // Saved first, because close may change errno.
        const int error = errno != 0 ? errno : EIO;
        ::close(fd);
        return error;
    }
    int error = 0;
    for (;;) {
        // A null from readdir means either the end or a failure, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        if (!IsCopyableName(entry->d_name)) continue;
        struct stat info {};
        // Links are looked at, not followed, so they count as neither file nor folder and are left
        // out. An entry that cannot be examined is skipped without an error.
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) entries.push_back(Entry{entry->d_name, S_ISDIR(info.st_mode)});
    }
    ::closedir(folder);
    // readdir promises no order; sorting makes the copy run in the same order each time.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return error;
}

int CopyLevel(InstallFiles& files, const std::string& target, const std::string& source, int level,
              const CopyHooks& hooks, CopyRecord& record) {
    bool made = false;
    if (const int error = files.MakeFolder(target, made)) return error;
    // Only folders that this copy made are noted, so one that stood there before is not taken for
    // ours. Parents come before their subfolders, so removal has to go from the back.
    if (made) record.folders_made.push_back(target);
    std::vector<Entry> entries;
    if (const int error = ListFolder(source, entries)) return error;
    for (const Entry& entry : entries) {
        const std::string from = source + "/" + entry.name;
        const std::string to = target + "/" + entry.name;
        int error = 0;
        if (!entry.folder) {
            error = CopyFileOver(files, from, to, false, hooks, record);
        } else if (level < kFolderSizeLevels) {
            error = CopyLevel(files, to, from, level + 1, hooks, record);
        }
        if (error != 0) return error;
    }
    return 0;
}

}  // namespace

bool IsCopyableName(std::string_view name) {
    if (!platform::IsPlainFileName(name)) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool IsUnfinishedCopyOf(std::string_view name, std::string_view target_name) {
    constexpr size_t kOwnSuffix = 7;
    // The exact length is checked first, so the pieces taken below lie within the name and do not
    // overlap. The last 7 characters must be a dot and six ASCII letters or digits, such as
    // ".Ab12Cd".
    if (name.size() != target_name.size() + kUnfinishedSuffix.size() + kOwnSuffix) return false;
    if (!name.starts_with(target_name) || name.substr(target_name.size(), kUnfinishedSuffix.size()) != kUnfinishedSuffix) {
        return false;
    }
    const std::string_view own = name.substr(name.size() - kOwnSuffix);
    return own[0] == '.' && std::all_of(own.begin() + 1, own.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

int CopyFileOver(InstallFiles& files, const std::string& source, const std::string& target, bool program,
                 const CopyHooks& hooks, CopyRecord& record) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string unfinished;
    // Made in the target's own folder, which keeps both names in one file system, as a plain
    // rename needs.
    if (const int error = files.CreateNewFile(folder, name + std::string(kUnfinishedSuffix), unfinished)) return error;
    record.unfinished.push_back(unfinished);
    uint64_t bytes = 0;
    const int copied = files.CopyInto(source, unfinished, program, [&](uint64_t block) {
        bytes += block;
        // Without a block hook the answer is true, so the copy goes on.
        return !hooks.block || hooks.block(block);
    });
    if (copied != 0) return copied;
    if (const int error = files.Rename(unfinished, target)) return error;
    // Only after the rename is the entry dropped, and it is the last one, as nothing was added
    // since. An earlier return leaves it in the record for the caller to clear up.
    record.unfinished.pop_back();
    record.files_written.push_back(target);
    if (hooks.file_done) hooks.file_done(bytes);
    return 0;
}

int CopyFolderTree(InstallFiles& files, const std::string& target, const std::string& source,
                   const CopyHooks& hooks, CopyRecord& record) {
    return CopyLevel(files, target, source, 1, hooks, record);
}

}  // namespace vardo::setup
