#pragma once
// The buffers written to one open wave-out device, played in write order by
// whatever drives the device's output: SDL's audio callback, the silent
// device's thread, or a test's manual clock. It keeps the device's queue
// semantics in one place: a buffer used up is posted done with its stamp,
// reset hands every queued buffer back in write order, pause holds the
// output (silence comes out, nothing is used up), and the program's output
// gain is applied to what comes out, never to the buffers themselves.
//
// Safe to drive from one thread while the main thread writes, resets and
// pauses.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/output_gain.h"
#include "platform/wave_out.h"

namespace vardo::platform {

class WavePlayQueue {
public:
    // `done` must outlive the queue.
    WavePlayQueue(const WaveFormat& format, WaveDoneQueue& done);
    WavePlayQueue(const WavePlayQueue&) = delete;
    WavePlayQueue& operator=(const WavePlayQueue&) = delete;

    const WaveFormat& Format() const { return format_; }

    // Queues a prepared header behind the others.
    int Write(WaveHeader& header);
    // Every queued header is posted done, in write order, with the stamp.
    void Reset(uint32_t stamp_ms);
    void Pause();
    void Restart();
    bool IsPaused() const;
    size_t QueuedCount() const;

    // The device's turn: fills `out` with its next `size` bytes. Each header
    // used up on the way is posted done, stamped `start_ms` plus the playing
    // time of the bytes up to its end; a header of length 0 is used up as
    // soon as it is reached. Silence where nothing is queued, and while
    // paused (when nothing is used up).
    void Play(uint8_t* out, size_t size, OutputGain gain, uint32_t start_ms);
    // Hands the oldest header back as if it had been played to its end;
    // false when none is queued.
    bool CompleteOldest(uint32_t stamp_ms);

private:
    void ApplyGain(uint8_t* bytes, size_t size, OutputGain gain) const;
    uint8_t SilenceByte() const { return format_.bits == 8 ? 0x80 : 0x00; }

    const WaveFormat format_;
    WaveDoneQueue& done_;
    mutable std::mutex mutex_;
    std::deque<WaveHeader*> queue_;
    uint32_t offset_ = 0;  // into the oldest header
    bool paused_ = false;
};

// Fills bytes with the silence of a sample width (0x80 for 8 bits, 0 for 16).
void FillWithSilence(uint8_t* bytes, size_t size, uint16_t bits);

}  // namespace vardo::platform
