#include "platform/sdl/sdl_wave_out.h"

#include <SDL.h>

#include "platform/output_gain.h"

namespace vardo::platform {
namespace {

// Samples per callback: about 23 ms at 22,050 Hz, so done stamps follow the
// playing closely.
constexpr Uint16 kCallbackSamples = 512;

class SdlWaveOutDevice final : public QueuedWaveOutDevice {
public:
    SdlWaveOutDevice(const WaveFormat& format, WaveDoneQueue& done) : QueuedWaveOutDevice(format, done, SystemClock()) {}
    ~SdlWaveOutDevice() override {
        Queue().Reset(NowMilliseconds());
        CloseSdlDevice();
    }

    bool OpenSdlDevice() {
        const WaveFormat& format = Queue().Format();
        SDL_AudioSpec wanted;
        SDL_zero(wanted);
        wanted.freq = static_cast<int>(format.rate);
        wanted.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        wanted.channels = static_cast<Uint8>(format.channels);
        wanted.samples = kCallbackSamples;
        wanted.callback = &SdlWaveOutDevice::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

protected:
    void StopOutput() override { CloseSdlDevice(); }

private:
    // SDL's audio thread.
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<SdlWaveOutDevice*>(userdata);
        self->Queue().Play(stream, static_cast<size_t>(length), ProgramOutputGain(), self->NowMilliseconds());
    }

    // Waits for a callback in progress to finish.
    void CloseSdlDevice() {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

SdlWaveOutSystem::SdlWaveOutSystem() : audio_started_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}

SdlWaveOutSystem::~SdlWaveOutSystem() {
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlWaveOutSystem::OpenDevice(const WaveFormat& format, WaveDoneQueue& done,
                                 std::unique_ptr<WaveOutDevice>& device) {
    auto opened = std::make_unique<SdlWaveOutDevice>(format, done);
    if (!opened->OpenSdlDevice()) return wave_result::kNoDriver;
    device = std::move(opened);
    return wave_result::kOk;
}

}  // namespace vardo::platform
