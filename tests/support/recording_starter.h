#pragma once
// A starter of programs for the launcher's tests: it writes down what it is
// asked to start and answers as told.

#include <optional>
#include <string>
#include <vector>

#include "setup/base/program_start.h"

namespace vardo::setup {

class RecordingStarter final : public ProgramStarter {
public:
    std::optional<pid_t> Start(const std::vector<std::string>& arguments) override {
        started.push_back(arguments);
        return answer;
    }

    std::vector<std::vector<std::string>> started;
    std::optional<pid_t> answer = 4242;  // none: the start fails
};

}  // namespace vardo::setup
