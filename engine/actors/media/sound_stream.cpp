/*
 * Passes sound blocks to one wave channel and turns the channel's notices into a position and an
 * end. A block enters at AddBlock, is queued by FeedChannel and comes back in OnBufferPlayed,
 * which counts its samples and releases it. Pausing keeps the channel open, StopFromPause closes
 * it, and RestartAt followed by ResumePlayback opens it again from a given position. closing_
 * marks closings where returned buffers were not heard, and a channel_id_ of 0 means no channel.
 */
#include "engine/actors/media/sound_stream.h"

#include <algorithm>

#include "engine/devices/sound/wave_player.h"

namespace vardo {

std::unique_ptr<SoundStream> CreateSoundStream(PlaybackClient* client) {
    return std::make_unique<SoundStream>(client);
}

SoundStream::~SoundStream() {
    if (HasChannel()) StopPlayback();
    // Whatever the channel still holds comes back without ending anything.
    closing_ = true;
    channel_.Close();
}

int SoundStream::OpenChannel(uint16_t expected_buffers) {
    const uint16_t output_bits = GetOutputBits();
    // Output bits of 0 set no limit, and the sound keeps its own.
    const uint16_t bits = output_bits != 0 ? std::min(Bits(), output_bits) : Bits();
    return channel_.Open(channel_id_, SampleRate(), Channels(), bits, expected_buffers, this);
}

void SoundStream::FailStart() {
    channel_.Close();
    channel_id_ = 0;
    Notify(kNotifyReset, kFailedToStart);
}

void SoundStream::ReachEnd() {
    Freeze();
    channel_.Close();
    Notify(kNotifyReset, kReachedEnd);
    channel_id_ = 0;
}

void SoundStream::EndIfRanOut() {
    // A paused stream is not ended here even when its data has run out; the wait is for a buffer
    // heard while playing.
    if (!HasChannel() || closing_ || stream_state_ != kStreamPlaying) return;
    if (!AllBlocksReceived() && !data_ended_) return;
    // The data being complete is not enough: blocks not yet queued and buffers still in the
    // channel have to be gone too.
    if (HasBlockWaiting() || channel_.PendingCount() != 0 || channel_.PlayedListCount() != 0) return;
    ReachEnd();
}

void SoundStream::DataEnded() {
    data_ended_ = true;
    EndIfRanOut();
}

void SoundStream::StartPlayback() {
    stream_state_ = kStreamPlaying;
    // Each start forgets an earlier DataEnded, so the client has to call it after the start.
    data_ended_ = false;
    queued_samples_ = 0;
    played_samples_ = 0;
    // 16 bits and two channels make 4 bytes a frame. The minimum of 1 keeps the later divisions
    // from dividing by zero.
    frame_bytes_ = static_cast<uint16_t>(std::max(1, Bits() / 8 * Channels()));
    const uint16_t output_bits = GetOutputBits();
    // A 16-bit sound on an 8-bit output gives 2: its buffers are queued at half their length. An
    // 8-bit sound gives 1.
    length_divisor_ = Bits() == 8 || output_bits == 0 ? 1 : static_cast<uint16_t>(std::max(1, Bits() / output_bits));
    const int opened = OpenChannel(BlockCount());
    const int played = opened == 0 ? channel_.Play() : 1;
    if (opened != 0 || played != 0) {
        FailStart();
        return;
    }
    first_mix_ = false;
    // Sent before feeding, so the client hears of the start before an end that feeding may bring.
    Notify(kNotifyPlaying, 0);
    FeedChannel();
    EndIfRanOut();
}

void SoundStream::FeedChannel() {
    // A block heard meanwhile may end the sound and close the channel.
    while (HasChannel()) {
        uint8_t* data = nullptr;
        uint32_t length = 0;
        uint16_t order_code = kBigEndianCode;
        if (NextBlock(data, length, order_code) != 0) break;
        // A block the channel refuses is passed over and not counted as queued.
        if (channel_.QueueBuffer(data, length / length_divisor_) != 0) continue;
        queued_samples_ += length / frame_bytes_;
        SetBounds(played_samples_, queued_samples_);
        // True when this buffer is the only one not yet played, so it starts now. Later buffers
        // are marked in OnBufferPlayed, as the one before them ends.
        if (channel_.ReceivedCount() == channel_.PlayedCount() + 1) MarkBlockStarted(played_samples_);
    }
}

void SoundStream::AddBlock(uint8_t* data, uint32_t length, uint16_t order_code) {
    // Conversion does not wait for a channel, so blocks that come before the start are ready to
    // queue.
    ConvertSamples(data, length, order_code);
    if (HasChannel()) FeedChannel();
}

void SoundStream::OnBufferPlayed(uint32_t, const uint8_t* data, uint32_t length, uint32_t end_time_ms) {
    // What comes back while the stream closes its channel itself was dropped
    // unheard: it moves neither the position nor the bounds.
    if (closing_) {
        ReleaseBlock(data);
        return;
    }
    first_mix_values_[0] = first_mix_values_[1] = 0;
    // The divisor undoes the shortening: a 44100-byte block of 16-bit mono queued as 22050 bytes
    // counts as 22050 * 2 / 2 = 22050 samples, just what was added when it was queued. The product
    // is taken in 64 bits so it cannot overflow.
    played_samples_ += static_cast<uint32_t>(static_cast<uint64_t>(length) * length_divisor_ / frame_bytes_);
    if (channel_.ReceivedCount() > channel_.PlayedCount()) MarkBlockStarted(played_samples_);
    const uint32_t now = WaveClockMilliseconds();
    // The notice can come late: with an end at 1000 ms and the clock at 1040, the position is
    // posted as 40 ms old.
    PostPositionAgo(played_samples_, now > end_time_ms ? now - end_time_ms : 0);
    SetBounds(played_samples_, queued_samples_);
    // Compared before the release, while the pointer still names a held block.
    const bool was_final = data == FinalBlock();
    // Freed here: nothing below touches the data again.
    ReleaseBlock(data);
    if (was_final) {
        ReachEnd();
        return;
    }
    EndIfRanOut();
}

void SoundStream::OnMixed(uint32_t, uint32_t first, uint32_t second) {
    // The values of the first mix are kept until a start or restart clears the flag; later mixes
    // just unfreeze the position.
    if (!first_mix_) {
        first_mix_values_[0] = first;
        first_mix_values_[1] = second;
        first_mix_ = true;
    }
    Unfreeze();
}

void SoundStream::OnPaused(uint32_t) { Freeze(); }

void SoundStream::PausePlayback() {
    if (stream_state_ == kStreamPaused) return;
    const bool was_playing = stream_state_ == kStreamPlaying || !HasChannel();
    stream_state_ = kStreamPaused;
    const int stopped = channel_.Stop();
    // Freezes at once, without waiting for the channel's own notice.
    if (was_playing) OnPaused(channel_id_);
    if (stopped == 0) Notify(kNotifyPaused, 0);
}

void SoundStream::StopFromPause() {
    if (stream_state_ != kStreamPaused) return;
    stream_state_ = kStreamStopped;
    // Buffers handed back during this closing were not heard, so they must not move the position.
    closing_ = true;
    channel_.Close();
    closing_ = false;
    channel_id_ = 0;
    Freeze();
    Notify(kNotifyStopped, 0);
}

void SoundStream::RestartAt(uint16_t block_index, uint32_t sample_position) {
    if (stream_state_ != kStreamStopped) return;
    stream_state_ = kStreamPaused;
    data_ended_ = false;
    // Both counts begin at the restart position, so the bounds go on from there and not from 0.
    queued_samples_ = played_samples_ = sample_position;
    // With 10 blocks and a restart at index 4, 6 buffers are expected.
    const uint16_t expected = static_cast<uint16_t>(BlockCount() - block_index);
    // Opened, playing and stopped at once: the channel takes its buffers
    // but is not heard until the resume.
    int result = OpenChannel(expected);
    if (result == 0) result = channel_.Play();
    if (result == 0) result = channel_.Stop();
    if (result != 0) {
        FailStart();
        return;
    }
    first_mix_ = false;
    Notify(kNotifyRepositioned, 0);
    FeedChannel();
}

void SoundStream::ResumePlayback() {
    if (stream_state_ != kStreamPaused) return;
    stream_state_ = kStreamPlaying;
    if (channel_.Resume() == 0) Notify(kNotifyPlaying, 0);
}

void SoundStream::StopPlayback() {
    if (stream_state_ == kNeverStarted) return;
    // A stopped stream has closed its channel already, but it still reports kStoppedOnRequest
    // below; that is how stopping a paused sound reaches its client.
    if (stream_state_ != kStreamStopped) {
        closing_ = true;
        channel_.Close();
        closing_ = false;
    }
    stream_state_ = kStreamPlaying;
    Freeze();
    Notify(kNotifyReset, kStoppedOnRequest);
    channel_.Close();
    channel_id_ = 0;
}

}  // namespace vardo
