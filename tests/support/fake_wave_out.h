#pragma once
// A wave-out machine for tests, on the process's system clock (a manual one
// in tests). Its devices, their capabilities and the mapper are scripted;
// each call can be made to fail with a code; every open, write and control
// call is logged. Its open device plays the written buffers as the clock
// advances (Advance), recording every byte played, or hands them back when a
// test says (ReturnOldest), or at once on writing (return_writes_after_ms).
//
//   platform::ManualClock clock;
//   platform::ScopedClock scope{clock};
//   FakeWaveOutSystem machine;
//   machine.mapper = platform::WaveCapabilities{0x40, platform::kWaveSupportsVolume};
//   ... clock.AdvanceSeconds(0.1); machine.Advance();

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/queued_wave_out.h"
#include "platform/wave_out.h"

namespace vardo::test_support {

class FakeWaveOutSystem final : public platform::WaveOutSystem {
public:
    // Codes the calls answer instead of doing their work; 0 does the work.
    struct Failures {
        int open = 0;
        int prepare = 0;
        int unprepare = 0;
        int write = 0;
        int reset = 0;
        int pause = 0;
        int restart = 0;
        int close = 0;
        int get_volume = 0;
        int set_volume = 0;
    };

    FakeWaveOutSystem();
    ~FakeWaveOutSystem() override;

    // The numbered devices' capabilities; nothing where they cannot be read.
    std::vector<std::optional<platform::WaveCapabilities>> devices;
    // The mapper's, when they can be read.
    std::optional<platform::WaveCapabilities> mapper;
    Failures failures;
    // Each written buffer comes back done at once, stamped the clock's time
    // plus this, when set.
    std::optional<uint32_t> return_writes_after_ms;
    uint32_t volume_words = 0xFFFFFFFF;

    // Every call, in order: "caps 65535", "open 65535 22050/1/16",
    // "write 10000", "reset", "pause", "restart", "close", "volume 0x...".
    std::vector<std::string> log;
    // The bytes of every buffer as written, in write order.
    std::vector<std::vector<uint8_t>> writes;
    // Every byte the devices played, in playing order.
    std::vector<uint8_t> played;

    uint32_t DeviceCount() override { return static_cast<uint32_t>(devices.size()); }
    int GetCapabilities(uint16_t device_id, platform::WaveCapabilities& capabilities) override;
    int Open(uint16_t device_id, const platform::WaveFormat& format, platform::WaveDoneQueue& done,
             std::unique_ptr<platform::WaveOutDevice>& device) override;
    int GetVolume(uint16_t device_id, uint32_t& volume) override;
    int SetVolume(uint16_t device_id, uint32_t volume) override;

    // The device open now (opened and not closed), or null.
    platform::QueuedWaveOutDevice* OpenDevice() const;
    // Buffers on the open device; 0 without one.
    size_t QueuedCount() const;
    // The open device plays what the clock has made due.
    void Advance();
    // The open device hands back its oldest buffer, stamped with the clock's
    // time; false when nothing is queued.
    bool ReturnOldest();
    // The log entries since the last call (and forgets them).
    std::vector<std::string> TakeLog();

private:
    class Device;
    friend class Device;
    Device* open_ = nullptr;
};

}  // namespace vardo::test_support
