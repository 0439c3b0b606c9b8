#include "platform/sdl/sdl_wave_out.h"

#include <SDL.h>

#include <atomic>
#include <vector>

#include "platform/output_gain.h"
#include "platform/sdl/sdl_beeper.h"
#include "platform/silent_wave_out.h"

namespace vardo::platform {
namespace {

// Samples per callback: about 23 ms at 22,050 Hz, so done stamps follow the
// playing closely.
constexpr Uint16 kCallbackSamples = 512;

class SdlWaveOutDevice;

// The devices open now, for SDL's removal notices; main thread only.
std::vector<SdlWaveOutDevice*>& OpenDevices() {
    static std::vector<SdlWaveOutDevice*> devices;
    return devices;
}

class SdlWaveOutDevice final : public QueuedWaveOutDevice {
public:
    SdlWaveOutDevice(const WaveFormat& format, WaveDoneQueue& done) : QueuedWaveOutDevice(format, done, SystemClock()) {
        OpenDevices().push_back(this);
    }
    ~SdlWaveOutDevice() override {
        Queue().Reset(NowMilliseconds());
        StopPlaying();
        std::erase(OpenDevices(), this);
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
        played_bytes_ = 0;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        // On a driver of one output at a time a beep may hold it: the
        // title's sounds come first.
        if (device_ == 0 && ReleaseBeepOutput()) device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ == 0) return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // SDL's device went away (a headset unplugged, say): the queue goes on
    // on SDL's default output, or else into nothing, so its sounds still end.
    void DeviceRemoved(SDL_AudioDeviceID id) {
        // A notice of a device closed since may name the new one.
        if (id != device_ || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return;
        if (played_bytes_ >= Queue().Format().BytesPerSecond()) reopens_in_a_row_ = 0;
        CloseSdlDevice();
        if (reopens_in_a_row_ < SdlWaveOutSystem::kMostReopensInARow) {
            ++reopens_in_a_row_;
            if (OpenSdlDevice()) return;
        }
        silent_ = std::make_unique<SilentPlayback>(*this);
    }

protected:
    void StopOutput() override { StopPlaying(); }

private:
    // SDL's audio thread.
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<SdlWaveOutDevice*>(userdata);
        self->Queue().Play(stream, static_cast<size_t>(length), ProgramOutputGain(), self->NowMilliseconds());
        self->played_bytes_ += static_cast<uint64_t>(length);
    }

    // Waits for a callback in progress to finish.
    void CloseSdlDevice() {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    void StopPlaying() {
        CloseSdlDevice();
        silent_.reset();
    }

    SDL_AudioDeviceID device_ = 0;
    // What SDL's device has played since it opened.
    std::atomic<uint64_t> played_bytes_{0};
    // Openings since the device last played a second of sound.
    int reopens_in_a_row_ = 0;
    std::unique_ptr<SilentPlayback> silent_;
};

}  // namespace

void SdlWaveOutSystem::OnAudioDeviceRemoved(uint32_t sdl_device_id) {
    for (SdlWaveOutDevice* device : OpenDevices()) device->DeviceRemoved(sdl_device_id);
}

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
