#pragma once
// One voice of the wave player: the queue of sample buffers of one playing
// stream. The player mixes it into its output buffers; the channel tells its
// listener when each of its buffers has really been heard, and when, so the
// stream's owner can free the data and keep its clock in step with the
// device. Every sound stream owns one channel.
//
// The channel never owns sample data: it holds the listener's buffers by
// address until it hands each back through OnBufferPlayed (heard, or dropped
// by a close).
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace vardo {

class SoundChannelListener {
public:
    virtual ~SoundChannelListener() = default;
    // The buffer has been heard (or dropped) and its data may be freed;
    // `end_time_ms` is when its last sample was heard, on the system clock.
    virtual void OnBufferPlayed(uint32_t channel_id, const uint8_t* data, uint32_t length, uint32_t end_time_ms) = 0;
    // The channel has just been mixed into an output buffer.
    virtual void OnMixed(uint32_t channel_id, uint32_t first, uint32_t second) = 0;
    // The channel's output has stopped for a pause, close or stop.
    virtual void OnPaused(uint32_t channel_id) = 0;
};

class SoundChannel {
public:
    enum State : int32_t {
        kIdle = 1,       // open, nothing playable queued
        kBuffering = 2,  // some buffers queued, waiting for one more
        kPrimed = 3,     // enough data: mixed, Playing once the queue was filled
        kPlaying = 4,
        kClosed = 5,     // not registered with the wave player
        kFinished = 6,   // every expected buffer mixed
        kStopped = 7,    // stopped by its owner
        kError = 8,      // an event the state does not allow; neither mixed nor limiting
    };
    enum Event : int32_t {
        kBufferQueued = 0,
        kPlayStarted = 1,
        kDrainedMoreExpected = 2,
        kClosedEvent = 3,
        kDrainedAllReceived = 4,
        kOpenedEvent = 5,
        kStoppedEvent = 6,
        kResumedNothingPending = 7,
    };

    // The only format a channel takes.
    static constexpr uint32_t kRate = 22050;
    static constexpr uint16_t kChannels = 1;

    // The state after an event; `all_received` tells whether the received
    // count equals the expected count.
    static State NextState(State state, Event event, bool all_received);

    SoundChannel() = default;
    // Leaves the wave player when still registered; the owner closes the
    // channel first so its buffers are handed back.
    virtual ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // 1 for a format other than 22,050 Hz mono 8 or 16 bits; otherwise the
    // wave player's registration result. `channel_id` gets the buffer-id
    // counter's current value (not advanced, so ids may repeat).
    int Open(uint32_t& channel_id, uint32_t rate, uint16_t channels, uint16_t bits, uint16_t expected_buffers,
             SoundChannelListener* listener);
    // Leaves the player and hands back every buffer; safe to call again.
    int Close();
    // The listener's buffer joins the queue; a buffer completing the start
    // (the second, or the only one) starts the output. 0 or the fill result.
    int QueueBuffer(const uint8_t* data, uint32_t length);
    int Play();
    // Leaves the player, keeping the buffers. Whenever the device closes
    // before the resume (this stop's leaving, or another channel's), what
    // was mixed into the output it dropped is mixed again after the resume.
    int Stop();
    // Joins the player again and carries on where Stop left.
    int Resume();

    // While the stream starves (one buffer pending and more expected), an
    // output buffer of `length` bytes is cut to the output bytes that buffer
    // still holds; otherwise `length`.
    uint32_t LimitLength(uint32_t length, uint16_t output_bits) const;
    // Adds the channel's samples into 16-bit (Mix16) or 8-bit (Mix8) output
    // of `length` bytes and answers the bytes covered. 16-bit output is
    // mixed in whole 32-bit words (a buffer's last 1-3 bytes beyond a whole
    // word are not heard); a channel that is not Primed or Playing covers all.
    uint32_t Mix16(uint8_t* output, uint32_t length, uint32_t output_buffer_id);
    uint32_t Mix8(uint8_t* output, uint32_t length, uint32_t output_buffer_id);

    // An output buffer came back: every buffer finished in it (or earlier)
    // is handed back, with the time its last sample was heard.
    virtual void OnBufferDone(uint32_t done_stamp_ms, uint32_t output_buffer_id);
    virtual void NotifyMixed(uint32_t first, uint32_t second);
    virtual void NotifyPaused();
    // Hands back every buffer, played and pending, with the time now.
    void DropAll();
    // Whether one of its buffers was finished in that output buffer and
    // waits for it to come back.
    bool EndedIn(uint32_t output_buffer_id) const;
    // While stopped: the device dropped every output buffer after
    // `heard_through` unheard. The buffers mixed into those go back to the
    // front of the queue, to be mixed again from their start; those heard
    // stay to be handed back.
    void OutputDropped(uint32_t heard_through);

    State GetState() const { return state_; }
    bool IsMixable() const { return state_ == kPrimed || state_ == kPlaying; }
    bool HasStarted() const { return started_ != 0; }
    uint16_t Bits() const { return bits_; }
    uint32_t ChannelId() const { return channel_id_; }
    uint16_t ExpectedCount() const { return expected_; }
    uint16_t ReceivedCount() const { return received_; }
    uint16_t ReleasedCount() const { return released_; }
    uint16_t PlayedCount() const { return played_count_; }
    uint16_t AllocatedCount() const { return allocated_; }
    uint16_t DroppedTotal() const { return dropped_; }
    size_t PendingCount() const { return pending_.size(); }
    size_t PlayedListCount() const { return played_.size(); }

    // The process-wide counter of channel buffer ids: starts at 1, one per
    // buffer queued.
    static uint32_t CurrentBufferId();

private:
    struct Node {
        const uint8_t* data = nullptr;
        uint32_t length = 0;
        uint32_t id = 0;
        uint32_t finishing_output_buffer = 0;
        uint32_t trailing_ms = 0;
    };

    void Fire(Event event);
    uint32_t Mix(uint8_t* output, uint32_t length, uint16_t output_bits, uint32_t output_buffer_id);
    void Report(const Node& node, uint32_t end_time_ms);

    State state_ = kClosed;
    uint16_t expected_ = 0;
    std::deque<Node> pending_;
    std::deque<Node> played_;
    uint32_t offset_ = 0;
    // The newest output buffer the channel was mixed into.
    uint32_t last_output_buffer_ = 0;
    uint16_t received_ = 0;
    uint16_t released_ = 0;
    uint16_t played_count_ = 0;
    uint16_t allocated_ = 0;
    uint16_t dropped_ = 0;
    SoundChannelListener* listener_ = nullptr;
    uint32_t channel_id_ = 0;
    uint32_t rate_ = 0;
    uint16_t channels_ = 0;
    uint16_t bits_ = 0;
    int32_t started_ = 0;
};

}  // namespace vardo
