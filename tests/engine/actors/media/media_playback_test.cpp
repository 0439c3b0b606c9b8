/*
 * Checks how a media playback stores, converts and hands out sound blocks and how it works out its
 * position, with no channel behind it. A test picks an output device, reads a format record into
 * the playback, passes blocks in through OnBlock and takes them out again with NextBlock. The
 * device comes first because the conversion of samples depends on it. Time moves only when a test
 * advances the manual clock, so positions can be compared with exact values.
 */
#include "engine/actors/media/media_playback.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/devices/sound/wave_player.h"
#include "platform/clock.h"
#include "tests/support/fake_wave_out.h"
#include "tests/support/field_writer.h"
#include "tests/support/sound_builder.h"

namespace vardo {
namespace {

using test_support::FakeWaveOutSystem;

// A playback that only keeps the blocks it is given.
class BareHandPlayback final : public MediaPlayback {
public:
    BareHandPlayback() : MediaPlayback(nullptr) {}
    // With no channel and with empty overrides nothing reads or mixes blocks by itself, so the
    // tests play that part by calling NextBlock, Notify and Unfreeze themselves.
    bool HasChannel() const override { return false; }
    void StartPlayback() override {}
    void PausePlayback() override {}
    void StopFromPause() override {}
    void RestartAt(uint16_t, uint32_t) override {}
    void ResumePlayback() override {}
    void StopPlayback() override {}
    void AddBlock(uint8_t*, uint32_t, uint16_t) override {}
};

// The fields are written little-endian to match the reader's order code 0x4949. The rate is fixed
// at 22050, so 22050 samples make one second in the position test.
void ReadFormat(MediaPlayback& playback, int16_t blocks, int16_t channels, int16_t bits) {
    FieldWriter fields(ByteOrder::LittleEndian);
    test_support::WriteSoundFormat(fields, blocks, 22050, channels, bits);
    const std::vector<uint8_t> bytes = fields.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), 0x4949);
    playback.ReadFormat(reader);
}

// OnBlock is given ownership of its buffer, so every delivery needs a new copy; the vector stays
// behind for further deliveries.
std::unique_ptr<uint8_t[]> Copy(const std::vector<uint8_t>& bytes) {
    auto copy = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

// An output device of the given format bits, chosen by a wave player.
class MediaPlaybackTest : public ::testing::Test {
protected:
    void Device(uint32_t formats) {
        // Destroys the old player before the machine it was built on is changed; assigning the new
        // one alone would keep the old alive until the new one was built.
        player.reset();
        machine.mapper = platform::WaveCapabilities{formats, 0};
        machine.devices = {machine.mapper};
        machine.return_writes_after_ms = 0;
        player = std::make_unique<WavePlayer>(machine);
        ASSERT_EQ(player->Init(), 0);
    }

    // The order of these members matters: the scope refers to the clock and the player to the
    // machine, and destruction in reverse order ends the users first.
    platform::ManualClock clock{2'000'000};
    platform::ScopedClock scope{clock};
    FakeWaveOutSystem machine;
    std::unique_ptr<WavePlayer> player;
};

TEST_F(MediaPlaybackTest, ConvertSamplesForTheOutputDevice) {
    struct Case {
        const char* what;
        uint32_t device_formats;
        int16_t sound_channels;
        uint16_t order_code;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
    };
    // Narrowing keeps the high byte and adds 0x80: 0x1234 becomes 0x92 and 0x8000 becomes 0x00.
    // The results are packed at the front and the rest of the buffer keeps its old bytes, hence
    // the unchanged last two. A stereo sound on the mono device is left whole, without even the
    // byte swap.
    const Case cases[] = {
        {"little-endian on 16 bits", 0x40, 1, 0x4949, {0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}},
        {"swapped", 0x40, 1, 0x4D4D, {0x12, 0x34, 0x56, 0x78}, {0x34, 0x12, 0x78, 0x56}},
        {"narrowed", 0x10, 1, 0x4949, {0x34, 0x12, 0x00, 0x80}, {0x92, 0x00, 0x00, 0x80}},
        {"swapped and narrowed", 0x10, 1, 0x4D4D, {0x12, 0x34, 0x80, 0x00}, {0x92, 0x00, 0x80, 0x00}},
        {"fewer channels on the device", 0x10, 2, 0x4D4D, {0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}},
        {"a single byte is no sample", 0x10, 1, 0x4949, {0x34}, {0x34}},
    };
    for (const Case& c : cases) {
        Device(c.device_formats);
        BareHandPlayback playback;
        ReadFormat(playback, 1, c.sound_channels, 16);
        std::vector<uint8_t> data = c.before;
        playback.ConvertSamples(data.data(), static_cast<uint32_t>(data.size()), c.order_code);
        EXPECT_EQ(data, c.after) << c.what;
    }
    Device(0x10);
    BareHandPlayback adpcm;
    ReadFormat(adpcm, 1, 1, test_support::kAdpcmBits);
    std::vector<uint8_t> data{0x12, 0x34};
    adpcm.ConvertSamples(data.data(), 2, 0x4D4D);
    EXPECT_EQ(data, (std::vector<uint8_t>{0x12, 0x34})) << "ADPCM is decoded as the device needs";
}

TEST_F(MediaPlaybackTest, AdpcmBlocksExpandToFourBytesPerByteOnEitherDevice) {
    const std::vector<uint8_t> block = test_support::EncodeAdpcm(test_support::SineWave(300.0, 0.5, 0.01));
    for (const uint32_t formats : {0x40u, 0x10u}) {
        Device(formats);
        BareHandPlayback playback;
        ReadFormat(playback, 1, 1, test_support::kAdpcmBits);
        EXPECT_EQ(playback.Bits(), 16);
        playback.OnBlock(Copy(block), static_cast<uint32_t>(block.size()), 0x4949, 36);
        EXPECT_NE(playback.FinalBlock(), nullptr) << "a sound of one block: that block is its final one";
        uint8_t* data = nullptr;
        uint32_t length = 0;
        uint16_t order = 0;
        ASSERT_EQ(playback.NextBlock(data, length, order), 0);
        // Each ADPCM byte holds two 4-bit codes and each code becomes a 16-bit sample, so one byte
        // gives four, whichever device was chosen.
        EXPECT_EQ(length, 4 * block.size());
        EXPECT_EQ(playback.FinalBlock(), data) << "its expanded copy is the final block now";
        // A result of 1 means no block is waiting. The call must leave data as it was, because the
        // release below still needs that pointer.
        EXPECT_EQ(playback.NextBlock(data, length, order), 1);
        playback.ReleaseBlock(data);
        EXPECT_EQ(playback.HandedOutBlocks(), 0u);
        EXPECT_EQ(playback.FinalBlock(), nullptr);
    }
}

TEST_F(MediaPlaybackTest, KeepBlocksOnlyBeforeTheFirstBlockAndOnlyTheCountIsTaken) {
    Device(0x40);
    BareHandPlayback playback;
    ReadFormat(playback, 2, 1, 16);
    const std::vector<uint8_t> block(8, 1);
    playback.OnBlock(Copy(block), 8, 0x4949, 36);
    EXPECT_EQ(playback.FinalBlock(), nullptr);
    // One block has already arrived, so the request is ignored; the kept-blocks test makes it
    // before any block.
    playback.SetKeepBlocks(true);
    EXPECT_FALSE(playback.KeepsBlocks()) << "too late";
    playback.OnBlock(Copy(block), 8, 0x4949, 52);
    EXPECT_NE(playback.FinalBlock(), nullptr);
    EXPECT_TRUE(playback.AllBlocksReceived());
    playback.OnBlock(Copy(block), 8, 0x4949, 68);
    EXPECT_EQ(playback.BlocksReceived(), 2) << "a block past the count is dropped";
    EXPECT_EQ(playback.ListedBlocks(), 2u);
}

TEST_F(MediaPlaybackTest, ThePositionStaysAtZeroUntilTheFirstMixNeverFallsBackAndStaysInItsBounds) {
    Device(0x40);
    BareHandPlayback playback;
    ReadFormat(playback, 1, 1, 16);
    EXPECT_EQ(playback.GetPosition(), 0.0);
    playback.Start();
    playback.Notify(MediaPlayback::kNotifyPlaying, 0);
    clock.AdvanceSeconds(0.5);
    EXPECT_EQ(playback.GetPosition(), 0.0) << "frozen until the first mix";

    playback.SetBounds(0, 22050);  // a second queued
    playback.Unfreeze();
    // The half second spent frozen does not count: the position runs from 0 at this call and
    // reaches 0.25.
    clock.AdvanceSeconds(0.25);
    EXPECT_DOUBLE_EQ(playback.GetPosition(), 0.25);
    playback.PostPositionAgo(2205, 0);  // heard: 0.1 s
    EXPECT_DOUBLE_EQ(playback.GetPosition(), 0.25) << "never back";
    // The estimate now starts from the 0.1 s heard, so two seconds later it would be 2.1, but the
    // upper bound of 22050 samples holds it at 1.0.
    clock.AdvanceSeconds(2.0);
    EXPECT_DOUBLE_EQ(playback.GetPosition(), 1.0) << "not past what is queued";
    playback.SetBounds(0, 11025);
    EXPECT_DOUBLE_EQ(playback.GetPosition(), 1.0) << "a smaller upper bound is ignored";
    EXPECT_EQ(playback.Freeze(), 0);
    // The range is now 1 s to 2 s. The three seconds passed while frozen are left out, so half a
    // second after Unfreeze the position is 1.0 + 0.5 = 1.5.
    playback.SetBounds(22050, 44100);
    clock.AdvanceSeconds(3.0);
    EXPECT_DOUBLE_EQ(playback.GetPosition(), 1.0) << "frozen";
    playback.Unfreeze();
    clock.AdvanceSeconds(0.5);
    EXPECT_DOUBLE_EQ(playback.GetPosition(), 1.5);
}

TEST_F(MediaPlaybackTest, KeptBlocksAreReadAsTheyArriveAndNotTakenTwice) {
    Device(0x40);
    BareHandPlayback playback;
    playback.SetKeepBlocks(true);
    ReadFormat(playback, 2, 1, 16);
    const std::vector<uint8_t> first(8, 1), second(8, 2);
    uint8_t* data = nullptr;
    uint32_t length = 0;
    uint16_t order = 0;
    playback.OnBlock(Copy(first), 8, 0x4949, 36);
    ASSERT_EQ(playback.NextBlock(data, length, order), 0);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(playback.NextBlock(data, length, order), 1) << "nothing waits";
    // The reader had already run out of blocks; it must go on from its place in the list instead
    // of treating the sound as finished.
    playback.OnBlock(Copy(second), 8, 0x4949, 52);
    ASSERT_EQ(playback.NextBlock(data, length, order), 0) << "a block arriving later is read";
    EXPECT_EQ(data[0], 2);

    // Stopped with its position and restarted: a stream read again delivers
    // the kept blocks a second time.
    playback.Notify(MediaPlayback::kNotifyStopped, 0);
    // Restart sets the received count and the reading place back to the beginning but leaves the
    // list alone, so the first block can be read again.
    playback.Restart();
    EXPECT_EQ(playback.BlocksReceived(), 0);
    // These are new buffers with the same bytes and the same last arguments as before, so a
    // repeated block cannot be recognised by its pointer. It still counts as received but is not
    // listed again.
    playback.OnBlock(Copy(first), 8, 0x4949, 36);
    playback.OnBlock(Copy(second), 8, 0x4949, 52);
    EXPECT_EQ(playback.BlocksReceived(), 2);
    EXPECT_EQ(playback.ListedBlocks(), 2u) << "kept once";
    ASSERT_EQ(playback.NextBlock(data, length, order), 0);
    EXPECT_EQ(data[0], 1);
}

}  // namespace
}  // namespace vardo
