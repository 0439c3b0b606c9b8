/*
 * Hands out the installed clock, or one shared steady clock while none is installed.
 */
#include "platform/clock.h"

#include <chrono>

namespace vardo::platform {

uint64_t SteadyClock::NowMicroseconds() const {
    // Fixed on the first call, so that call reads close to zero and later ones count from it.
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

namespace {
MonotonicClock* installed_clock = nullptr;
}

MonotonicClock& SystemClock() {
    static SteadyClock steady;
    return installed_clock != nullptr ? *installed_clock : steady;
}

void InstallSystemClock(MonotonicClock* clock) { installed_clock = clock; }

}  // namespace vardo::platform
