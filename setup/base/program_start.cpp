/*
 * Starts other programs without waiting for them and keeps track of those still to be collected.
 * FindProgramOnPath turns a bare name into a full path, StartProgram launches a path, and
 * SpawnedPrograms remembers the process ids it gets from there. TakeEnded must be called from time
 * to time, since it alone removes ids from that list.
 */
#include "setup/base/program_start.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/paths.h"

extern char** environ;

namespace vardo::setup {

std::optional<pid_t> StartProgram(const std::vector<std::string>& arguments) {
    // The first argument is both the file to run and argv[0]. posix_spawn does not search PATH, so
    // a bare name would be looked for in the current folder.
    if (arguments.empty() || arguments.front().empty()) return std::nullopt;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers borrow the callers' strings, which stay alive through the spawn; the cast only
    // suits the C signature.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return std::nullopt;
    // A session of its own (the original's new process group), and none of
    // the signals the launcher ignores or blocks.
    sigset_t no_signals;
    sigset_t all_signals;
    sigemptyset(&no_signals);
    sigfillset(&all_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setsigdefault(&attributes, &all_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    // A failed exec is reported here (and its child reaped by the call).
    const int error = posix_spawn(&pid, argv.front(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0 || pid <= 0) return std::nullopt;
    return pid;
}

std::optional<std::string> FindProgramOnPath(std::string_view name) {
    if (!platform::IsPlainFileName(name) || name.find('\0') != std::string_view::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    const std::string_view folders(path);
    size_t start = 0;
    // With "/bin:/usr/bin" (13 characters) start goes 0, 5, 14, and 14 ends the loop.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string_view::npos) end = folders.size();
        const std::string_view folder = folders.substr(start, end - start);
        start = end + 1;
        // An empty or relative item would depend on the current folder, so it is skipped.
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate(folder);
        if (candidate.back() != '/') candidate += '/';
        candidate += name;
        struct stat info {};
        // The regular file test matters because a folder can pass the X_OK check too.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<pid_t> SpawnedPrograms::Start(const std::vector<std::string>& arguments) {
    const std::optional<pid_t> pid = StartProgram(arguments);
    if (pid) running_.push_back(*pid);
    return pid;
}

std::vector<SpawnedPrograms::Ended> SpawnedPrograms::TakeEnded() {
    std::vector<Ended> ended;
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        pid_t answer;
        do {
            answer = ::waitpid(*it, &status, WNOHANG);
        } while (answer < 0 && errno == EINTR);
        // With WNOHANG, 0 means the program is still running.
        if (answer == 0) {
            ++it;
            continue;
        }
        // Ended, or no longer ours to wait for (ECHILD): either way it is gone.
        if (answer == *it) ended.push_back(Ended{*it, status});
        // erase returns the next element, so the iterator is not advanced again.
        it = running_.erase(it);
    }
    return ended;
}

// A program that has exited still counts as running until TakeEnded collects it.
bool SpawnedPrograms::IsRunning(pid_t pid) const {
    return std::find(running_.begin(), running_.end(), pid) != running_.end();
}

}  // namespace vardo::setup
