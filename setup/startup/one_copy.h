#pragma once
// One launcher at a time, and none beside a running player: a start that
// finds either brings it forward and ends.
//
// The launcher holds its own lock ("setup") for as long as it runs. The
// player is only asked, with one connection to its socket: its lock is
// never tested, since a player starting at that moment would find it taken
// and give up.

#include <memory>
#include <string>

#include "platform/single_instance.h"

namespace vardo::setup {

struct OneCopy {
    enum class Outcome {
        kThisCopyRuns,
        kLauncherBroughtForward,  // another launcher was asked to raise its dialog
        kPlayerBroughtForward,    // a running player answered the raise request
    };

    Outcome outcome = Outcome::kThisCopyRuns;
    // kThisCopyRuns: the launcher's lock, whose raise requests its loop
    // answers; null when no lock could be had (`why_no_lock` says why).
    std::unique_ptr<platform::InstanceLock> lock;
    std::string why_no_lock;
};

// Claims the launcher's lock in the private runtime folder, then asks a
// running player to come forward, each waiting at most `answer_wait_ms`
// for an answer.
OneCopy ClaimOneCopy(const std::string& folder, int answer_wait_ms = 2000);

}  // namespace vardo::setup
