/*
 * Holds one feed from construction until the stream ends, is closed elsewhere or this object goes;
 * a null feed_ means there is nothing left to close.
 */
#include "tests/support/stream_feed_to_end.h"

#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_registry.h"

namespace vardo::test_support {

StreamFeedToEnd::StreamFeedToEnd(uint16_t stream_id) : stream_id_(stream_id) {
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr) return;
    feed_ = registry->OpenFeed(stream_id, 0, kBlockSize);
    // Subscribed before Start, so that no event raised while starting is missed.
    feed_->Listeners().Subscribe(this);
    feed_->Start();
}

StreamFeedToEnd::~StreamFeedToEnd() { Close(); }

void StreamFeedToEnd::StreamEnded(uint16_t stream_id) {
    if (stream_id == stream_id_) Close();
}

void StreamFeedToEnd::StreamClosed(uint16_t stream_id) {
    // Closed from elsewhere: the registry has it.
    if (stream_id != stream_id_ || feed_ == nullptr) return;
    feed_->Listeners().Unsubscribe(this);
    feed_ = nullptr;
}

void StreamFeedToEnd::Close() {
    if (feed_ == nullptr) return;
    StreamFeed* feed = feed_;
    // Cleared before the registry is called, so a StreamClosed or Close arriving during CloseFeed
    // returns at once.
    feed_ = nullptr;
    feed->Listeners().Unsubscribe(this);
    if (StreamRegistry* registry = StreamRegistry::Instance()) registry->CloseFeed(feed);
}

}  // namespace vardo::test_support
