#pragma once
// Wave output on SDL audio. The machine has one device, SDL's default output,
// opened on the format the player asks for (SDL converts for the hardware).
// SDL's audio callback plays the written buffers in order; each buffer used
// up is stamped on the system clock and its done notice posted to the
// player's queue. Nothing else happens on SDL's thread. Without SDL audio
// the machine has no device.
//
// When SDL's device goes away, the removal notice (handed on by the main
// loop's pump) opens SDL's default output again for the same queue; when
// that fails, or an output keeps going as soon as it opens, the queue plays
// on into nothing, in real time, like the silent device's.

#include <cstdint>
#include <memory>

#include "platform/queued_wave_out.h"

namespace vardo::platform {

class SdlWaveOutSystem final : public OneDeviceWaveOutSystem {
public:
    // Openings again after a loss before the device counts as lost for good:
    // an output that goes as soon as it opens is not opened for ever.
    static constexpr int kMostReopensInARow = 4;

    // SDL's notice that an open audio device went away
    // (SDL_AUDIODEVICEREMOVED), on the main thread.
    static void OnAudioDeviceRemoved(uint32_t sdl_device_id);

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
