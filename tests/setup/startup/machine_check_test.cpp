/*
 * Checks how a machine description is judged against what the title needs, and what the user is
 * told when it falls short. The tests start from a description that passes and change only the
 * fields in question. The text is checked both as the message function returns it and as the box
 * that CheckMachine shows, which a recorder catches in place of a real window. The limits for
 * display and sound are then tried on their own.
 */
#include "setup/startup/machine_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/message_boxes.h"
#include "setup/base/launcher_strings.h"
#include "tests/support/recording_message_boxes.h"

namespace vardo::setup {
namespace {

// A machine that has all the title needs.
MachineDescription FitMachine() {
    MachineDescription machine;
    machine.mouse = true;
    machine.desktop_width = 640;
    machine.desktop_height = 480;
    machine.colour_planes = 1;
    machine.bits_per_pixel = 8;
    // The first flag marks a synchronous device and the second one that takes the needed wave
    // format, so this pair is a device that counts.
    machine.wave_devices = {WaveDevice{false, true}};
    machine.cd_rom_drive = true;
    return machine;
}

const LauncherTexts& ShippedTexts() {
    // Static, so the reference returned stays valid and the table is read once, on the first call.
    static const LauncherTexts texts(LauncherStringTable(), kEnglishBlockBase);
    return texts;
}

// The head ends its line and each item opens with another line break, so a blank line parts the
// head from the first item while the items follow one another directly.
const std::string kHead =
    "\"Vardo Speedline\" cannot be played since the following have not been detected:\r\n";
const std::string kMouse = "\r\n    * a mouse";
const std::string kDisplay = "\r\n    * a video display capable of 640 by 480 with at least 256 colors";
const std::string kSound = "\r\n    * a sound card";
const std::string kCdRom = "\r\n    * a CD_ROM drive";

TEST(MachineCheckTest, EachMissingItemHasItsLineInOrder) {
    struct Case {
        const char* what;
        void (*spoil)(MachineDescription&);
        std::string lines;
    };
    const Case cases[] = {
        {"no mouse", [](MachineDescription& m) { m.mouse = false; }, kMouse},
        {"no display", [](MachineDescription& m) { m.desktop_width = m.desktop_height = 0; }, kDisplay},
        {"no sound card", [](MachineDescription& m) { m.wave_devices.clear(); }, kSound},
        {"no CD-ROM drive", [](MachineDescription& m) { m.cd_rom_drive = false; }, kCdRom},
        {"nothing at all", [](MachineDescription& m) { m = MachineDescription{}; },
         kMouse + kDisplay + kSound + kCdRom},
        {"no display and no drive", [](MachineDescription& m) {
             // One plane of 4 bits gives 16 colours at a size that fits, so the display line comes
             // from the colours alone.
             m.bits_per_pixel = 4;
             m.cd_rom_drive = false;
         },
         kDisplay + kCdRom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineDescription machine = FitMachine();
        c.spoil(machine);
        EXPECT_EQ(MachineCheckMessage(ShippedTexts(), machine), kHead + c.lines);

        // Made anew for each case, so the count of one below does not include boxes of earlier
        // cases.
        test_support::RecordingMessageBoxes boxes;
        platform::ScopedMessageBoxes installed(boxes);
        EXPECT_FALSE(CheckMachine(ShippedTexts(), machine));
        ASSERT_EQ(boxes.Shown().size(), 1u) << "one box lists everything";
        EXPECT_EQ(boxes.Shown()[0].caption, "Vardo Speedline");
        EXPECT_EQ(boxes.Shown()[0].text, kHead + c.lines);
    }
}

TEST(MachineCheckTest, AFitMachinePassesWithoutABox) {
    test_support::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxes installed(boxes);
    EXPECT_EQ(MachineCheckMessage(ShippedTexts(), FitMachine()), std::nullopt);
    EXPECT_TRUE(CheckMachine(ShippedTexts(), FitMachine()));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(MachineCheckTest, TheDisplayNeeds640By480AndAtLeast256Colours) {
    struct Case {
        int width, height, planes, bits;
        bool enough;
    };
    // Planes times bits must reach 8: 2 x 4 passes, 4 x 1 gives only 16 colours. 800 x 400 is wide
    // enough but too low, and 64 bits must pass although 2 to the power 64 does not fit a 64-bit
    // integer.
    const Case cases[] = {
        {640, 480, 1, 8, true},   {800, 400, 1, 32, false}, {639, 480, 1, 8, false}, {1920, 1080, 1, 4, false},
        {1920, 1080, 1, 24, true}, {1920, 1080, 1, 32, true}, {640, 480, 2, 4, true},  {640, 480, 4, 1, false},
        {640, 480, 1, 64, true},   {640, 480, 0, 0, false},
    };
    for (const Case& c : cases) {
        MachineDescription machine = FitMachine();
        machine.desktop_width = c.width;
        machine.desktop_height = c.height;
        machine.colour_planes = c.planes;
        machine.bits_per_pixel = c.bits;
        EXPECT_EQ(DisplayIsEnough(machine), c.enough)
            << c.width << " x " << c.height << ", " << c.planes << " x " << c.bits << " bits";
    }
}

TEST(MachineCheckTest, ASoundCardIsAnAsynchronousDeviceFor22kMono8Bit) {
    MachineDescription machine = FitMachine();
    machine.wave_devices = {WaveDevice{true, true}};
    EXPECT_FALSE(HasSoundCard(machine)) << "synchronous";
    machine.wave_devices = {WaveDevice{false, false}};
    EXPECT_FALSE(HasSoundCard(machine)) << "other formats only";
    // The device that counts stands last, after one that fails on each flag, so looking at the
    // first device only would not find it.
    machine.wave_devices = {WaveDevice{true, true}, WaveDevice{false, false}, WaveDevice{false, true}};
    EXPECT_TRUE(HasSoundCard(machine)) << "any device will do";
}

}  // namespace
}  // namespace vardo::setup
