#pragma once
// The stream movie actor (class 22) plays a movie read from its stream while
// it plays: timed pictures (its frame track) and an optional sound track,
// which also drives the movie's clock while it plays. From the movie's frame
// table and the measured data rate it works out how much must have arrived
// before playing may start, and holds its stream's feed while reading is
// ahead of the next frame's deadline; pictures that come late are dropped.
// It reports start (33), end (16), stops (22, 32, 1) and failure (23) as
// actor events and its cues through the media-clock hook, and can spread its
// pictures over layers of its own (class 24) that lie in other stages or at
// other depths. Two table-driven machines run it: the play machine and the
// feed machine.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/actors/media/channel_claims.h"
#include "engine/actors/media/media_playback.h"
#include "engine/actors/media/movie_frame_track.h"
#include "engine/actors/stage/visual_actor.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/state_machine.h"
#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/streams/feed_listener.h"
#include "engine/runtime/title/device_channels.h"

namespace vardo {

class SoundStream;
class StreamFeed;
class StreamMovieActor;

// A layer of a stream movie: made by the movie from its data, never
// declared; it draws the movie's items of its key, at the movie's place.
class StreamMovieLayer final : public VisualActor {
public:
    static constexpr uint16_t kClassId = 24;

    StreamMovieLayer(StreamMovieActor& owner, int32_t key, int16_t number);
    // Leaves the owner's layers and its stage.
    ~StreamMovieLayer() override;

    uint16_t TypeId() const override { return kClassId; }
    void OnLoaded() override {}
    void HandleEvent(const ActorEvent&) override {}
    bool IsVisible() const override;
    void Draw(DrawContext& context, bool all) override;

    int32_t Key() const { return key_; }
    int16_t Number() const { return number_; }
    bool IsShown() const { return visible_; }
    // A change shows at once.
    void SetShown(bool shown);
    void Disown() { owner_ = nullptr; }

private:
    StreamMovieActor* owner_;
    int32_t key_;
    int16_t number_;
    bool visible_ = true;
};

// The movie's sound: its chunks, and the sound stream that plays them, whose
// notices go to the movie.
class MovieAudioTrack final : public ChunkHandler, public PlaybackClient {
public:
    explicit MovieAudioTrack(StreamMovieActor& owner);
    ~MovieAudioTrack() override;

    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;
    void Notify(int32_t what, int32_t detail) override;

    SoundStream& Stream() { return *stream_; }
    const SoundStream& Stream() const { return *stream_; }
    // Whether the movie has a sound: its format was read.
    bool HasSound() const;
    void FreePending() { pending_.reset(); }

private:
    StreamMovieActor& owner_;
    std::unique_ptr<uint8_t[]> pending_;
    std::unique_ptr<SoundStream> stream_;
};

class StreamMovieActor final : public VisualActor,
                               public ChannelHolder,
                               public IdleClient,
                               public ClockClient,
                               public ChunkHandler,
                               public FeedListener,
                               public MovieFrameTrack::Owner {
public:
    static constexpr uint16_t kClassId = 22;

    // Parameters.
    static constexpr uint16_t kStreamIdParameter = 26;
    static constexpr uint16_t kChunkIdParameter = 27;
    static constexpr uint16_t kShownParameter = 31;
    static constexpr uint16_t kIgnoredParameter = 33;
    static constexpr uint16_t kFormatParameter = 51;
    static constexpr uint16_t kPrefetchParameter = 52;
    static constexpr uint16_t kInstallParameter = 55;
    static constexpr uint16_t kOpacityParameter = 1500;
    static constexpr uint16_t kFrameChunkIdParameter = 1700;
    static constexpr uint16_t kSoundChunkIdParameter = 1701;
    static constexpr uint16_t kLayerParameter = 1708;

    // Script methods.
    static constexpr uint16_t kShowMethod = 202;
    static constexpr uint16_t kHideMethod = 203;
    static constexpr uint16_t kPlayMethod = 206;
    static constexpr uint16_t kStopMethod = 207;
    static constexpr uint16_t kPauseMethod = 208;
    static constexpr uint16_t kResumeMethod = 209;
    static constexpr uint16_t kSetOpacityMethod = 241;
    static constexpr uint16_t kSetLayerZMethod = 267;
    static constexpr uint16_t kLayerZMethod = 268;
    static constexpr uint16_t kVisibleMethod = 269;
    static constexpr uint16_t kRequestCopyMethod = 275;
    static constexpr uint16_t kCopyAvailableMethod = 276;
    static constexpr uint16_t kNothingMethod = 320;
    static constexpr uint16_t kBusyMethod = 372;
    static constexpr uint16_t kPausedMethod = 373;
    static constexpr uint16_t kLayerToStageMethod = 380;
    static constexpr uint16_t kLayerToRootMethod = 381;

    // Main chunk records.
    static constexpr int16_t kFrameTableRecord = 1704;
    static constexpr int16_t kFrameArrivedRecord = 1707;

    // The play machine's states and events; the events' argument is the
    // detail of a stop.
    enum PlayState : uint16_t {
        kStopped = 0,
        kPreparing = 1,
        kPlaying = 2,
        kPreparingPaused = 3,
        kPreparingResumed = 4,
        kReadyPaused = 5,
        kPlayingAfterReady = 6,
        kPaused = 7,
        kPlayingResumed = 8,
    };
    enum PlayEvent : uint16_t { kStopEvent = 0, kPlayEvent = 1, kReadyEvent = 2, kPauseEvent = 3, kResumeEvent = 4 };
    enum StopDetail : int32_t { kFailed = 1, kRestart = 2, kOnRequest = 3, kEnded = 4 };
    enum FeedState : uint16_t { kFeedClosed = 0, kFeedReading = 1, kFeedHeld = 2, kFeedReadingAgain = 3 };
    enum FeedEvent : uint16_t { kCloseFeed = 0, kOpenFeed = 1, kHoldFeed = 2, kReleaseFeed = 3 };

    static constexpr uint32_t kFeedBlockSize = 32768;

    StreamMovieActor(uint16_t id, LoadedContext* context);
    ~StreamMovieActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kClassId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // Registers the chunk handlers.
    void OnLoaded() override;
    // Joins its stage, unregisters the chunk handlers, shows the pictures of
    // time 0 and puts its layers into its stage.
    void Activate() override;
    void HandleEvent(const ActorEvent& event) override;

    bool IsVisible() const override;
    bool IsMouseEnabled() const override { return false; }
    void Draw(DrawContext& context, bool all) override;
    uint32_t KeyTest(uint16_t, uint32_t, HitResults&) override { return 0; }
    // The bounds are those of the shown pictures, at the movie's place.
    void UpdateBounds(int copy) override;
    // The layers take the movie's rectangle first.
    void Invalidate() override;

    // Plays an event through the play machine; one played by an action
    // waits in the machine's queue until that action is over.
    void Play(uint16_t event, int32_t detail = 0);

    // ChunkHandler: the main records.
    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;
    // ChannelHolder: another claimant takes a channel; the movie stops (22).
    int YieldChannel(int channel) override;
    // FeedListener: its own feed, to learn that it brings nothing more. A
    // stream that ends before the start frame has arrived never gets the
    // movie ready: it fails to start (23).
    void StreamOpened(uint16_t, uint32_t, uint32_t) override {}
    void BlockStarted(uint16_t, uint32_t) override {}
    void StreamEnded(uint16_t stream_id) override;
    void StreamClosed(uint16_t stream_id) override;
    // IdleClient: the frame track follows the clock once a pass.
    int Poll() override;
    // ClockClient: the feed and cue timers run on the movie clock.
    Time CurrentTime(uint32_t word) override;
    void TimerExpired(const TimerNotice& notice) override;
    // MovieFrameTrack::Owner.
    bool HasLayer(int32_t key) const override;
    StageActor* LayerStage(int32_t key) override;
    Point Origin() const override { return position_; }
    void RefreshBounds() override { UpdateBounds(0); }

    // The sound track's notices.
    void OnSoundNotice(int32_t what, int32_t detail);

    // The movie clock in seconds: the sound's position while the sound
    // drives it.
    double MovieTime();

    uint16_t PlayMachineState() const { return play_machine_.CurrentState(); }
    uint16_t FeedMachineState() const { return feed_machine_.CurrentState(); }
    uint16_t StreamId() const { return stream_id_; }
    bool IsShown() const { return shown_; }
    double Opacity() const { return opacity_; }
    bool IsPaused() const { return paused_; }
    bool IsFeedHeld() const { return feed_held_; }
    bool IsEndPending() const { return end_pending_; }
    bool IsAudioClock() const { return audio_clock_; }
    bool AllFramesReceived() const { return all_frames_received_; }
    int16_t FrameCount() const { return frame_count_; }
    double FrameSeconds() const { return frame_seconds_; }
    int16_t StartFrame() const { return start_frame_; }
    int16_t FramesReceived() const { return frames_received_; }
    double AvailableUntil() const { return available_until_; }
    const std::vector<double>& Deadlines() const { return deadlines_; }
    const PlaybackTiming& MovieClock() const { return clock_; }
    uint32_t RefresherToken() const { return refresher_token_; }
    bool HoldsChannel(int channel) const { return channels_.Holds(channel); }
    const StreamFeed* Feed() const { return feed_; }
    bool HasFeedTimer() const;
    MovieFrameTrack& FrameTrack() { return frame_track_; }
    MovieAudioTrack& AudioTrack() { return audio_track_; }
    const std::vector<StreamMovieLayer*>& Layers() const { return layers_; }
    StreamMovieLayer* LayerOfNumber(int32_t number) const;

    // The deadlines of the frame table and its start frame, for n frames of
    // `seconds` each, the sizes in bytes and the rate in bytes a second: the
    // movie time by which each frame must begin to arrive for every later
    // frame to be in time; the start frame, how many must have arrived
    // before playing starts. Empty for fewer than one frame.
    struct FramePlan {
        std::vector<double> deadlines;
        int16_t start_frame = 0;
    };
    static FramePlan PlanFrames(double seconds, const std::vector<int32_t>& sizes, double rate);
    // The measured data rate, or the context manager's ceiling when none was
    // measured or it is above the ceiling.
    static double DataRate();

private:
    friend class StreamMovieLayer;

    // The play machine's entry actions.
    void OnStopped(const MachineEvent& event);
    void OnPreparing(const MachineEvent& event);
    void OnPlaying(const MachineEvent& event);
    void OnPreparingPaused(const MachineEvent& event);
    void OnPreparingResumed(const MachineEvent& event);
    void OnReadyPaused(const MachineEvent& event);
    void OnPlayingAfterReady(const MachineEvent& event);
    void OnPaused(const MachineEvent& event);
    void OnPlayingResumed(const MachineEvent& event);
    // The feed machine's.
    void OnFeedClosed(const MachineEvent& event);
    void OnFeedReading(const MachineEvent& event);
    void OnFeedHeld(const MachineEvent& event);
    void OnFeedReadingAgain(const MachineEvent& event);

    void PlayFeed(uint16_t event);
    // What states 3 and 7, and 4 and 8, do for the feed.
    void PauseFeed();
    void ResumeFeed();
    // What states 2 and 5 share: the feed's pace, the idle client, the refresher.
    void EnterReady();
    void StartCues();
    void ReadFrameTable(DataReader& reader);
    void FrameArrived();
    void UpdateFeed();
    // The feed brings nothing more: a movie still waiting for its start
    // frame fails to start.
    void FeedGaveOut();
    void RegisterHandlers();
    void UnregisterHandlers();
    void PostEvent(uint32_t event_id);
    void ScheduleNextCue(double now);
    void CancelTimer(std::unique_ptr<TimerBinding>& timer);
    void RunCues();
    void SetIdleClient(bool added);
    void SetShown(bool shown);
    void SetOpacity(double opacity);

    std::unique_ptr<uint8_t[]> main_chunk_;
    uint16_t stream_id_ = 0;
    bool has_stream_ = false;
    bool handlers_registered_ = false;
    bool shown_ = true;
    double opacity_ = 1.0;
    MovieFrameTrack frame_track_;
    MovieAudioTrack audio_track_;
    PlaybackTiming clock_;
    bool all_frames_received_ = false;
    bool audio_clock_ = false;
    double available_until_ = 0.0;
    uint32_t refresher_token_ = 0;
    int16_t frame_count_ = 0;
    double frame_seconds_ = 0.0;
    std::vector<double> deadlines_;
    int16_t start_frame_ = 0;
    int16_t frames_received_ = 0;
    std::unique_ptr<TimerBinding> feed_timer_;
    std::unique_ptr<TimerBinding> cue_timer_;
    Time last_cue_time_ = Time(-1.0);
    StateMachine<StreamMovieActor> play_machine_;
    StateMachine<StreamMovieActor> feed_machine_;
    bool paused_ = false;
    bool feed_held_ = false;
    StreamFeed* feed_ = nullptr;
    std::vector<StreamMovieLayer*> layers_;  // owned
    bool prefetch_ = false;
    bool unavailable_ = false;
    bool end_pending_ = false;
    bool stop_while_pending_ = false;
    bool idle_client_added_ = false;
    ChannelClaims channels_;
    // The movie's place in its stage, from which its pictures are drawn.
    Point position_;
    // Shared with the cue pass, which learns from it that a handler it ran
    // destroyed the actor.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vardo
