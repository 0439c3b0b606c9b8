#pragma once
// The media playback that plays through the wave player: it owns one sound
// channel, feeds it the blocks as they are read, and follows the channel's
// notices (a buffer heard, the first mix, a pause) to keep the position and
// to end the sound when its last block has been heard. The sound actor and
// the stream movie's sound track each have one.

#include <cstdint>
#include <memory>

#include "engine/actors/media/media_playback.h"
#include "engine/devices/sound/sound_channel.h"

namespace vardo {

class SoundStream final : public MediaPlayback, public SoundChannelListener {
public:
    enum StreamState : int32_t {
        kNeverStarted = 0,
        kStreamPlaying = 1,
        kStreamPaused = 2,   // channel stopped but open
        kStreamStopped = 3,  // channel closed, position kept
    };

    explicit SoundStream(PlaybackClient* client) : MediaPlayback(client) {}
    // Stops a stream that still has a channel.
    ~SoundStream() override;

    bool HasChannel() const override { return channel_id_ != 0; }
    void StartPlayback() override;
    void PausePlayback() override;
    void StopFromPause() override;
    void RestartAt(uint16_t block_index, uint32_t sample_position) override;
    void ResumePlayback() override;
    void StopPlayback() override;
    void AddBlock(uint8_t* data, uint32_t length, uint16_t order_code) override;
    // No further block will come for this start: once the channel has heard
    // what it holds, the sound ends as at its last block, even when the
    // format record promised more.
    void DataEnded();

    void OnBufferPlayed(uint32_t channel_id, const uint8_t* data, uint32_t length, uint32_t end_time_ms) override;
    void OnMixed(uint32_t channel_id, uint32_t first, uint32_t second) override;
    void OnPaused(uint32_t channel_id) override;

    int32_t GetStreamState() const { return stream_state_; }
    uint32_t QueuedSamples() const { return queued_samples_; }
    uint32_t PlayedSamples() const { return played_samples_; }
    bool WasMixed() const { return first_mix_; }
    const SoundChannel& Channel() const { return channel_; }

private:
    // Hands every waiting block to the channel.
    void FeedChannel();
    // At the smaller of the sound's and the output's bits.
    int OpenChannel(uint16_t expected_buffers);
    // A start that failed leaves no channel open.
    void FailStart();
    // The end of the sound, as its last block is heard.
    void ReachEnd();
    // Ends the sound when every block it can have has been heard: all the
    // format record declares (none for a count of 0), or all its data gave.
    void EndIfRanOut();

    SoundChannel channel_;
    uint32_t channel_id_ = 0;
    uint32_t queued_samples_ = 0;
    uint32_t played_samples_ = 0;
    uint16_t frame_bytes_ = 1;
    uint16_t length_divisor_ = 1;
    bool closing_ = false;
    bool data_ended_ = false;
    int32_t stream_state_ = kNeverStarted;
    bool first_mix_ = false;
    uint32_t first_mix_values_[2] = {0, 0};
};

std::unique_ptr<SoundStream> CreateSoundStream(PlaybackClient* client);

}  // namespace vardo
