/*
 * Copies queued buffers into an output block, reports each one as it is used up, and scales the
 * copied bytes by the gain. Write appends header pointers, Play consumes them from the front, and
 * Reset and CompleteOldest hand them back without copying. One mutex guards the deque, the pause
 * flag and the offset into the front header, which returns to 0 whenever that header leaves.
 * Notices are posted with this mutex held, so the wake function behind the done queue must not
 * call back into this object.
 */
#include "platform/wave_play_queue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vardo::platform {

void FillWithSilence(uint8_t* bytes, size_t size, uint16_t bits) {
    if (size > 0) std::memset(bytes, bits == 8 ? 0x80 : 0x00, size);
}

WavePlayQueue::WavePlayQueue(const WaveFormat& format, WaveDoneQueue& done) : format_(format), done_(done) {}

int WavePlayQueue::Write(WaveHeader& header) {
    if (!header.prepared) return wave_result::kUnprepared;
    std::lock_guard lock(mutex_);
    header.queued = true;
    queue_.push_back(&header);
    return wave_result::kOk;
}

void WavePlayQueue::Reset(uint32_t stamp_ms) {
    std::lock_guard lock(mutex_);
    for (WaveHeader* header : queue_) {
        // Cleared before the notice goes out: the receiver may unprepare the header as soon as it
        // takes the notice, and Unprepare refuses a queued one.
        header->queued = false;
        done_.Post(header, stamp_ms);
    }
    queue_.clear();
    offset_ = 0;
}

void WavePlayQueue::Pause() {
    std::lock_guard lock(mutex_);
    paused_ = true;
}

void WavePlayQueue::Restart() {
    std::lock_guard lock(mutex_);
    paused_ = false;
}

bool WavePlayQueue::IsPaused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

size_t WavePlayQueue::QueuedCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void WavePlayQueue::Play(uint8_t* out, size_t size, OutputGain gain, uint32_t start_ms) {
    std::lock_guard lock(mutex_);
    size_t filled = 0;
    const double ms_per_byte = format_.BytesPerSecond() > 0 ? 1000.0 / format_.BytesPerSecond() : 0.0;
    while (!paused_ && !queue_.empty()) {
        WaveHeader* header = queue_.front();
        const uint32_t left = header->length > offset_ ? header->length - offset_ : 0;
        const size_t take = std::min<size_t>(left, size - filled);
        if (take > 0) {
            std::memcpy(out + filled, header->data + offset_, take);
            filled += take;
            offset_ += static_cast<uint32_t>(take);
        }
        // The header stays in front and offset_ keeps its place, so the next call resumes in
        // mid-buffer. A buffer that ends exactly with the block has take == left and is handed
        // back now.
        if (take < left) break;  // the output is full
        queue_.pop_front();
        offset_ = 0;
        header->queued = false;
        // The count runs from the start of the block across buffers: at 22050 Hz mono 16-bit,
        // 44100 bytes a second, a buffer ending at byte 4410 is stamped start_ms + 100.
        done_.Post(header, start_ms + static_cast<uint32_t>(std::lround(static_cast<double>(filled) * ms_per_byte)));
    }
    FillWithSilence(out + filled, size - filled, format_.bits);
    ApplyGain(out, filled, gain);
}

bool WavePlayQueue::CompleteOldest(uint32_t stamp_ms) {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    WaveHeader* header = queue_.front();
    queue_.pop_front();
    offset_ = 0;
    header->queued = false;
    done_.Post(header, stamp_ms);
    return true;
}

void WavePlayQueue::ApplyGain(uint8_t* bytes, size_t size, OutputGain gain) const {
    if (gain.left == 1.0 && (format_.channels == 1 || gain.right == 1.0)) return;
    // A mono device follows the left channel's gain.
    const double gains[2] = {gain.left, format_.channels == 2 ? gain.right : gain.left};
    if (format_.bits == 8) {
        for (size_t i = 0; i < size; ++i) {
            // 8-bit samples are unsigned around 0x80: 0xC0 is +64, a gain of 0.5 makes it 32, and
            // it is stored as 0xA0.
            const double centred = (static_cast<int>(bytes[i]) - 0x80) * gains[i % format_.channels];
            bytes[i] = static_cast<uint8_t>(std::clamp<long>(std::lround(centred), -128, 127) + 0x80);
        }
        return;
    }
    for (size_t i = 0; i + 1 < size; i += 2) {
        const int16_t sample = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        // i / 2 is the sample number, so in stereo even samples take the left gain and odd ones
        // the right. The clamp below keeps gains above 1 from wrapping around.
        const long scaled = std::lround(sample * gains[(i / 2) % format_.channels]);
        const uint16_t word = static_cast<uint16_t>(std::clamp<long>(scaled, -32768, 32767));
        bytes[i] = static_cast<uint8_t>(word & 0xFF);
        bytes[i + 1] = static_cast<uint8_t>(word >> 8);
    }
}

}  // namespace vardo::platform
