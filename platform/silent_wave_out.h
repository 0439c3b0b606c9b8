#pragma once
// A wave-out machine for when no sound can be heard: its one device plays
// every buffer in real time into nothing, on a thread of its own, and hands
// it back done like a sound card would, so whatever waits for the end of a
// sound still sees it end.

#include <memory>

#include "platform/clock.h"
#include "platform/queued_wave_out.h"

namespace vardo::platform {

class SilentWaveOutSystem final : public OneDeviceWaveOutSystem {
public:
    // The device's time is the process's system clock.
    SilentWaveOutSystem() = default;

protected:
    bool IsAvailable() override { return true; }
    int OpenDevice(const WaveFormat& format, WaveDoneQueue& done, std::unique_ptr<WaveOutDevice>& device) override;
};

}  // namespace vardo::platform
