#pragma once
// The engine's one meeting point of streamed data: the chunk handlers (one
// per four-character chunk id), the open stream feeds, the file name table
// and the stream directory. Made by bring-up after the clock and before the
// stream file cache; reached through Instance().

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/streams/file_name_table.h"
#include "engine/runtime/streams/stream_directory.h"

namespace vardo {

class StreamCacheHooks;
class StreamFeed;

class StreamRegistry {
public:
    StreamRegistry();
    // Closes every feed's file, then deletes every feed, finished or not.
    ~StreamRegistry();
    StreamRegistry(const StreamRegistry&) = delete;
    StreamRegistry& operator=(const StreamRegistry&) = delete;

    static StreamRegistry* Instance();

    FileNameTable& Files() { return files_; }
    StreamDirectory& Directory() { return directory_; }
    const ChunkHandlerList& Handlers() const { return handlers_; }

    // A handler registers while its owner is active and unregisters before
    // it goes away. Among handlers of one id the earliest registered one
    // gets the chunks.
    void RegisterChunkHandler(ChunkHandler* handler) { handlers_.Register(handler); }
    void UnregisterChunkHandler(const ChunkHandler* handler) { handlers_.Unregister(handler); }
    uint32_t FindHandlerNumber(FourCC chunk_id) const { return handlers_.FindHandlerNumber(chunk_id); }
    int GetHandler(uint32_t number, ChunkHandler*& handler) const { return handlers_.GetHandler(number, handler); }

    // The stream file cache, once bring-up has made it (null before and after).
    void SetStreamCache(StreamCacheHooks* cache) { cache_ = cache; }
    StreamCacheHooks* StreamCache() const { return cache_; }

    // Deletes the feeds that have finished, makes a feed and opens it on the
    // stream (throws as StreamFeed::Open does). A feed on a stream that is
    // not one of the cache's copies pauses the cache's copying until it is
    // closed. The registry keeps the feed; the caller holds it until
    // CloseFeed.
    StreamFeed* OpenFeed(uint16_t stream_id, uint32_t start_position, uint32_t block_size);
    // Resumes the cache when this feed paused it, and closes the feed. A feed
    // that has finished is deleted at once; one closed from inside its own
    // notification finishes after that notification and is deleted later.
    // A feed the registry does not hold is ignored.
    void CloseFeed(StreamFeed* feed);
    void PurgeFinishedFeeds();

    size_t FeedCount() const { return feeds_.size(); }
    bool HoldsFeed(const StreamFeed* feed) const;

private:
    FileNameTable files_;
    StreamDirectory directory_;
    ChunkHandlerList handlers_;
    std::vector<std::unique_ptr<StreamFeed>> feeds_;
    StreamCacheHooks* cache_ = nullptr;
};

// The singleton's handler registration, for every handler owner; nothing
// when no registry exists.
void RegisterChunkHandler(ChunkHandler* handler);
void UnregisterChunkHandler(ChunkHandler* handler);

}  // namespace vardo
