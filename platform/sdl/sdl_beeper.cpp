#include "platform/sdl/sdl_beeper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/output_gain.h"

namespace vardo::platform {
namespace {

constexpr int kRate = 22050;
constexpr double kLoudness = 0.3;
constexpr uint32_t kFadeMilliseconds = 5;
constexpr uint32_t kTailMilliseconds = 60;
// How often a beep's timer looks whether the tone has played.
constexpr Uint32 kCheckMilliseconds = 50;

// SDL's timer thread: pauses the output once its queue has run dry.
Uint32 SDLCALL PauseWhenPlayed(Uint32 /*interval*/, void* param) {
    const auto device = static_cast<SDL_AudioDeviceID>(reinterpret_cast<uintptr_t>(param));
    if (SDL_GetQueuedAudioSize(device) > 0) return kCheckMilliseconds;
    SDL_PauseAudioDevice(device, 1);
    return 0;
}

}  // namespace

SdlBeeper::~SdlBeeper() {
    if (timer_ != 0) SDL_RemoveTimer(timer_);
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER);
}

std::vector<int16_t> SdlBeeper::Tone(uint32_t rate, double left_gain, double right_gain) {
    const uint32_t frames = rate * kToneMilliseconds / 1000;
    const uint32_t fade = rate * kFadeMilliseconds / 1000;
    const uint32_t tail = rate * kTailMilliseconds / 1000;
    std::vector<int16_t> samples(static_cast<size_t>(frames + tail) * 2, 0);
    for (uint32_t i = 0; i < frames; ++i) {
        const double envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(frames - i) / fade});
        const double wave = std::sin(2 * std::numbers::pi * kToneHz * i / rate) * envelope * kLoudness * 32767;
        samples[2 * i] = static_cast<int16_t>(std::lround(wave * left_gain));
        samples[2 * i + 1] = static_cast<int16_t>(std::lround(wave * right_gain));
    }
    return samples;
}

void SdlBeeper::Beep() {
    if (!tried_) {
        tried_ = true;
        started_ = SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_TIMER) == 0;
    }
    if (!started_) return;
    if (device_ == 0) {
        SDL_AudioSpec wanted;
        SDL_zero(wanted);
        wanted.freq = kRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 512;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ == 0) return;
    }
    const OutputGain gain = ProgramOutputGain();
    const std::vector<int16_t> tone = Tone(kRate, gain.left, gain.right);
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(device_, 0);
    if (timer_ != 0) SDL_RemoveTimer(timer_);
    timer_ = SDL_AddTimer(kToneMilliseconds, &PauseWhenPlayed,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(device_)));
}

uint32_t SdlBeeper::QueuedBytes() const { return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0; }

}  // namespace vardo::platform
