/*
 * Judges a machine description filled in elsewhere and asks the system nothing itself.
 * MachineCheckMessage gathers all failed checks into one text, or gives nothing when they pass;
 * CheckMachine shows that text and answers whether the launcher may go on.
 */
#include "setup/startup/machine_check.h"

#include <algorithm>
#include <cstdint>

#include "platform/message_boxes.h"
#include "setup/base/launcher_strings.h"

namespace vardo::setup {
namespace {

constexpr int kLeastWidth = 640;
constexpr int kLeastHeight = 480;
constexpr int64_t kLeastColourBits = 8;  // 2^8 = 256 colours

}  // namespace

bool DisplayIsEnough(const MachineDescription& machine) {
    // Planes count as well as bits: 4 planes of 1 bit give 4 and fail, 1 plane of 8 bits just
    // passes.
    const int64_t colour_bits = int64_t{machine.colour_planes} * machine.bits_per_pixel;
    return machine.desktop_width >= kLeastWidth && machine.desktop_height >= kLeastHeight &&
           colour_bits >= kLeastColourBits;
}

bool HasSoundCard(const MachineDescription& machine) {
    // One device must meet both conditions by itself; an empty list fails.
    return std::any_of(machine.wave_devices.begin(), machine.wave_devices.end(), [](const WaveDevice& device) {
        return !device.synchronous && device.plays_22k_mono_8_bit;
    });
}

std::optional<std::string> MachineCheckMessage(const LauncherTexts& texts, const MachineDescription& machine) {
    // The rows' order is the order of the lines in the message.
    const std::pair<bool, uint32_t> checks[] = {
        {machine.mouse, block_string::kNoMouse},
        {DisplayIsEnough(machine), block_string::kNoDisplay},
        {HasSoundCard(machine), block_string::kNoSoundCard},
        {machine.cd_rom_drive, block_string::kNoCdRomDrive},
    };
    std::string message = texts.Block(block_string::kMachineCheckHead) + "\r\n";
    bool failed = false;
    for (const auto& [passed, line] : checks) {
        if (passed) continue;
        message += "\r\n    * " + texts.Block(line);
        failed = true;
    }
    if (!failed) return std::nullopt;
    // Applied to the joined text, so the head and the lines alike can carry the title's name.
    return texts.WithTitleName(message);
}

bool CheckMachine(const LauncherTexts& texts, const MachineDescription& machine) {
    const std::optional<std::string> message = MachineCheckMessage(texts, machine);
    if (!message) return true;
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kError, false, texts.TitleName(), *message);
    return false;
}

}  // namespace vardo::setup
