#pragma once
// Wave output as the engine's wave player sees it: a machine with numbered
// wave-out devices (and a mapper that picks one), each opened on a PCM format,
// onto which the player writes buffers that play in the order written. When a
// buffer has been played, the device posts a done notice, stamped with the
// time in milliseconds, to the done queue the player gave it at open; the
// player takes the notices on the main thread. Reset hands every queued
// buffer back at once, in write order; pause and restart hold and release the
// output.
//
// Every call answers a result code; 0 is success, the others are numbered as
// the wave player's error table knows them.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vardo::platform {

namespace wave_result {
inline constexpr int kOk = 0;
inline constexpr int kBadDeviceId = 2;
inline constexpr int kAllocated = 4;
inline constexpr int kInvalidHandle = 5;
inline constexpr int kNoDriver = 6;
inline constexpr int kNoMemory = 7;
inline constexpr int kNotSupported = 8;
inline constexpr int kBadFormat = 32;
inline constexpr int kStillPlaying = 33;
inline constexpr int kUnprepared = 34;
inline constexpr int kSynchronous = 35;
}  // namespace wave_result

struct WaveFormat {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;

    uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * bits / 8); }
    uint32_t BytesPerSecond() const { return rate * BlockAlign(); }
    constexpr bool operator==(const WaveFormat&) const = default;
};

// The format bit of a rate, channel count and sample width: 11025, 22050 and
// 44100 Hz, mono or stereo, 8 or 16 bits; 1 << (rate group 0, 4 or 8, + 1
// for stereo, + 2 for 16 bits). Nothing for any other combination.
std::optional<uint32_t> WaveFormatFlag(uint32_t rate, uint16_t channels, uint16_t bits);

// Bit 0x40: 22,050 Hz mono 16-bit, and so on; every one of the twelve.
inline constexpr uint32_t kAllWaveFormats = 0xFFF;

// Support bits of a device.
inline constexpr uint32_t kWaveSupportsVolume = 0x4;
inline constexpr uint32_t kWaveSupportsLeftRightVolume = 0x8;
inline constexpr uint32_t kWaveIsSynchronous = 0x10;

struct WaveCapabilities {
    uint32_t formats = 0;  // format bits (WaveFormatFlag)
    uint32_t support = 0;  // support bits
};

// One buffer on its way through a device. The writer owns the header and its
// bytes and keeps both until the header has come back done.
struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    void* user = nullptr;  // the writer's
    bool prepared = false;
    bool queued = false;   // written and not yet handed back (the device's)
};

struct WaveDoneNotice {
    WaveHeader* header = nullptr;
    uint32_t stamp_ms = 0;  // when the buffer had been played
};

// Where a device posts its done notices. Posting is safe from any thread
// (the device's own); the notices are taken on the main thread.
class WaveDoneQueue {
public:
    void Post(WaveHeader* header, uint32_t stamp_ms);
    // The oldest notice; false when none waits.
    bool Take(WaveDoneNotice& notice);
    bool IsEmpty() const;
    size_t Count() const;
    // Waits at most that much real time for a notice; true when one waits.
    bool WaitForNotice(uint32_t milliseconds);
    // Called on the posting thread after each post, so that a main loop
    // waiting for its next message wakes to take the notice.
    void SetWake(std::function<void()> wake);

private:
    mutable std::mutex mutex_;
    std::function<void()> wake_;
    std::condition_variable posted_;
    std::deque<WaveDoneNotice> notices_;
};

// One open device. Closing (or destroying) a device with buffers still
// queued needs a Reset first; Close answers kStillPlaying otherwise.
class WaveOutDevice {
public:
    virtual ~WaveOutDevice() = default;

    // Marks the header ready to be written, and ready to be released.
    virtual int Prepare(WaveHeader& header);
    // kStillPlaying while the header is queued.
    virtual int Unprepare(WaveHeader& header);
    // Queues the header behind the others; kUnprepared when not prepared.
    virtual int Write(WaveHeader& header) = 0;
    // Every queued header is posted done, in write order, before it answers.
    virtual int Reset() = 0;
    virtual int Pause() = 0;
    virtual int Restart() = 0;
    virtual int Close() = 0;
};

// The machine's wave-out devices.
class WaveOutSystem {
public:
    static constexpr uint16_t kWaveMapper = 0xFFFF;

    virtual ~WaveOutSystem() = default;

    // Numbered devices, from 0.
    virtual uint32_t DeviceCount() = 0;
    // Of a numbered device or of the mapper.
    virtual int GetCapabilities(uint16_t device_id, WaveCapabilities& capabilities) = 0;
    // Opens the device (or the mapper's pick) on the format; its done notices
    // go to `done`, which must outlive the device.
    virtual int Open(uint16_t device_id, const WaveFormat& format, WaveDoneQueue& done,
                     std::unique_ptr<WaveOutDevice>& device) = 0;
    // The volume words: the left channel in the low word, the right in the
    // high word, 0 to 0xFFFF each.
    virtual int GetVolume(uint16_t device_id, uint32_t& volume) = 0;
    virtual int SetVolume(uint16_t device_id, uint32_t volume) = 0;
};

}  // namespace vardo::platform
