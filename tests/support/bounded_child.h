#pragma once
// Runs a piece of a test that a fault could make wait for ever (an open of a
// FIFO) in a forked child under an alarm, so the fault fails the test
// instead of hanging it. The body must not use test assertions (they would
// not reach the parent): it answers true when everything held.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <ostream>

namespace vardo::test_support {

enum class BoundedVerdict { kPassed, kFailed, kTimedOut };

inline std::ostream& operator<<(std::ostream& out, BoundedVerdict verdict) {
    switch (verdict) {
        case BoundedVerdict::kPassed:
            return out << "passed";
        case BoundedVerdict::kFailed:
            return out << "failed";
        case BoundedVerdict::kTimedOut:
            return out << "still waiting when its time ran out";
    }
    return out;
}

inline BoundedVerdict RunBounded(const std::function<bool()>& body, unsigned limit_seconds = 10) {
    const pid_t child = fork();
    if (child < 0) return BoundedVerdict::kFailed;
    if (child == 0) {
        alarm(limit_seconds);  // the default action ends the child
        bool passed = false;
        try {
            passed = body();
        } catch (...) {
            passed = false;
        }
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return BoundedVerdict::kFailed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return BoundedVerdict::kTimedOut;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? BoundedVerdict::kPassed : BoundedVerdict::kFailed;
}

}  // namespace vardo::test_support
