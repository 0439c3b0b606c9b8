#pragma once
// Reads one stream from its file in fixed-size blocks, paced on the engine
// clock at the stream's data rate, and pushes every block through its own
// chunk parser to the chunk handlers. Feeds are made and owned by the stream
// registry (OpenFeed, CloseFeed); their users start, pause and close them and
// follow them through their listener list.
//
// The life of a feed: Closed -> (open) Opened -> (stop) Stopped -> (start)
// Block started -> Reading, then Reading <-> Block started once per block;
// a pause rests in Paused until the next start; a close runs through Stopped
// and Closed to Finished.

#include <cstdint>
#include <memory>

#include "engine/runtime/streams/cd_rom_stream.h"
#include "engine/runtime/streams/chunk_parser.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/streams/feed_listener.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/events/state_machine.h"
#include "engine/runtime/streams/stream_header.h"

namespace vardo {

class StreamDirectory;
class StreamRegistry;

// What feeds and the stream copier share: the reader of the stream file, the
// finished flag and the stream's order code.
class StreamFeedBase {
public:
    StreamFeedBase(const StreamDirectory& directory, uint32_t buffer_size);
    virtual ~StreamFeedBase();
    StreamFeedBase(const StreamFeedBase&) = delete;
    StreamFeedBase& operator=(const StreamFeedBase&) = delete;

    virtual void Close() = 0;
    // Closes the reader's file when one is open.
    virtual void CloseFile();
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void SetRate(uint32_t bytes_per_second) { (void)bytes_per_second; }

    bool IsFinished() const { return finished_; }
    // The open stream's order code, 0 when none is open.
    uint16_t OrderCode() const { return order_code_; }
    CdRomStream& Stream() { return *stream_; }
    const CdRomStream& Stream() const { return *stream_; }

protected:
    void SetFinished() { finished_ = true; }
    void SetOrderCode(uint16_t code) { order_code_ = code; }

private:
    std::unique_ptr<CdRomStream> stream_;
    bool finished_ = false;
    uint16_t order_code_ = 0;
};

class StreamFeed final : public StreamFeedBase, public ClockClient, private ChunkSource {
public:
    // States.
    static constexpr uint16_t kClosed = 0;
    static constexpr uint16_t kStopped = 1;
    static constexpr uint16_t kReading = 2;
    static constexpr uint16_t kPaused = 3;
    static constexpr uint16_t kUnused = 4;
    static constexpr uint16_t kOpened = 5;
    static constexpr uint16_t kBlockStarted = 6;
    static constexpr uint16_t kFinished = 7;

    // Events.
    static constexpr uint16_t kStartEvent = 0;
    static constexpr uint16_t kPauseEvent = 1;
    static constexpr uint16_t kReadBlockEvent = 2;
    static constexpr uint16_t kStopEvent = 3;
    static constexpr uint16_t kNoOperationEvent = 4;
    static constexpr uint16_t kOpenEvent = 5;
    static constexpr uint16_t kCloseFileEvent = 6;
    static constexpr uint16_t kBlockTimeEvent = 7;
    static constexpr uint16_t kFinishEvent = 8;

    // The word of the feed's timer binding.
    static constexpr uint32_t kTimerWord = 0xbeeffeed;
    // Until a header says otherwise, blocks are paced at 153600 bytes per second.
    static constexpr double kDefaultSecondsPerByte = 6.510416666666667e-6;
    // A block interval of this or less is not taken from a rate.
    static constexpr double kShortestRateInterval = 0.015;

    // A block size of 0 counts as 1.
    StreamFeed(StreamRegistry& registry, uint32_t block_size);
    ~StreamFeed() override;

    // Opens the stream, reads and checks its header (EX_StreamHeaderInvalidHeader),
    // takes its rate, moves to the start position when that lies inside the
    // stream data, and stops, ready to start. A stream the directory does not
    // know or a file that does not open throws EX_CdRomStreamFailure.
    void Open(uint16_t stream_id, uint32_t start_position);
    // Starts or resumes: the next block is read at once.
    void Start() override;
    void Pause() override;
    // Stops, closes the file and finishes. When called while the feed is busy
    // (from one of its own notifications or chunk handlers) the close is
    // carried out once the feed's current step is over. A second close does
    // nothing.
    void Close() override;
    // 0: a block on every clock pass; otherwise one block per block size ÷
    // rate seconds, when that is longer than 0.015 s (a shorter interval
    // keeps the one in force).
    void SetRate(uint32_t bytes_per_second) override;

    void TimerExpired(const TimerNotice& notice) override;

    FeedListenerList& Listeners() { return listeners_; }
    uint16_t State() const { return machine_->CurrentState(); }
    uint16_t StreamId() const { return stream_id_; }
    uint32_t BlockSize() const { return block_size_; }
    Time Interval() const { return interval_; }
    uint32_t EndPosition() const { return end_position_; }
    // The position inside the stream.
    uint32_t Position() const { return Stream().Position(); }
    const StreamHeader& Header() const { return header_; }

private:
    friend class StreamRegistry;

    // The chunk parser's view: reads and skips count against the block.
    int ReadChunkBytes(uint8_t* buffer, uint32_t offset, uint32_t count) override;
    int SkipChunkBytes(uint32_t count) override;
    uint32_t StreamPosition() override { return Position(); }
    uint16_t StreamOrderCode() override { return OrderCode(); }
    uint32_t StreamDataEnd() override { return end_position_; }

    void OnClosed(const MachineEvent& event);
    void OnStopped(const MachineEvent& event);
    void OnReading(const MachineEvent& event);
    void OnPaused(const MachineEvent& event);
    void OnOpened(const MachineEvent& event);
    void OnBlockStarted(const MachineEvent& event);
    void OnFinished(const MachineEvent& event);

    void Post(uint16_t code);
    void Run();
    // How many bytes may be read now; 0 when a read of `count` must wait
    // (a copy still being written has not got that far).
    uint32_t Allowance(uint32_t count);
    void TakeFromBlock(uint32_t count);
    void ScheduleNextBlock();
    void CancelTimer();
    Time Now();

    StreamRegistry& registry_;
    std::unique_ptr<ChunkParser> parser_;
    std::unique_ptr<StateMachine<StreamFeed>> machine_;
    TimerBinding binding_;
    uint32_t block_size_;
    uint32_t bytes_left_ = 0;  // of the current block; 0 when none is in progress
    Time interval_;
    Time due_;
    uint32_t end_position_ = 0;
    StreamHeader header_;
    FeedListenerList listeners_;
    uint16_t stream_id_ = 0;
    bool end_reached_ = false;  // the end was announced: no more reading
    bool close_requested_ = false;
    bool paused_cache_ = false;  // the registry paused the stream file cache for this feed
};

}  // namespace vardo
