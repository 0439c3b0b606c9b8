#pragma once
// Runs a piece of a test as an ordinary user, so file permissions apply the
// way they do for a player. Tests usually run as root, where a read-only file
// or folder stops nothing.
//
// The body runs in a forked child; when the test process is root the child
// first becomes uid/gid 65534. The body must not use test assertions (they
// would not reach the parent): it answers true when everything held.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace vardo::testing {

inline constexpr uid_t kUnprivilegedId = 65534;

enum class ChildVerdict { kPassed, kFailed, kCannotDropPrivileges };

inline ChildVerdict RunUnprivileged(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child < 0) return ChildVerdict::kCannotDropPrivileges;
    if (child == 0) {
        if (geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0) {
                _exit(77);
            }
        }
        bool passed = false;
        try {
            passed = body();
        } catch (...) {
            passed = false;
        }
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return ChildVerdict::kFailed;
    if (WEXITSTATUS(status) == 77) return ChildVerdict::kCannotDropPrivileges;
    return WEXITSTATUS(status) == 0 ? ChildVerdict::kPassed : ChildVerdict::kFailed;
}

// Makes a file or a whole tree belong to the unprivileged user (when running
// as root; otherwise it already belongs to the one running the test).
inline void GiveToUnprivileged(const std::filesystem::path& path) {
    if (geteuid() != 0) return;
    lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId);
        }
    }
}

}  // namespace vardo::testing
