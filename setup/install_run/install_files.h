#pragma once
// The file operations of the install run, on host paths, each answering 0
// or the error number whose text the run's box shows. The run reaches the
// disk only through them, so a test can fail any one of them.
//
// The system's operations never follow a symbolic link where they write:
// a folder is made or taken only as a real folder, a file is written only
// into a new file of a name no file had (created exclusively), which is
// then renamed over its target, so a link at the target is replaced.
// Sources are opened as regular files only, never through a link.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vardo::setup {

// Called after each block a copy writes, with the block's bytes; false
// cancels the copy (ECANCELED).
using CopiedBlock = std::function<bool(uint64_t bytes)>;

class InstallFiles {
public:
    virtual ~InstallFiles() = default;

    // Makes a folder (0777 under the umask) unless a real folder is there,
    // whose owner may then read, write and enter it; `made` tells which.
    // A link or another file at the path: ENOTDIR.
    virtual int MakeFolder(const std::string& host_path, bool& made) = 0;

    // Creates a new empty file in a folder, named `stem` and a suffix that
    // no file in the folder has; `host_path` gets its path.
    virtual int CreateNewFile(const std::string& host_folder, std::string_view stem, std::string& host_path) = 0;

    // Copies a regular file into a file that CreateNewFile made, in blocks;
    // the copy gets the source's mode with owner read and write (and owner
    // execute for a program), under the umask.
    virtual int CopyInto(const std::string& source, const std::string& target, bool program,
                         const CopiedBlock& copied) = 0;

    virtual int Rename(const std::string& from, const std::string& to) = 0;

    // Replaces a file's contents whole: written into a new file beside it,
    // put on the disk, and renamed over it.
    virtual int WriteFile(const std::string& host_path, std::string_view bytes) = 0;

    // Sets or, without a value, removes a key of a settings file
    // (platform/profile.h).
    virtual int WriteProfileValue(std::string_view file, std::string_view section, std::string_view key,
                                  std::optional<std::string_view> value) = 0;

    // Puts what was written on the disk of the folder's file system.
    virtual int Sync(const std::string& host_folder) = 0;

    // Removes a file, or a folder when it is empty; a link is removed
    // itself, never what it names.
    virtual int RemoveFile(const std::string& host_path) = 0;
    virtual int RemoveFolder(const std::string& host_path) = 0;
};

class SystemInstallFiles final : public InstallFiles {
public:
    // The size of the blocks a copy moves between its calls back.
    static constexpr size_t kCopyBlockBytes = size_t{1} << 20;

    int MakeFolder(const std::string& host_path, bool& made) override;
    int CreateNewFile(const std::string& host_folder, std::string_view stem, std::string& host_path) override;
    int CopyInto(const std::string& source, const std::string& target, bool program,
                 const CopiedBlock& copied) override;
    int Rename(const std::string& from, const std::string& to) override;
    int WriteFile(const std::string& host_path, std::string_view bytes) override;
    int WriteProfileValue(std::string_view file, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value) override;
    int Sync(const std::string& host_folder) override;
    int RemoveFile(const std::string& host_path) override;
    int RemoveFolder(const std::string& host_path) override;
};

// The process's own (a static).
InstallFiles& SystemFiles();

}  // namespace vardo::setup
