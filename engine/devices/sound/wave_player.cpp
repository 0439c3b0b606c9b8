/*
 * Keeps one wave-out device supplied with buffers into which the registered channels are mixed,
 * and tells those channels when the buffers come back. FillQueue builds and writes buffers up to
 * the queue depth; a finished one returns as a notice, which DispatchNotice passes on to be
 * released before the queue is filled again. The meaning of a returning buffer depends on state_,
 * and DispatchNotice can lend it a value for one notice, so closing, remixing and latency
 * measuring share that path. Init has to choose a device before a channel can register. Channel
 * callbacks may re-enter the player, so walks use copies and buffers are looked up again
 * afterwards.
 */
#include "engine/devices/sound/wave_player.h"

#include <algorithm>
#include <cmath>

#include "engine/devices/sound/sound_channel.h"
#include "engine/runtime/core/exceptions.h"
#include "platform/clock.h"
#include "platform/wave_play_queue.h"

namespace vardo {

namespace {

WavePlayer* the_player = nullptr;

// Process-wide: every output buffer made takes the next id (the latency
// measurement's own buffer has id 0).
uint32_t next_output_buffer_id = 1;

// Bits of the formats word in a device's capabilities; ChooseDevice tests them to settle the
// output width and channel count.
constexpr uint32_t kFormat22kMono16 = 0x40;
constexpr uint32_t kFormat22kStereo16 = 0x80;
constexpr uint32_t kFormat22kMono8 = 0x10;
constexpr uint32_t kFormat22kStereo8 = 0x20;

// The channels as they stood when a walk began, last registered first; a
// channel that left meanwhile is skipped by the walker.
std::vector<SoundChannel*> LastFirst(const std::vector<SoundChannel*>& list) {
    return std::vector<SoundChannel*>(list.rbegin(), list.rend());
}

bool Contains(const std::vector<SoundChannel*>& list, const SoundChannel* channel) {
    return std::find(list.begin(), list.end(), channel) != list.end();
}

// Erases every entry equal to the channel and does nothing when there is none, so callers need not
// check first.
void Remove(std::vector<SoundChannel*>& list, const SoundChannel* channel) {
    list.erase(std::remove(list.begin(), list.end(), channel), list.end());
}

}  // namespace

// The cast keeps the low 32 bits, so the value wraps after about 49.7 days of milliseconds.
uint32_t WaveClockMilliseconds() { return static_cast<uint32_t>(platform::SystemClock().NowMilliseconds()); }

WavePlayer::WavePlayer(platform::WaveOutSystem& system, platform::WaveOutSystem* fallback)
    : system_(&system), fallback_(fallback) {
    the_player = this;
}

WavePlayer::~WavePlayer() {
    Shutdown();
    // A player constructed later has taken over the_player; destroying the older one must leave
    // that pointer alone.
    if (the_player == this) the_player = nullptr;
}

WavePlayer* WavePlayer::Instance() { return the_player; }

uint16_t GetOutputBits() { return the_player != nullptr ? the_player->OutputBits() : 0; }

uint16_t GetOutputChannels() { return the_player != nullptr ? the_player->OutputChannels() : 0; }

// ---- Tables ----

bool WavePlayer::CanEnter(int32_t state, int request) {
    // Play is accepted only from kOpen, so calling it while already playing answers 1. A paused
    // player takes no second pause, which would otherwise store kPaused in saved_state_ and lose
    // the state to resume to.
    switch (state) {
        case kUninitialised:
        case kReady: return request == kCloseRequest || request == kPauseRequest;
        case kOpen: return request == kCloseRequest || request == kPlayRequest || request == kPauseRequest;
        case kPlaying: return request == kCloseRequest || request == kPauseRequest;
        case kPaused: return request == kCloseRequest || request == kResumeRequest;
        case kClosing:
        case kRemixing:
        case kRemixingFirst:
        case kMeasuring: return request == kPauseRequest;
        default: return false;
    }
}

int WavePlayer::FormatFlag(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t& flag) {
    const std::optional<uint32_t> found = platform::WaveFormatFlag(rate, channels, bits);
    if (!found) return 1;
    flag = *found;
    return 0;
}

int WavePlayer::ExceptionCode(int result) {
    namespace r = platform::wave_result;
    switch (result) {
        case r::kBadDeviceId:
        case r::kInvalidHandle:
        case r::kStillPlaying: return 6;
        case r::kNoDriver:
        case r::kSynchronous: return 3;
        case r::kNoMemory: return 1;
        case r::kNotSupported: return 4;
        case r::kBadFormat: return 2;
        case r::kAllocated: return -1;
        default: return 0;
    }
}

// Throws for every result except kAllocated, whose code is -1. Results the table does not list, 0
// included, map to code 0 and still throw, so call it only after a failure. Callers must also cope
// with it returning, which is why they carry their own failure path behind it.
void WavePlayer::RaiseError(int result) {
    const int code = ExceptionCode(result);
    if (code >= 0) throw YL_WavePlayerExcp(static_cast<uint16_t>(code));
}

// ---- Bring-up ----

uint32_t WavePlayer::CountUsableDevices() {
    uint32_t usable = 0;
    const uint32_t count = system_->DeviceCount();
    // Ids stop short of kWaveMapper, which the player uses as a device id of its own. Synchronous
    // devices are not counted, as ChooseDevice passes over them too.
    for (uint32_t id = 0; id < count && id < platform::WaveOutSystem::kWaveMapper; ++id) {
        platform::WaveCapabilities caps;
        if (system_->GetCapabilities(static_cast<uint16_t>(id), caps) == 0 &&
            (caps.support & platform::kWaveIsSynchronous) == 0) {
            ++usable;
        }
    }
    return usable;
}

int WavePlayer::Init() {
    if (CountUsableDevices() == 0) {
        if (fallback_ == nullptr || fallback_ == system_) return 1;
        system_ = fallback_;
        if (CountUsableDevices() == 0) return 1;
    }
    // The queue has to exist before a device is opened, because OpenDevice hands it to the system
    // as the place for done notices.
    done_ = std::make_unique<platform::WaveDoneQueue>();
    done_->SetWake(wake_);
    state_ = kReady;
    queued_ = 0;
    // The count above did not look at formats, so a machine with usable devices can still offer
    // neither 22 kHz mono format. The fallback then gets its turn.
    if (!ChooseDevice() && fallback_ != nullptr && system_ != fallback_) {
        system_ = fallback_;
        ChooseDevice();
    }
    MeasureLatency();
    return 0;
}

// Tries the mapper, then the first device with 16-bit mono, then the first with 8-bit mono. A
// mapper whose formats word is 0x50 has the 16-bit mono bit but not the stereo one, giving 16 bits
// and 1 channel. When nothing fits, no member has been changed.
bool WavePlayer::ChooseDevice() {
    platform::WaveCapabilities caps;
    if (system_->GetCapabilities(platform::WaveOutSystem::kWaveMapper, caps) == 0) {
        device_id_ = platform::WaveOutSystem::kWaveMapper;
        output_bits_ = (caps.formats & kFormat22kMono16) != 0 ? 16 : 8;
        output_channels_ = (caps.formats & kFormat22kStereo16) != 0 ? 2 : 1;
        capabilities_ = caps;
        return true;
    }
    const uint32_t count = system_->DeviceCount();
    // Answers the lowest matching id, or -1. The result is signed because 0 is a valid id, and
    // `found` is written only on a match.
    const auto first_with = [&](uint32_t format, platform::WaveCapabilities& found) -> int32_t {
        for (uint32_t id = 0; id < count && id < platform::WaveOutSystem::kWaveMapper; ++id) {
            platform::WaveCapabilities c;
            if (system_->GetCapabilities(static_cast<uint16_t>(id), c) != 0) continue;
            if ((c.support & platform::kWaveIsSynchronous) != 0) continue;
            if ((c.formats & format) == 0) continue;
            found = c;
            return static_cast<int32_t>(id);
        }
        return -1;
    };
    if (const int32_t id = first_with(kFormat22kMono16, caps); id >= 0) {
        device_id_ = static_cast<uint16_t>(id);
        output_bits_ = 16;
        output_channels_ = (caps.formats & kFormat22kStereo16) != 0 ? 2 : 1;
        capabilities_ = caps;
        return true;
    }
    if (const int32_t id = first_with(kFormat22kMono8, caps); id >= 0) {
        device_id_ = static_cast<uint16_t>(id);
        output_bits_ = 8;
        output_channels_ = (caps.formats & kFormat22kStereo8) != 0 ? 2 : 1;
        capabilities_ = caps;
        return true;
    }
    return false;
}

// Our devices take every format of the table, so a device is opened even
// when its capabilities do not list the format; one that cannot be opened
// gives way to the fallback machine.
int WavePlayer::OpenDevice(uint32_t rate, uint16_t channels, uint16_t bits) {
    uint32_t flag = 0;
    if (FormatFlag(rate, channels, bits, flag) != 0) return 1;
    const platform::WaveFormat format{rate, channels, bits};
    int result = system_->Open(device_id_, format, *done_, device_);
    if (result != 0 && fallback_ != nullptr && system_ != fallback_) {
        // The switch is lasting: later opens and volume calls go to the fallback as well. The old
        // device id belonged to the other system, so the mapper takes its place, while the format
        // stays as the caller asked.
        system_ = fallback_;
        device_id_ = platform::WaveOutSystem::kWaveMapper;
        platform::WaveCapabilities caps;
        if (system_->GetCapabilities(device_id_, caps) == 0) capabilities_ = caps;
        result = system_->Open(device_id_, format, *done_, device_);
    }
    if (result != 0) {
        // Cleared before RaiseError, which may throw, so that a failed open does not leave the
        // player looking open.
        device_.reset();
        open_format_ = {};
        RaiseError(result);
        return 1;
    }
    open_format_ = format;
    return 0;
}

void WavePlayer::MeasureLatency() {
    if (OpenDevice(SoundChannel::kRate, 1, output_bits_) != 0) return;
    auto sample = std::make_unique<OutputBuffer>();
    // A single mono sample: one byte at 8 bits, two at 16.
    sample->bytes.assign(output_bits_ == 8 ? 1 : 2, SilenceByte());
    sample->buffer_id = 0;
    // Holds the start time until the notice arrives; OnBufferDone then replaces it with the
    // difference. Written at 1000 and stamped 1030, the latency becomes 30 ms.
    latency_ = WaveClockMilliseconds();
    const int written = WriteBuffer(std::move(sample));
    bool measured = false;
    if (written == 0 && done_->WaitForNotice(kLatencyWaitMs)) {
        // Lent for this one notice, so the buffer is released without telling channels.
        const int32_t measuring = kMeasuring;
        measured = DispatchNotice(&measuring);
    }
    // A device that did not answer in time is taken as answering at once;
    // its buffer comes back with the close.
    if (!measured) latency_ = 0;
    CloseDevice();
}

void WavePlayer::Shutdown() {
    // The close comes first because it walks channels_ and stopped_ to hand buffers back and takes
    // its notices from done_. Clearing those earlier would leave channels untold.
    if (device_ != nullptr) CloseDevice();
    channels_.clear();
    stopped_.clear();
    joiners_.clear();
    scratch_.clear();
    outstanding_.clear();
    done_.reset();
    state_ = kUninitialised;
    saved_state_ = kNoSavedState;
}

// ---- Channels ----

int WavePlayer::RegisterChannel(uint32_t rate, uint16_t channels, uint16_t bits, SoundChannel* channel) {
    uint32_t flag = 0;
    if (FormatFlag(rate, channels, bits, flag) != 0) return 1;
    output_rate_ = rate;
    const bool paused = state_ == kPaused;
    // While paused, saved_state_ holds the state the player would otherwise be in, so that is the
    // one to judge and update. Registering on a player paused in kReady opens the device, moves
    // saved_state_ to kOpen and leaves state_ at kPaused; Resume then lands in kOpen, where Play
    // is accepted.
    const int32_t effective = paused ? saved_state_ : state_;
    // Without a device nothing could be heard: refused, rather than failing
    // at the first write.
    if (effective == kUninitialised) return 1;
    if (effective == kReady) {
        // Always at the output format; the channels are mixed into it.
        const int result = OpenDevice(SoundChannel::kRate, 1, output_bits_);
        if (result != 0) return result;
        // The device stays paused with the player.
        if (paused) {
            if (const int paused_result = device_->Pause(); paused_result != 0) RaiseError(paused_result);
        }
    }
    if (paused) {
        saved_state_ = kOpen;
    } else {
        state_ = kOpen;
    }
    if (Contains(channels_, channel)) return 0;
    channels_.push_back(channel);
    // A channel joining others may find output already queued without it, so it is noted for the
    // remix in FillQueue. A lone channel is picked up by the ordinary fill.
    if (channels_.size() >= 2) joiners_.push_back(channel);
    return 0;
}

int WavePlayer::UnregisterChannel(SoundChannel* channel) {
    // Taken out of scratch_ too, so a remix in progress no longer mixes it. stopped_ is left
    // alone: a stopped channel is unregistered yet must still hear from CloseDevice which output
    // was dropped.
    Remove(joiners_, channel);
    Remove(channels_, channel);
    Remove(scratch_, channel);
    if (channels_.empty()) CloseIfUnused();
    return 0;
}

bool WavePlayer::IsRegistered(const SoundChannel* channel) const { return Contains(channels_, channel); }

void WavePlayer::KeepStopped(SoundChannel* channel) {
    // Null and duplicates are ignored. The list holds a plain pointer, so the channel has to be
    // taken out with ForgetStopped before it is destroyed.
    if (channel != nullptr && !Contains(stopped_, channel)) stopped_.push_back(channel);
}

void WavePlayer::ForgetStopped(SoundChannel* channel) { Remove(stopped_, channel); }

void WavePlayer::CloseIfUnused() {
    // The pause is undone first, so that the state underneath decides whether the device may close
    // and the next channel does not join a paused player.
    if (state_ == kPaused) {
        state_ = saved_state_;
        saved_state_ = kNoSavedState;
    }
    // While closing or remixing the request is refused, so a channel leaving from a callback does
    // not close the device under the running pass. With no device open, CloseDevice answers 0
    // without touching state_, hence the assignment here.
    if (CanEnter(state_, kCloseRequest) && CloseDevice() == 0) state_ = kReady;
}

int WavePlayer::CloseDevice() {
    if (device_ == nullptr) return 0;
    // A channel closing from inside this close leaves the rest to it.
    if (closing_) return 0;
    closing_ = true;
    // Clears closing_ on every way out, including a throw from RaiseError; left set, it would turn
    // later closes into no-ops.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset_closing{closing_};

    // The notices waiting before the reset are of buffers heard to their
    // end; those the reset posts were dropped unheard.
    size_t heard_waiting = done_ != nullptr ? done_->Count() : 0;
    if (const int result = device_->Reset(); result != 0) {
        RaiseError(result);
    } else {
        TellChannelsOutputStopped();
    }
    // Lent to each notice below so that FillQueue writes nothing new while the returned buffers
    // are released.
    const int32_t closing = kClosing;
    for (;;) {
        // With one notice waiting before the reset and three buffers dropped by it, the first
        // dispatch runs with dropping_ false and may raise heard_through_; the next three run with
        // it true and leave it alone. OutputDropped below relies on that mark.
        dropping_ = heard_waiting == 0;
        if (!DispatchNotice(&closing)) break;
        if (heard_waiting > 0) --heard_waiting;
    }
    dropping_ = false;
    ForEachChannel([](SoundChannel& channel) { channel.DropAll(); });
    for (SoundChannel* channel : stopped_) channel->OutputDropped(heard_through_);
    if (device_ == nullptr) return 0;
    // A failed close keeps device_ and state_ as they were, so a later call does not take the
    // device for closed.
    if (const int result = device_->Close(); result != 0) {
        RaiseError(result);
        return 1;
    }
    device_.reset();
    open_format_ = {};
    state_ = kReady;
    return 0;
}

template <typename Action>
void WavePlayer::ForEachChannel(Action action) {
    // An action may unregister channels. The check compares addresses only, so an entry that has
    // left is skipped without being dereferenced.
    for (SoundChannel* channel : LastFirst(channels_)) {
        if (IsRegistered(channel)) action(*channel);
    }
}

void WavePlayer::TellChannelsOutputStopped() {
    // output_pending_ is set by a FillQueue that gets past its guards while playing, and cleared
    // when a buffer is released while playing.
    if (output_pending_) ForEachChannel([](SoundChannel& channel) { channel.NotifyPaused(); });
}

// ---- Playing ----

int WavePlayer::Play() {
    if (!CanEnter(state_, kPlayRequest)) return 1;
    // Set before the fill, which marks output as pending only in kPlaying.
    state_ = kPlaying;
    FillQueue();
    return 0;
}

int WavePlayer::FillQueue() {
    // Notices dispatched by RemixQueued and MeasureLatency come back here through OnDoneMessage.
    // Writing new buffers then would mix them up with those being returned, and could start a
    // second remix inside the first.
    if (state_ == kRemixing || state_ == kRemixingFirst || state_ == kMeasuring || dispatching_old_notices_) return 0;
    // A full queue returns before the joiners are looked at, so they wait until a buffer comes
    // back or Pump raises the depth.
    if (state_ == kClosing || queued_ >= queue_depth_) return 0;
    if (state_ == kPlaying) output_pending_ = true;
    if (!joiners_.empty()) {
        scratch_.clear();
        for (SoundChannel* joiner : LastFirst(joiners_)) {
            // Joiners that cannot be mixed yet stay in joiners_ for a later fill.
            if (joiner->IsMixable()) scratch_.push_back(joiner);
        }
        if (!scratch_.empty()) {
            for (SoundChannel* started : scratch_) Remove(joiners_, started);
            // With nothing on the device there is nothing to remix; the joiners are in channels_
            // already and go into the new buffers below. After a remix this call writes no further
            // buffer.
            if (queued_ > 0) {
                RemixQueued();
                scratch_.clear();
                return 0;
            }
            scratch_.clear();
        }
    }
    int result = 0;
    while (queued_ < queue_depth_) {
        std::unique_ptr<OutputBuffer> buffer = MakeBuffer();
        if (buffer == nullptr) break;
        // Nothing mixed stops the fill. A channel buffer too short to be
        // mixed may still have ended in it: written empty, it comes back
        // behind the buffers before it and hands that channel buffer back.
        const bool empty = buffer->bytes.empty();
        if (empty && !AnyChannelEndedIn(buffer->buffer_id)) break;
        result = WriteBuffer(std::move(buffer));
        // A failed write that threw nothing stops the fill.
        if (result != 0 || empty) break;
    }
    return result;
}

std::unique_ptr<WavePlayer::OutputBuffer> WavePlayer::MakeBuffer() {
    uint32_t length = kBufferSamples * (output_bits_ == 16 ? 2 : 1);
    bool something_to_play = false;
    bool starved = false;
    for (SoundChannel* channel : LastFirst(channels_)) {
        if (channel->IsMixable()) {
            // Each channel can only shorten the length the others left, so one starving channel
            // cuts the buffer for all. If one limits it to 600 bytes and the next sets no limit,
            // it stays 600.
            length = channel->LimitLength(length, output_bits_);
            something_to_play = true;
        } else if (channel->HasStarted() && channel->GetState() != SoundChannel::kFinished) {
            starved = true;
        }
    }
    // Only while a pump has raised the depth.
    if (queued_ > kQueueDepth && starved) return nullptr;
    if (!something_to_play) return nullptr;
    auto buffer = std::make_unique<OutputBuffer>();
    // Ids rise in the order buffers are made. heard_through_ and the channels' bookkeeping rely on
    // a smaller id meaning earlier output.
    buffer->buffer_id = next_output_buffer_id++;
    buffer->bytes.assign(length, SilenceByte());
    const uint32_t mixed = MixChannels(channels_, buffer->bytes.data(), length, buffer->buffer_id);
    // Cuts the silence past the longest channel; at 0 the buffer becomes empty, which FillQueue
    // handles.
    if (mixed != length) buffer->bytes.resize(mixed);
    return buffer;
}

bool WavePlayer::AnyChannelEndedIn(uint32_t buffer_id) const {
    return std::any_of(channels_.begin(), channels_.end(),
                       [buffer_id](const SoundChannel* channel) { return channel->EndedIn(buffer_id); });
}

uint32_t WavePlayer::MixChannels(const std::vector<SoundChannel*>& list, uint8_t* data, uint32_t length,
                                 uint32_t buffer_id) {
    uint32_t largest = 0;
    for (SoundChannel* channel : LastFirst(list)) {
        // Checked for each entry because NotifyMixed on an earlier channel may have made this one
        // leave.
        if (!IsRegistered(channel) || !channel->IsMixable()) continue;
        const uint32_t covered =
            output_bits_ == 16 ? channel->Mix16(data, length, buffer_id) : channel->Mix8(data, length, buffer_id);
        channel->NotifyMixed(0, 0);
        largest = std::max(largest, covered);
    }
    return largest;
}

int WavePlayer::WriteBuffer(std::unique_ptr<OutputBuffer> buffer) {
    if (device_ == nullptr) return 1;
    OutputBuffer& written = *buffer;
    written.header.data = written.bytes.data();
    written.header.length = static_cast<uint32_t>(written.bytes.size());
    written.header.user = &written;
    // A remix may move header.data forward and shorten the length; ReleaseBuffer needs the
    // original range back for Unprepare.
    written.written_data = written.header.data;
    written.written_length = written.header.length;
    last_written_ = &written;
    int result = device_->Prepare(written.header);
    if (result == 0) {
        written.generation = generation_;
        result = device_->Write(written.header);
    }
    if (result != 0) {
        // Not on the device: released at once, so nothing waits for it.
        if (written.header.prepared) device_->Unprepare(written.header);
        // The buffer is destroyed when this function leaves, by return or throw, so the pointer
        // must not outlive it.
        last_written_ = nullptr;
        RaiseError(result);
        return 1;
    }
    // Written to an idle device, the buffer plays from now: the part of it
    // heard is measured from here, not from a done stamp of long ago.
    if (queued_ == 0 && state_ != kMeasuring) restart_time_ = WaveClockMilliseconds();
    ++queued_;
    outstanding_.push_back(std::move(buffer));
    return 0;
}

void WavePlayer::Pump(uint32_t milliseconds) {
    // A rate of 0 would divide by zero below.
    if (channels_.empty() || output_rate_ == 0) return;
    const double buffer_ms = kBufferSamples * 1000.0 / output_rate_;
    // If a buffer lasted 100 ms, a request for 450 would give a depth of 4, 50 would be raised to
    // 3 and 2000 held at 5. The depth applies to this one fill; buffers beyond the normal depth
    // then drain before new ones are written.
    const auto depth = static_cast<uint32_t>(std::clamp(std::trunc(milliseconds / buffer_ms), 3.0, 5.0));
    queue_depth_ = depth;
    FillQueue();
    queue_depth_ = kQueueDepth;
}

// Answers the state left, or 0 when the request is refused. Channels are told only if the device
// really paused.
int32_t WavePlayer::Pause() {
    if (!CanEnter(state_, kPauseRequest)) return 0;
    if (device_ != nullptr) {
        if (const int result = device_->Pause(); result != 0) {
            RaiseError(result);
        } else {
            TellChannelsOutputStopped();
        }
    }
    const int32_t left = state_;
    saved_state_ = state_;
    state_ = kPaused;
    return left;
}

int32_t WavePlayer::Resume() {
    if (!CanEnter(state_, kResumeRequest)) return 0;
    if (device_ != nullptr) {
        if (const int result = device_->Restart(); result != 0) RaiseError(result);
    }
    state_ = saved_state_;
    saved_state_ = kNoSavedState;
    return state_;
}

// ---- Done notices ----

WavePlayer::OutputBuffer* WavePlayer::FindBuffer(const platform::WaveHeader* header) {
    // The notice's header address is compared, not followed, because the buffer behind a late
    // notice may be gone.
    for (const auto& buffer : outstanding_) {
        if (&buffer->header == header) return buffer.get();
    }
    return nullptr;
}

bool WavePlayer::DispatchNotice(const int32_t* state) {
    if (done_ == nullptr) return false;
    platform::WaveDoneNotice notice;
    if (!done_->Take(notice)) return false;
    if (state == nullptr) {
        OnDoneMessage(notice);
        return true;
    }
    // The lent state lasts for one notice: whatever OnDoneMessage does to state_ is overwritten on
    // return. Without a lent state, such changes stay.
    const int32_t previous = state_;
    state_ = *state;
    OnDoneMessage(notice);
    state_ = previous;
    return true;
}

bool WavePlayer::PumpOneMessage() {
    if (device_ == nullptr) return false;
    return DispatchNotice();
}

bool WavePlayer::IsMessageWaiting() { return done_ != nullptr && !done_->IsEmpty(); }

void WavePlayer::DeliverMessage() { DispatchNotice(); }

void WavePlayer::OnDoneMessage(const platform::WaveDoneNotice& notice) {
    OnBufferDone(notice);
    // A callback may have closed the device or removed the last channel, and then there is nothing
    // to refill.
    if (state_ != kReady && !channels_.empty()) FillQueue();
}

void WavePlayer::OnBufferDone(const platform::WaveDoneNotice& notice) {
    OutputBuffer* buffer = FindBuffer(notice.header);
    if (buffer == nullptr) return;  // not one of ours, or released already
    if (state_ == kRemixingFirst || state_ == kRemixing) {
        if (RemixReturnedBuffer(*buffer, notice.stamp_ms, state_ == kRemixingFirst)) return;
    } else if (state_ == kMeasuring) {
        latency_ = notice.stamp_ms >= latency_ ? notice.stamp_ms - latency_ : 0;
        ReleaseBuffer(*buffer, notice.stamp_ms, false);
        return;
    }
    ReleaseBuffer(*buffer, notice.stamp_ms, true);
}

bool WavePlayer::RemixReturnedBuffer(OutputBuffer& buffer, uint32_t stamp_ms, bool first) {
    if (buffer.generation == generation_) {
        // Rewritten already: the pass is over.
        pass_complete_ = true;
        // Put back at once, so the release that follows in OnBufferDone, and the refill after it,
        // run under the real state.
        state_ = pass_saved_state_;
        return false;
    }
    platform::WaveHeader& header = buffer.header;
    if (first) {
        // The part of the playing buffer already heard is not played again.
        const int64_t since = static_cast<int64_t>(stamp_ms) - std::max(restart_time_, last_done_time_);
        const int64_t heard = since > static_cast<int64_t>(latency_) ? since - latency_ : 0;
        const uint64_t skip = static_cast<uint64_t>(output_bits_ / 8) *
                              static_cast<uint64_t>(std::trunc(output_rate_ * static_cast<double>(heard) * 0.001));
        if (skip < header.length) {
            header.data += skip;
            header.length -= static_cast<uint32_t>(skip);
            MixChannels(scratch_, header.data, header.length, buffer.buffer_id);
        } else {
            // Still written, with no bytes, so that it comes back as a notice and its channels'
            // buffers are handed back in order.
            header.length = 0;
        }
    } else {
        // Only the joiners are added, since the bytes already hold the other channels. The length
        // stays as first written.
        MixChannels(scratch_, header.data, header.length, buffer.buffer_id);
    }
    buffer.generation = generation_;
    const int result = device_ != nullptr ? device_->Write(header) : platform::wave_result::kInvalidHandle;
    if (result == 0) return true;
    RaiseError(result);
    return false;  // not on the device again: released now
}

void WavePlayer::ReleaseBuffer(OutputBuffer& buffer, uint32_t stamp_ms, bool tell_channels) {
    last_done_time_ = stamp_ms;
    // Undoes what a remix changed, so Unprepare gets the range that was prepared.
    buffer.header.data = buffer.written_data;
    buffer.header.length = buffer.written_length;
    if (state_ == kPlaying) output_pending_ = false;
    if (device_ != nullptr) {
        if (const int result = device_->Unprepare(buffer.header); result != 0) {
            RaiseError(result);
            // The buffer stays in outstanding_ and in queued_, and the channels are not told.
            return;
        }
    }
    if (queued_ > 0) --queued_;
    // Copied because the buffer may be gone once the channels have been called.
    const uint32_t buffer_id = buffer.buffer_id;
    if (!dropping_) heard_through_ = std::max(heard_through_, buffer_id);
    const platform::WaveHeader* header = &buffer.header;
    if (tell_channels) {
        ForEachChannel([stamp_ms, buffer_id](SoundChannel& channel) { channel.OnBufferDone(stamp_ms, buffer_id); });
    }
    // Found again: a channel's notice may have closed the device, which
    // releases nothing of ours but may have handled other buffers.
    OutputBuffer* still_ours = FindBuffer(header);
    if (still_ours == nullptr) return;
    if (last_written_ == still_ours) last_written_ = nullptr;
    outstanding_.erase(std::find_if(outstanding_.begin(), outstanding_.end(),
                                    [still_ours](const auto& b) { return b.get() == still_ours; }));
}

// Channels that have just started are mixed into the buffers already on the
// device, so a new sound is heard within a buffer's time rather than behind
// the whole queue.
void WavePlayer::RemixQueued() {
    if (device_ == nullptr) return;
    // Notices already waiting are of buffers truly finished, so they are released in the normal
    // way before the reset adds its own. The flag keeps FillQueue from writing meanwhile.
    dispatching_old_notices_ = true;
    while (DispatchNotice()) {
    }
    dispatching_old_notices_ = false;

    uint32_t volume = 0;
    const bool muted = system_->GetVolume(device_id_, volume) == 0;
    if (muted) system_->SetVolume(device_id_, 0);
    // The reset returns the queued buffers as notices. The pause then holds the device, so nothing
    // rewritten plays before the pass is done.
    if (const int result = device_->Reset(); result != 0) RaiseError(result);
    if (const int result = device_->Pause(); result != 0) RaiseError(result);
    // Queued buffers keep the old number, say 4, while this becomes 5. One returning with 4 is
    // mixed and retagged 5; one returning with 5 has been through the pass and ends it.
    ++generation_;
    pass_complete_ = false;
    pass_saved_state_ = state_;
    const int32_t first = kRemixingFirst;
    const int32_t later = kRemixing;
    // The first buffer back is the one that was playing, so it alone loses the part already heard.
    // The loop ends when no notice is left or a rewritten buffer returns.
    if (DispatchNotice(&first)) {
        while (!pass_complete_ && DispatchNotice(&later)) {
        }
    }
    // A pass run while the player is paused (a late done notice) leaves the
    // device paused with it.
    if (device_ != nullptr && state_ != kPaused) {
        if (const int result = device_->Restart(); result != 0) RaiseError(result);
    }
    // Both words come back, not only the left one.
    if (muted) system_->SetVolume(device_id_, volume);
    // Playing begins again here, so the next pass measures the heard part from this moment.
    restart_time_ = WaveClockMilliseconds();
}

// ---- Volume ----

bool WavePlayer::HasVolumeControl() const {
    return (capabilities_.support & (platform::kWaveSupportsVolume | platform::kWaveSupportsLeftRightVolume)) != 0;
}

// The low word is the left volume and the high word the right: 0x80004000 reads as 0x4000 left and
// 0x8000 right. On failure `volume` is 0.
int WavePlayer::GetVolumeWord(uint16_t& volume, int shift) const {
    volume = 0;
    uint32_t words = 0;
    if (!HasVolumeControl() || system_->GetVolume(device_id_, words) != 0) return 1;
    volume = static_cast<uint16_t>(words >> shift);
    return 0;
}

int WavePlayer::GetVolumeLeft(uint16_t& volume) const { return GetVolumeWord(volume, 0); }

int WavePlayer::GetVolumeRight(uint16_t& volume) const { return GetVolumeWord(volume, 16); }

int WavePlayer::SetVolume(uint16_t volume) {
    if (!HasVolumeControl()) return 1;
    const bool both = (capabilities_.support & platform::kWaveSupportsLeftRightVolume) != 0;
    // With separate left and right control the value goes into both words, 0x4000 becoming
    // 0x40004000; otherwise the high word stays 0.
    const uint32_t words = both ? (volume | (static_cast<uint32_t>(volume) << 16)) : volume;
    return system_->SetVolume(device_id_, words) == 0 ? 0 : 1;
}

int WavePlayer::SetVolumeLeftRight(uint16_t left, uint16_t right) {
    if (!HasVolumeControl()) return 1;
    const bool both = (capabilities_.support & platform::kWaveSupportsLeftRightVolume) != 0;
    // A device with a single volume takes the left value, and the right one is dropped.
    const uint32_t words = left | (both ? static_cast<uint32_t>(right) << 16 : 0);
    return system_->SetVolume(device_id_, words) == 0 ? 0 : 1;
}

}  // namespace vardo
