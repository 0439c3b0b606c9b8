#include "apps/player/player_engine_services.h"

#include "engine/runtime/stream_feed.h"
#include "engine/runtime/stream_registry.h"

namespace vardo {

BootStreamFeed::BootStreamFeed(uint16_t stream_id) : stream_id_(stream_id) {
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr) return;
    feed_ = registry->OpenFeed(stream_id, 0, kBlockSize);
    feed_->Listeners().Subscribe(this);
    feed_->Start();
}

BootStreamFeed::~BootStreamFeed() { Close(); }

void BootStreamFeed::StreamEnded(uint16_t stream_id) {
    if (stream_id == stream_id_) Close();
}

void BootStreamFeed::StreamClosed(uint16_t stream_id) {
    // Closed from elsewhere: the registry has it.
    if (stream_id != stream_id_ || feed_ == nullptr) return;
    feed_->Listeners().Unsubscribe(this);
    feed_ = nullptr;
}

void BootStreamFeed::Close() {
    if (feed_ == nullptr) return;
    StreamFeed* feed = feed_;
    feed_ = nullptr;
    feed->Listeners().Unsubscribe(this);
    if (StreamRegistry* registry = StreamRegistry::Instance()) registry->CloseFeed(feed);
}

void PlayerEngineServices::StartContextManager(uint16_t boot_stream_id) {
    boot_feed_ = std::make_unique<BootStreamFeed>(boot_stream_id);
}

}  // namespace vardo
