#pragma once
// Starting other programs: the player, the uninstaller, a registered
// program. A program is started from its argument vector, never through a
// shell, so no word of it is read as anything but itself. The launcher does
// not wait for what it starts; it keeps each child's id, watches it if it
// wants to (the uninstaller), and reaps the children that have ended.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::setup {

// Starts arguments[0] (a path: no search of PATH) with the arguments as its
// argument vector, in a session of its own, with the launcher's environment
// and current folder, its signals at their defaults. Answers the child's
// process id, or nothing when no program was executed (a missing or
// unrunnable file included). The child must be reaped by the caller.
std::optional<pid_t> StartProgram(const std::vector<std::string>& arguments);

// The program of that name in the folders of PATH, the first that holds it
// as an executable regular file. Only absolute folders are searched: an
// empty or relative one would name whatever the current folder holds.
// Nothing when no folder holds it, or the name is not a plain file name.
std::optional<std::string> FindProgramOnPath(std::string_view name);

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // StartProgram, as the launcher's parts call it.
    virtual std::optional<pid_t> Start(const std::vector<std::string>& arguments) = 0;
    // Reaps the children started here that have ended, never waiting.
    virtual void ReapEnded() {}
};

// The launcher's starter: starts through StartProgram and keeps the ids.
class SpawnedPrograms final : public ProgramStarter {
public:
    struct Ended {
        pid_t pid;
        int status;  // as waitpid() gives it
    };

    SpawnedPrograms() = default;
    SpawnedPrograms(const SpawnedPrograms&) = delete;
    SpawnedPrograms& operator=(const SpawnedPrograms&) = delete;

    std::optional<pid_t> Start(const std::vector<std::string>& arguments) override;

    void ReapEnded() override { TakeEnded(); }
    // Reaps the children that have ended since the last call, never
    // waiting, and answers them.
    std::vector<Ended> TakeEnded();

    // Whether a child started here has not been seen to end.
    bool IsRunning(pid_t pid) const;

private:
    std::vector<pid_t> running_;
};

}  // namespace vardo::setup
