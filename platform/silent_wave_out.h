#pragma once
// A wave-out machine for when no sound can be heard: its one device plays
// every buffer in real time into nothing, on a thread of its own, and hands
// it back done like a sound card would, so whatever waits for the end of a
// sound still sees it end. The playing is a SilentPlayback, which a device
// whose own output went away can take on as well.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/queued_wave_out.h"

namespace vardo::platform {

// Plays the device's queue into nothing in real time, on a thread of its
// own, from its making (the device's play clock restarted then) until it
// goes. The device must outlive it, and nothing else may play its queue
// meanwhile.
class SilentPlayback {
public:
    explicit SilentPlayback(QueuedWaveOutDevice& device);
    ~SilentPlayback();
    SilentPlayback(const SilentPlayback&) = delete;
    SilentPlayback& operator=(const SilentPlayback&) = delete;

private:
    void Run();

    QueuedWaveOutDevice& device_;
    std::mutex mutex_;
    std::condition_variable stop_asked_;
    bool stopping_ = false;
    std::thread thread_;
};

class SilentWaveOutSystem final : public OneDeviceWaveOutSystem {
public:
    // The device's time is the process's system clock.
    SilentWaveOutSystem() = default;

protected:
    bool IsAvailable() override { return true; }
    int OpenDevice(const WaveFormat& format, WaveDoneQueue& done, std::unique_ptr<WaveOutDevice>& device) override;
};

}  // namespace vardo::platform
