/*
 * Turns announced bytes into chunks with a state machine: reset, header, body, an optional pad
 * byte, then reset again. DataAvailable posts an event and runs the machine; the actions post
 * further events, and the header passes on its unread byte count, so one call can go from header
 * into body. Partial reads leave their progress in the member counters, and the same state goes on
 * at the next call. Reset has to come before the first DataAvailable.
 */
#include "engine/runtime/streams/chunk_parser.h"

#include <algorithm>

#include "engine/runtime/io/data_stream.h"
#include "engine/runtime/core/exceptions.h"

namespace vardo {

namespace {

// An event with a byte count.
class ParserEvent final : public MachineEvent {
public:
    ParserEvent(uint16_t code, uint32_t count) : MachineEvent(code), count_(count) {}
    ParserEvent(const ParserEvent&) = default;

    uint32_t Count() const { return count_; }
    std::unique_ptr<MachineEvent> Clone() const override { return std::make_unique<ParserEvent>(*this); }

private:
    uint32_t count_;
};

uint32_t CountOf(const MachineEvent& event) {
    const auto* parser_event = dynamic_cast<const ParserEvent*>(&event);
    return parser_event != nullptr ? parser_event->Count() : 0;
}

//            e0 data  e1 header  e2 body, pad  e3 done/reset
constexpr int32_t kTransitions[] = {
    -1, -1, -1, 1,   // 0 idle
    2,  -1, -1, -2,  // 1 reset
    2,  3,  -1, 1,   // 2 header
    3,  -1, 4,  1,   // 3 body
    4,  -1, -1, 1,   // 4 pad
};

}  // namespace

ChunkParser::ChunkParser(ChunkSource& source, const ChunkHandlerList& handlers)
    : source_(source), handlers_(handlers) {
    // Rows are states and columns are events. Idle accepts only the reset event, so data before
    // the first reset ends in the throwing callback, while -2 lets a second reset pass without
    // effect.
    const TransitionTable table(5, 4, kTransitions);
    machine_ = std::make_unique<StateMachine<ChunkParser>>(
        *this,
        std::vector<StateMachine<ChunkParser>::Action>{
            nullptr,
            &ChunkParser::OnReset,
            &ChunkParser::OnReadHeader,
            &ChunkParser::OnReadBody,
            &ChunkParser::OnSkipPad,
        },
        table, [](ChunkParser&, const MachineEvent&) { throw EX_ChunkParserStateCantHappen(); });
}

ChunkParser::~ChunkParser() = default;

void ChunkParser::Reset() {
    Post(kChunkDone, 0);
    machine_->RunUntilEmpty();
}

void ChunkParser::DataAvailable(uint32_t count) {
    Post(kDataAvailable, count);
    machine_->RunUntilEmpty();
}

void ChunkParser::Post(uint16_t code, uint32_t count) { machine_->PostEvent(ParserEvent(code, count)); }

// Asked again before each use, because a handler may unregister in the middle of a chunk; the
// parser then skips the remaining body and leaves the old buffer alone.
ChunkHandler* ChunkParser::CurrentHandler() {
    if (handler_number_ == 0) return nullptr;
    ChunkHandler* handler = nullptr;
    if (handlers_.GetHandler(handler_number_, handler) != 0 || handler == nullptr) {
        handler_number_ = 0;
        return nullptr;
    }
    return handler;
}

void ChunkParser::OnReset(const MachineEvent&) {
    // EndChunk needs the buffer and size of the chunk, so it runs before they are cleared. It is
    // not called for a handler that declined or has unregistered.
    if (ChunkHandler* handler = CurrentHandler()) handler->EndChunk(body_, body_size_);
    header_read_ = 0;
    header_needed_ = 8;
    handler_number_ = 0;
    body_ = nullptr;
    body_read_ = 0;
    body_size_ = 0;
    body_to_come_ = 0;
    start_ = 0;
    end_ = 0;
    pad_ = false;
}

void ChunkParser::OnReadHeader(const MachineEvent& event) {
    const uint32_t available = CountOf(event);
    if (start_ == 0) start_ = source_.StreamPosition();

    const uint32_t k = std::min(header_needed_, available);
    if (k > 0) {
        // A failed read changes no counter, so the next call asks for the same bytes again.
        if (source_.ReadChunkBytes(header_, header_read_, k) != 0) return;
        header_read_ += k;
        header_needed_ -= k;
    }
    if (header_needed_ > 0) return;

    order_code_ = source_.StreamOrderCode();
    uint32_t size = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        // Size bytes 0x10, 0, 0, 0 give 16 in little-endian order; under any other order code they
        // give 0x10000000.
        const uint32_t shift = order_code_ == kOrderLittleEndian ? 8 * i : 8 * (3 - i);
        size |= static_cast<uint32_t>(header_[4 + i]) << shift;
    }
    const uint32_t position = source_.StreamPosition();
    if (size == 0) {
        end_ = position;
        Post(kChunkDone, 0);
        return;
    }

    // The size comes from the file: a body that would run past the end of the
    // stream data is refused before any handler allocates for it, and the
    // rest of the data is skipped.
    const uint32_t data_end = source_.StreamDataEnd();
    // With position 108 and data end 120, room is 12: a size of 50 is refused and those 12 bytes
    // are skipped. At or past the data end room is 0, so the subtraction cannot wrap.
    const uint32_t room = data_end > position ? data_end - position : 0;
    if (size > room) {
        handler_number_ = 0;
        body_size_ = room;
        body_to_come_ = room;
        pad_ = false;
        end_ = data_end;
        Post(kHeaderDone, available - k);
        return;
    }

    pad_ = (size & 1u) != 0;
    // The body stays within the data end; only the pad byte may lie past it.
    const uint64_t end = static_cast<uint64_t>(position) + size + (pad_ ? 1 : 0);
    // A body of 5 bytes at position 108 has a pad byte, so the next chunk starts at 114. The
    // 64-bit sum is capped here because the pad byte could carry it past 32 bits.
    end_ = static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX));
    body_size_ = size;
    body_to_come_ = size;

    const FourCC id(static_cast<char>(header_[0]), static_cast<char>(header_[1]), static_cast<char>(header_[2]),
                    static_cast<char>(header_[3]));
    handler_number_ = handlers_.FindHandlerNumber(id);
    if (ChunkHandler* handler = CurrentHandler()) {
        body_ = nullptr;
        if (handler->BeginChunk(body_, size) != 0) {
            // A zero number sends the body down the skip path and keeps EndChunk from a handler
            // that declined.
            handler_number_ = 0;
            body_ = nullptr;
        } else {
            body_read_ = 0;
        }
    }
    Post(kHeaderDone, available - k);
}

void ChunkParser::OnReadBody(const MachineEvent& event) {
    const uint32_t k = std::min(CountOf(event), body_to_come_);
    if (k > 0) {
        if (CurrentHandler() != nullptr) {
            if (source_.ReadChunkBytes(body_, body_read_, k) != 0) return;
            body_read_ += k;
        } else if (source_.SkipChunkBytes(k) != 0) {
            return;
        }
    }
    body_to_come_ -= k;
    if (body_to_come_ > 0) return;

    if (ChunkHandler* handler = CurrentHandler()) {
        handler->ChunkComplete(body_, body_size_, ChunkInfo{order_code_, start_, end_});
    }
    // The count is 0, so OnSkipPad does nothing yet: the pad byte waits for the next
    // DataAvailable, even when this call had bytes left over.
    Post(pad_ ? kBodyDonePad : kChunkDone, 0);
}

void ChunkParser::OnSkipPad(const MachineEvent& event) {
    if (CountOf(event) < 1) return;
    if (source_.SkipChunkBytes(1) != 0) return;
    pad_ = false;
    Post(kChunkDone, 0);
}

}  // namespace vardo
