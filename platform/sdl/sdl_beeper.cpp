#include "platform/sdl/sdl_beeper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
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

// The beep's output and the timer that pauses it. SDL's timer thread and the
// main thread take the lock, so that a pause never lands on a device opened
// since under the same number. Never freed: the timer thread may outlive
// the beepers.
struct BeepOutput {
    std::mutex mutex;
    SDL_AudioDeviceID device = 0;
    SDL_TimerID timer = 0;
};

BeepOutput& Output() {
    static BeepOutput* const output = new BeepOutput;
    return *output;
}

// SDL's timer thread: pauses the output once its queue has run dry.
Uint32 SDLCALL PauseWhenPlayed(Uint32 /*interval*/, void* /*param*/) {
    BeepOutput& output = Output();
    const std::lock_guard lock(output.mutex);
    if (output.device == 0) return 0;
    if (SDL_GetQueuedAudioSize(output.device) > 0) return kCheckMilliseconds;
    SDL_PauseAudioDevice(output.device, 1);
    return 0;
}

}  // namespace

bool ReleaseBeepOutput() {
    BeepOutput& output = Output();
    const std::lock_guard lock(output.mutex);
    if (output.timer != 0) SDL_RemoveTimer(output.timer);
    output.timer = 0;
    if (output.device == 0) return false;
    SDL_CloseAudioDevice(output.device);
    output.device = 0;
    return true;
}

SdlBeeper::~SdlBeeper() {
    ReleaseBeepOutput();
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
    BeepOutput& output = Output();
    const std::lock_guard lock(output.mutex);
    if (output.device == 0) {
        SDL_AudioSpec wanted;
        SDL_zero(wanted);
        wanted.freq = kRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 512;
        output.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (output.device == 0) return;
    }
    const OutputGain gain = ProgramOutputGain();
    const std::vector<int16_t> tone = Tone(kRate, gain.left, gain.right);
    SDL_ClearQueuedAudio(output.device);
    SDL_QueueAudio(output.device, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(output.device, 0);
    if (output.timer != 0) SDL_RemoveTimer(output.timer);
    output.timer = SDL_AddTimer(kToneMilliseconds, &PauseWhenPlayed, nullptr);
}

uint32_t SdlBeeper::QueuedBytes() const {
    BeepOutput& output = Output();
    const std::lock_guard lock(output.mutex);
    return output.device != 0 ? SDL_GetQueuedAudioSize(output.device) : 0;
}

}  // namespace vardo::platform
