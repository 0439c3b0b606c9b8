/*
 * Carries sound blocks from arrival to release and works out a position from what the player
 * reports. OnBlock lists a block, NextBlock reads it at the cursor, and ReleaseBlock ends its use.
 * The play operations check the state and call the concrete player; the state itself changes in
 * ReadFormat and Notify. Positions are only posted, and take effect when the position is next
 * read.
 */
#include "engine/actors/media/media_playback.h"

#include <algorithm>
#include <new>

#include "engine/devices/sound/adpcm.h"
#include "engine/devices/sound/wave_player.h"
#include "platform/clock.h"

namespace vardo {

namespace {

// Four expanded bytes per source byte must fit a 32-bit length.
constexpr uint32_t kLargestAdpcmBlock = 0x3FFFFFFF;

}  // namespace

MediaPlayback::MediaPlayback(PlaybackClient* client) : client_(client) {}

MediaPlayback::~MediaPlayback() = default;

void MediaPlayback::SetKeepBlocks(bool keep) {
    // A change after the first block would break the rule NextBlock relies on: without keep-blocks
    // the cursor is at the head of the list.
    if (blocks_received_ == 0) keep_blocks_ = keep;
}

bool MediaPlayback::AllBlocksReceived() const { return blocks_received_ >= block_count_; }

double MediaPlayback::Now() const { return platform::SystemClock().NowSeconds(); }

bool MediaPlayback::NarrowsForOutput() const {
    const uint16_t output_bits = GetOutputBits();
    return output_bits != 0 && output_bits < bits_;
}

int MediaPlayback::ReadFormat(DataReader& reader) {
    int16_t block_count = 0;
    int32_t rate = 0;
    int16_t channels = 0;
    int16_t bits = 0;
    reader.ReadInt16(block_count).ReadInt32(rate).ReadInt16(channels).ReadInt16(bits);
    // The cast restores large counts: 40000 is read as -25536 and becomes 40000 again.
    block_count_ = static_cast<uint16_t>(block_count);
    sample_rate_ = static_cast<uint32_t>(rate);
    channels_ = static_cast<uint16_t>(channels);
    bits_ = static_cast<uint16_t>(bits);
    adpcm_ = bits_ == 4;
    if (adpcm_) bits_ = 16;
    play_state_ = kReady;
    return 1;
}

void MediaPlayback::OnBlock(std::unique_ptr<uint8_t[]> data, uint32_t length, uint16_t order_code,
                            uint32_t stream_position) {
    // Counted in 32 bits, so that after 65535 blocks the next number is 65536 and is dropped, not
    // wrapped to 0.
    const uint32_t number = static_cast<uint32_t>(blocks_received_) + 1;
    if (number > block_count_) return;  // past the sound: dropped
    blocks_received_ = static_cast<uint16_t>(number);
    // A kept block sits at its number minus 1. After a restart at block 5 the count is 4, so the
    // next delivery is number 5 and finds blocks_[4].
    if (keep_blocks_ && number <= blocks_.size()) {
        // A stream read again after a restart delivers a block that is kept
        // already: the kept one stays (converted once), the copy goes.
        records_.push_back({static_cast<uint16_t>(number), stream_position, blocks_[number - 1].data.get(), nullptr});
        return;
    }
    records_.push_back({static_cast<uint16_t>(number), stream_position, data.get(), nullptr});
    if (number == block_count_) {
        final_block_ = data.get();
        final_block_source_ = nullptr;
    }
    // The address is taken before the move empties `data`. AddBlock comes last, when the list and
    // the record already know the block and the player can read it.
    uint8_t* block = data.get();
    blocks_.push_back(BlockNode{std::move(data), length, order_code});
    AddBlock(block, length, order_code);
}

int MediaPlayback::NextBlock(uint8_t*& data, uint32_t& length, uint16_t& order_code) {
    if (cursor_ >= blocks_.size()) return 1;
    BlockNode& node = blocks_[cursor_];
    if (adpcm_) {
        const uint32_t source_length = std::min(node.length, kLargestAdpcmBlock);
        // A byte holds two 4-bit samples and each needs two bytes: 100 source bytes give 200
        // samples in 400 bytes.
        const uint32_t expanded_length = source_length * 4;
        std::unique_ptr<uint8_t[]> expanded(new uint8_t[expanded_length > 0 ? expanded_length : 1]);
        const uint8_t* source = node.data.get();
        // The final block must be recognised by the address the channel will hand back, so it now
        // points at the copy and its source is remembered.
        if (final_block_ == source) {
            final_block_source_ = final_block_;
            final_block_ = expanded.get();
        }
        DecodeAdpcm(source, expanded.get(), 2 * source_length, NarrowsForOutput());
        // Newest first, since a kept block delivered again can have several records with one
        // address.
        for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
            if (record->received == source) {
                record->expanded = expanded.get();
                break;
            }
        }
        data = expanded.get();
        length = expanded_length;
        handed_out_.push_back(std::move(expanded));
    } else {
        data = node.data.get();
        length = node.length;
    }
    order_code = node.order_code;
    ++cursor_;
    // For ADPCM the source joins its expanded copy in the handed-out set, and ReleaseBlock frees
    // both.
    if (!keep_blocks_) {
        // The cursor was at the head: the node goes, its data waits for its release.
        handed_out_.push_back(std::move(blocks_.front().data));
        blocks_.pop_front();
        --cursor_;
    }
    return 0;
}

void MediaPlayback::FreeHandedOut(const uint8_t* data) {
    if (data == nullptr) return;
    auto found = std::find_if(handed_out_.begin(), handed_out_.end(),
                              [data](const std::unique_ptr<uint8_t[]>& owned) { return owned.get() == data; });
    if (found != handed_out_.end()) handed_out_.erase(found);
}

void MediaPlayback::ReleaseBlock(const uint8_t* data) {
    const uint8_t* source = nullptr;
    for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
        if (record->received == data || (record->expanded != nullptr && record->expanded == data)) {
            // The channel returns the expanded copy; only the record tells which source belongs to
            // it.
            if (record->expanded == data) source = record->received;
            // A reverse iterator's base is one element further on, so the next one's base is the
            // record found.
            records_.erase(std::next(record).base());
            break;
        }
    }
    if (!adpcm_) {
        // A kept PCM block was never moved out of the list, so there is nothing to free.
        if (keep_blocks_) return;
        if (final_block_ == data) final_block_ = nullptr;
        FreeHandedOut(data);
        return;
    }
    if (final_block_ == data) {
        // A kept block can be read again, and NextBlock then has to match its source as the final
        // block.
        final_block_ = keep_blocks_ ? final_block_source_ : nullptr;
        final_block_source_ = nullptr;
    }
    FreeHandedOut(data);
    if (!keep_blocks_) FreeHandedOut(source);
}

// Kept blocks stay, with their count, and only the cursor goes back; otherwise the stream must
// deliver the sound anew. The handed-out set is left alone, as the channel may still hold its
// blocks.
void MediaPlayback::Reset() {
    if (keep_blocks_) {
        cursor_ = 0;
    } else {
        blocks_.clear();
        cursor_ = 0;
        blocks_received_ = 0;
        final_block_ = nullptr;
        final_block_source_ = nullptr;
    }
    records_.clear();
    applied_sequence_ = 0;
    posted_position_ = -1.0;
    posted_clock_ = -1.0;
    post_sequence_ = 0;
    blocks_started_ = 0;
    current_block_ = 0;
    current_block_start_ = 0;
    current_block_position_ = 0;
    timing_.Reset();
}

void MediaPlayback::Start() {
    if (play_state_ != kReady) return;
    // Before the player starts, or the positions and bounds it reports would be wiped.
    InitTiming();
    StartPlayback();
}

void MediaPlayback::Pause() {
    if (play_state_ == kPlaying) PausePlayback();
}

void MediaPlayback::Stop() {
    if (play_state_ != kPaused) return;
    StopFromPause();
    records_.clear();
}

void MediaPlayback::Restart() {
    if (play_state_ != kStoppedWithPosition) return;
    if (keep_blocks_) {
        // Block numbers begin at 1 and the cursor at 0: block 3 is read again from index 2.
        const size_t node = current_block_ > 0 ? current_block_ - 1u : 0u;
        cursor_ = std::min(node, blocks_.size());
    }
    if (current_block_ != 0) {
        // Both counts go back to just before the interrupted block. For block 3 they become 2, so
        // the next delivery and the next start are number 3 again.
        blocks_started_ = blocks_received_ = static_cast<uint16_t>(current_block_ - 1);
        RestartAt(static_cast<uint16_t>(current_block_ - 1), current_block_start_);
    } else {
        blocks_received_ = blocks_started_;
        RestartAt(blocks_started_, 0);
    }
}

void MediaPlayback::Resume() {
    if (play_state_ == kPaused) ResumePlayback();
}

// No state is checked here; the player's StopPlayback gets the call in whatever state it is.
void MediaPlayback::StopNow() { StopPlayback(); }

void MediaPlayback::Notify(int32_t what, int32_t detail) {
    switch (what) {
        case kNotifyReset:
            play_state_ = kReady;
            Reset();
            break;
        case kNotifyPlaying: play_state_ = kPlaying; break;
        case kNotifyPaused:
        case kNotifyRepositioned: play_state_ = kPaused; break;
        case kNotifyStopped: play_state_ = kStoppedWithPosition; break;
        default: break;
    }
    // The client is told last, so it sees the new state and, after a reset, may start again from
    // inside its Notify.
    if (client_ != nullptr) client_->Notify(what, detail);
}

void MediaPlayback::MarkBlockStarted(uint32_t samples_before) {
    ++blocks_started_;
    current_block_ = blocks_started_;
    current_block_start_ = samples_before;
    // Without a matching record the previous stream position stays.
    for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
        if (record->number == current_block_) {
            current_block_position_ = record->stream_position;
            break;
        }
    }
}

// ---- Position ----

void MediaPlayback::InitTiming() {
    posted_position_ = -1.0;
    posted_clock_ = -1.0;
    // Equal sequence numbers mean nothing is posted, which keeps the -1 values out of the timing.
    post_sequence_ = 0;
    applied_sequence_ = 0;
    timing_.Init(Now());
}

void MediaPlayback::PostPosition(uint32_t samples) {
    if (sample_rate_ == 0) return;
    posted_position_ = static_cast<double>(samples) / sample_rate_;
    posted_clock_ = Now();
    ++post_sequence_;
}

void MediaPlayback::PostPositionAgo(uint32_t samples, uint32_t milliseconds_ago) {
    if (sample_rate_ == 0) return;
    posted_position_ = static_cast<double>(samples) / sample_rate_;
    // Dating the post back makes up for a late report: 2 s posted as 50 ms old reads 2.05 s now,
    // if running and within the bounds.
    posted_clock_ = Now() - milliseconds_ago * 0.001;
    ++post_sequence_;
}

void MediaPlayback::SetBounds(uint32_t samples_played, uint32_t samples_queued) {
    if (sample_rate_ == 0) return;
    timing_.SetBounds(static_cast<double>(samples_played) / sample_rate_,
                      static_cast<double>(samples_queued) / sample_rate_);
}

double MediaPlayback::CurrentPosition() {
    // Several posts between two reads count as one; the latest wins.
    if (post_sequence_ != applied_sequence_) {
        timing_.base = posted_position_;
        timing_.base_clock = posted_clock_;
        applied_sequence_ = post_sequence_;
    }
    return timing_.Position(Now());
}

double MediaPlayback::GetPosition() {
    if (play_state_ != kPlaying && play_state_ != kPaused && play_state_ != kStoppedWithPosition) return 0.0;
    return CurrentPosition();
}

int MediaPlayback::Freeze() {
    if (timing_.state != PlaybackTiming::kRunning) return timing_.state;
    // The posted values first.
    CurrentPosition();
    return timing_.Freeze(Now());
}

void MediaPlayback::Unfreeze() { timing_.Unfreeze(Now()); }

// ---- The position's clock ----

void PlaybackTiming::Init(double now) {
    base = 0.0;
    last_reported = 0.0;
    base_clock = now;
    lower = 0.0;
    upper = 0.0;
    // Frozen with both bounds at 0, the position stays 0 until SetBounds raises the upper one.
    state = kFrozen;
}

double PlaybackTiming::Position(double now) {
    if (state != kRunning && state != kFrozen) return 0.0;
    double p = base;
    if (state == kRunning) p += now - base_clock;
    // With base 2.0 and 0.5 s gone by, an upper bound of 2.3 gives 2.3. The last reported value is
    // applied after the bounds, so a base posted too low holds the position still instead of
    // moving it back.
    p = std::max(p, lower);
    p = std::min(p, upper);
    p = std::max(p, last_reported);
    last_reported = p;
    return p;
}

int PlaybackTiming::Freeze(double now) {
    if (state != kRunning) return state;
    // The position becomes the base and Unfreeze sets a new base clock, so the time spent frozen
    // does not count.
    base = Position(now);
    state = kFrozen;
    return 0;
}

void PlaybackTiming::Unfreeze(double now) {
    if (state != kFrozen) return;
    base_clock = now;
    state = kRunning;
}

void PlaybackTiming::SetBounds(double new_lower, double new_upper) {
    // An outdated report is dropped whole: with an upper bound of 4.0, one of 3.0 changes neither
    // bound.
    if (new_upper < upper) return;
    lower = new_lower;
    upper = new_upper;
}

// ---- Samples ----

void MediaPlayback::ConvertSamples(uint8_t* data, uint32_t length, uint16_t order_code) const {
    // ADPCM was given its output width when NextBlock expanded it.
    if (adpcm_ || bits_ != 16) return;
    const uint16_t output_channels = GetOutputChannels();
    if (output_channels != 0 && output_channels < channels_) return;
    const bool swap = order_code != kLittleEndianCode;
    const bool narrow = NarrowsForOutput();
    // An odd last byte is left out: 5 bytes hold 2 samples.
    const uint32_t samples = length / 2;
    if (swap && narrow) {
        // The high byte comes first here and alone is kept; taking 128 away turns signed into
        // unsigned 8-bit, so 64 becomes 192. Writing at i while reading at 2i never overwrites a
        // sample still to be read.
        for (uint32_t i = 0; i < samples; ++i) data[i] = static_cast<uint8_t>(data[2 * i] - 128);
    } else if (narrow) {
        for (uint32_t i = 0; i < samples; ++i) data[i] = static_cast<uint8_t>(data[2 * i + 1] - 128);
    } else if (swap) {
        for (uint32_t i = 0; i < samples; ++i) std::swap(data[2 * i], data[2 * i + 1]);
    }
}

}  // namespace vardo
