/*
 * Fills a MachineDescription from SDL's probes and the disc search. When the desktop size cannot
 * be read, width, height and depth stay 0, so the display check fails.
 */
#include "setup/startup/machine_probe.h"

#include "platform/sdl/sdl_machine_probe.h"

namespace vardo::setup {

MachineDescription ProbeMachine(const TitleDiscSearch& discs) {
    MachineDescription machine;
    machine.mouse = true;
    if (const std::optional<platform::DisplaySize> desktop = platform::ProbeDesktopSize()) {
        machine.desktop_width = desktop->width;
        machine.desktop_height = desktop->height;
        machine.colour_planes = 1;
        machine.bits_per_pixel = desktop->bits_per_pixel;
    }
    machine.wave_devices.push_back(WaveDevice{false, platform::ProbeWaveOutput()});
    machine.cd_rom_drive = discs.HasCdRomDrive();
    return machine;
}

}  // namespace vardo::setup
