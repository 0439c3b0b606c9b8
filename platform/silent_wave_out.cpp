/*
 * Runs a wave-out queue against the clock with no sound output: a thread wakes about every 10 ms
 * and has the device play up to the present time, with null for the output. Destroying the
 * playback stops and joins that thread.
 */
#include "platform/silent_wave_out.h"

#include <chrono>

namespace vardo::platform {
namespace {

// How often the playing thread plays what has become due.
constexpr auto kTick = std::chrono::milliseconds(10);

class SilentWaveOutDevice final : public QueuedWaveOutDevice {
public:
    SilentWaveOutDevice(const WaveFormat& format, WaveDoneQueue& done)
        : QueuedWaveOutDevice(format, done, SystemClock()), playback_(std::make_unique<SilentPlayback>(*this)) {}
    ~SilentWaveOutDevice() override {
        Queue().Reset(NowMilliseconds());
        // The thread uses the base class's queue and clock, so it must end before they are
        // destroyed.
        playback_.reset();
    }

protected:
    void StopOutput() override { playback_.reset(); }

private:
    std::unique_ptr<SilentPlayback> playback_;
};

}  // namespace

SilentPlayback::SilentPlayback(QueuedWaveOutDevice& device) : device_(device) {
    device_.RestartPlayClock();
    thread_ = std::thread([this] { Run(); });
}

SilentPlayback::~SilentPlayback() {
    {
        // Held only for the flag: Run needs this mutex to wake and finish, so joining under it
        // would deadlock.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_asked_.notify_all();
    thread_.join();
}

void SilentPlayback::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        stop_asked_.wait_for(lock, kTick, [this] { return stopping_; });
        // The target is the clock's time, not a count of ticks, so late wakes add no drift.
        if (!stopping_) device_.PlayUntil(device_.Clock().NowMicroseconds(), nullptr);
    }
}

int SilentWaveOutSystem::OpenDevice(const WaveFormat& format, WaveDoneQueue& done,
                                    std::unique_ptr<WaveOutDevice>& device) {
    device = std::make_unique<SilentWaveOutDevice>(format, done);
    return wave_result::kOk;
}

}  // namespace vardo::platform
