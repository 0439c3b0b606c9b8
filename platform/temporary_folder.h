#pragma once
// The program's private folder for temporary files.
//
// Temporary files never go straight into a shared folder such as /tmp, where
// another user could guess a name and plant a link. They live in one folder of
// ours, $XDG_RUNTIME_DIR/vardo-speedline-<uid> (without a runtime folder, in
// ${XDG_CACHE_HOME:-~/.cache}, never in /tmp where another user could take
// the name first), made with mode 0700 and accepted on a later run only while
// it is still a real folder of this user that nobody else may enter. The
// name is the same for every run of the user (the player runs once at a
// time), so the start-up can delete what a run that died left behind. Files
// in it are always created new: an existing name is never opened for writing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vardo::platform {

class TemporaryFolder {
public:
    virtual ~TemporaryFolder() = default;

    // The folder's host path, without a trailing slash.
    virtual const std::string& Path() const = 0;

    // Creates an empty file of that name with mode 0600, refusing a name that
    // already exists (also as a link). Answers the file's host path, or
    // nothing when the name exists, is not a bare file name or the file cannot
    // be made. The file is closed again; the caller opens it by its path.
    virtual std::optional<std::string> CreateFile(std::string_view name) = 0;

    // Creates an empty file under a name no file of the folder has yet:
    // the prefix, four hexadecimal digits, ".tmp" ("qkw1A2B.tmp"). Answers the
    // file's host path, or nothing when no file could be made.
    virtual std::optional<std::string> CreateUniqueFile(std::string_view prefix) = 0;

    // Deletes a file of the folder; true when it was deleted.
    virtual bool DeleteFile(std::string_view name) = 0;

    // Deletes every ordinary file whose name begins with the prefix, compared
    // without regard to case (ASCII), in name order. Folders and links are left
    // alone; a file that cannot be deleted is skipped. Answers how many went.
    virtual int DeleteLeftovers(std::string_view prefix) = 0;
};

class PosixTemporaryFolder final : public TemporaryFolder {
public:
    // Opens the folder at the host path, creating it with mode 0700 when it is
    // missing (its parent must exist). Refuses a path that is a symbolic link
    // or not a folder, a folder owned by another user, and a folder with any
    // permission for group or others. On refusal answers nothing and, when
    // asked, says why.
    static std::unique_ptr<PosixTemporaryFolder> Open(const std::string& host_path,
                                                      std::string* why_not = nullptr);

    // $XDG_RUNTIME_DIR/vardo-speedline-<uid>, else the same name under
    // ${XDG_CACHE_HOME:-<home>/.cache}; a relative or empty variable counts
    // as unset. Empty when no home folder is known either.
    static std::string DefaultPath();

    ~PosixTemporaryFolder() override;
    PosixTemporaryFolder(const PosixTemporaryFolder&) = delete;
    PosixTemporaryFolder& operator=(const PosixTemporaryFolder&) = delete;

    const std::string& Path() const override { return path_; }
    std::optional<std::string> CreateFile(std::string_view name) override;
    std::optional<std::string> CreateUniqueFile(std::string_view prefix) override;
    bool DeleteFile(std::string_view name) override;
    int DeleteLeftovers(std::string_view prefix) override;

private:
    PosixTemporaryFolder(std::string path, int folder_fd);

    // Creates the file exclusively; errno is left as the system set it.
    bool CreateExclusive(const std::string& name);

    std::string path_;
    int folder_fd_;  // every operation goes through this, never through the path again
    unsigned next_unique_;
};

// The process's temporary folder: the installed one, or else the default
// folder, opened on first use. Null when the default folder cannot be had (the
// reason is written to standard error once); callers treat that like any
// other failure to make a temporary file.
TemporaryFolder* TemporaryFiles();

// Installs a folder in place of the default (nullptr puts the default back).
// The caller keeps ownership and keeps it alive while installed.
void InstallTemporaryFolder(TemporaryFolder* folder);

class ScopedTemporaryFolder {
public:
    explicit ScopedTemporaryFolder(TemporaryFolder& folder) { InstallTemporaryFolder(&folder); }
    ~ScopedTemporaryFolder() { InstallTemporaryFolder(nullptr); }
    ScopedTemporaryFolder(const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator=(const ScopedTemporaryFolder&) = delete;
};

}  // namespace vardo::platform
