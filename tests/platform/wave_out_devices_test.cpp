/*
 * Plays short buffers of silence through wave output devices and checks the notices that bring
 * them back. One shared routine opens a device, prepares and writes buffers, takes finished
 * headers from a queue, then resets and closes; it runs on the silent device and on SDL's dummy
 * driver. Further tests set the volume and make SDL's output fail while open, to follow the
 * reopening and the final fallback. Environment variables choose the SDL driver, so they must be
 * set before a device opens.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/output_gain.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/silent_wave_out.h"
#include "platform/wave_out.h"
#include "tests/support/temp_root.h"

namespace vardo::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Owns zeroed 16-bit samples and a header that points into them, so it must stay in place until
// the device has handed the header back. 2205 samples make 4410 bytes, or 100 ms at 22050 Hz mono.
struct Buffer {
    explicit Buffer(size_t samples) : bytes(samples * 2, 0) {
        header.data = bytes.data();
        header.length = static_cast<uint32_t>(bytes.size());
    }
    std::vector<uint8_t> bytes;
    WaveHeader header;
};

// Writes two buffers of 100 ms and waits for both: they come back in order,
// in about their playing time.
void PlaysTwoBuffersInRealTime(WaveOutSystem& machine) {
    ASSERT_EQ(machine.DeviceCount(), 1u);
    WaveCapabilities caps;
    ASSERT_EQ(machine.GetCapabilities(WaveOutSystem::kWaveMapper, caps), 0);
    EXPECT_EQ(caps.formats, 0x50u);
    EXPECT_NE(caps.support & kWaveSupportsLeftRightVolume, 0u);
    EXPECT_EQ(caps.support & kWaveIsSynchronous, 0u);

    WaveDoneQueue done;
    std::unique_ptr<WaveOutDevice> device;
    ASSERT_EQ(machine.Open(WaveOutSystem::kWaveMapper, WaveFormat{22050, 1, 16}, done, device), 0);
    Buffer first(2205), second(2205);
    const auto start = Clock::now();
    for (Buffer* b : {&first, &second}) {
        ASSERT_EQ(device->Prepare(b->header), 0);
        ASSERT_EQ(device->Write(b->header), 0);
    }
    std::vector<WaveHeader*> returned;
    // The limit of five seconds turns a lost notice into a failed check instead of an endless
    // wait.
    while (returned.size() < 2 && Clock::now() - start < 5s) {
        WaveDoneNotice notice;
        if (done.WaitForNotice(50) && done.Take(notice)) returned.push_back(notice.header);
    }
    const auto took = Clock::now() - start;
    ASSERT_EQ(returned, (std::vector<WaveHeader*>{&first.header, &second.header}));
    // The sound lasts 200 ms; the lower bound allows 50 ms of slack yet catches a device that
    // returns buffers at once.
    EXPECT_GE(took, 150ms);
    EXPECT_LT(took, 3s);
    EXPECT_EQ(device->Unprepare(first.header), 0);

    // Reset hands back what is queued; then the device closes.
    Buffer third(22050);
    // This buffer holds one second of sound, so it is still queued when Close is tried and refused
    // below.
    device->Prepare(third.header);
    device->Write(third.header);
    EXPECT_EQ(device->Close(), wave_result::kStillPlaying);
    ASSERT_EQ(device->Reset(), 0);
    WaveDoneNotice notice;
    // There is no wait here: Reset has queued the notice by the time it returns.
    ASSERT_TRUE(done.Take(notice));
    EXPECT_EQ(notice.header, &third.header);
    EXPECT_EQ(device->Close(), 0);
}

TEST(SilentWaveOutTest, PlaysIntoNothingInRealTime) {
    SilentWaveOutSystem machine;
    PlaysTwoBuffersInRealTime(machine);
}

class SdlWaveOutTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override {
        // The gain outlives the machine, so it goes back to its default for later tests. SDL_Quit
        // lets the next test start with another driver.
        SetProgramOutputGain({});
        SDL_Quit();
    }
};

TEST_F(SdlWaveOutTest, TheDummyDriverPlaysInRealTime) {
    SdlWaveOutSystem machine;
    PlaysTwoBuffersInRealTime(machine);
}

TEST_F(SdlWaveOutTest, ItsVolumeIsTheProgramsOutputGain) {
    SdlWaveOutSystem machine;
    // The low word is the left side and the high word the right: 0xFFFF is full, and 0x4000 is
    // 16384 / 65535, about 0.25.
    ASSERT_EQ(machine.SetVolume(WaveOutSystem::kWaveMapper, 0x4000FFFF), 0);
    EXPECT_NEAR(ProgramOutputGain().left, 1.0, 1e-9);
    EXPECT_NEAR(ProgramOutputGain().right, 0x4000 / 65535.0, 1e-9);
    uint32_t words = 0;
    ASSERT_EQ(machine.GetVolume(WaveOutSystem::kWaveMapper, words), 0);
    EXPECT_EQ(words, 0x4000FFFFu);
}

// SDL's disk driver writes what it plays to the file SDL_DISKAUDIOFILE names
// when the device opens; /dev/full refuses the writes, and SDL counts the
// device as gone. Each test's device opens on /dev/full; the tests play the
// pump's part, handing SDL's removal notices on.
class SdlLostDeviceTest : public SdlWaveOutTest {
protected:
    // Leaves out the parent's SetUp, which would choose the dummy driver.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
        machine = std::make_unique<SdlWaveOutSystem>();
        ASSERT_EQ(machine->Open(WaveOutSystem::kWaveMapper, WaveFormat{22050, 1, 16}, done, device), 0);
    }
    void TearDown() override {
        if (device != nullptr) {
            // Reset comes first because Close refuses while buffers are queued. The device goes
            // before the machine, and SDL_Quit in the parent's TearDown comes last.
            EXPECT_EQ(device->Reset(), 0);
            EXPECT_EQ(device->Close(), 0);
        }
        device.reset();
        machine.reset();
        ::unsetenv("SDL_DISKAUDIOFILE");
        SdlWaveOutTest::TearDown();
    }

    void HandOnRemovals() {
        SDL_PumpEvents();
        SDL_Event event;
        // Takes removal events only and leaves others in SDL's queue.
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED, SDL_AUDIODEVICEREMOVED) == 1) {
            ++removals;
            SdlWaveOutSystem::OnAudioDeviceRemoved(event.adevice.which);
        }
    }
    void WaitForRemovals(int count) {
        const auto start = Clock::now();
        while (removals < count && Clock::now() - start < 5s) {
            HandOnRemovals();
            SDL_Delay(5);
        }
        ASSERT_EQ(removals, count);
    }
    // Two buffers of 100 ms come back, in order.
    void PlayTwoBuffers() {
        Buffer first(2205), second(2205);
        for (Buffer* b : {&first, &second}) {
            ASSERT_EQ(device->Prepare(b->header), 0);
            ASSERT_EQ(device->Write(b->header), 0);
        }
        std::vector<WaveHeader*> returned;
        const auto start = Clock::now();
        while (returned.size() < 2 && Clock::now() - start < 5s) {
            // Removals are handed on during play as well, since a device may be lost then too.
            HandOnRemovals();
            WaveDoneNotice notice;
            if (done.WaitForNotice(20) && done.Take(notice)) returned.push_back(notice.header);
        }
        EXPECT_EQ(returned, (std::vector<WaveHeader*>{&first.header, &second.header}));
    }

    std::unique_ptr<SdlWaveOutSystem> machine;
    WaveDoneQueue done;
    std::unique_ptr<WaveOutDevice> device;
    int removals = 0;
};

TEST_F(SdlLostDeviceTest, AGoneDeviceOpensAgainOnTheDefaultOutputAndPlaysOn) {
    test_support::TempRoot root;
    const std::filesystem::path output = root.Path() / "output.raw";
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    // SetUp's device has already opened on /dev/full, so the new file name takes effect only when
    // the output is opened again.
    WaitForRemovals(1);
    PlayTwoBuffers();
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(test_support::TempRoot::Read(output).empty()) << "played on the output opened again";
}

TEST_F(SdlLostDeviceTest, AnOutputThatKeepsGoingAsItOpensGivesWayToTheSilentDevice) {
    // The count is the loss of the first output plus one for each reopening allowed.
    WaitForRemovals(SdlWaveOutSystem::kMostReopensInARow + 1);
    PlayTwoBuffers();
    EXPECT_EQ(removals, SdlWaveOutSystem::kMostReopensInARow + 1) << "not opened again";
}

TEST_F(SdlWaveOutTest, WithoutAnAudioDriverThereIsNoDevice) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlWaveOutSystem machine;
    EXPECT_EQ(machine.DeviceCount(), 0u);
    WaveCapabilities caps;
    EXPECT_NE(machine.GetCapabilities(WaveOutSystem::kWaveMapper, caps), 0);
}

}  // namespace
}  // namespace vardo::platform
