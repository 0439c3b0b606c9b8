#include "engine/runtime/streams/stream_feed.h"

#include <algorithm>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/streams/stream_cache_hooks.h"
#include "engine/runtime/streams/stream_registry.h"

namespace vardo {

namespace {

// The open event carries the stream and where to start in it.
class OpenFeedEvent final : public MachineEvent {
public:
    OpenFeedEvent(uint16_t stream_id, uint32_t start_position)
        : MachineEvent(StreamFeed::kOpenEvent), stream_id_(stream_id), start_position_(start_position) {}
    OpenFeedEvent(const OpenFeedEvent&) = default;

    uint16_t StreamId() const { return stream_id_; }
    uint32_t StartPosition() const { return start_position_; }
    std::unique_ptr<MachineEvent> Clone() const override { return std::make_unique<OpenFeedEvent>(*this); }

private:
    uint16_t stream_id_;
    uint32_t start_position_;
};

//   e0 start, e1 pause, e2 read, e3 stop, e4 none, e5 open, e6 close file, e7 block time, e8 finish
constexpr int32_t kTransitions[] = {
    -1, -1, -1, 1,  -1, 5,  -1, -1, 7,   // 0 closed
    6,  -1, -1, -2, -1, -1, 0,  -1, -1,  // 1 stopped
    -1, 3,  2,  1,  4,  -1, -1, 6,  -1,  // 2 reading
    6,  -1, -1, 1,  -1, -1, -1, -1, -1,  // 3 paused
    -1, -1, -1, 1,  -1, -1, -1, -1, -1,  // 4 (never entered)
    -1, -1, -1, 1,  -1, -1, 0,  -1, -1,  // 5 opened
    -1, -1, 2,  -1, -1, -1, -1, -1, -1,  // 6 block started
    -1, -1, -1, -1, -1, -1, -1, -1, -1,  // 7 finished
};

}  // namespace

// ---- StreamFeedBase ----

StreamFeedBase::StreamFeedBase(const StreamDirectory& directory, uint32_t buffer_size)
    : stream_(std::make_unique<CdRomStream>(directory, buffer_size)) {}

StreamFeedBase::~StreamFeedBase() = default;

void StreamFeedBase::CloseFile() { stream_->CloseStream(); }

// ---- StreamFeed ----

StreamFeed::StreamFeed(StreamRegistry& registry, uint32_t block_size)
    : StreamFeedBase(registry.Directory(), std::max<uint32_t>(block_size, 1)),
      registry_(registry),
      binding_(this, kTimerWord, 0),
      block_size_(std::max<uint32_t>(block_size, 1)),
      interval_(static_cast<double>(block_size_) * kDefaultSecondsPerByte) {
    parser_ = std::make_unique<ChunkParser>(static_cast<ChunkSource&>(*this), registry.Handlers());
    const TransitionTable table(8, 9, kTransitions);
    using Machine = StateMachine<StreamFeed>;
    machine_ = std::make_unique<Machine>(
        *this,
        std::vector<Machine::Action>{
            &StreamFeed::OnClosed,
            &StreamFeed::OnStopped,
            &StreamFeed::OnReading,
            &StreamFeed::OnPaused,
            nullptr,
            &StreamFeed::OnOpened,
            &StreamFeed::OnBlockStarted,
            &StreamFeed::OnFinished,
        },
        table, [](StreamFeed&, const MachineEvent&) { throw EX_StreamFeedStateCantHappen(); });
}

StreamFeed::~StreamFeed() { CancelTimer(); }

void StreamFeed::Post(uint16_t code) { machine_->PostEvent(MachineEvent(code)); }

void StreamFeed::Run() { machine_->RunUntilEmpty(); }

void StreamFeed::Open(uint16_t stream_id, uint32_t start_position) {
    machine_->PostEvent(OpenFeedEvent(stream_id, start_position));
    Post(kStopEvent);
    Run();
}

void StreamFeed::Start() {
    due_ = Now();
    Post(kStartEvent);
    Post(kReadBlockEvent);
    Run();
}

void StreamFeed::Pause() {
    Post(kPauseEvent);
    Run();
}

void StreamFeed::Close() {
    if (close_requested_) return;
    close_requested_ = true;
    Post(kStopEvent);
    Post(kCloseFileEvent);
    Post(kFinishEvent);
    Run();
}

void StreamFeed::SetRate(uint32_t bytes_per_second) {
    if (bytes_per_second == 0) {
        interval_ = Time(0.0);
        return;
    }
    const double interval = static_cast<double>(block_size_) / static_cast<double>(bytes_per_second);
    if (interval > kShortestRateInterval) interval_ = Time(interval);
}

void StreamFeed::TimerExpired(const TimerNotice&) {
    Post(kBlockTimeEvent);
    Post(kReadBlockEvent);
    Run();
}

Time StreamFeed::Now() { return CurrentTime(kTimerWord); }

void StreamFeed::CancelTimer() { RemoveClockTimer(&binding_); }

uint32_t StreamFeed::Allowance(uint32_t count) {
    const StreamCacheHooks* cache = registry_.StreamCache();
    if (cache == nullptr) return block_size_;
    const std::optional<uint32_t> copied = cache->BytesCopiedSoFar(stream_id_);
    if (!copied) return block_size_;
    const uint32_t position = Position();
    // A read that ends at the bytes copied has them all: a copy that started
    // paused holds only its header, and the header must still be read.
    if (static_cast<uint64_t>(position) + count > *copied) return 0;
    return std::min(block_size_, *copied - position);
}

void StreamFeed::TakeFromBlock(uint32_t count) { bytes_left_ -= std::min(count, bytes_left_); }

int StreamFeed::ReadChunkBytes(uint8_t* buffer, uint32_t offset, uint32_t count) {
    const uint32_t allowance = Allowance(count);
    if (allowance == 0) return 1;
    Stream().Read(buffer, offset, count, allowance);
    TakeFromBlock(count);
    return 0;
}

int StreamFeed::SkipChunkBytes(uint32_t count) {
    // Waits like a read: skipping bytes a copy has not written yet would ask
    // the file for bytes that are not there.
    const uint32_t allowance = Allowance(count);
    if (allowance == 0) return 1;
    Stream().Skip(count, allowance);
    TakeFromBlock(count);
    return 0;
}

void StreamFeed::ScheduleNextBlock() {
    const Time now = Now();
    due_ = std::max(due_ + interval_, now);
    if (Clock* clock = Clock::Instance()) clock->AddTimer(&binding_, due_ - now);
}

// ---- State actions ----

void StreamFeed::OnClosed(const MachineEvent&) {
    Stream().CloseStream();
    SetOrderCode(0);
    // Listeners may ask the feed which stream closed.
    listeners_.NotifyClosed(stream_id_);
    stream_id_ = 0;
}

void StreamFeed::OnStopped(const MachineEvent&) {
    parser_->Reset();
    CancelTimer();
}

void StreamFeed::OnPaused(const MachineEvent&) { CancelTimer(); }

void StreamFeed::OnFinished(const MachineEvent&) { SetFinished(); }

void StreamFeed::OnBlockStarted(const MachineEvent&) {
    listeners_.NotifyBlockStarted(stream_id_, Position() / block_size_);
}

void StreamFeed::OnOpened(const MachineEvent& event) {
    const auto* open = dynamic_cast<const OpenFeedEvent*>(&event);
    if (open == nullptr) throw EX_StreamFeedStateCantHappen();

    Stream().OpenStream(open->StreamId());
    stream_id_ = open->StreamId();
    bytes_left_ = block_size_;
    end_reached_ = false;

    header_ = StreamHeader();
    ReadChunkBytes(header_.Bytes(), 0, StreamHeader::kSize);
    header_.Check();

    SetOrderCode(header_.OrderCode());
    SetRate(header_.Rate());
    // The check keeps the data end within 32 bits.
    uint64_t end = static_cast<uint64_t>(Position()) + header_.ListSize() - 4;
    // A header may claim more data than its file holds; the data end is then
    // the file's end, so no chunk can claim (and have a handler allocate)
    // more than is there. A copy still being written grows to its claimed
    // length, so its end stays as claimed.
    const StreamCacheHooks* cache = registry_.StreamCache();
    const bool still_written = cache != nullptr && cache->BytesCopiedSoFar(stream_id_).has_value();
    if (!still_written) end = std::min<uint64_t>(end, Stream().BytesInFile());
    end_position_ = static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX));

    const uint32_t position = Position();
    const uint32_t start = open->StartPosition();
    if (start != 0 && start > position && start < end_position_) Stream().SeekRelative(start - position);

    listeners_.NotifyOpened(stream_id_, end_position_, block_size_);
}

void StreamFeed::OnReading(const MachineEvent&) {
    // Once the end is reached the feed reads no more until it is closed,
    // however often it is paused and started again.
    if (end_reached_) return;

    if (Allowance(bytes_left_) == 0) {
        ScheduleNextBlock();
        return;
    }
    if (bytes_left_ == 0) bytes_left_ = block_size_;
    // Nothing is asked of the parser at the end already (a stream with no chunks).
    if (Position() < end_position_) parser_->DataAvailable(bytes_left_);

    if (Position() >= end_position_) {
        parser_->Reset();
        bytes_left_ = 0;
        CancelTimer();
        end_reached_ = true;
        listeners_.NotifyEnded(stream_id_);
        return;
    }
    if (bytes_left_ > 0) {
        // The parser stopped at a chunk boundary: give it the rest of the
        // block in this same run, unless something else is queued.
        if (!machine_->HasPendingEvents()) Post(kReadBlockEvent);
        return;
    }
    if (machine_->HasPendingEvents()) return;
    ScheduleNextBlock();
}

}  // namespace vardo
