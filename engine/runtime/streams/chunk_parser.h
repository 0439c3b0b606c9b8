#pragma once
// Cuts a stream's chunk data into chunks and hands each body to the handler
// registered for its id. The parser is driven by its source (the stream
// feed): DataAvailable(n) says n bytes can be read now, and the parser reads
// at most n of them, never past the end of the current chunk header, body or
// pad byte within one call, so the source calls again with what is left.
//
//   chunk:  id (4 bytes, never swapped), body size n (32 bits, stream order),
//           n body bytes, one pad byte when n is odd (not counted in n)
//
// A chunk of size 0 is consumed without any handler hearing of it; a chunk
// whose id has no handler, or whose handler declines it, is skipped byte for
// byte. A chunk whose declared size runs past the end of the stream data is
// not handed to any handler: the rest of the data is skipped.

#include <cstdint>
#include <memory>

#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/events/state_machine.h"

namespace vardo {

// What the parser needs of the stream it reads.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // Reads `count` bytes into buffer + offset: 0 when they were read, 1 when
    // nothing can be read now (the parser tries again at the next call).
    virtual int ReadChunkBytes(uint8_t* buffer, uint32_t offset, uint32_t count) = 0;
    // Skips `count` bytes: 0 or 1 as for reading.
    virtual int SkipChunkBytes(uint32_t count) = 0;
    // The position of the next byte, from the stream's first byte.
    virtual uint32_t StreamPosition() = 0;
    // The stream's order code, 0x4949 or 0x4D4D.
    virtual uint16_t StreamOrderCode() = 0;
    // The position just after the stream's chunk data.
    virtual uint32_t StreamDataEnd() = 0;
};

class ChunkParser {
public:
    // States.
    static constexpr uint16_t kIdle = 0;
    static constexpr uint16_t kReset = 1;
    static constexpr uint16_t kHeader = 2;
    static constexpr uint16_t kBody = 3;
    static constexpr uint16_t kPad = 4;

    // Events.
    static constexpr uint16_t kDataAvailable = 0;  // argument: bytes available
    static constexpr uint16_t kHeaderDone = 1;     // argument: bytes still available
    static constexpr uint16_t kBodyDonePad = 2;    // a pad byte follows
    static constexpr uint16_t kChunkDone = 3;      // chunk done, or a reset

    // Starts idle: nothing but a reset is expected.
    ChunkParser(ChunkSource& source, const ChunkHandlerList& handlers);
    ~ChunkParser();
    ChunkParser(const ChunkParser&) = delete;
    ChunkParser& operator=(const ChunkParser&) = delete;

    // Abandons the chunk in progress (its handler gets EndChunk) and waits
    // for the next header. Ignored right after a reset.
    void Reset();
    // Throws EX_ChunkParserStateCantHappen when the parser was never reset.
    void DataAvailable(uint32_t count);

    uint16_t State() const { return machine_->CurrentState(); }

private:
    void OnReset(const MachineEvent& event);
    void OnReadHeader(const MachineEvent& event);
    void OnReadBody(const MachineEvent& event);
    void OnSkipPad(const MachineEvent& event);
    void Post(uint16_t code, uint32_t count);
    // The handler under the current number; clears the number when the
    // handler has unregistered meanwhile.
    ChunkHandler* CurrentHandler();

    ChunkSource& source_;
    const ChunkHandlerList& handlers_;
    std::unique_ptr<StateMachine<ChunkParser>> machine_;

    uint8_t header_[8] = {};
    uint32_t header_read_ = 0;
    uint32_t header_needed_ = 8;
    uint32_t handler_number_ = 0;
    uint8_t* body_ = nullptr;
    uint32_t body_read_ = 0;
    uint32_t body_size_ = 0;
    uint32_t body_to_come_ = 0;
    uint32_t start_ = 0;
    uint32_t end_ = 0;
    uint16_t order_code_ = 0;
    bool pad_ = false;
};

}  // namespace vardo
