/*
 * Checks how a play queue turns written wave buffers into output bytes and into notices that the
 * buffers are done. The tests write headers to a WavePlayQueue, pull sound out with Play and drain
 * the WaveDoneQueue it was built with through TakeAll. No clock runs: time is the millisecond
 * value handed to Play or Reset, so stamps can be compared exactly.
 */
#include "platform/wave_play_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardo::platform {
namespace {

constexpr WaveFormat kMono16{22050, 1, 16};

// The header points into this object's own bytes, so a copy's header would still point at the
// source's storage. Keep a Buffer in place while it is queued, since notices identify it by its
// header's address.
struct Buffer {
    explicit Buffer(std::vector<uint8_t> content) : bytes(std::move(content)) {
        header.data = bytes.data();
        header.length = static_cast<uint32_t>(bytes.size());
        header.prepared = true;
    }
    std::vector<uint8_t> bytes;
    WaveHeader header;
};

std::vector<WaveDoneNotice> TakeAll(WaveDoneQueue& done) {
    std::vector<WaveDoneNotice> notices;
    WaveDoneNotice notice;
    while (done.Take(notice)) notices.push_back(notice);
    return notices;
}

TEST(WavePlayQueueTest, PlaysInWriteOrderAndStampsEachBufferAtItsEnd) {
    WaveDoneQueue done;
    WavePlayQueue queue(kMono16, done);
    // 441 samples: 20 ms at 22,050 Hz.
    Buffer first(std::vector<uint8_t>(882, 1));
    Buffer empty(std::vector<uint8_t>{});
    Buffer second(std::vector<uint8_t>(882, 2));
    for (Buffer* b : {&first, &empty, &second}) ASSERT_EQ(queue.Write(b->header), 0);
    EXPECT_TRUE(first.header.queued);

    std::vector<uint8_t> out(1000);
    // The first buffer ends 882 bytes in, 20 ms after the 5000 given here, hence the stamp 5020.
    // The second gets the remaining 118 of the 1000 bytes and stays queued.
    queue.Play(out.data(), out.size(), OutputGain{}, 5000);
    const std::vector<WaveDoneNotice> notices = TakeAll(done);
    ASSERT_EQ(notices.size(), 2u) << "the empty one goes as soon as it is reached";
    EXPECT_EQ(notices[0].header, &first.header);
    EXPECT_EQ(notices[0].stamp_ms, 5020u);
    EXPECT_EQ(notices[1].header, &empty.header);
    EXPECT_FALSE(first.header.queued);
    EXPECT_EQ(out[881], 1);
    EXPECT_EQ(out[882], 2);
    EXPECT_EQ(queue.QueuedCount(), 1u);

    std::vector<uint8_t> rest(1000);
    // 882 - 118 = 764 bytes of the second buffer are left, so index 763 holds its last byte.
    queue.Play(rest.data(), rest.size(), OutputGain{}, 6000);
    ASSERT_EQ(TakeAll(done).size(), 1u);
    EXPECT_EQ(rest[763], 2);
    EXPECT_EQ(rest[764], 0) << "silence once nothing is queued";
}

TEST(WavePlayQueueTest, PauseHoldsResetHandsEverythingBackInOrder) {
    WaveDoneQueue done;
    WavePlayQueue queue(kMono16, done);
    Buffer a(std::vector<uint8_t>(100, 7)), b(std::vector<uint8_t>(100, 8)), c(std::vector<uint8_t>(100, 9));
    for (Buffer* buffer : {&a, &b, &c}) queue.Write(buffer->header);
    std::vector<uint8_t> out(50);
    queue.Play(out.data(), out.size(), OutputGain{}, 0);
    queue.Pause();
    queue.Play(out.data(), out.size(), OutputGain{}, 0);
    EXPECT_EQ(out, std::vector<uint8_t>(50, 0)) << "silence while paused";
    EXPECT_TRUE(done.IsEmpty());
    queue.Restart();
    // These are bytes 50 to 99 of the first buffer, as the paused Play used none. They end exactly
    // with the output, and the notice is due in this same call.
    queue.Play(out.data(), out.size(), OutputGain{}, 0);
    EXPECT_EQ(out[49], 7) << "it goes on where it stopped";
    ASSERT_EQ(TakeAll(done).size(), 1u);

    queue.Reset(1234);
    const std::vector<WaveDoneNotice> notices = TakeAll(done);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].header, &b.header);
    EXPECT_EQ(notices[1].header, &c.header);
    EXPECT_EQ(notices[1].stamp_ms, 1234u);
    EXPECT_EQ(queue.QueuedCount(), 0u);

    Buffer unprepared(std::vector<uint8_t>(4, 1));
    unprepared.header.prepared = false;
    EXPECT_EQ(queue.Write(unprepared.header), wave_result::kUnprepared);
}

TEST(WavePlayQueueTest, TheGainShapesWhatComesOutNotTheBuffers) {
    WaveDoneQueue done;
    struct Case {
        WaveFormat format;
        std::vector<uint8_t> samples;
        OutputGain gain;
        std::vector<uint8_t> heard;
    };
    // 16-bit samples are signed, low byte first: 0x4000 at gain 0.5 gives 0x2000, and the negative
    // 0xC000 gives 0xE000. 8-bit samples are unsigned around 0x80: 0x00 lies 128 below, so half
    // gain puts it 64 below, at 0x40.
    const Case cases[] = {
        {kMono16, {0x00, 0x40, 0x00, 0xC0}, {0.5, 0.0}, {0x00, 0x20, 0x00, 0xE0}},  // mono follows the left
        {WaveFormat{22050, 2, 16}, {0x00, 0x40, 0x00, 0x40}, {1.0, 0.25}, {0x00, 0x40, 0x00, 0x10}},
        {WaveFormat{22050, 1, 8}, {0xFF, 0x00, 0x80}, {0.5, 1.0}, {0xC0, 0x40, 0x80}},
        {kMono16, {0x00, 0x40}, {0.0, 0.0}, {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        WavePlayQueue queue(c.format, done);
        Buffer buffer(c.samples);
        queue.Write(buffer.header);
        std::vector<uint8_t> out(c.samples.size());
        queue.Play(out.data(), out.size(), c.gain, 0);
        EXPECT_EQ(out, c.heard);
        EXPECT_EQ(buffer.bytes, c.samples);
        // The cases share one done queue, and a notice left in it would name a header that dies
        // with this pass.
        TakeAll(done);
    }
}

}  // namespace
}  // namespace vardo::platform
