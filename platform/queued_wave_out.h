#pragma once
// The pieces every wave-out backend of ours shares. A QueuedWaveOutDevice is
// an open device over a WavePlayQueue, played by its driver: SDL's audio
// callback, the silent device's thread, or a test's clock (PlayUntil).
// A OneDeviceWaveOutSystem is a machine with one device, which the mapper
// also picks: it reports 22,050 Hz mono in 8 and 16 bits with left and right
// volume, opens on any format of the format-flag table (its driver converts
// for the hardware), and its volume is the program's output gain.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/wave_out.h"
#include "platform/wave_play_queue.h"

namespace vardo::platform {

class QueuedWaveOutDevice : public WaveOutDevice {
public:
    // Stamps come from `clock`, which must outlive the device.
    QueuedWaveOutDevice(const WaveFormat& format, WaveDoneQueue& done, const MonotonicClock& clock);
    ~QueuedWaveOutDevice() override;

    int Write(WaveHeader& header) override;
    int Reset() override;
    int Pause() override;
    int Restart() override;
    // kStillPlaying while headers are queued; otherwise the driver stops.
    int Close() override;

    WavePlayQueue& Queue() { return queue_; }
    const MonotonicClock& Clock() const { return clock_; }
    bool IsClosed() const { return closed_; }

    // Plays what is due between the last call (or the open, or the last
    // restart) and `now_us`, in whole sample frames, into `sink` when one is
    // given.
    void PlayUntil(uint64_t now_us, std::vector<uint8_t>* sink);
    // PlayUntil counts from now on: for a driver that takes the queue over
    // from another, while no driver plays it.
    void RestartPlayClock();

protected:
    // The driver stops playing the queue; called once, by Close.
    virtual void StopOutput() {}
    uint32_t NowMilliseconds() const { return static_cast<uint32_t>(clock_.NowMilliseconds()); }

private:
    WavePlayQueue queue_;
    const MonotonicClock& clock_;
    uint64_t opened_us_;
    uint64_t played_bytes_ = 0;
    std::vector<uint8_t> scratch_;
    bool closed_ = false;
};

inline constexpr WaveCapabilities kOneDeviceCapabilities{
    0x10 | 0x40,  // 22,050 Hz mono, 8 and 16 bits
    kWaveSupportsVolume | kWaveSupportsLeftRightVolume};

class OneDeviceWaveOutSystem : public WaveOutSystem {
public:
    uint32_t DeviceCount() override { return IsAvailable() ? 1 : 0; }
    int GetCapabilities(uint16_t device_id, WaveCapabilities& capabilities) override;
    int Open(uint16_t device_id, const WaveFormat& format, WaveDoneQueue& done,
             std::unique_ptr<WaveOutDevice>& device) override;
    // The program's output gain, as volume words.
    int GetVolume(uint16_t device_id, uint32_t& volume) override;
    int SetVolume(uint16_t device_id, uint32_t volume) override;

protected:
    virtual bool IsAvailable() = 0;
    // The format is one of the table's.
    virtual int OpenDevice(const WaveFormat& format, WaveDoneQueue& done, std::unique_ptr<WaveOutDevice>& device) = 0;

private:
    bool Knows(uint16_t device_id) { return IsAvailable() && (device_id == 0 || device_id == kWaveMapper); }
};

}  // namespace vardo::platform
