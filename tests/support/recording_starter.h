#pragma once
// A starter of programs for the launcher's tests: it writes down what it is
// asked to start and answers as told.

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "setup/base/program_start.h"

namespace vardo::setup {

class RecordingStarter final : public ProgramStarter {
public:
    std::optional<pid_t> Start(const std::vector<std::string>& arguments) override {
        started.push_back(arguments);
        if (answer) running.insert(*answer);
        if (!answer) errno = start_error;
        return answer;
    }
    bool IsRunning(pid_t pid) const override { return running.count(pid) > 0; }

    std::vector<std::vector<std::string>> started;
    std::optional<pid_t> answer = 4242;  // none: the start fails
    int start_error = ENOEXEC;           // errno of a start that fails
    // What has been started and not ended: a test ends a child by taking
    // it out.
    std::set<pid_t> running;
};

}  // namespace vardo::setup
