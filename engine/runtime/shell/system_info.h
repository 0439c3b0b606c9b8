#pragma once
// What the start-up checks ask of the machine: the system's version, the
// pointing device, the desktop, the sound output, and the mounted volumes
// among which the title's CD is looked for. The runtime only reads these
// answers; the program supplies the implementation that asks the real
// machine (engine/runtime/shell/sdl/sdl_system_info.h), tests supply their own.

#include <cstdint>

#include "platform/mounted_volumes.h"

namespace vardo {

// The wave-format bit of 22.05 kHz, mono, 8 bits a sample: the one format
// the title's sounds need.
inline constexpr uint32_t kWaveFormat22kMono8 = 0x10;

class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    // The version of the system the title was made for; the title wants 3.10
    // or later.
    virtual int WindowsMajorVersion() const = 0;
    virtual int WindowsMinorVersion() const = 0;

    virtual bool HasMouse() const = 0;

    // The desktop's size in pixels; 0 when there is no display.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    // The number of colours the display can show at once.
    virtual uint32_t ColourCount() const = 0;

    // The wave formats the sound output can play, as format bits
    // (kWaveFormat22kMono8 among them); 0 without sound output.
    virtual uint32_t WaveFormats() const = 0;

    // The mounted volumes and the reader of their labels, for the CD search.
    virtual const platform::MountTable& Mounts() const = 0;
    virtual const platform::VolumeLabels& Labels() const = 0;
};

}  // namespace vardo
