/*
 * Keeps the open stream feeds and publishes itself, its file table and its directory as the
 * instances in use. OpenFeed purges, pauses the cache if the stream is not one of its copies,
 * opens the feed and only then stores it. CloseFeed undoes the pause, closes the feed and deletes
 * it if it has finished. A feed still busy at that point stays in feeds_ until a later purge.
 */
#include "engine/runtime/streams/stream_registry.h"

#include <algorithm>

#include "engine/runtime/streams/stream_cache_hooks.h"
#include "engine/runtime/streams/stream_feed.h"

namespace vardo {

namespace {

StreamRegistry* the_registry = nullptr;

}  // namespace

// directory_ is built from files_, so files_ must stay declared before it.
StreamRegistry::StreamRegistry() : directory_(files_) {
    the_registry = this;
    FileNameTable::SetInstance(&files_);
    StreamDirectory::SetInstance(&directory_);
}

StreamRegistry::~StreamRegistry() {
    for (const auto& feed : feeds_) feed->CloseFile();
    feeds_.clear();
    // If a newer registry has taken over, its three instances are left in place.
    if (the_registry == this) {
        the_registry = nullptr;
        FileNameTable::SetInstance(nullptr);
        StreamDirectory::SetInstance(nullptr);
    }
}

StreamRegistry* StreamRegistry::Instance() { return the_registry; }

StreamFeed* StreamRegistry::OpenFeed(uint16_t stream_id, uint32_t start_position, uint32_t block_size) {
    PurgeFinishedFeeds();
    auto feed = std::make_unique<StreamFeed>(*this, block_size);
    // A feed reading the CD goes before copying from it.
    if (cache_ != nullptr && !cache_->HoldsCopy(stream_id)) {
        cache_->Pause();
        feed->paused_cache_ = true;
    }
    // While Open runs the feed is not yet in feeds_, so HoldsFeed answers false for it; if Open
    // throws, the feed is destroyed and the pause taken back.
    try {
        feed->Open(stream_id, start_position);
    } catch (...) {
        if (feed->paused_cache_ && cache_ != nullptr) cache_->Resume();
        throw;
    }
    feeds_.push_back(std::move(feed));
    // The pointer stays good when feeds_ grows, because the vector moves only the owning pointers.
    return feeds_.back().get();
}

bool StreamRegistry::HoldsFeed(const StreamFeed* feed) const {
    return std::any_of(feeds_.begin(), feeds_.end(), [feed](const auto& held) { return held.get() == feed; });
}

void StreamRegistry::CloseFeed(StreamFeed* feed) {
    auto it = std::find_if(feeds_.begin(), feeds_.end(), [feed](const auto& held) { return held.get() == feed; });
    if (it == feeds_.end()) return;
    // The decision made at open, so pauses and resumes always pair up.
    if (feed->paused_cache_) {
        // Cleared before the close, so a second CloseFeed on a feed that is still finishing does
        // not resume the cache twice.
        feed->paused_cache_ = false;
        if (cache_ != nullptr) cache_->Resume();
    }
    feed->Close();
    if (feed->IsFinished()) {
        // Found again: the close may have opened or closed other feeds.
        std::erase_if(feeds_, [feed](const auto& held) { return held.get() == feed; });
    }
}

void StreamRegistry::PurgeFinishedFeeds() {
    // Runs from the back, so an erase shifts only feeds already looked at.
    for (size_t i = feeds_.size(); i-- > 0;) {
        if (feeds_[i]->IsFinished()) feeds_.erase(feeds_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RegisterChunkHandler(ChunkHandler* handler) {
    if (StreamRegistry* registry = StreamRegistry::Instance()) registry->RegisterChunkHandler(handler);
}

void UnregisterChunkHandler(ChunkHandler* handler) {
    if (StreamRegistry* registry = StreamRegistry::Instance()) registry->UnregisterChunkHandler(handler);
}

}  // namespace vardo
