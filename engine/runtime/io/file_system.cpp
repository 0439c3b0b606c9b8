#include "engine/runtime/io/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_io.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/file_replacement.h"
#include "platform/paths.h"
#include "platform/user_folders.h"

namespace vardo {

namespace {

// String 10 names the title's folder under the Windows folder.
constexpr uint32_t kTitleFolderStringId = 10;
constexpr const char* kMissingTitleFolderName = "QkwTest";

std::optional<std::string> HostPath(std::string_view path) { return platform::Paths().ToHost(path); }

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// True when a mapped folder is the host's root or the root of a drive.
bool IsRootFolder(const std::string& host) {
    const std::string folder = WithoutTrailingSlashes(std::filesystem::path(host).lexically_normal().string());
    if (folder == "/") return true;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::optional<std::string> drive = platform::Paths().DriveFolder(letter);
        if (drive && WithoutTrailingSlashes(std::filesystem::path(*drive).lexically_normal().string()) == folder) {
            return true;
        }
    }
    return false;
}

// A file whose owner may not write it. Such a file is not deleted, although
// the host would let the owner of a writable folder delete it.
bool IsReadOnlyFile(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0; }

// A rename keeps a folder and a read-only file where it would land.
bool CanRenameOntoHost(const std::string& target) {
    struct stat st {};
    return lstat(target.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || IsReadOnlyFile(st));
}

// Empties the open folder `folder_fd`. Entries are looked at without
// following links: only a real folder is opened and walked into. A read-only
// file is a failure.
bool DeleteContentsOf(int folder_fd) {
    std::vector<std::string> names;
    {
        const int listing_fd = dup(folder_fd);
        if (listing_fd < 0) return false;
        DIR* dir = fdopendir(listing_fd);
        if (dir == nullptr) {
            close(listing_fd);
            return false;
        }
        while (dirent* entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        closedir(dir);
    }
    for (const std::string& name : names) {
        struct stat st {};
        if (fstatat(folder_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (S_ISDIR(st.st_mode)) {
            const int child_fd = openat(folder_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child_fd < 0) return false;
            const bool emptied = DeleteContentsOf(child_fd);
            close(child_fd);
            if (!emptied || unlinkat(folder_fd, name.c_str(), AT_REMOVEDIR) != 0) return false;
        } else if (IsReadOnlyFile(st) || unlinkat(folder_fd, name.c_str(), 0) != 0) {
            return false;
        }
    }
    return true;
}

bool IsAllowedUserName(std::string_view name) { return name.empty() || platform::IsPlainFileName(name); }

}  // namespace

bool FileExists(std::string_view path, int32_t access) {
    switch (access) {
        case 0:
            return FileIO::FileOpensAs(path, FileIO::kRead) == 1;
        case 1:
            return FileIO::FileOpensAs(path, FileIO::kWrite) == 1;
        case 2:
            return FileIO::FileOpensAs(path, FileIO::kReadWrite) == 1;
        default:
            return false;
    }
}

bool DeleteFileAt(std::string_view path) { return FileIO::RemoveFile(path) == 1; }

bool MakeDirectory(std::string_view path) {
    const std::optional<std::string> host = HostPath(path);
    // The player's folders are the user's alone.
    return host && mkdir(host->c_str(), 0700) == 0;
}

bool RemoveDirectoryAt(std::string_view path) {
    const std::optional<std::string> host = HostPath(path);
    return host && rmdir(host->c_str()) == 0;
}

bool DeleteDirectoryContents(std::string_view folder) {
    const std::optional<std::string> host = HostPath(folder);
    if (!host || IsRootFolder(*host)) return false;
    const int folder_fd = open(host->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder_fd < 0) return false;
    const bool emptied = DeleteContentsOf(folder_fd);
    close(folder_fd);
    return emptied;
}

int16_t ListFiles(std::string_view pattern, std::vector<String>* names) {
    int16_t count = 0;
    for (const platform::DirectoryEntry& entry : platform::ListMatching(pattern)) {
        if (entry.is_directory) continue;
        if (count == std::numeric_limits<int16_t>::max()) break;
        if (names != nullptr) names->emplace_back(std::string_view(entry.name));
        ++count;
    }
    return count;
}

bool CopyFileContents(std::string_view source, std::string_view destination, int32_t& error) {
    error = 0;
    BinaryFile from;
    const std::optional<std::string> target = HostPath(destination);
    if (!from.Open(source, BinaryFile::kOpenRead) || !target) {
        error = 1;
        return false;
    }
    // The copy goes to a new file that replaces the destination only once it
    // is whole: a link there is not written through, and a copy that fails
    // part way (a full disk) leaves the old file as it was.
    platform::FileReplacement to(*target);
    if (!to.IsOpen()) {
        error = 1;
        return false;
    }
    char block[1024];
    for (;;) {
        const int32_t got = from.Read(block, 1, sizeof block);
        if (got > 0 && !to.Write(block, static_cast<size_t>(got))) {
            error = 3;
            return false;
        }
        if (got < static_cast<int32_t>(sizeof block)) break;
    }
    // A short read is the end of the source only when it was not an error.
    if (!from.IsAtEnd() || !to.Commit()) {
        error = 3;
        return false;
    }
    return true;
}

bool RenameFile(std::string_view from, std::string_view to) {
    const std::optional<std::string> source = HostPath(from);
    const std::optional<std::string> target = HostPath(to);
    if (!source || !target) return false;
    struct stat st {};
    if (lstat(source->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!CanRenameOntoHost(*target)) return false;
    return std::rename(source->c_str(), target->c_str()) == 0;
}

bool CanRenameOnto(std::string_view path) {
    const std::optional<std::string> target = HostPath(path);
    return target && CanRenameOntoHost(*target);
}

String TitleFolder() {
    const std::optional<std::string_view> text = FixedString(kTitleFolderStringId);
    const std::string_view name = (text && !text->empty()) ? *text : kMissingTitleFolderName;
    return String(platform::JoinPath(platform::PathMapper::kWindowsFolder, name) + "\\");
}

String TitleFolderPath(std::string_view name) {
    if (!platform::IsPlainFileName(name)) return String("");
    const String folder = TitleFolder();
    MakeDirectories(folder.View());
    return String(folder.ToStdString() + std::string(name));
}

void MakeUserFilePath(String& out, const String& name, bool add_backslash) {
    if (!IsAllowedUserName(name.View())) {
        out = String("");
        return;
    }
    if (name.Length() == 0) {
        const String folder = TitleFolder();
        MakeDirectories(folder.View());
        out = folder;
        return;
    }
    std::string path = TitleFolderPath(name.View()).ToStdString();
    if (add_backslash) path += '\\';
    out = String(path);
}

bool ReplaceFileContents(std::string_view path, const void* data, size_t size) {
    const std::optional<std::string> target = HostPath(path);
    return target && platform::ReplaceFile(*target, data, size);
}

int32_t MakeDirectories(std::string_view path) {
    std::string full(path);
    if (full.empty()) return 1;
    if (full.back() != '\\' && full.back() != '/') full += '\\';

    // The drive's folder may not exist yet on a fresh machine.
    if (full.size() >= 2 && full[1] == ':') {
        if (const std::optional<std::string> drive = platform::Paths().DriveFolder(full[0])) {
            platform::MakeFolders(*drive);
        }
    }
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] != '\\' && full[i] != '/') continue;
        const std::string_view level = std::string_view(full).substr(0, i);
        if (level.empty() || (level.size() == 2 && level[1] == ':')) continue;
        MakeDirectory(level);
    }
    return 1;
}


}  // namespace vardo
