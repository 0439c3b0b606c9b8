#pragma once
// The root of the engine's host: the time the engine runs on and the sound
// mode. One object, reached through Instance(), which the constructor sets
// and the destructor clears.

#include <cstdint>

#include "engine/runtime/core/engine_string.h"

namespace vardo {

// Sound modes: the engine's own wave player plays every sound, or an external
// sound layer plays one sound file while the wave player is paused.
inline constexpr int32_t kSoundModeWavePlayer = 2100;
inline constexpr int32_t kSoundModeExternal = 2101;

class SystemServices {
public:
    SystemServices();
    virtual ~SystemServices();
    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    static SystemServices* Instance();

    // Seconds on the host's time base.
    virtual double CurrentTime() = 0;
    // Changes nothing here; the player switches between its sound paths.
    virtual void SetSoundMode(int32_t mode, const String& file_name);
    virtual int32_t GetSoundMode() { return kSoundModeWavePlayer; }
};

}  // namespace vardo
