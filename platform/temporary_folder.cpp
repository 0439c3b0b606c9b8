/*
 * Keeps temporary files in one folder that is checked when opened and from then on reached through
 * its descriptor. Open makes the folder and has OpenOwnFolder judge it; creating and deleting then
 * work relative to that descriptor, on names that passed IsBareName, while path_ serves to build
 * the paths handed to callers. TemporaryFiles gives out the folder for the whole process: the one
 * set by InstallTemporaryFolder, or else a default opened once at the place DefaultPath names.
 */
#include "platform/temporary_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/user_folders.h"

namespace vardo::platform {
namespace {

// A name that stays inside the folder: not empty, no slash, not "." or "..".
bool IsBareName(std::string_view name) {
    // The length 2 is given so that the zero byte counts as one of the characters searched for. A
    // name with a zero byte inside would otherwise be cut short by c_str() and reach a different
    // file.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

void Explain(std::string* why_not, const std::string& path, const std::string& reason) {
    if (why_not != nullptr) {
        *why_not = path + ": " + reason;
    }
}

}  // namespace

std::string PosixTemporaryFolder::DefaultPath() {
    // The effective user id keeps the folders of different users apart, and it is the same id
    // OpenOwnFolder compares the owner with.
    const std::string name = "/vardo-speedline-" + std::to_string(static_cast<unsigned long>(geteuid()));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return runtime + name;
    }
    // Not /tmp: another user could take the name there first.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return cache + name;
    }
    const std::optional<std::string> home = HomeFolder();
    return home ? *home + "/.cache" + name : std::string();
}

std::unique_ptr<PosixTemporaryFolder> PosixTemporaryFolder::Open(const std::string& host_path,
                                                                 std::string* why_not) {
    std::string path = host_path;
    // A slash at the end would make the system follow a link in the last component despite
    // O_NOFOLLOW. The size test keeps "/" itself from becoming empty.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (path.empty()) {
        Explain(why_not, host_path, "no folder given");
        return nullptr;
    }
    // A name that exists is no failure yet: it may be the folder of an earlier run, and
    // OpenOwnFolder below decides whether it is acceptable.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        Explain(why_not, path, std::string("cannot be created: ") + std::strerror(errno));
        return nullptr;
    }
    // Opened without following a link, then judged by what was opened, so the
    // folder cannot be swapped between the check and its use.
    const int fd = OpenOwnFolder(path, 077, why_not);
    if (fd < 0) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. From here the object owns
    // the descriptor and closes it in its destructor.
    return std::unique_ptr<PosixTemporaryFolder>(new PosixTemporaryFolder(std::move(path), fd));
}

// The process id and the time only vary where the numbering of unique names starts, so that runs
// seldom begin on the same names. Uniqueness itself comes from the exclusive creation.
PosixTemporaryFolder::PosixTemporaryFolder(std::string path, int folder_fd)
    : path_(std::move(path)),
      folder_fd_(folder_fd),
      next_unique_(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(std::time(nullptr))) {}

PosixTemporaryFolder::~PosixTemporaryFolder() { close(folder_fd_); }

// O_EXCL together with O_CREAT makes the test for the name and the creation one step, and it fails
// on an existing link too, even one that leads nowhere. CreateUniqueFile reads errno after a false
// answer, so nothing that may change it belongs on the failure path.
bool PosixTemporaryFolder::CreateExclusive(const std::string& name) {
    const int fd = openat(folder_fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

std::optional<std::string> PosixTemporaryFolder::CreateFile(std::string_view name) {
    if (!IsBareName(name)) {
        return std::nullopt;
    }
    const std::string file(name);
    if (!CreateExclusive(file)) {
        return std::nullopt;
    }
    return path_ + "/" + file;
}

std::optional<std::string> PosixTemporaryFolder::CreateUniqueFile(std::string_view prefix) {
    // Every four-digit number is tried once at most; a name that exists moves
    // on to the next, any other failure ends the search.
    for (unsigned attempt = 0; attempt <= 0xFFFF; ++attempt) {
        char digits[8];
        // Only the low 16 bits are used, so the numbers wrap: after "FFFF" comes "0000". The
        // counter lives in the object, so the next call goes on from the number after the last one
        // tried.
        std::snprintf(digits, sizeof digits, "%04X", next_unique_++ & 0xFFFFu);
        const std::string name = std::string(prefix) + digits + ".tmp";
        if (!IsBareName(name)) {
            return std::nullopt;
        }
        if (CreateExclusive(name)) {
            return path_ + "/" + name;
        }
        // Only a taken name is worth another number; an error such as a full disk would just
        // repeat for the remaining ones.
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool PosixTemporaryFolder::DeleteFile(std::string_view name) {
    if (!IsBareName(name)) {
        return false;
    }
    return unlinkat(folder_fd_, std::string(name).c_str(), 0) == 0;
}

// Gathers the matching names first and deletes afterwards, so the folder does not change while it
// is being read. An empty prefix matches every name, and so clears all ordinary files.
int PosixTemporaryFolder::DeleteLeftovers(std::string_view prefix) {
    // A listing of its own, so reading it never moves the folder handle.
    const int listing_fd = openat(folder_fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) {
        return 0;
    }
    // On success the listing owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* listing = fdopendir(listing_fd);
    if (listing == nullptr) {
        close(listing_fd);
        return 0;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (IsBareName(name) && StartsWithIgnoringCase(name, prefix)) {
            // Copied, because the entry's storage may be reused by the next readdir.
            names.emplace_back(name);
        }
    }
    closedir(listing);
    std::sort(names.begin(), names.end());

    int deleted = 0;
    for (const std::string& name : names) {
        struct stat info {};
        // The entry itself is examined, not what a link points to, so a link fails the test for an
        // ordinary file and stays.
        if (fstatat(folder_fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        if (unlinkat(folder_fd_, name.c_str(), 0) == 0) {
            ++deleted;
        }
    }
    return deleted;
}

namespace {
// Not owned: the installer keeps the folder alive and nothing here deletes it.
TemporaryFolder* installed_folder = nullptr;
}

TemporaryFolder* TemporaryFiles() {
    if (installed_folder != nullptr) {
        return installed_folder;
    }
    // Initialised once, on the first call that finds no installed folder. A failure is kept as
    // well: later calls answer null without trying again or printing the reason twice.
    static const std::unique_ptr<PosixTemporaryFolder> default_folder = [] {
        std::string why_not;
        const std::string path = PosixTemporaryFolder::DefaultPath();
        // The cache folder may not exist yet on a fresh account.
        const size_t cut = path.rfind('/');
        // Open makes only the last level, so the ones above it are made first. A cut of 0 means
        // the parent is the root, which needs no making. If a level cannot be made, Open fails
        // next and gives the reason.
        if (cut != std::string::npos && cut > 0) {
            MakeFolders(path.substr(0, cut));
        }
        auto folder = path.empty() ? nullptr : PosixTemporaryFolder::Open(path, &why_not);
        if (path.empty()) {
            why_not = "none: no runtime, cache or home folder is known";
        }
        if (folder == nullptr) {
            std::fprintf(stderr, "temporary folder %s\n", why_not.c_str());
        }
        return folder;
    }();
    return default_folder.get();
}

void InstallTemporaryFolder(TemporaryFolder* folder) { installed_folder = folder; }

}  // namespace vardo::platform
