/*
 * Maps PCM formats to single capability bits, carries done notices from the posting thread to the
 * one that takes them, and gives devices their default header bookkeeping. Notices pass first in,
 * first out through a deque whose mutex also guards the wake function. Prepare and Unprepare
 * change just the header's prepared flag, which a write can then check.
 */
#include "platform/wave_out.h"

#include <chrono>

namespace vardo::platform {

std::optional<uint32_t> WaveFormatFlag(uint32_t rate, uint16_t channels, uint16_t bits) {
    uint32_t shift = 0;
    switch (rate) {
        case 11025: shift = 0; break;
        case 22050: shift = 4; break;
        case 44100: shift = 8; break;
        default: return std::nullopt;
    }
    if (channels == 2) {
        shift += 1;
    } else if (channels != 1) {
        return std::nullopt;
    }
    if (bits == 16) {
        shift += 2;
    } else if (bits != 8) {
        return std::nullopt;
    }
    // 44100 Hz stereo 16-bit gives 8 + 1 + 2 = 11, so the flag is 0x800.
    return 1u << shift;
}

void WaveDoneQueue::Post(WaveHeader* header, uint32_t stamp_ms) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        notices_.push_back({header, stamp_ms});
        // Copied under the lock but called after its release, so the wake function may itself call
        // Take or Count without deadlocking.
        wake = wake_;
    }
    posted_.notify_all();
    if (wake) wake();
}

void WaveDoneQueue::SetWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

bool WaveDoneQueue::Take(WaveDoneNotice& notice) {
    std::lock_guard lock(mutex_);
    if (notices_.empty()) return false;
    notice = notices_.front();
    notices_.pop_front();
    return true;
}

bool WaveDoneQueue::IsEmpty() const {
    std::lock_guard lock(mutex_);
    return notices_.empty();
}

size_t WaveDoneQueue::Count() const {
    std::lock_guard lock(mutex_);
    return notices_.size();
}

bool WaveDoneQueue::WaitForNotice(uint32_t milliseconds) {
    std::unique_lock lock(mutex_);
    // The predicate returns at once when a notice already waits and sees through spurious wakeups.
    return posted_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return !notices_.empty(); });
}

int WaveOutDevice::Prepare(WaveHeader& header) {
    header.prepared = true;
    return wave_result::kOk;
}

int WaveOutDevice::Unprepare(WaveHeader& header) {
    if (header.queued) return wave_result::kStillPlaying;
    header.prepared = false;
    return wave_result::kOk;
}

}  // namespace vardo::platform
