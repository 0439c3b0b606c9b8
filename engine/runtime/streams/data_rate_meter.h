#pragma once
// Times one stream from its opening to the end of its data and keeps the
// bytes per second it measured. It takes the stream's chunks (so they are
// really read) and follows its feed; at the end it stops the event loop, so
// a caller can run the loop until the measurement is done. One exists, made
// by bring-up after the stream file cache.

#include <cstdint>
#include <vector>

#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/streams/feed_listener.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class DataRateMeter final : public ChunkHandler, public FeedListener {
public:
    DataRateMeter();
    ~DataRateMeter() override;

    static DataRateMeter* Instance();

    // The last measured rate in bytes per second; 0 until a measurement has run.
    double Rate() const { return rate_; }

    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;

    void StreamOpened(uint16_t stream_id, uint32_t end_position, uint32_t block_size) override;
    void BlockStarted(uint16_t stream_id, uint32_t block_number) override;
    // A stream that ended within the clock's resolution gives no measurement.
    void StreamEnded(uint16_t stream_id) override;
    void StreamClosed(uint16_t stream_id) override;

private:
    static Time Now();

    std::vector<uint8_t> body_;
    Time opened_at_;
    uint32_t byte_count_ = 0;
    double rate_ = 0.0;
};

}  // namespace vardo
