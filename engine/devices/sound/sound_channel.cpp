/*
 * Feeds one stream of queued sample buffers into the wave player's output and tells a listener
 * when each has been played. QueueBuffer puts buffers in pending_; Mix reads them, with offset_
 * marking the place in the front one, and moves each used-up buffer to played_ stamped with the
 * output buffer it ended in. OnBufferDone reports them once that output buffer is done. Fire
 * drives state_ through NextState, and the player must have the channel registered, which Open and
 * Resume ask for and Stop and Close undo.
 */
#include "engine/devices/sound/sound_channel.h"

#include <algorithm>

#include "engine/devices/sound/sound_mixing.h"
#include "engine/devices/sound/wave_player.h"

namespace vardo {

namespace {

// Shared by all channels and advanced only by QueueBuffer. Open reads it without advancing it, so
// a channel's id equals the id of the next buffer queued.
uint32_t next_buffer_id = 1;

int FillQueue() {
    WavePlayer* player = WavePlayer::Instance();
    return player != nullptr ? player->FillQueue() : 0;
}

}  // namespace

uint32_t SoundChannel::CurrentBufferId() { return next_buffer_id; }

// With three buffers expected, the first takes kIdle to kBuffering and the second to kPrimed, from
// where kPlayStarted leads to kPlaying. With one expected, the first primes at once, since nothing
// more will come. An event that has no transition from the current state gives kError.
SoundChannel::State SoundChannel::NextState(State state, Event event, bool all_received) {
    switch (event) {
        case kBufferQueued:
            if (state == kIdle) return all_received ? kPrimed : kBuffering;
            if (state == kBuffering) return kPrimed;
            if (state == kPlaying) return kPlaying;
            break;
        case kPlayStarted:
            if (state == kIdle || state == kFinished) return state;
            if (state == kPrimed) return kPlaying;
            break;
        case kDrainedMoreExpected:
            if (state == kPlaying) return kBuffering;
            if (state == kPrimed) return kIdle;
            break;
        case kClosedEvent: return kClosed;
        case kDrainedAllReceived:
            if (state == kPrimed || state == kPlaying || state == kClosed) return kFinished;
            break;
        case kOpenedEvent:
            if (state == kClosed) return kIdle;
            break;
        case kStoppedEvent: return kStopped;
        case kResumedNothingPending: return kIdle;
    }
    return kError;
}

void SoundChannel::Fire(Event event) { state_ = NextState(state_, event, received_ == expected_); }

// Buffers still in the lists are not reported here; Close does that.
SoundChannel::~SoundChannel() {
    WavePlayer* player = WavePlayer::Instance();
    if (player == nullptr) return;
    player->ForgetStopped(this);
    if (player->IsRegistered(this)) player->UnregisterChannel(this);
}

int SoundChannel::Open(uint32_t& channel_id, uint32_t rate, uint16_t channels, uint16_t bits,
                       uint16_t expected_buffers, SoundChannelListener* listener) {
    if (rate != kRate || channels != kChannels || (bits != 8 && bits != 16)) return 1;
    expected_ = expected_buffers;
    channel_id_ = next_buffer_id;
    channel_id = channel_id_;
    listener_ = listener;
    offset_ = 0;
    // The channel must be closed at this point; from another state this event gives kError.
    Fire(kOpenedEvent);
    rate_ = rate;
    channels_ = channels;
    bits_ = bits;
    WavePlayer* player = WavePlayer::Instance();
    return player != nullptr ? player->RegisterChannel(kRate, kChannels, bits, this) : 1;
}

int SoundChannel::Close() {
    WavePlayer* player = WavePlayer::Instance();
    if (player != nullptr) player->ForgetStopped(this);
    const int result = player != nullptr && player->IsRegistered(this) ? player->UnregisterChannel(this) : 0;
    // DropAll reports the remaining buffers, so it must run before the listener and the channel id
    // are cleared below.
    DropAll();
    expected_ = 0;
    offset_ = 0;
    last_output_buffer_ = 0;
    received_ = released_ = played_count_ = allocated_ = dropped_ = 0;
    listener_ = nullptr;
    channel_id_ = 0;
    started_ = 0;
    Fire(kClosedEvent);
    return result;
}

int SoundChannel::QueueBuffer(const uint8_t* data, uint32_t length) {
    // Counted before the event fires, so that the last expected buffer is already seen as all
    // received.
    ++received_;
    pending_.push_back(Node{data, length, next_buffer_id++, 0, 0});
    ++allocated_;
    Fire(kBufferQueued);
    if (state_ == kPrimed) {
        // Filling comes before kPlayStarted, and the mix it may bring can use up everything
        // queued. The state is then kIdle or kFinished, which kPlayStarted leaves as it is.
        const int result = FillQueue();
        Fire(kPlayStarted);
        started_ = 1;
        return result;
    }
    if (state_ == kPlaying) return FillQueue();
    return 0;
}

int SoundChannel::Play() {
    WavePlayer* player = WavePlayer::Instance();
    return player != nullptr ? player->Play() : 1;
}

int SoundChannel::Stop() {
    WavePlayer* player = WavePlayer::Instance();
    const bool registered = player != nullptr && player->IsRegistered(this);
    // Kept before it leaves: the close its leaving may bring counts too.
    if (registered) player->KeepStopped(this);
    const int result = registered ? player->UnregisterChannel(this) : 0;
    // Both lists and offset_ are kept, so Resume can go on from the same place.
    if (result == 0) NotifyPaused();
    Fire(kStoppedEvent);
    return result;
}

int SoundChannel::Resume() {
    WavePlayer* player = WavePlayer::Instance();
    const int registered = player != nullptr ? player->RegisterChannel(rate_, channels_, bits_, this) : 1;
    // Not heard again without the player: the channel stays stopped.
    if (registered != 0) return registered;
    player->ForgetStopped(this);
    if (!pending_.empty()) {
        // Set directly, because no event leads from kStopped to kPlaying.
        state_ = kPlaying;
        const int result = FillQueue();
        if (result == 0) NotifyMixed(0, 0);
        return result;
    }
    if (received_ == expected_) {
        // What was mixed before the stop counts as heard now.
        const uint32_t now = WaveClockMilliseconds();
        while (!played_.empty()) OnBufferDone(now, played_.front().finishing_output_buffer);
        Fire(kDrainedAllReceived);
        return registered;
    }
    Fire(kResumedNothingPending);
    return registered;
}

void SoundChannel::OutputDropped(uint32_t heard_through) {
    // Buffers that ended in output never heard go back to be mixed again, newest first to keep
    // their order: with ends 4, 5 and 6 and heard_through 4, 6 goes to the front and then 5 before
    // it.
    while (!played_.empty() && played_.back().finishing_output_buffer > heard_through) {
        Node node = played_.back();
        played_.pop_back();
        node.finishing_output_buffer = 0;
        node.trailing_ms = 0;
        pending_.push_front(node);
    }
    // Part of the front buffer may have gone into the dropped output too, so it starts over from
    // its beginning.
    if (last_output_buffer_ > heard_through) offset_ = 0;
    last_output_buffer_ = std::min(last_output_buffer_, heard_through);
}

// While more buffers are expected and one is left, the output is cut to end with it instead of
// running on into a gap. For example, 1001 bytes left of 8-bit sound make 2002 bytes of 16-bit
// output, rounded down to 2000 for whole 4-byte units.
uint32_t SoundChannel::LimitLength(uint32_t length, uint16_t output_bits) const {
    if (!IsMixable() || pending_.size() != 1 || received_ >= expected_ || bits_ == 0) return length;
    const Node& node = pending_.front();
    const uint32_t bytes_left = node.length > offset_ ? node.length - offset_ : 0;
    const uint32_t unit = output_bits == 16 ? 4 : 1;
    const uint64_t output_bytes = static_cast<uint64_t>(bytes_left / (bits_ / 8)) * (output_bits / 8) / unit * unit;
    // Less than one unit left is not mixed at all: the buffer is not cut to
    // nothing, and the mix finishes that buffer.
    if (output_bytes == 0) return length;
    return static_cast<uint32_t>(std::min<uint64_t>(length, output_bytes));
}

uint32_t SoundChannel::Mix16(uint8_t* output, uint32_t length, uint32_t output_buffer_id) {
    return Mix(output, length, 16, output_buffer_id);
}

uint32_t SoundChannel::Mix8(uint8_t* output, uint32_t length, uint32_t output_buffer_id) {
    return Mix(output, length, 8, output_buffer_id);
}

// Works in units of output: a 32-bit word (two samples) for 16-bit output,
// one byte (one sample) for 8-bit output.
uint32_t SoundChannel::Mix(uint8_t* output, uint32_t length, uint16_t output_bits, uint32_t output_buffer_id) {
    // Answers the full length, so a channel that is not mixing does not count as short of data.
    if (!IsMixable()) return length;
    if (!pending_.empty()) last_output_buffer_ = std::max(last_output_buffer_, output_buffer_id);
    const uint32_t unit_bytes = output_bits == 16 ? 4 : 1;
    const uint32_t unit_samples = output_bits == 16 ? 2 : 1;
    const uint32_t source_unit_bytes = unit_samples * (bits_ / 8);
    uint32_t units = length / unit_bytes;
    uint32_t uncovered = 0;
    uint8_t* out = output;
    while (units > 0) {
        if (pending_.empty()) {
            uncovered = units * unit_bytes;
            break;
        }
        Node& node = pending_.front();
        const uint32_t available = (node.length > offset_ ? node.length - offset_ : 0) / source_unit_bytes;
        // Strictly more than needed: a buffer that ends exactly with the output takes the path
        // below and is finished now.
        if (available > units) {
            MixSamples(out, output_bits, node.data + offset_, bits_, static_cast<size_t>(units) * unit_samples);
            offset_ += units * source_unit_bytes;
            units = 0;
            break;
        }
        MixSamples(out, output_bits, node.data + offset_, bits_, static_cast<size_t>(available) * unit_samples);
        out += available * unit_bytes;
        units -= available;
        offset_ = 0;
        node.finishing_output_buffer = output_buffer_id;
        // The time from this buffer's end to the end of the output. For 4096 bytes of 16-bit
        // output, 1024 units, a buffer giving 500 leaves 524 units, or 1048 samples, after it.
        node.trailing_ms = static_cast<uint32_t>(static_cast<uint64_t>(units) * unit_samples * 1000 / kRate);
        played_.push_back(node);
        pending_.pop_front();
        if (pending_.empty()) Fire(received_ == expected_ ? kDrainedAllReceived : kDrainedMoreExpected);
    }
    return length - uncovered;
}

void SoundChannel::Report(const Node& node, uint32_t end_time_ms) {
    if (listener_ != nullptr) listener_->OnBufferPlayed(channel_id_, node.data, node.length, end_time_ms);
}

// Each node leaves its list before it is reported: the listener may close
// the channel (and so empty both lists) from inside the report.
void SoundChannel::OnBufferDone(uint32_t done_stamp_ms, uint32_t output_buffer_id) {
    // Buffers enter played_ in mixing order, so the loop can stop at the first that ended in a
    // later output buffer.
    while (!played_.empty() && played_.front().finishing_output_buffer <= output_buffer_id) {
        const Node node = played_.front();
        played_.pop_front();
        ++released_;
        ++played_count_;
        // Each node ended its own trailing time before the buffer's end.
        const uint32_t end = done_stamp_ms - std::min(node.trailing_ms, done_stamp_ms);
        Report(node, end);
    }
}

bool SoundChannel::EndedIn(uint32_t output_buffer_id) const {
    return std::any_of(played_.begin(), played_.end(),
                       [output_buffer_id](const Node& node) { return node.finishing_output_buffer == output_buffer_id; });
}

void SoundChannel::NotifyMixed(uint32_t first, uint32_t second) {
    if (listener_ != nullptr) listener_->OnMixed(channel_id_, first, second);
}

void SoundChannel::NotifyPaused() {
    if (listener_ != nullptr) listener_->OnPaused(channel_id_);
}

void SoundChannel::DropAll() {
    // One time serves for all the reports. Mixed buffers go before pending ones, so the listener
    // gets them in the order they were queued.
    const uint32_t now = WaveClockMilliseconds();
    while (!played_.empty()) {
        const Node node = played_.front();
        played_.pop_front();
        ++played_count_;
        ++dropped_;
        Report(node, now);
    }
    while (!pending_.empty()) {
        const Node node = pending_.front();
        pending_.pop_front();
        offset_ = 0;
        ++dropped_;
        Report(node, now);
    }
    offset_ = 0;
}

}  // namespace vardo
