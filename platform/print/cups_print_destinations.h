#pragma once
// The system's print destinations through libcups: the default destination
// (the user's lpoptions, then the scheduler's default), its default media,
// and jobs queued with the job's title passed to the scheduler as it is.
//
// A scheduler that takes the connection and never answers must not hold the
// player: every exchange runs on a connection of its own that gives up at a
// bound, and the default destination is looked up once for the session.

#include <atomic>
#include <chrono>

#include "platform/print/print_destinations.h"

namespace vardo::platform {

class CupsPrintDestinations final : public PrintDestinations {
public:
    // A scheduler on this machine answers in milliseconds; the lookup runs
    // on the main loop, the job's handover does not.
    static constexpr std::chrono::milliseconds kLookupBound{2000};
    static constexpr std::chrono::milliseconds kSubmitBound{30000};

    explicit CupsPrintDestinations(std::chrono::milliseconds lookup_bound = kLookupBound,
                                   std::chrono::milliseconds submit_bound = kSubmitBound);

    // The first call asks the scheduler; later ones answer what it said.
    std::optional<PrintDestination> Default() override;
    bool Submit(const PrintDestination& destination, const std::string& pdf_path, std::string_view title,
                std::string& error) override;
    void StopWaiting() override { stop_waiting_ = true; }

private:
    std::optional<PrintDestination> LookUpDefault();

    const std::chrono::milliseconds lookup_bound_;
    const std::chrono::milliseconds submit_bound_;
    std::optional<std::optional<PrintDestination>> default_;
    std::atomic<bool> stop_waiting_{false};
};

}  // namespace vardo::platform
