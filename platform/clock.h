#pragma once
// The host's monotonic time base. The engine reads time only through here, so
// tests can put a manual clock in its place.

#include <cstdint>

namespace vardo::platform {

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Microseconds since an arbitrary fixed start; never goes backwards.
    virtual uint64_t NowMicroseconds() const = 0;

    uint64_t NowMilliseconds() const { return NowMicroseconds() / 1000; }
    double NowSeconds() const { return static_cast<double>(NowMicroseconds()) * 1e-6; }
};

// The steady clock of the operating system.
class SteadyClock final : public MonotonicClock {
public:
    uint64_t NowMicroseconds() const override;
};

// A clock that moves only when told to; for tests.
class ManualClock final : public MonotonicClock {
public:
    explicit ManualClock(uint64_t start_microseconds = 0) : now_(start_microseconds) {}
    uint64_t NowMicroseconds() const override { return now_; }
    void AdvanceMicroseconds(uint64_t us) { now_ += us; }
    void AdvanceSeconds(double s) { now_ += static_cast<uint64_t>(s * 1e6 + 0.5); }
    void SetMicroseconds(uint64_t us) { now_ = us; }

private:
    uint64_t now_;
};

// A clock that moves a fixed step at every read, for tests of work that
// waits on the time (a fade then takes an exact number of steps).
class SteppingClock final : public MonotonicClock {
public:
    SteppingClock(uint64_t start_microseconds, uint64_t step_microseconds)
        : now_(start_microseconds), step_(step_microseconds) {}
    // The time before this read's step.
    uint64_t NowMicroseconds() const override {
        const uint64_t now = now_;
        now_ += step_;
        return now;
    }

private:
    mutable uint64_t now_;
    uint64_t step_;
};

// The clock the process reads. A steady clock unless one was installed.
MonotonicClock& SystemClock();

// Installs a clock in place of the steady one (nullptr puts the steady one
// back). The caller keeps ownership and keeps the clock alive while installed.
void InstallSystemClock(MonotonicClock* clock);

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(MonotonicClock& clock) { InstallSystemClock(&clock); }
    ~ScopedClock() { InstallSystemClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace vardo::platform
