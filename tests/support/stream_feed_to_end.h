#pragma once
#include <cstdint>

#include "engine/runtime/streams/feed_listener.h"

namespace vardo {

class StreamFeed;

namespace test_support {

// Feeds one stream from its start to its end through the stream registry,
// so its chunks reach their handlers, without a context manager; the feed is
// closed when the stream ends or when this object goes.
class StreamFeedToEnd final : public FeedListener {
public:
    // The block size the context manager feeds its streams with.
    static constexpr uint32_t kBlockSize = 0x20000;

    // Opens and starts the feed; throws as StreamRegistry::OpenFeed does
    // (a bad stream header, a stream that cannot be opened).
    explicit StreamFeedToEnd(uint16_t stream_id);
    ~StreamFeedToEnd() override;

    bool IsOpen() const { return feed_ != nullptr; }

    void StreamOpened(uint16_t, uint32_t, uint32_t) override {}
    void BlockStarted(uint16_t, uint32_t) override {}
    void StreamEnded(uint16_t stream_id) override;
    void StreamClosed(uint16_t stream_id) override;

private:
    void Close();

    uint16_t stream_id_;
    StreamFeed* feed_ = nullptr;
};

}  // namespace test_support
}  // namespace vardo
