/*
 * Turns elapsed clock time into bytes pulled from a play queue, and answers the device calls
 * around it. Writes, pauses and resets go to the queue until Close succeeds; after that they
 * return kInvalidHandle. A driver calls PlayUntil with rising times, and the program's output gain
 * is read afresh on each call that plays something, so a SetVolume on the system reaches devices
 * already open.
 */
#include "platform/queued_wave_out.h"

#include "platform/output_gain.h"

namespace vardo::platform {

QueuedWaveOutDevice::QueuedWaveOutDevice(const WaveFormat& format, WaveDoneQueue& done, const MonotonicClock& clock)
    : queue_(format, done), clock_(clock), opened_us_(clock.NowMicroseconds()) {}

QueuedWaveOutDevice::~QueuedWaveOutDevice() = default;

int QueuedWaveOutDevice::Write(WaveHeader& header) {
    if (closed_) return wave_result::kInvalidHandle;
    return queue_.Write(header);
}

int QueuedWaveOutDevice::Reset() {
    if (closed_) return wave_result::kInvalidHandle;
    queue_.Reset(NowMilliseconds());
    return wave_result::kOk;
}

int QueuedWaveOutDevice::Pause() {
    if (closed_) return wave_result::kInvalidHandle;
    queue_.Pause();
    return wave_result::kOk;
}

int QueuedWaveOutDevice::Restart() {
    if (closed_) return wave_result::kInvalidHandle;
    queue_.Restart();
    return wave_result::kOk;
}

int QueuedWaveOutDevice::Close() {
    if (closed_) return wave_result::kInvalidHandle;
    // A refused close changes nothing: the device still accepts calls and can be closed later,
    // once the queue is empty.
    if (queue_.QueuedCount() > 0) return wave_result::kStillPlaying;
    closed_ = true;
    StopOutput();
    return wave_result::kOk;
}

// The start time and the byte count move together; a count left from the old start would hold back
// output until the new clock caught up with it.
void QueuedWaveOutDevice::RestartPlayClock() {
    opened_us_ = clock_.NowMicroseconds();
    played_bytes_ = 0;
}

void QueuedWaveOutDevice::PlayUntil(uint64_t now_us, std::vector<uint8_t>* sink) {
    const WaveFormat& format = queue_.Format();
    const uint32_t frame = format.BlockAlign() > 0 ? format.BlockAlign() : 1;
    if (now_us < opened_us_) return;
    // Counted from the start, not from the last call, so rounding never accumulates. At 22,050 Hz,
    // 10 ms gives 220 frames (220.5 cut) and 20 ms gives 441, so the second call plays 221.
    const uint64_t due_frames = (now_us - opened_us_) * format.rate / 1000000;
    const uint64_t due_bytes = due_frames * frame;
    if (due_bytes <= played_bytes_) return;
    const size_t count = static_cast<size_t>(due_bytes - played_bytes_);
    // The stamp is when the first byte of this stretch fell due, not the time of the call.
    const uint32_t start_ms = static_cast<uint32_t>(
        (opened_us_ + played_bytes_ * 1000000 / (format.BytesPerSecond() > 0 ? format.BytesPerSecond() : 1)) / 1000);
    scratch_.resize(count);
    queue_.Play(scratch_.data(), count, ProgramOutputGain(), start_ms);
    played_bytes_ = due_bytes;
    if (sink != nullptr) sink->insert(sink->end(), scratch_.begin(), scratch_.end());
}

int OneDeviceWaveOutSystem::GetCapabilities(uint16_t device_id, WaveCapabilities& capabilities) {
    if (!Knows(device_id)) return wave_result::kBadDeviceId;
    capabilities = kOneDeviceCapabilities;
    return wave_result::kOk;
}

int OneDeviceWaveOutSystem::Open(uint16_t device_id, const WaveFormat& format, WaveDoneQueue& done,
                                 std::unique_ptr<WaveOutDevice>& device) {
    if (!Knows(device_id)) return wave_result::kBadDeviceId;
    // OpenDevice relies on this check having passed.
    if (!WaveFormatFlag(format.rate, format.channels, format.bits)) return wave_result::kBadFormat;
    return OpenDevice(format, done, device);
}

int OneDeviceWaveOutSystem::GetVolume(uint16_t device_id, uint32_t& volume) {
    if (!Knows(device_id)) return wave_result::kBadDeviceId;
    volume = VolumeWordsOf(ProgramOutputGain());
    return wave_result::kOk;
}

int OneDeviceWaveOutSystem::SetVolume(uint16_t device_id, uint32_t volume) {
    if (!Knows(device_id)) return wave_result::kBadDeviceId;
    SetProgramOutputGain(GainOfVolumeWords(volume));
    return wave_result::kOk;
}

}  // namespace vardo::platform
