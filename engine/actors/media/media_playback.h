#pragma once
// The engine's base for playing streamed sound. A media actor (the sound
// actor, a stream movie's sound track) receives its sound as numbered blocks
// of a stream, one chunk each, and hands the format record and every block
// to its MediaPlayback, which keeps the blocks in arrival order, expands IMA
// ADPCM blocks as they are read, converts byte order and sample width for
// the output device, tracks which block is playing, keeps a position in
// seconds that advances in step with the device, and tells its owner through
// the PlaybackClient when playback starts, pauses, stops or ends. The
// concrete player (SoundStream) feeds the blocks to a sound channel.
//
// Ownership of block data: the playback owns every block from its delivery
// and every expanded copy it makes. A block waits in the block list; once
// read it is either kept there (keep-blocks) or moved to the handed-out
// set, where it stays until the channel hands it back (ReleaseBlock) and it
// is freed. The records and the final block only point at data.
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/runtime/io/typed_stream.h"

namespace vardo {

class PlaybackClient {
public:
    virtual ~PlaybackClient() = default;
    // What happened (MediaPlayback::kNotify...) and its detail.
    virtual void Notify(int32_t what, int32_t detail) = 0;
};

// The position's clock: the platform's time in seconds, not the engine's
// pausable clock.
struct PlaybackTiming {
    enum State : int32_t { kReset = 1, kRunning = 2, kFrozen = 3 };

    int32_t state = kReset;
    double base = -1.0;        // position at the base
    double base_clock = -1.0;  // clock time of the base
    double last_reported = -1.0;
    double lower = -1.0;
    double upper = -1.0;

    void Reset() { *this = PlaybackTiming(); }
    // Starts frozen at 0, with bounds 0 and 0.
    void Init(double now);
    // The position at `now`: the base, plus the time since the base while
    // running; within the bounds; never below the last reported, which it
    // becomes. 0 when reset.
    double Position(double now);
    // Running: frozen at the position; answers 0, or the state when not running.
    int Freeze(double now);
    // Frozen: running again from the base.
    void Unfreeze(double now);
    // Applied only when the new upper bound is not below the present one.
    void SetBounds(double new_lower, double new_upper);
};

class MediaPlayback {
public:
    enum PlayState : int32_t {
        kNoFormat = 0,
        kReady = 1,               // format known, not playing
        kPlaying = 2,
        kPaused = 3,
        kStoppedWithPosition = 4,  // can be restarted where it stopped
    };
    // What Notify reports; kNotifyReset's details say why.
    static constexpr int32_t kNotifyReset = 1;
    static constexpr int32_t kNotifyPlaying = 2;
    static constexpr int32_t kNotifyPaused = 3;
    static constexpr int32_t kNotifyStopped = 4;
    static constexpr int32_t kNotifyRepositioned = 5;
    static constexpr int32_t kFailedToStart = 1;
    static constexpr int32_t kReachedEnd = 2;
    static constexpr int32_t kStoppedOnRequest = 3;

    static constexpr uint16_t kLittleEndianCode = 0x4949;
    static constexpr uint16_t kBigEndianCode = 0x4D4D;

    // `client` (the owning actor) must outlive the playback, or detach.
    explicit MediaPlayback(PlaybackClient* client);
    // Frees every block and expanded copy.
    virtual ~MediaPlayback();
    MediaPlayback(const MediaPlayback&) = delete;
    MediaPlayback& operator=(const MediaPlayback&) = delete;

    // Takes effect only while no block has been received.
    virtual void SetKeepBlocks(bool keep);
    virtual bool AllBlocksReceived() const;
    virtual bool HasChannel() const = 0;
    virtual void StartPlayback() = 0;
    virtual void PausePlayback() = 0;
    virtual void StopFromPause() = 0;
    virtual void RestartAt(uint16_t block_index, uint32_t sample_position) = 0;
    virtual void ResumePlayback() = 0;
    virtual void StopPlayback() = 0;
    // A block has been taken into the list.
    virtual void AddBlock(uint8_t* data, uint32_t length, uint16_t order_code) = 0;

    // The format record: block count (int16), sample rate (int32), channels
    // and bits (int16 each); 4 bits is IMA ADPCM, kept as 16 bits. Ready.
    // Answers 1.
    int ReadFormat(DataReader& reader);
    // A block has arrived (its chunk began at `stream_position`); the
    // playback owns it from now on. A block past the sound's block count is
    // dropped, and so is a kept block that a re-read stream delivers again.
    void OnBlock(std::unique_ptr<uint8_t[]> data, uint32_t length, uint16_t order_code, uint32_t stream_position);
    // 0 with the next block to play (an ADPCM block expanded), 1 when none
    // waits. The block stays the playback's until ReleaseBlock.
    int NextBlock(uint8_t*& data, uint32_t& length, uint16_t& order_code);
    // The block's sound has been heard or dropped.
    void ReleaseBlock(const uint8_t* data);

    // The play-state operations; each does nothing in a state it does not serve.
    void Start();
    void Pause();
    void Stop();
    void Restart();
    void Resume();
    void StopNow();
    // Sets the play state and tells the client.
    void Notify(int32_t what, int32_t detail);
    void DetachClient() { client_ = nullptr; }

    void MarkBlockStarted(uint32_t samples_before);
    // Seconds; 0 outside playing, paused and stopped-with-position, and
    // before the first mix. Never decreases; never past the samples queued.
    double GetPosition();
    void PostPosition(uint32_t samples);
    void PostPositionAgo(uint32_t samples, uint32_t milliseconds_ago);
    void SetBounds(uint32_t samples_played, uint32_t samples_queued);
    int Freeze();
    void Unfreeze();
    // 16-bit PCM for the output device, in place: byte order swapped unless
    // little-endian, narrowed into the first half as 8-bit samples when the
    // device is 8-bit; nothing when the device has fewer channels.
    void ConvertSamples(uint8_t* data, uint32_t length, uint16_t order_code) const;
    void Reset();

    int32_t GetPlayState() const { return play_state_; }
    uint16_t BlockCount() const { return block_count_; }
    uint32_t SampleRate() const { return sample_rate_; }
    uint16_t Channels() const { return channels_; }
    uint16_t Bits() const { return bits_; }
    bool IsAdpcm() const { return adpcm_; }
    bool KeepsBlocks() const { return keep_blocks_; }
    uint16_t BlocksReceived() const { return blocks_received_; }
    uint16_t BlocksStarted() const { return blocks_started_; }
    uint16_t CurrentBlock() const { return current_block_; }
    uint32_t CurrentBlockStart() const { return current_block_start_; }
    uint32_t CurrentBlockPosition() const { return current_block_position_; }
    const uint8_t* FinalBlock() const { return final_block_; }
    size_t ListedBlocks() const { return blocks_.size(); }
    bool HasBlockWaiting() const { return cursor_ < blocks_.size(); }
    size_t HandedOutBlocks() const { return handed_out_.size(); }
    size_t RecordCount() const { return records_.size(); }
    const PlaybackTiming& Timing() const { return timing_; }

private:
    struct BlockNode {
        std::unique_ptr<uint8_t[]> data;
        uint32_t length = 0;
        uint16_t order_code = 0;
    };
    struct BlockRecord {
        uint16_t number = 0;
        uint32_t stream_position = 0;
        const uint8_t* received = nullptr;
        const uint8_t* expanded = nullptr;
    };

    void InitTiming();
    double Now() const;
    double CurrentPosition();
    void FreeHandedOut(const uint8_t* data);
    // Output bits below the sound's: blocks go to the channel as 8-bit.
    bool NarrowsForOutput() const;

    PlaybackClient* client_;
    double posted_position_ = -1.0;
    double posted_clock_ = -1.0;
    uint32_t post_sequence_ = 0;
    const uint8_t* final_block_ = nullptr;
    const uint8_t* final_block_source_ = nullptr;
    uint16_t block_count_ = 0;
    uint32_t sample_rate_ = 0;
    uint16_t channels_ = 0;
    uint16_t bits_ = 0;
    bool adpcm_ = false;
    bool keep_blocks_ = false;
    uint16_t blocks_received_ = 0;
    uint16_t blocks_started_ = 0;
    uint16_t current_block_ = 0;
    uint32_t current_block_start_ = 0;
    uint32_t current_block_position_ = 0;
    std::vector<BlockRecord> records_;
    uint32_t applied_sequence_ = 0;
    PlaybackTiming timing_;
    // The blocks not yet read, and with keep-blocks every block; the read
    // cursor is an index into it, at its end when nothing waits.
    std::deque<BlockNode> blocks_;
    size_t cursor_ = 0;
    // Read blocks (without keep-blocks) and expanded copies the channel holds.
    std::vector<std::unique_ptr<uint8_t[]>> handed_out_;
    int32_t play_state_ = kNoFormat;
};

}  // namespace vardo
