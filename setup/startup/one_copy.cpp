/*
 * Settles whether this start goes on by two questions in turn: the launcher's own lock, then the
 * player's socket. The caller keeps the returned lock for as long as it runs.
 */
#include "setup/startup/one_copy.h"

namespace vardo::setup {

OneCopy ClaimOneCopy(const std::string& folder, int answer_wait_ms) {
    OneCopy one;
    platform::InstanceClaim claim = platform::ClaimSingleInstance(folder, platform::kLauncherInstance, answer_wait_ms);
    switch (claim.outcome) {
        case platform::InstanceClaim::Outcome::kAnotherCopyRuns:
            one.outcome = OneCopy::Outcome::kLauncherBroughtForward;
            return one;
        case platform::InstanceClaim::Outcome::kFirstCopy:
            one.lock = std::move(claim.lock);
            break;
        case platform::InstanceClaim::Outcome::kUnavailable:
            one.why_no_lock = std::move(claim.why_not);
            break;
    }
    // Asked even when no lock could be had: that alone does not end the start, but a running
    // player does.
    if (platform::AskRunningInstanceToRaise(folder, platform::kPlayerInstance, answer_wait_ms)) {
        one.outcome = OneCopy::Outcome::kPlayerBroughtForward;
        one.lock.reset();
    }
    return one;
}

}  // namespace vardo::setup
