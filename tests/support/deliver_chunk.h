#pragma once
// Hands one chunk body to a handler as the chunk parser does: BeginChunk
// (the handler's buffer), the body copied in, ChunkComplete, EndChunk. A
// header of its own: a test that uses it links the streams library.

#include <cstdint>
#include <cstring>
#include <span>

#include "engine/runtime/streams/chunk_handler.h"
#include "tests/support/byte_order.h"

namespace vardo::test_support {

// False when the handler declined the chunk.
inline bool DeliverChunk(ChunkHandler& handler, std::span<const uint8_t> body, ByteOrder order) {
    uint8_t* buffer = nullptr;
    const auto size = static_cast<uint32_t>(body.size());
    if (handler.BeginChunk(buffer, size) != 0) return false;
    if (size > 0) std::memcpy(buffer, body.data(), size);
    ChunkInfo info;
    info.order_code = OrderCode(order);
    handler.ChunkComplete(buffer, size, info);
    handler.EndChunk(buffer, size);
    return true;
}

}  // namespace vardo::test_support
