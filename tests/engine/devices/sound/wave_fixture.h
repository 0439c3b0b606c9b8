#pragma once
// A wave player on the fake wave-out machine and a manual clock, and a
// channel listener that records what it is told.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/devices/sound/sound_channel.h"
#include "engine/devices/sound/wave_player.h"
#include "platform/clock.h"
#include "tests/support/fake_wave_out.h"

namespace vardo::test_support {

inline constexpr platform::WaveCapabilities kMono16Device{0x50, platform::kWaveSupportsVolume |
                                                                    platform::kWaveSupportsLeftRightVolume};

struct PlayedBuffer {
    const uint8_t* data;
    uint32_t length;
    uint32_t end_ms;
};

class RecordingChannelListener final : public SoundChannelListener {
public:
    void OnBufferPlayed(uint32_t, const uint8_t* data, uint32_t length, uint32_t end_ms) override {
        played.push_back({data, length, end_ms});
    }
    void OnMixed(uint32_t, uint32_t, uint32_t) override { ++mixed; }
    void OnPaused(uint32_t) override { ++paused; }

    std::vector<PlayedBuffer> played;
    int mixed = 0;
    int paused = 0;
};

// A channel with its listener, closed when it goes.
struct Voice {
    RecordingChannelListener listener;
    SoundChannel channel;

    ~Voice() { channel.Close(); }
    int Open(uint16_t bits, uint16_t expected_buffers) {
        uint32_t id = 0;
        return channel.Open(id, SoundChannel::kRate, SoundChannel::kChannels, bits, expected_buffers, &listener);
    }
    // Opened and asked to play; answers the opening's result.
    int Start(uint16_t bits, uint16_t expected_buffers) {
        const int opened = Open(bits, expected_buffers);
        if (opened == 0) channel.Play();
        return opened;
    }
    int Queue(const std::vector<uint8_t>& bytes) {
        return channel.QueueBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
};

class WaveFixture : public ::testing::Test {
protected:
    // 1000 s on the clock: stamps never start at 0.
    static constexpr uint64_t kStartMicroseconds = 1'000'000'000;

    WaveFixture() {
        machine.mapper = kMono16Device;
        machine.devices = {kMono16Device};
    }

    // A player measured at `latency_ms`; the log and writes start empty.
    void InitPlayer(uint32_t latency_ms = 0) {
        machine.return_writes_after_ms = latency_ms;
        player = std::make_unique<WavePlayer>(machine);
        ASSERT_EQ(player->Init(), 0);
        machine.return_writes_after_ms.reset();
        machine.TakeLog();
        machine.writes.clear();
    }

    // Handles every waiting done notice, as the main loop's pump would.
    void Deliver() {
        while (player->PumpOneMessage()) {
        }
    }

    // The device plays for that long, in steps of `step_ms`, each step's
    // returned buffers handled.
    void PlayFor(uint32_t ms, uint32_t step_ms = 5) {
        for (uint32_t t = 0; t < ms; t += step_ms) {
            clock.AdvanceMicroseconds(step_ms * 1000ull);
            machine.Advance();
            Deliver();
        }
    }

    uint32_t NowMs() const { return static_cast<uint32_t>(clock.NowMilliseconds()); }

    platform::ManualClock clock{kStartMicroseconds};
    platform::ScopedClock scope{clock};
    FakeWaveOutSystem machine;
    std::unique_ptr<WavePlayer> player;
};

// 16-bit little-endian samples of one value.
inline std::vector<uint8_t> Constant16(int16_t value, size_t samples) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < samples; ++i) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
    }
    return bytes;
}

inline int16_t Sample16(const std::vector<uint8_t>& bytes, size_t index) {
    return static_cast<int16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

}  // namespace vardo::test_support
