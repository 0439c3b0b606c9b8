#pragma once
// Wave output on SDL audio. The machine has one device, SDL's default output,
// opened on the format the player asks for (SDL converts for the hardware).
// SDL's audio callback plays the written buffers in order; each buffer used
// up is stamped on the system clock and its done notice posted to the
// player's queue. Nothing else happens on SDL's thread. Without SDL audio
// the machine has no device.

#include <memory>

#include "platform/queued_wave_out.h"

namespace vardo::platform {

class SdlWaveOutSystem final : public OneDeviceWaveOutSystem {
public:
    // Starts SDL's audio; the destructor stops it again.
    SdlWaveOutSystem();
    ~SdlWaveOutSystem() override;
    SdlWaveOutSystem(const SdlWaveOutSystem&) = delete;
    SdlWaveOutSystem& operator=(const SdlWaveOutSystem&) = delete;

protected:
    bool IsAvailable() override { return audio_started_; }
    int OpenDevice(const WaveFormat& format, WaveDoneQueue& done, std::unique_ptr<WaveOutDevice>& device) override;

private:
    bool audio_started_ = false;
};

}  // namespace vardo::platform
