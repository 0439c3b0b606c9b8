/*
 * Plays a movie while it is still being read. One state machine runs the play states and a second
 * one opens, holds and closes the feed, and both act through the handlers that run on entering a
 * state. Main records bring the frame table and count arrived frames, while pictures and sound
 * blocks go to two tracks with chunk ids of their own. The table yields a latest reading time for
 * each frame, which decides when playing may start and when the feed can rest. During play, the
 * idle pass shows frames by the sound's position or the movie clock. Each stop clears the run's
 * state and queues an event, and script handlers run when that event is handled.
 */
#include "engine/actors/media/stream_movie_actor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actors/media/cue_handlers.h"
#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/opacity.h"
#include "engine/actors/media/sound_stream.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/shell/install_check.h"
#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/streams/data_rate_meter.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/data_request.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"

namespace vardo {

namespace {

constexpr uint32_t kFeedTimerWord = 0;
constexpr uint32_t kCueTimerWord = 1;
constexpr int kStreamChannel = 1;
constexpr int kSoundChannel = 2;

// The play machine: one row per state, one column per event (stop, play,
// ready, pause, resume).
constexpr int32_t kPlayCells[9 * 5] = {
    -2, 1,  -1, -2, -2,  // 0 stopped
    0,  -2, 2,  3,  -2,  // 1 preparing
    0,  -2, -1, 7,  -2,  // 2 playing
    0,  -2, 5,  -2, 4,   // 3 preparing paused
    0,  -2, 2,  3,  -2,  // 4 preparing resumed
    0,  -2, -1, -2, 6,   // 5 ready paused
    0,  -2, -1, 7,  -2,  // 6 playing after ready
    0,  -2, -1, -2, 8,   // 7 paused
    0,  -2, -1, 7,  -2,  // 8 playing resumed
};
// The feed machine: close, open, pause, resume.
constexpr int32_t kFeedCells[4 * 4] = {
    -2, 1,  -1, -1,  // 0 closed
    0,  -1, 2,  -1,  // 1 reading
    0,  -1, -1, 3,   // 2 held
    0,  -1, 2,  -1,  // 3 reading again
};

// One table serves every movie. The row is the current state, the column the event, and a cell of
// 0 or more the next state; negative cells move nowhere. A pause during preparing goes 1 to 3, the
// ready event then 3 to 5, and the resume 5 to 6. The rows must keep the order of the handler list
// in the movie's constructor.
const TransitionTable& PlayTable() {
    static const TransitionTable table(9, 5, kPlayCells);
    return table;
}

// Opening goes 0 to 1, holding 1 to 2, releasing 2 to 3, and a further hold 3 to 2 again. Closing
// a closed feed moves nowhere, which OnStopped relies on when UpdateFeed has closed the feed
// already.
const TransitionTable& FeedTable() {
    static const TransitionTable table(4, 4, kFeedCells);
    return table;
}

// The movie's machines ignore what cannot happen as what is ignored.
void NothingHappens(StreamMovieActor&, const MachineEvent&) {}

// A plain event without an argument counts as detail 0.
int32_t DetailOf(const MachineEvent& event) {
    const auto* with_detail = dynamic_cast<const MachineEventArg*>(&event);
    return with_detail != nullptr ? with_detail->Argument() : 0;
}

double SystemNow() { return platform::SystemClock().NowSeconds(); }

// Without a check object the data counts as not installed.
bool DataIsInstalled() {
    const PreInstalledDataCheck* check = PreInstalledDataCheck::Instance();
    return check != nullptr && check->IsInstalled() != 0;
}

uint32_t PlayFeedRate() {
    const ContextManager* manager = ContextManager::Instance();
    return manager != nullptr ? manager->PlayFeedRate() : ContextManager::kDefaultPlayFeedRate;
}

uint32_t PreloadFeedRate() {
    const ContextManager* manager = ContextManager::Instance();
    return manager != nullptr ? manager->PreloadFeedRate() : ContextManager::kDefaultPreloadFeedRate;
}

// The first four events are those HandleEvent answers by clearing end_pending_. OnStopped
// therefore sets that flag for them and not for kMovieStoppedOther; a new stop event has to be
// added on both sides.
uint32_t StopEventOf(int32_t detail) {
    switch (detail) {
        case StreamMovieActor::kEnded: return kMovieEnded;
        case StreamMovieActor::kRestart: return kMovieStoppedByRestart;
        case StreamMovieActor::kFailed: return kMovieFailedToStart;
        case StreamMovieActor::kOnRequest: return kMovieStoppedOnRequest;
        default: return kMovieStoppedOther;
    }
}

}  // namespace

// ---- Layers ----

StreamMovieLayer::StreamMovieLayer(StreamMovieActor& owner, int32_t key, int16_t number)
    : VisualActor(owner.Id(), owner.Context()), owner_(&owner), key_(key), number_(number) {}

StreamMovieLayer::~StreamMovieLayer() {
    LeaveStage();
    // The owner's destructor takes a layer off the list and disowns it before deleting it, so the
    // layer touches the list only when it goes before its movie.
    if (owner_ != nullptr) std::erase(owner_->layers_, this);
}

bool StreamMovieLayer::IsVisible() const { return visible_ && owner_ != nullptr && owner_->IsVisible(); }

void StreamMovieLayer::Draw(DrawContext& context, bool) {
    // The layer has no picture of its own: the movie's frame track draws the part with this key,
    // at the layer's own origin but with the movie's opacity.
    if (owner_ != nullptr) owner_->frame_track_.Draw(context, owner_->opacity_, Bounds().Origin(), key_);
}

void StreamMovieLayer::SetShown(bool shown) { ChangeShown(visible_, shown); }

// ---- The sound track ----

MovieAudioTrack::MovieAudioTrack(StreamMovieActor& owner) : owner_(owner), stream_(CreateSoundStream(this)) {
    stream_->SetKeepBlocks(false);
}

MovieAudioTrack::~MovieAudioTrack() {
    // Nothing the stream does while it goes reaches the movie.
    stream_->DetachClient();
}

// Both a format and at least one block are needed; a format alone is no sound.
bool MovieAudioTrack::HasSound() const { return stream_->GetPlayState() != MediaPlayback::kNoFormat && stream_->BlockCount() > 0; }

int MovieAudioTrack::BeginChunk(uint8_t*& body, uint32_t size) {
    // Failure to allocate becomes the answer 1 rather than an exception, and a chunk of size 0
    // still gets a buffer of one byte.
    pending_.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (pending_ == nullptr) return 1;
    body = pending_.get();
    return 0;
}

void MovieAudioTrack::ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) {
    if (pending_ == nullptr || pending_.get() != body) return;
    // The sound stream takes over the buffer, so the EndChunk that follows finds nothing to free.
    stream_->OnBlock(std::move(pending_), size, info.order_code, 0);
}

void MovieAudioTrack::EndChunk(uint8_t*, uint32_t) { pending_.reset(); }

void MovieAudioTrack::Notify(int32_t what, int32_t detail) { owner_.OnSoundNotice(what, detail); }

// ---- The movie ----

StreamMovieActor::StreamMovieActor(uint16_t id, LoadedContext* context)
    : VisualActor(id, context),
      frame_track_(*this),
      audio_track_(*this),
      play_machine_(*this,
                    {&StreamMovieActor::OnStopped, &StreamMovieActor::OnPreparing, &StreamMovieActor::OnPlaying,
                     &StreamMovieActor::OnPreparingPaused, &StreamMovieActor::OnPreparingResumed,
                     &StreamMovieActor::OnReadyPaused, &StreamMovieActor::OnPlayingAfterReady,
                     &StreamMovieActor::OnPaused, &StreamMovieActor::OnPlayingResumed},
                    PlayTable(), NothingHappens),
      feed_machine_(*this,
                    {&StreamMovieActor::OnFeedClosed, &StreamMovieActor::OnFeedReading, &StreamMovieActor::OnFeedHeld,
                     &StreamMovieActor::OnFeedReadingAgain},
                    FeedTable(), NothingHappens),
      channels_(*this) {}

StreamMovieActor::~StreamMovieActor() {
    *alive_ = false;
    // In the stopped state this event has no transition and OnStopped does not run. The steps
    // below therefore clean up on their own, and each does nothing when its work is already done.
    Play(kStopEvent, kOnRequest);
    UnregisterHandlers();
    CancelTimer(feed_timer_);
    CancelTimer(cue_timer_);
    SetIdleClient(false);
    // A feed left open (the machine could not close it) goes with the movie.
    if (feed_ != nullptr) {
        feed_->Listeners().Unsubscribe(this);
        if (StreamRegistry* registry = StreamRegistry::Instance()) registry->CloseFeed(feed_);
        feed_ = nullptr;
    }
    channels_.Release(kStreamChannel);
    channels_.Release(kSoundChannel);
    while (!layers_.empty()) {
        StreamMovieLayer* layer = layers_.back();
        // Taken off the list first, because the movie owns its layers and no entry may point to a
        // deleted one.
        layers_.pop_back();
        layer->Disown();
        delete layer;
    }
    LeaveStage();
}

// ---- Parameters ----

void StreamMovieActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kStreamIdParameter: {
            int16_t id = 0;
            reader.ReadInt16(id);
            if (reader.HasError()) return;
            stream_id_ = static_cast<uint16_t>(id);
            // Without a stream id the movie opens no feed, and the steps that hold, release or
            // time the feed are skipped.
            has_stream_ = true;
            return;
        }
        case kChunkIdParameter:
        case kFrameChunkIdParameter:
        case kSoundChunkIdParameter: {
            FourCC id;
            reader.ReadFourCC(id);
            if (reader.HasError()) return;
            // The casts give the three branches one common type, so a single call can set the id
            // on the movie, the frame track or the sound track.
            ChunkHandler& handler = parameter_id == kChunkIdParameter        ? static_cast<ChunkHandler&>(*this)
                                    : parameter_id == kFrameChunkIdParameter ? static_cast<ChunkHandler&>(frame_track_)
                                                                             : static_cast<ChunkHandler&>(audio_track_);
            handler.SetChunkId(id);
            return;
        }
        case kShownParameter:
        case kIgnoredParameter:
        case kPrefetchParameter:
        case kInstallParameter: {
            uint8_t byte = 0;
            reader.ReadByte(byte);
            if (reader.HasError()) return;
            if (parameter_id == kShownParameter) shown_ = byte != 0;
            if (parameter_id == kPrefetchParameter && byte == 1) prefetch_ = true;
            // The byte matters only when the data is not installed: 0 makes each attempt to play
            // fail in OnPreparing, 2 asks for a local copy as kPrefetchParameter does with 1, and
            // other values change nothing.
            if (parameter_id == kInstallParameter && !DataIsInstalled()) {
                if (byte == 0) unavailable_ = true;
                if (byte == 2) prefetch_ = true;
            }
            return;
        }
        case kFormatParameter: audio_track_.Stream().ReadFormat(reader); return;
        case kOpacityParameter: {
            double opacity = 1.0;
            reader.ReadDouble(opacity);
            if (!reader.HasError()) SetOpacity(opacity);
            return;
        }
        case kLayerParameter: {
            int32_t key = 0;
            int16_t number = 0;
            uint16_t z = 0;
            reader.ReadInt32(key).ReadInt16(number).ReadUInt16(z);
            if (reader.HasError()) return;
            auto* layer = new StreamMovieLayer(*this, key, number);
            layer->SetZ(Coordinate(z));
            layer->SetRect(RequestedRect());
            // The list owns the layer from here on; the movie's destructor deletes it.
            layers_.push_back(layer);
            return;
        }
        default: VisualActor::ReadParameter(reader, parameter_id); return;
    }
}

// Chunks are taken from loading until activation, and after that only from OnPreparing to
// OnStopped.
void StreamMovieActor::OnLoaded() { RegisterHandlers(); }

void StreamMovieActor::Activate() {
    VisualActor::Activate();
    UnregisterHandlers();
    frame_track_.Update(0);
    if (StageActor* stage = Parent()) {
        // The loop goes over a copy, so a change to layers_ made inside a call cannot invalidate
        // the iterator.
        for (StreamMovieLayer* layer : std::vector<StreamMovieLayer*>(layers_)) {
            layer->Activate();
            stage->AddChild(layer);
        }
    }
}

// The three handlers come and go together under one flag, so repeated calls from loading,
// preparing and stopping stay balanced.
void StreamMovieActor::RegisterHandlers() {
    if (handlers_registered_) return;
    RegisterChunkHandler(this);
    RegisterChunkHandler(&frame_track_);
    RegisterChunkHandler(&audio_track_);
    handlers_registered_ = true;
}

void StreamMovieActor::UnregisterHandlers() {
    if (!handlers_registered_) return;
    UnregisterChunkHandler(this);
    UnregisterChunkHandler(&frame_track_);
    UnregisterChunkHandler(&audio_track_);
    handlers_registered_ = false;
}

// ---- Methods ----

StreamMovieLayer* StreamMovieActor::LayerOfNumber(int32_t number) const {
    // Scripts name a layer by its number, while the frame track knows it by its key. If two layers
    // carry one number, the first one read is found.
    for (StreamMovieLayer* layer : layers_) {
        if (layer->Number() == number) return layer;
    }
    return nullptr;
}

void StreamMovieActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                                    const ScriptValue* arguments) {
    // The first switch only sorts: the listed methods do nothing and leave the result alone while
    // the movie is inactive, and the rest go to the base class. A method added below must be
    // listed here too.
    switch (method_id) {
        case kShowMethod:
        case kHideMethod:
        case kPlayMethod:
        case kStopMethod:
        case kPauseMethod:
        case kResumeMethod:
        case kSetOpacityMethod:
        case kSetLayerZMethod:
        case kLayerZMethod:
        case kVisibleMethod:
        case kRequestCopyMethod:
        case kCopyAvailableMethod:
        case kNothingMethod:
        case kBusyMethod:
        case kPausedMethod:
        case kLayerToStageMethod:
        case kLayerToRootMethod:
            if (!IsActive()) return;
            break;
        default: VisualActor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
    const MethodArguments args(argument_count, arguments);
    StreamMovieLayer* const layer = args.Has(1) ? LayerOfNumber(args.Id(0)) : nullptr;
    switch (method_id) {
        case kShowMethod:
        case kHideMethod:
            // Without an argument the whole movie is shown or hidden, with one only that layer; a
            // number that no layer has changes nothing.
            if (!args.Has(1)) {
                SetShown(method_id == kShowMethod);
            } else if (layer != nullptr) {
                layer->SetShown(method_id == kShowMethod);
            }
            return;
        case kPlayMethod:
            // Each running state ignores the play event, so the movie must be stopped first. From
            // the stopped state this stop does nothing and posts no event.
            Play(kStopEvent, kRestart);
            Play(kPlayEvent);
            return;
        case kStopMethod:
            // After its own end the movie is already in state 0 and the machine ignores the stop,
            // while the end event may still be queued. The flag makes HandleEvent report that end
            // as kMovieStoppedOnRequest.
            if (end_pending_) stop_while_pending_ = true;
            Play(kStopEvent, kOnRequest);
            return;
        case kPauseMethod: Play(kPauseEvent); return;
        case kResumeMethod: Play(kResumeEvent); return;
        case kSetOpacityMethod:
            if (args.Has(1)) SetOpacity(args.Number(0));
            return;
        case kSetLayerZMethod:
            if (layer != nullptr) layer->SetZ(Coordinate(args.Integer(1)));
            return;
        case kLayerZMethod:
            if (layer != nullptr) result.SetFloat(layer->Z().value);
            return;
        // Answers by the shown flag and the opacity alone; unlike IsVisible it does not ask
        // whether a frame is there to draw.
        case kVisibleMethod: result.SetFloat(shown_ && opacity_ != 0.0 ? 1.0 : 0.0); return;
        case kRequestCopyMethod:
            if (!prefetch_) return;
            // Once RequestData answers true, prefetch_ is cleared and opening the feed does not
            // ask again. If it answers false but a copy is available, the movie reads that copy
            // from its next opening on.
            if (RequestData(stream_id_)) {
                prefetch_ = false;
            } else if (Data().IsCopyAvailable()) {
                stream_id_ = Data().CopyStreamId();
            }
            return;
        case kCopyAvailableMethod: {
            // A copy being written reads as far as it has come, so it counts.
            const DataRequest::State state = Data().GetState();
            result.SetFloat(state == DataRequest::kCopyAvailable || state == DataRequest::kDone ? 1.0 : 0.0);
            return;
        }
        case kBusyMethod:
            // The machine reaches state 0 before its stop event is handled, so the pending event
            // counts as busy until the handlers are due.
            result.SetFloat(PlayMachineState() != kStopped || end_pending_ ? 1.0 : 0.0);
            return;
        case kPausedMethod: result.SetFloat(paused_ ? 1.0 : 0.0); return;
        case kLayerToStageMethod:
        case kLayerToRootMethod: {
            if (layer == nullptr) return;
            TitleDictionary* dictionary = TitleDictionary::Instance();
            Actor* named = dictionary != nullptr ? dictionary->GetActor(static_cast<uint16_t>(args.Id(1))) : nullptr;
            auto* stage = dynamic_cast<StageActor*>(named);
            if (stage == nullptr) return;
            if (method_id == kLayerToStageMethod) {
                stage->AddChild(layer);
            } else if (layer->Parent() == stage) {
                if (MouseRouter* router = MouseRouter::Instance()) router->Root().AddChild(layer);
            }
            return;
        }
        default: return;
    }
}

void StreamMovieActor::SetShown(bool shown) { ChangeShown(shown_, shown); }

void StreamMovieActor::SetOpacity(double opacity) { ChangeShown(opacity_, ClampedOpacity(opacity)); }

// ---- Drawing ----

bool StreamMovieActor::IsVisible() const { return shown_ && opacity_ != 0.0 && frame_track_.ShowsSomething(); }

void StreamMovieActor::Draw(DrawContext& context, bool) { frame_track_.Draw(context, opacity_, position_, 0); }

void StreamMovieActor::UpdateBounds(int copy) {
    VisualActor::UpdateBounds(copy);
    // The origin is kept before the frame track's rectangle replaces the bounds, because Draw
    // needs the movie's own position and that rectangle may start elsewhere.
    position_ = Bounds().Origin();
    SetBounds(frame_track_.GetBounds(position_));
}

void StreamMovieActor::Invalidate() {
    // The layers follow the movie's requested rectangle here, before the movie itself is
    // invalidated.
    for (StreamMovieLayer* layer : std::vector<StreamMovieLayer*>(layers_)) layer->SetRect(RequestedRect());
    VisualActor::Invalidate();
}

bool StreamMovieActor::HasLayer(int32_t key) const {
    return std::any_of(layers_.begin(), layers_.end(), [key](const StreamMovieLayer* layer) { return layer->Key() == key; });
}

// Key 0 stands for the movie itself, so its stage is the movie's parent. A key without a layer
// gives null.
StageActor* StreamMovieActor::LayerStage(int32_t key) {
    if (key == 0) return Parent();
    for (StreamMovieLayer* layer : layers_) {
        if (layer->Key() == key) return layer->Parent();
    }
    return nullptr;
}

// ---- The machines ----

void StreamMovieActor::Play(uint16_t event, int32_t detail) {
    // State handlers may call Play themselves, as OnPreparing does when it fails. When the
    // outermost call returns, the movie can be several states further on, so callers must look
    // again at anything they read before it.
    play_machine_.PostEvent(MachineEventArg(event, detail));
    play_machine_.RunUntilEmpty();
}

void StreamMovieActor::PlayFeed(uint16_t event) {
    feed_machine_.PostEvent(MachineEvent(event));
    feed_machine_.RunUntilEmpty();
}

void StreamMovieActor::OnStopped(const MachineEvent& event) {
    const int32_t detail = DetailOf(event);
    // The feed closes before the buffers and tables below are cleared, so the stream brings no
    // more data for them.
    if (has_stream_) PlayFeed(kCloseFeed);
    UnregisterHandlers();
    main_chunk_.reset();
    audio_track_.FreePending();
    // The frame table goes as a whole: nothing reads past it after the stop.
    deadlines_.clear();
    frame_count_ = 0;
    start_frame_ = 0;
    frames_received_ = 0;
    audio_track_.Stream().StopNow();
    CancelTimer(cue_timer_);
    clock_.Reset();
    all_frames_received_ = false;
    available_until_ = 0.0;
    paused_ = false;
    channels_.Release(kSoundChannel);
    frame_track_.Reset();
    frame_track_.Update(0);
    const uint32_t stop_event = StopEventOf(detail);
    PostEvent(stop_event);
    // Set for each stop event that HandleEvent will clear again, so the movie counts as busy until
    // the scripts have been told.
    if (stop_event != kMovieStoppedOther) end_pending_ = true;
    // The refresher resumes through the queue, after the stop has been seen.
    if (StageRefresher* refresher = StageRefresher::Instance()) {
        // A token still held from OnPreparing is used again; otherwise refreshing is suspended
        // now, so that the queued event has a token to carry.
        if (refresher_token_ == 0) refresher_token_ = refresher->Suspend();
        if (EventLoop* loop = EventLoop::Instance()) {
            loop->PostEvent(IntEvent(kMovieRedraw, static_cast<int32_t>(refresher_token_)));
        }
    }
    // The queued event carries the token now; dropping it here keeps the next run from resuming
    // with it.
    refresher_token_ = 0;
    SetIdleClient(false);
    audio_clock_ = false;
}

void StreamMovieActor::OnPreparing(const MachineEvent&) {
    if (unavailable_) {
        Play(kStopEvent, kFailed);
        return;
    }
    frame_count_ = 0;
    frame_seconds_ = 0.0;
    start_frame_ = 0;
    frames_received_ = 0;
    // Only the holder of the sound channel may prepare. OnStopped gives the channel back, whatever
    // ended the run.
    if (!channels_.Claim(kSoundChannel)) {
        Play(kStopEvent, kFailed);
        return;
    }
    StageRefresher* refresher = StageRefresher::Instance();
    // With no picture to show yet, the stage stops refreshing until EnterReady, so it is not
    // redrawn without a first frame.
    if (!frame_track_.ShowsSomething() && refresher_token_ == 0 && refresher != nullptr) {
        refresher_token_ = refresher->Suspend();
    }
    frame_track_.RecomputeBounds();
    clock_.Init(SystemNow());
    // A movie without a sound has nothing else to drive its clock.
    audio_clock_ = audio_track_.HasSound();
    // The handlers must be registered before the feed opens, or its first chunks would find nobody
    // to take them.
    RegisterHandlers();
    paused_ = false;
    if (has_stream_) {
        feed_held_ = false;
        PlayFeed(kOpenFeed);
    }
}

// Shared by a start and by a movie that gets ready while paused. The feed changes from the preload
// rate to the play rate, and the idle pass begins to call Poll. The refresher resumes only if its
// token is still this movie's; the token is forgotten in either case.
void StreamMovieActor::EnterReady() {
    if (feed_ != nullptr && has_stream_) feed_->SetRate(PlayFeedRate());
    SetIdleClient(true);
    StageRefresher* refresher = StageRefresher::Instance();
    if (refresher != nullptr && refresher_token_ != 0 && refresher->Token() == refresher_token_) {
        refresher->Resume(refresher_token_);
    }
    refresher_token_ = 0;
}

void StreamMovieActor::StartCues() {
    // A start before 0 lets a cue at time 0.0 still count as ahead.
    last_cue_time_ = Time(-1.0);
    ScheduleNextCue(0.0);
}

void StreamMovieActor::OnPlaying(const MachineEvent&) {
    // Queued before the sound starts, because a sound that fails to start stops the movie, and the
    // failure event then has to come after this one.
    PostEvent(kMovieStartedPlaying);
    EnterReady();
    audio_track_.Stream().Start();
    clock_.Unfreeze(SystemNow());
    StartCues();
}

// Two things can hold the feed: a pause, in paused_, and a good lead, in feed_held_. The machine
// is told to hold only by the first of them and to release only when neither is left. If the feed
// timer runs out during a pause, it clears feed_held_ and leaves the release to ResumeFeed.
void StreamMovieActor::PauseFeed() {
    if (paused_) return;
    paused_ = true;
    if (has_stream_ && feed_ != nullptr && !feed_held_) PlayFeed(kHoldFeed);
}

void StreamMovieActor::ResumeFeed() {
    if (!paused_) return;
    paused_ = false;
    if (has_stream_ && feed_ != nullptr && !feed_held_) PlayFeed(kReleaseFeed);
}

void StreamMovieActor::OnPreparingPaused(const MachineEvent&) { PauseFeed(); }

void StreamMovieActor::OnPaused(const MachineEvent&) {
    audio_track_.Stream().Pause();
    // The clock stops along with the sound, so the pause does not count as movie time;
    // OnPlayingResumed lets both go on.
    clock_.Freeze(SystemNow());
    PauseFeed();
}

void StreamMovieActor::OnPreparingResumed(const MachineEvent&) { ResumeFeed(); }

void StreamMovieActor::OnPlayingResumed(const MachineEvent&) {
    audio_track_.Stream().Resume();
    clock_.Unfreeze(SystemNow());
    ResumeFeed();
}

// The start frame came during a pause. The feed rate and the idle pass change now, but sound,
// clock and cues wait for OnPlayingAfterReady.
void StreamMovieActor::OnReadyPaused(const MachineEvent&) { EnterReady(); }

void StreamMovieActor::OnPlayingAfterReady(const MachineEvent&) {
    PostEvent(kMovieStartedPlaying);
    audio_track_.Stream().Start();
    clock_.Unfreeze(SystemNow());
    // Its cues run as a movie's that never paused.
    StartCues();
    ResumeFeed();
}

void StreamMovieActor::OnFeedClosed(const MachineEvent&) {
    if (feed_ != nullptr) {
        // The pointer is cleared and the subscription ended before the feed closes, so a notice
        // sent by the closing cannot come back into FeedGaveOut.
        StreamFeed* feed = feed_;
        feed_ = nullptr;
        feed->Listeners().Unsubscribe(this);
        if (StreamRegistry* registry = StreamRegistry::Instance()) registry->CloseFeed(feed);
    }
    channels_.Release(kStreamChannel);
    CancelTimer(feed_timer_);
}

void StreamMovieActor::OnFeedReading(const MachineEvent&) {
    // Failing to get the channel stops the whole movie, not just its feed.
    if (!channels_.Claim(kStreamChannel)) {
        Play(kStopEvent, kFailed);
        return;
    }
    // This has to come before OpenFeed, because it can change stream_id_ to that of a local copy.
    if (prefetch_ && Data().GetState() == DataRequest::kNoRequest) {
        if (!RequestData(stream_id_) && Data().IsCopyAvailable()) stream_id_ = Data().CopyStreamId();
    }
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr) return;
    feed_ = registry->OpenFeed(stream_id_, 0, kFeedBlockSize);
    // Subscribed before Start, so an end of the stream during the first reads is not missed.
    feed_->Listeners().Subscribe(this);
    // The preload rate applies until EnterReady sets the play rate.
    if (has_stream_) feed_->SetRate(PreloadFeedRate());
    PumpAudio(AudioPump::kEngineMilliseconds);
    feed_->Start();
}

void StreamMovieActor::OnFeedHeld(const MachineEvent&) {
    if (feed_ != nullptr) feed_->Pause();
}

void StreamMovieActor::OnFeedReadingAgain(const MachineEvent&) {
    if (feed_ != nullptr) feed_->Start();
}

// ---- Main records ----

int StreamMovieActor::BeginChunk(uint8_t*& body, uint32_t size) {
    main_chunk_.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (main_chunk_ == nullptr) return 1;
    body = main_chunk_.get();
    return 0;
}

void StreamMovieActor::ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) {
    if (main_chunk_ == nullptr || main_chunk_.get() != body) return;
    DataReader reader(body, size, info.order_code);
    int16_t record = 0;
    reader.ReadInt16(record);
    if (reader.HasError()) return;
    // Other record types are ignored. A bad frame table stops the movie and OnStopped frees
    // main_chunk_, so the reader must not be used after this call; the record number is a local
    // and can still be compared.
    if (record == kFrameTableRecord) ReadFrameTable(reader);
    if (record == kFrameArrivedRecord) FrameArrived();
}

void StreamMovieActor::EndChunk(uint8_t*, uint32_t) { main_chunk_.reset(); }

// Gives PlanFrames a divisor above 0. The test for the ceiling is written so that not-a-number
// fails it too. With a ceiling of 300000, a measured rate of 150000 is used as it is, while 0 or
// 450000 gives 300000.
double StreamMovieActor::DataRate() {
    const ContextManager* manager = ContextManager::Instance();
    double ceiling = manager != nullptr ? manager->DataRateCeiling() : ContextManager::kDefaultDataRateCeiling;
    if (!(ceiling > 0.0)) ceiling = ContextManager::kDefaultDataRateCeiling;
    const DataRateMeter* meter = DataRateMeter::Instance();
    const double rate = meter != nullptr ? meter->Rate() : 0.0;
    return rate > 0.0 && rate <= ceiling ? rate : ceiling;
}

// Works back from the last frame to the latest time at which reading each frame may begin. Frame i
// must be in by (i - 1.5) frame times, and also before the next frame's reading has to begin. Four
// frames of 500 bytes at 1000 bytes a second and 1 second a frame get deadlines of -2, -1, 0 and
// 1. Frame 2 is the first that can wait until time 0, so the start frame is 1.
StreamMovieActor::FramePlan StreamMovieActor::PlanFrames(double seconds, const std::vector<int32_t>& sizes, double rate) {
    FramePlan plan;
    const size_t n = sizes.size();
    if (n < 1) return plan;
    plan.deadlines.resize(n);
    double end = (static_cast<double>(n) - 2.5) * seconds;
    plan.deadlines[n - 1] = end - sizes[n - 1] / rate;
    for (size_t i = n - 1; i-- > 0;) {
        end -= seconds;
        plan.deadlines[i] = std::min(plan.deadlines[i + 1], end) - sizes[i] / rate;
    }
    // If no later frame can wait until time 0, the movie starts only when its last frame has
    // arrived. A single frame gives start frame 0.
    plan.start_frame = static_cast<int16_t>(n - 1);
    for (size_t i = 1; i < n; ++i) {
        if (plan.deadlines[i] >= 0.0) {
            plan.start_frame = static_cast<int16_t>(i - 1);
            break;
        }
    }
    return plan;
}

void StreamMovieActor::ReadFrameTable(DataReader& reader) {
    int16_t count = 0;
    double seconds = 0.0;
    reader.ReadInt16(count).ReadDouble(seconds);
    std::vector<int32_t> sizes;
    // The list grows only as entries are really read, so a large count in a short record ends at
    // the first failed read.
    for (int16_t i = 0; i < count && !reader.HasError(); ++i) {
        int32_t size = 0;
        reader.ReadInt32(size);
        sizes.push_back(size);
    }
    // A table without frames, cut short or of no usable duration never
    // gets the movie ready: it fails to start.
    if (reader.HasError() || count < 1 || !std::isfinite(seconds) || seconds < 0.0) {
        Play(kStopEvent, kFailed);
        return;
    }
    FramePlan plan = PlanFrames(seconds, sizes, DataRate());
    frame_count_ = count;
    frame_seconds_ = seconds;
    deadlines_ = std::move(plan.deadlines);
    start_frame_ = plan.start_frame;
    // A second table may be shorter than the first, and the count of arrivals must not pass its
    // end.
    frames_received_ = std::min(frames_received_, frame_count_);
}

void StreamMovieActor::FrameArrived() {
    // Arrivals past the table change nothing.
    if (frame_count_ < 1 || frames_received_ >= frame_count_) return;
    // Tested before the count goes up, so frames_received_ is the index of the frame that just
    // arrived: with start frame 1 the second arrival makes the movie ready.
    if (frames_received_ == start_frame_) {
        Play(kReadyEvent);
        // A sound that cannot start stops the movie inside the ready, which
        // takes its frame table with it: this arrival is over.
        if (frame_count_ < 1) return;
    }
    ++frames_received_;
    UpdateFeed();
    if (frames_received_ < frame_count_) {
        // Until the last frame, each arrival adds one frame time: three frames of 0.1 seconds
        // allow 0.3. The last one takes the frame track's real end instead, turned from
        // milliseconds into seconds.
        available_until_ += frame_seconds_;
    } else {
        available_until_ = static_cast<double>(frame_track_.LastEnd()) * 0.001;
        all_frames_received_ = true;
    }
    // The movie clock is bounded by what has arrived; Poll compares its last reported time with
    // this upper bound to find the end.
    clock_.SetBounds(0.0, available_until_);
}

void StreamMovieActor::UpdateFeed() {
    // No resting before the start frame is in, since the movie is still waiting for it. The next
    // test closes the feed after the last frame and keeps the index into deadlines_ in range.
    if (!has_stream_ || frame_count_ < 1 || frames_received_ <= start_frame_) return;
    if (frames_received_ >= frame_count_) {
        PlayFeed(kCloseFeed);
        return;
    }
    // The count of arrivals is also the index of the next frame to read. If its deadline is 3.0
    // and the movie is at 2.2, the feed rests for 0.8 seconds, and then TimerExpired releases it.
    const double lead = deadlines_[static_cast<size_t>(frames_received_)] - MovieTime();
    if (!(lead > 0.0)) return;
    if (!feed_held_) {
        feed_held_ = true;
        if (!paused_) PlayFeed(kHoldFeed);
    }
    Clock* clock = Clock::Instance();
    if (clock == nullptr) return;
    if (feed_timer_ == nullptr) feed_timer_ = std::make_unique<TimerBinding>(this, kFeedTimerWord, 0);
    clock->AddTimer(feed_timer_.get(), Time(lead));
}

void StreamMovieActor::StreamEnded(uint16_t) { FeedGaveOut(); }

void StreamMovieActor::StreamClosed(uint16_t) { FeedGaveOut(); }

// A stream that ends before the start frame would leave the movie preparing for ever, so that is a
// failed start. In the playing and paused states the notice changes nothing.
void StreamMovieActor::FeedGaveOut() {
    const uint16_t state = PlayMachineState();
    const bool preparing = state == kPreparing || state == kPreparingPaused || state == kPreparingResumed;
    const bool start_frame_arrived = frame_count_ > 0 && frames_received_ > start_frame_;
    if (preparing && !start_frame_arrived) Play(kStopEvent, kFailed);
}

// ---- The clock, the idle pass and the cues ----

double StreamMovieActor::MovieTime() {
    // Reading the time also has an effect: while the sound leads, each call stores its position in
    // the movie clock, so the clock can carry on from there once audio_clock_ is cleared.
    const double now = SystemNow();
    if (!audio_clock_) return clock_.Position(now);
    const double position = audio_track_.Stream().GetPosition();
    // Where the movie clock takes over when the sound ends.
    clock_.base = position;
    clock_.base_clock = now;
    return position;
}

Time StreamMovieActor::CurrentTime(uint32_t) { return Time(MovieTime()); }

bool StreamMovieActor::HasFeedTimer() const {
    const vardo::Clock* clock = vardo::Clock::Instance();
    return clock != nullptr && feed_timer_ != nullptr && clock->TimerOf(feed_timer_.get()) != nullptr;
}

int StreamMovieActor::Poll() {
    if (paused_) return 1;
    const double t = MovieTime();
    // The time becomes whole milliseconds less one, and 0 stays 0: 0.5 seconds gives 499.
    int64_t ms = t > 0.0 ? SaturatingCast<int64_t>(t * 1000.0) : 0;
    if (ms != 0) --ms;
    bool late = false;
    if (!deadlines_.empty() && frames_received_ < frame_count_) {
        const int32_t next = frames_received_ + 1;
        // Looks one frame past the next to be read: once that frame's reading should have begun,
        // the stream is behind. After the last frame the bound is the end time PlanFrames starts
        // from, so 10 frames of 0.1 seconds give 0.75.
        const double deadline = next < frame_count_ ? deadlines_[static_cast<size_t>(next)]
                                                    : (static_cast<double>(frame_count_) - 2.5) * frame_seconds_;
        late = t >= deadline;
    }
    int answer = 1;
    // A late movie only advances its frame track and answers 2. Otherwise the answer is 0 when
    // Update reports a change and 1 when it does not.
    if (late) {
        frame_track_.Advance(ms);
        answer = 2;
    } else {
        answer = frame_track_.Update(ms) ? 0 : 1;
    }
    // A movie led by its sound cannot end here; the sound's end clears audio_clock_ first, and the
    // pictures then run out on the movie clock. The flag is cleared before the stop so that the
    // end is found once.
    if (!audio_clock_ && all_frames_received_ && clock_.last_reported >= clock_.upper) {
        all_frames_received_ = false;
        Play(kStopEvent, kEnded);
    }
    return answer;
}

// The flag follows what the pump was really told: without a pump it stays as it was, and a later
// call tries again.
void StreamMovieActor::SetIdleClient(bool added) {
    if (added == idle_client_added_) return;
    MessagePump* pump = MessagePump::Instance();
    if (pump == nullptr) return;
    if (added) {
        pump->AddIdleClient(this);
    } else {
        pump->RemoveIdleClient(this);
    }
    idle_client_added_ = added;
}

void StreamMovieActor::OnSoundNotice(int32_t what, int32_t detail) {
    if (what != MediaPlayback::kNotifyReset) return;
    // A failed sound stops the movie, while one that reaches its end only hands the time over to
    // the movie clock.
    if (detail == MediaPlayback::kFailedToStart) Play(kStopEvent, kFailed);
    if (detail == MediaPlayback::kReachedEnd) audio_clock_ = false;
}

void StreamMovieActor::ScheduleNextCue(double now) {
    const std::optional<Time> next = NextCueTime(Handlers(), last_cue_time_);
    vardo::Clock* clock = vardo::Clock::Instance();
    if (!next || clock == nullptr) return;
    if (cue_timer_ == nullptr) cue_timer_ = std::make_unique<TimerBinding>(this, kCueTimerWord, 0);
    const double delay = next->seconds - now;
    // A cue that is already due gets a delay of 0 rather than a negative one.
    clock->AddTimer(cue_timer_.get(), Time(delay > 0.0 ? delay : 0.0));
}

void StreamMovieActor::CancelTimer(std::unique_ptr<TimerBinding>& timer) {
    if (timer == nullptr) return;
    // Taken off the clock before the binding is freed, because the clock was given its address.
    RemoveClockTimer(timer.get());
    timer.reset();
}

void StreamMovieActor::RunCues() {
    const Time now(MovieTime());
    // A cue handler may destroy the movie, so after a false answer no member may be touched.
    if (!RunDueCues(*this, last_cue_time_, now, alive_)) return;
    CancelTimer(cue_timer_);
    ScheduleNextCue(now.seconds);
}

void StreamMovieActor::TimerExpired(const TimerNotice& notice) {
    // Both timers end here and are told apart by their word: cues first, and the rest is the end
    // of a feed rest.
    if (notice.Word() == kCueTimerWord) {
        RunCues();
        return;
    }
    if (!has_stream_ || !feed_held_) return;
    feed_held_ = false;
    // During a pause only the flag is cleared, and ResumeFeed releases the feed later.
    if (!paused_) PlayFeed(kReleaseFeed);
}

// ---- Events and channels ----

void StreamMovieActor::PostEvent(uint32_t event_id) {
    if (EventLoop* loop = EventLoop::Instance()) loop->PostEvent(ActorEvent(Id(), Serial(), event_id));
}

void StreamMovieActor::HandleEvent(const ActorEvent& event) {
    uint32_t event_id = event.EventId();
    switch (event_id) {
        case kMovieEnded:
            // Every cue left is skipped.
            if (const std::optional<Time> last = LastCueTime(Handlers())) last_cue_time_ = *last;
            end_pending_ = false;
            if (stop_while_pending_) {
                stop_while_pending_ = false;
                // The script stopped the movie while its end was still queued, so the handlers see
                // a stop on request instead of an end.
                event_id = kMovieStoppedOnRequest;
            }
            break;
        case kMovieStoppedByRestart:
        case kMovieFailedToStart:
        case kMovieStoppedOnRequest:
            end_pending_ = false;
            stop_while_pending_ = false;
            break;
        case kDataCopyFailedEvent:
            // Reset gives the stream id to go on with after the failed copy, and clearing
            // prefetch_ keeps the next opening from asking again.
            stream_id_ = Data().Reset();
            prefetch_ = false;
            break;
        case kDataCopyCompleteEvent: Data().MarkDone(); break;
        case kDataCopyStartedEvent: stream_id_ = Data().TakeCopyStreamId(); break;
        default: break;
    }
    // Events without a case above reach the script's handlers too, under the id that may have been
    // changed here.
    Handlers().RunAll(static_cast<uint16_t>(event_id), event.Argument());
}

int StreamMovieActor::YieldChannel(int) {
    // Giving up either channel ends the whole run: the stop releases the sound channel and closes
    // the feed, which releases the stream channel.
    Play(kStopEvent, kRestart);
    return 0;
}

}  // namespace vardo
