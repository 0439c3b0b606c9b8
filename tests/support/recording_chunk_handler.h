#pragma once
// A chunk handler that logs every call it gets (with a copy of each complete
// body) into a log it may share with other handlers, and can be told to
// decline chunks or to act in the middle of a call (unregister, close a feed).

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/streams/chunk_handler.h"

namespace vardo::test_support {

struct ChunkCall {
    enum class Kind { kBegin, kComplete, kEnd };

    Kind kind = Kind::kBegin;
    std::string id;  // the handler's chunk id
    uint32_t size = 0;
    std::vector<uint8_t> body;  // kComplete only
    ChunkInfo info;             // kComplete only

    bool operator==(const ChunkCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ChunkCall& call) {
    static const char* const kinds[] = {"Begin", "Complete", "End"};
    out << kinds[static_cast<int>(call.kind)] << "(" << call.id << ", " << call.size;
    if (call.kind == ChunkCall::Kind::kComplete) {
        out << ", " << call.body.size() << " bytes, order " << call.info.order_code << ", " << call.info.start << "-"
            << call.info.end;
    }
    return out << ")";
}

class RecordingChunkHandler : public ChunkHandler {
public:
    RecordingChunkHandler(std::string_view id, std::vector<ChunkCall>& log) : log_(log) {
        SetChunkId(FourCC(id));
    }

    int BeginChunk(uint8_t*& body, uint32_t size) override {
        log_.push_back({ChunkCall::Kind::kBegin, ChunkId().Text(), size, {}, {}});
        if (on_begin) on_begin(size);
        if (decline) return 1;
        buffer_.assign(size, 0xEE);
        body = buffer_.data();
        return 0;
    }

    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override {
        log_.push_back({ChunkCall::Kind::kComplete, ChunkId().Text(), size,
                        std::vector<uint8_t>(body, body + size), info});
        if (on_complete) on_complete(info);
    }

    void EndChunk(uint8_t*, uint32_t size) override {
        log_.push_back({ChunkCall::Kind::kEnd, ChunkId().Text(), size, {}, {}});
        buffer_.clear();
    }

    bool decline = false;
    std::function<void(uint32_t size)> on_begin;
    std::function<void(const ChunkInfo&)> on_complete;

private:
    std::vector<ChunkCall>& log_;
    std::vector<uint8_t> buffer_;
};

// The bodies of the complete chunks in the log, in order.
inline std::vector<std::vector<uint8_t>> CompleteBodies(const std::vector<ChunkCall>& log) {
    std::vector<std::vector<uint8_t>> bodies;
    for (const ChunkCall& call : log) {
        if (call.kind == ChunkCall::Kind::kComplete) bodies.push_back(call.body);
    }
    return bodies;
}

}  // namespace vardo::test_support
