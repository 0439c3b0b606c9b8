#pragma once
// Consumers of chunks. Every chunk of a stream belongs to the handler
// registered for its four-character id; the parser hands it a complete body
// in three calls: BeginChunk (the handler supplies the buffer), ChunkComplete
// (the body is in it) and EndChunk (the chunk is over, complete or not).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/runtime/core/four_cc.h"

namespace vardo {

// What a handler learns about a chunk besides its body.
struct ChunkInfo {
    uint16_t order_code = 0;  // of the stream: 0x4949 or 0x4D4D
    uint32_t start = 0;       // stream position of the chunk's first header byte
    uint32_t end = 0;         // just after the body and its pad byte: where the next chunk starts

    bool operator==(const ChunkInfo&) const = default;
};

class ChunkHandler {
public:
    ChunkHandler() = default;
    virtual ~ChunkHandler() = default;
    ChunkHandler(const ChunkHandler&) = delete;
    ChunkHandler& operator=(const ChunkHandler&) = delete;

    // Sets `body` to a buffer of at least `size` bytes and answers 0 to take
    // the chunk; any other answer declines it (no further calls for it).
    virtual int BeginChunk(uint8_t*& body, uint32_t size) = 0;
    // The whole body is in the buffer.
    virtual void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) = 0;
    // The chunk is over, whether it completed or was abandoned; the handler
    // may release its buffer.
    virtual void EndChunk(uint8_t* body, uint32_t size) = 0;

    // The id of the chunks this handler takes; "!!!!" until its owner sets it.
    FourCC ChunkId() const { return chunk_id_; }
    void SetChunkId(FourCC id) { chunk_id_ = id; }

private:
    FourCC chunk_id_;
};

// The registered handlers, in registration order, each under its own number.
// Numbers run 1, 2, 3, ... and are never given twice, so a parser holding a
// number finds out when its handler has gone.
class ChunkHandlerList {
public:
    ChunkHandlerList() { handlers_.reserve(10); }

    // Appends the handler under the next number and answers that number.
    uint32_t Register(ChunkHandler* handler);
    // Removes the handler's first registration; nothing when it has none.
    void Unregister(const ChunkHandler* handler);

    // The number of the earliest registered handler whose id equals the four
    // bytes exactly; 0 when none.
    uint32_t FindHandlerNumber(FourCC chunk_id) const;
    // 0 and the handler registered under the number; 1 and null when none is.
    int GetHandler(uint32_t number, ChunkHandler*& handler) const;

    size_t Count() const { return handlers_.size(); }

private:
    std::vector<std::pair<ChunkHandler*, uint32_t>> handlers_;
    uint32_t last_number_ = 0;
};

}  // namespace vardo
