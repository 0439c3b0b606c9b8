#include "platform/sdl/sdl_machine_probe.h"

#include <SDL.h>

namespace vardo::platform {

std::optional<DisplaySize> ProbeDesktopSize() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::nullopt;
    }
    std::optional<DisplaySize> size;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        size = DisplaySize{mode.w, mode.h, static_cast<int>(SDL_BITSPERPIXEL(mode.format))};
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}

bool ProbeWaveOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = 22050;
    wanted.format = AUDIO_U8;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // queued output; nothing is queued
    SDL_AudioSpec obtained;
    // No changes allowed: SDL converts to what the device takes, so opening
    // tells that this format can be played.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device != 0) {
        SDL_CloseAudioDevice(device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}

}  // namespace vardo::platform
