/*
 * Turns script calls, arriving blocks and timer notices into the playing of one sound. Play and
 * Resume claim the channels, open a feed if the sound has its own stream, and start the
 * SoundStream; chunks pass from BeginChunk through ChunkComplete into it. The stream answers
 * through Notify, the one place where play_state_ changes, so code that starts it must look at the
 * state again afterwards. Notify posts events, and HandleEvent settles the pending flags before it
 * runs the script handlers. Cues run from TimerExpired, by the stream's position.
 */
#include "engine/actors/media/sound_actor.h"

#include <new>

#include "engine/actors/media/cue_handlers.h"
#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/media/sound_stream.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/install_check.h"
#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/data_request.h"

namespace vardo {

namespace {

constexpr uint32_t kCueTimerWord = 5;

// Without a check object the data counts as not installed.
bool DataIsInstalled() {
    const PreInstalledDataCheck* check = PreInstalledDataCheck::Instance();
    return check != nullptr && check->IsInstalled() != 0;
}

}  // namespace

SoundActor::SoundActor(uint16_t id, LoadedContext* context)
    : Actor(id, context), stream_(CreateSoundStream(this)), channels_(*this) {}

std::unique_ptr<Actor> SoundActor::Create(uint16_t id, LoadedContext* context) {
    return std::make_unique<SoundActor>(id, context);
}

// alive_ goes false first, so a cue pass whose handler is destroying the actor finds out before it
// touches a member again. The sound is stopped while the stream can still notify, which lets
// Notify do its usual clearing up.
SoundActor::~SoundActor() {
    *alive_ = false;
    if (play_state_ == kPlaying && stream_->HasChannel()) Stop(0);
    CloseData();
    CancelCueTimer();
    // Nothing the stream does while it goes reaches this actor.
    stream_->DetachClient();
    stream_.reset();
    // A claim left behind would be asked to yield after the actor is gone.
    ReleaseChannel(kSoundChannel);
    ReleaseChannel(kStreamChannel);
}

// ---- Parameters ----

void SoundActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kStreamIdParameter: {
            int16_t id = 0;
            reader.ReadInt16(id);
            stream_id_ = static_cast<uint16_t>(id);
            // The parameter's presence decides this, not its value: a stream id of 0 is still a
            // stream of its own.
            has_stream_ = true;
            return;
        }
        case kChunkIdParameter: {
            FourCC id;
            reader.ReadFourCC(id);
            // A failed read leaves the chunk id as it was.
            if (!reader.HasError()) SetChunkId(id);
            return;
        }
        case kKeepDataParameter: {
            uint8_t flag = 1;
            reader.ReadByte(flag);
            // A flag of 0 changes the data mode too; other values leave the mode alone. The mode
            // is shared with the cache and install parameters, so the one read last wins.
            if (flag == 0) {
                stream_->SetKeepBlocks(true);
                data_mode_ = kKeptInMemory;
            } else {
                stream_->SetKeepBlocks(false);
            }
            return;
        }
        case kFormatParameter: stream_->ReadFormat(reader); return;
        case kCacheParameter: {
            uint8_t flag = 0;
            reader.ReadByte(flag);
            if (flag == 1) data_mode_ = kCopiedFirst;
            return;
        }
        case kInstallParameter: {
            uint8_t mode = 1;
            reader.ReadByte(mode);
            // Installed data makes the mode irrelevant. Otherwise 0 rules the sound out, 2 asks
            // for a copy first, and other values change nothing.
            if (DataIsInstalled()) return;
            if (mode == 0) unavailable_ = true;
            if (mode == 2) data_mode_ = kCopiedFirst;
            return;
        }
        default: Actor::ReadParameter(reader, parameter_id); return;
    }
}

// For a sound without its own stream this is the sole registration. One with a stream registers in
// Play and Resume, just before its feed opens.
void SoundActor::OnLoaded() {
    // Its chunks come in the context's stream.
    if (!has_stream_) RegisterHandler();
}

// ---- Methods ----

void SoundActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                              const ScriptValue* arguments) {
    // The actor's own methods do nothing while it is inactive and leave the result untouched;
    // other ids go to the base class whether it is active or not.
    switch (method_id) {
        case kPlayMethod:
        case kStopMethod:
        case kPauseMethod:
        case kResumeMethod:
        case kRequestCopyMethod:
        case kCopyAvailableMethod:
        case kBusyMethod:
        case kPausedMethod:
            if (!IsActive()) return;
            break;
        default: Actor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
    switch (method_id) {
        case kPlayMethod: Play(); break;
        case kStopMethod:
            // The sound may be over while its end event still waits. Stop then finds nothing to
            // stop, so this flag makes HandleEvent run the kSoundStopped handlers in place of the
            // kSoundEnded ones.
            if (end_pending_) stop_while_pending_ = true;
            Stop(0);
            break;
        case kPauseMethod: Pause(); break;
        case kResumeMethod: Resume(MethodArguments(argument_count, arguments).Flag(0) ? 1 : 0); break;
        case kRequestCopyMethod:
            if (data_mode_ != kCopiedFirst) break;
            // With the request made, the mode drops to kNormal so that OpenFeed does not ask
            // again; the stream id changes later, on kDataCopyStartedEvent. Otherwise a copy that
            // is already there is taken at once.
            if (RequestData(stream_id_)) {
                data_mode_ = kNormal;
            } else {
                CompleteDataRequestNow();
            }
            break;
        case kCopyAvailableMethod: {
            // A copy being written reads as far as it has come, so it counts.
            const DataRequest::State state = Data().GetState();
            result.SetFloat(state == DataRequest::kCopyAvailable || state == DataRequest::kDone ? 1.0 : 0.0);
            break;
        }
        // A sound that has ended stays busy until its end event is handled, so a script that polls
        // does not see it finish before its handlers have run.
        case kBusyMethod:
            result.SetFloat(play_state_ == kPlaying || play_state_ == kPaused || end_pending_ ? 1.0 : 0.0);
            break;
        case kPausedMethod: result.SetFloat(play_state_ == kPaused ? 1.0 : 0.0); break;
        default: break;
    }
}

// Without a copy the id stays, and the sound is read from the stream it already names.
void SoundActor::CompleteDataRequestNow() {
    if (Data().IsCopyAvailable()) stream_id_ = Data().CopyStreamId();
}

// ---- Playing ----

void SoundActor::Play() {
    if (unavailable_) {
        PostEvent(kSoundFailedToStart);
        return;
    }
    if (!IsActive()) return;
    // The argument 1 makes this stop report kSoundStoppedByRestart. It has to come before the
    // claims, because Notify releases the sound channel.
    if (play_state_ == kPlaying || play_state_ == kPaused) Stop(1);
    // The sound channel is claimed first, so when the stream channel is refused, RefuseStart has
    // just that one to give back.
    if (!ClaimChannel(kSoundChannel) || (has_stream_ && !ClaimChannel(kStreamChannel))) {
        RefuseStart();
        return;
    }
    if (has_stream_) {
        // The handler is registered before the feed opens, so the first chunk already finds it.
        RegisterHandler();
        OpenFeed(0);
        // Without a stream registry there is no feed. The stream is started all the same, and
        // FollowDataSource then tells it that no data will come.
        if (feed_ != nullptr) feed_->Start();
    }
    stream_->Start();
    // A start that failed, or a sound with nothing to play, is over already.
    if (play_state_ != kPlaying) return;
    // The time before 0 keeps a cue at 0 seconds ahead of the sound, so it still runs.
    last_cue_time_ = Time(-1.0);
    ScheduleNextCue(Time(0.0));
    FollowDataSource();
}

void SoundActor::RefuseStart() {
    // A channel held by one that will not give it up: the sound cannot
    // start, and says so, or whoever waits for its end would wait for ever.
    ReleaseChannel(kSoundChannel);
    PostEvent(kSoundFailedToStart);
}

void SoundActor::Stop(int32_t argument) {
    if (play_state_ != kPlaying && play_state_ != kPaused) return;
    // Stored before StopNow, because Notify reads it to choose the event and then clears it.
    stop_argument_ = argument;
    stream_->StopNow();
}

void SoundActor::Pause() {
    if (play_state_ != kPlaying) return;
    // The feed is closed rather than held: Resume opens a new one at the block where the sound
    // stopped. This also gives back the stream channel.
    CloseData();
    stream_->Pause();
    // Pausing leaves the device channel open; this second step closes it and brings
    // kNotifyStopped, on which the actor becomes kPaused.
    stream_->Stop();
    ReleaseChannel(kSoundChannel);
}

void SoundActor::Resume(int32_t flag) {
    if (play_state_ != kPaused) {
        // With nothing paused, a flag of 1 plays from the beginning, and that includes restarting
        // a sound that is playing now.
        if (flag == 1) Play();
        return;
    }
    if (!has_stream_ && stream_->ListedBlocks() == 0) {
        // Its blocks went when it stopped and no stream of its own brings
        // them again: it ends, rather than playing nothing for ever.
        stream_->Notify(MediaPlayback::kNotifyReset, MediaPlayback::kReachedEnd);
        return;
    }
    // A refused claim posts no event, unlike in Play, and the sound stays paused.
    if (!ClaimChannel(kSoundChannel)) return;
    if (has_stream_) {
        if (!ClaimChannel(kStreamChannel)) return;
        RegisterHandler();
        OpenFeed(stream_->CurrentBlockPosition());
    }
    // Restart fills a channel that is not yet heard, and Resume then lets it sound, so the two
    // must stay in this order.
    stream_->Restart();
    stream_->Resume();
    // A failed restart has already come back through Notify, which closed the feed and set
    // kStopped; hence the checks here and on the next line.
    if (has_stream_ && feed_ != nullptr) feed_->Start();
    if (play_state_ == kPlaying) FollowDataSource();
}

void SoundActor::Notify(int32_t what, int32_t detail) {
    switch (what) {
        case MediaPlayback::kNotifyReset: {
            // The state is set before the clearing up, so nothing called from here takes the sound
            // for a playing one.
            play_state_ = kStopped;
            CancelCueTimer();
            CloseData();
            ReleaseChannel(kSoundChannel);
            uint32_t event = 0;
            if (detail == MediaPlayback::kFailedToStart) event = kSoundFailedToStart;
            if (detail == MediaPlayback::kReachedEnd) event = kSoundEnded;
            if (detail == MediaPlayback::kStoppedOnRequest) {
                event = stop_argument_ == 1 ? kSoundStoppedByRestart : kSoundStopped;
            }
            if (event != 0) {
                PostEvent(event);
                // Holds until HandleEvent has the event, and keeps kBusyMethod at 1 meanwhile.
                end_pending_ = true;
            }
            break;
        }
        case MediaPlayback::kNotifyPlaying:
            // Playing after a pause is no new start, so kSoundStarted is posted just when coming
            // from kStopped.
            if (play_state_ == kStopped) PostEvent(kSoundStarted);
            play_state_ = kPlaying;
            break;
        case MediaPlayback::kNotifyStopped: play_state_ = kPaused; break;
        default: break;
    }
    // Each notice clears the argument, so it cannot colour a later stop.
    stop_argument_ = 0;
}

// ---- Data ----

void SoundActor::RegisterHandler() {
    if (handler_registered_) return;
    RegisterChunkHandler(this);
    handler_registered_ = true;
}

void SoundActor::UnregisterHandler() {
    if (!handler_registered_) return;
    UnregisterChunkHandler(this);
    handler_registered_ = false;
}

void SoundActor::OpenFeed(uint32_t stream_position) {
    // Opening may seek the CD: the sound output is filled up first.
    PumpAudio(AudioPump::kEngineMilliseconds);
    // A copy is asked for once, at the first opening; after that the request's state is no longer
    // kNoRequest.
    if (data_mode_ == kCopiedFirst && Data().GetState() == DataRequest::kNoRequest && !RequestData(stream_id_)) {
        CompleteDataRequestNow();
    }
    // One block a second: a second of sound and its chunk header.
    uint32_t bytes_per_second = stream_->Bits() / 8 * stream_->SampleRate() * stream_->Channels();
    // For 16 bits, 22050 Hz and one channel: 2 * 22050 * 1 = 44100 bytes a second, or 11025 as
    // ADPCM. With the 16 bytes added, the ADPCM block is 11041.
    if (stream_->IsAdpcm()) bytes_per_second /= 4;
    const uint32_t block_size = bytes_per_second + 16;
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr) return;
    // feed_ is a bare pointer. CloseData hands it back to the registry, and StreamClosed drops it
    // when the feed was closed elsewhere; it is not deleted here.
    feed_ = registry->OpenFeed(stream_id_, stream_position, block_size);
    feed_->SetRate(block_size);
    feed_->Listeners().Subscribe(this);
}

// Called once the stream has started, because a start clears what DataEnded sets. Having no feed
// to listen to is not an error: the blocks already received are played and then the sound ends.
void SoundActor::FollowDataSource() {
    if (has_stream_) {
        // Its own feed is followed from its opening.
        if (feed_ != nullptr) return;
    } else if (const ContextManager* contexts = ContextManager::Instance(); contexts != nullptr) {
        if (StreamFeed* context_feed = contexts->Feed()) {
            context_feed->Listeners().Subscribe(this);
            return;
        }
    }
    DataRanOut();
}

void SoundActor::DataRanOut() {
    if (FeedListenerList* list = SubscribedList()) list->Unsubscribe(this);
    // Its own feed has nothing more to give: channel 1 goes back now.
    if (has_stream_) CloseData();
    // A sound that is not playing needs no ending.
    if (play_state_ == kPlaying) stream_->DataEnded();
}

void SoundActor::StreamOpened(uint16_t, uint32_t, uint32_t) {}

void SoundActor::BlockStarted(uint16_t, uint32_t) {}

void SoundActor::StreamEnded(uint16_t) { DataRanOut(); }

void SoundActor::StreamClosed(uint16_t) {
    if (has_stream_ && feed_ != nullptr) {
        // Closed from elsewhere: forgotten, not closed again.
        feed_ = nullptr;
        // With feed_ already null, the CloseData inside DataRanOut skips its feed part, so the
        // channel is given back here.
        ReleaseChannel(kStreamChannel);
    }
    DataRanOut();
}

// Can be called repeatedly, since each part checks whether it has anything to do. A chunk still
// being read is dropped, and ChunkComplete then ignores it.
void SoundActor::CloseData() {
    if (FeedListenerList* list = SubscribedList()) list->Unsubscribe(this);
    UnregisterHandler();
    pending_chunk_.reset();
    if (feed_ != nullptr) {
        StreamFeed* feed = feed_;
        // Cleared before CloseFeed, so a notice sent during the closing would find no feed to
        // close a second time.
        feed_ = nullptr;
        if (StreamRegistry* registry = StreamRegistry::Instance()) registry->CloseFeed(feed);
        ReleaseChannel(kStreamChannel);
    }
}

int SoundActor::BeginChunk(uint8_t*& body, uint32_t size) {
    // At least one byte is allocated, so an empty chunk has a body too. Running out of memory
    // gives a return of 1 instead of an exception.
    pending_chunk_.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (pending_chunk_ == nullptr) return 1;
    body = pending_chunk_.get();
    return 0;
}

void SoundActor::ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) {
    // The buffer may have been dropped by CloseData since BeginChunk; then the body is no longer
    // this actor's to pass on. Otherwise ownership moves to the stream.
    if (pending_chunk_ == nullptr || pending_chunk_.get() != body) return;
    stream_->OnBlock(std::move(pending_chunk_), size, info.order_code, info.start);
}

void SoundActor::EndChunk(uint8_t*, uint32_t) {
    // Once the declared blocks are in, the feed and its channel go back early, while the sound
    // plays on from what it holds.
    if (stream_->AllBlocksReceived()) CloseData();
    pending_chunk_.reset();
}

// ---- Channels ----

bool SoundActor::HoldsChannel(int channel) const { return channels_.Holds(channel); }

bool SoundActor::ClaimChannel(int channel) { return channels_.Claim(channel); }

void SoundActor::ReleaseChannel(int channel) { channels_.Release(channel); }

int SoundActor::YieldChannel(int channel) {
    // Losing either channel stops the whole sound, and it is reported with the same event as a
    // restart.
    Stop(1);
    // Given up even when nothing was playing to release it.
    ReleaseChannel(channel);
    return 0;
}

// ---- Events and cues ----

void SoundActor::PostEvent(uint32_t event_id) {
    if (EventLoop* loop = EventLoop::Instance()) loop->PostEvent(ActorEvent(Id(), Serial(), event_id));
}

void SoundActor::HandleEvent(const ActorEvent& event) {
    uint32_t event_id = event.EventId();
    switch (event_id) {
        case kSoundEnded: {
            // Every cue left is skipped.
            if (const std::optional<Time> last = vardo::LastCueTime(Handlers())) last_cue_time_ = *last;
            end_pending_ = false;
            if (stop_while_pending_) {
                stop_while_pending_ = false;
                event_id = kSoundStopped;
            }
            break;
        }
        case kSoundStoppedByRestart:
        case kSoundFailedToStart:
        case kSoundStopped:
            end_pending_ = false;
            stop_while_pending_ = false;
            break;
        case kDataCopyStartedEvent: stream_id_ = Data().TakeCopyStreamId(); break;
        case kDataCopyCompleteEvent: Data().MarkDone(); break;
        case kDataCopyFailedEvent:
            // After a failed copy the sound goes back to the id the request returns, and kNormal
            // keeps OpenFeed from asking again.
            stream_id_ = Data().Reset();
            data_mode_ = kNormal;
            break;
        default: break;
    }
    // Runs last, with the flags settled: a handler may ask whether the sound is busy, play it
    // again or destroy the actor, and no member is used afterwards.
    Handlers().RunAll(static_cast<uint16_t>(event_id), event.Argument());
}

void SoundActor::ScheduleNextCue(Time now) {
    const std::optional<Time> next = NextCueTime(Handlers(), last_cue_time_);
    Clock* clock = Clock::Instance();
    if (!next || clock == nullptr) return;
    if (cue_timer_ == nullptr) cue_timer_ = std::make_unique<TimerBinding>(this, kCueTimerWord, 0);
    // With the next cue at 3.5 and the sound at 1.25 the timer runs 2.25 seconds. A cue already
    // passed would give a negative interval, which becomes 0.
    const double interval = next->seconds - now.seconds;
    clock->AddTimer(cue_timer_.get(), Time(interval > 0.0 ? interval : 0.0));
}

void SoundActor::CancelCueTimer() {
    if (cue_timer_ == nullptr) return;
    // The clock was given a pointer to the binding, so it must let go before the binding is
    // deleted.
    RemoveClockTimer(cue_timer_.get());
    cue_timer_.reset();
}

Time SoundActor::CurrentTime(uint32_t) { return Time(stream_->GetPosition()); }

void SoundActor::TimerExpired(const TimerNotice&) {
    // Read once, before the handlers run, so that the whole pass and the next interval use the
    // same position.
    const Time now(stream_->GetPosition());
    // A handler played the sound again: its cues start afresh, on the timer
    // the new start armed, not against this pass's position.
    if (!RunDueCues(*this, last_cue_time_, now, alive_)) return;
    CancelCueTimer();
    ScheduleNextCue(now);
}

}  // namespace vardo
