#pragma once
// The sound actor (class 5) plays one sound of the title. Its ADPCM or PCM
// blocks arrive as chunks, either in its context's own stream or from a
// stream of its own that it opens and reads at playing speed (one second of
// sound a second) while it plays. It runs the script handlers of its events
// and of the time cues inside the sound (event 5 handlers, by the sound's
// position), claims the device channels so exclusive sounds stop each
// other, and reports start (31), end (15), failure (21) and stops (20, 30)
// as actor events, and its cues through the media-clock hook.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/actors/media/channel_claims.h"
#include "engine/actors/media/media_playback.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/streams/feed_listener.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/device_channels.h"

namespace vardo {

class SoundStream;
class StreamFeed;

class SoundActor final : public Actor,
                         public ChunkHandler,
                         public ChannelHolder,
                         public PlaybackClient,
                         public ClockClient,
                         public FeedListener {
public:
    static constexpr uint16_t kClassId = 5;

    // Parameters.
    static constexpr uint16_t kStreamIdParameter = 26;
    static constexpr uint16_t kChunkIdParameter = 27;
    static constexpr uint16_t kKeepDataParameter = 33;
    static constexpr uint16_t kFormatParameter = 51;
    static constexpr uint16_t kCacheParameter = 52;
    static constexpr uint16_t kInstallParameter = 55;

    // Script methods.
    static constexpr uint16_t kPlayMethod = 206;
    static constexpr uint16_t kStopMethod = 207;
    static constexpr uint16_t kPauseMethod = 208;
    static constexpr uint16_t kResumeMethod = 209;
    static constexpr uint16_t kRequestCopyMethod = 275;
    static constexpr uint16_t kCopyAvailableMethod = 276;
    static constexpr uint16_t kBusyMethod = 372;
    static constexpr uint16_t kPausedMethod = 373;

    // Device channels.
    static constexpr int kStreamChannel = 1;
    static constexpr int kSoundChannel = 2;

    enum PlayState : int32_t { kStopped = 1, kPlaying = 2, kPaused = 3 };
    enum DataMode : int32_t { kKeptInMemory = 0, kNormal = 1, kCopiedFirst = 2 };

    SoundActor(uint16_t id, LoadedContext* context);
    ~SoundActor() override;

    static std::unique_ptr<Actor> Create(uint16_t id, LoadedContext* context);

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kClassId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    void OnLoaded() override;
    void HandleEvent(const ActorEvent& event) override;

    void Play();
    void Stop(int32_t argument);
    void Pause();
    void Resume(int32_t flag);

    // ChunkHandler: the sound's blocks.
    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;
    // ChannelHolder: stops and gives the channel up.
    int YieldChannel(int channel) override;
    // PlaybackClient.
    void Notify(int32_t what, int32_t detail) override;
    // ClockClient: the cue timer runs on the sound's position.
    Time CurrentTime(uint32_t word) override;
    void TimerExpired(const TimerNotice& notice) override;
    // FeedListener: the feed that brings its blocks, to learn when they stop.
    void StreamOpened(uint16_t stream_id, uint32_t end_position, uint32_t block_size) override;
    void BlockStarted(uint16_t stream_id, uint32_t block_number) override;
    void StreamEnded(uint16_t stream_id) override;
    void StreamClosed(uint16_t stream_id) override;

    int32_t GetPlayState() const { return play_state_; }
    int32_t GetDataMode() const { return data_mode_; }
    uint16_t StreamId() const { return stream_id_; }
    bool HasOwnStream() const { return has_stream_; }
    bool IsHandlerRegistered() const { return handler_registered_; }
    bool IsFeedOpen() const { return feed_ != nullptr; }
    const StreamFeed* Feed() const { return feed_; }
    bool HoldsChannel(int channel) const;
    bool IsUnavailable() const { return unavailable_; }
    bool IsEndPending() const { return end_pending_; }
    Time LastCueTime() const { return last_cue_time_; }
    SoundStream& Stream() { return *stream_; }
    const SoundStream& Stream() const { return *stream_; }

private:
    // Claims a device channel (granted when there are no device channels);
    // false when refused.
    bool ClaimChannel(int channel);
    void ReleaseChannel(int channel);
    // A channel claim was refused: nothing plays and 21 is posted.
    void RefuseStart();
    void RegisterHandler();
    void UnregisterHandler();
    void OpenFeed(uint32_t stream_position);
    void CloseData();
    // Follows the feed that can still bring its blocks: its own, or the
    // context's while it loads; with none, its blocks are all it will have.
    void FollowDataSource();
    // No further block can come: the sound ends once the rest is heard.
    void DataRanOut();
    void PostEvent(uint32_t event_id);
    void ScheduleNextCue(Time now);
    void CancelCueTimer();
    void CompleteDataRequestNow();

    uint16_t stream_id_ = 0;
    bool has_stream_ = false;
    bool handler_registered_ = false;
    std::unique_ptr<SoundStream> stream_;
    ChannelClaims channels_;
    std::unique_ptr<uint8_t[]> pending_chunk_;
    int32_t data_mode_ = kNormal;
    int32_t play_state_ = kStopped;
    int32_t stop_argument_ = 0;
    std::unique_ptr<TimerBinding> cue_timer_;
    Time last_cue_time_ = Time(-1.0);
    StreamFeed* feed_ = nullptr;
    bool unavailable_ = false;
    bool end_pending_ = false;
    bool stop_while_pending_ = false;
    // Shared with the cue pass, which learns from it that a handler it ran
    // destroyed the actor.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vardo
