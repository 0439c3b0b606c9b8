#pragma once
// Whether the machine can play the title: a mouse, a display of 640 × 480
// with at least 256 colours, a sound card that plays 22.05 kHz mono 8-bit
// sound, and a CD-ROM drive. Every missing item is listed in one box.

#include <optional>
#include <string>
#include <vector>

#include "setup/base/launcher_texts.h"

namespace vardo::setup {

struct WaveDevice {
    bool synchronous = false;
    bool plays_22k_mono_8_bit = false;
};

// The machine as the check sees it.
struct MachineDescription {
    bool mouse = false;
    int desktop_width = 0;
    int desktop_height = 0;
    int colour_planes = 0;
    int bits_per_pixel = 0;
    std::vector<WaveDevice> wave_devices;  // those whose capabilities could be read
    bool cd_rom_drive = false;             // a drive, whatever disc it holds
};

// At least 640 × 480, and 2 to the power planes × bits at least 256.
bool DisplayIsEnough(const MachineDescription& machine);
// A device that is not synchronous and plays 22.05 kHz mono 8-bit sound.
bool HasSoundCard(const MachineDescription& machine);

// The box's text, or nothing when every check passes: block string 18, a
// line end, then for each failed check (mouse, display, sound card, CD-ROM
// drive, in this order) a line end, four blanks, "* " and its line; %T is
// the title's name.
std::optional<std::string> MachineCheckMessage(const LauncherTexts& texts, const MachineDescription& machine);

// Runs the check, showing its box (captioned with the title's name, no
// owner) when something is missing; true when the machine passes.
bool CheckMachine(const LauncherTexts& texts, const MachineDescription& machine);

}  // namespace vardo::setup
