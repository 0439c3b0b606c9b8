#pragma once
// The stream file cache's lists of copy requests: which stream is copied into
// which temporary file, and the events that answer the requester when the copy
// starts, completes or fails. The list owns the events of the entries it
// keeps; an entry that is refused as a duplicate has its events deleted, so
// nothing is leaked and nothing is deleted twice.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/events/events.h"

namespace vardo {

struct CacheEntry {
    uint16_t source_stream_id = 0;
    std::unique_ptr<Event> start_event;
    std::unique_ptr<Event> completion_event;
    std::unique_ptr<Event> failure_event;
    uint16_t destination_file_id = 0;
    uint16_t copy_stream_id = 0;
};

// Operations answer 0 for success and 1 when no entry matches, unless stated.
class CacheEntryList {
public:
    // Appends an entry unless one with the same source stream id is kept
    // already; then the given events are deleted. Answers 0 in both cases.
    int Add(uint16_t source_stream_id, std::unique_ptr<Event> start_event,
            std::unique_ptr<Event> completion_event, std::unique_ptr<Event> failure_event,
            uint16_t destination_file_id, uint16_t copy_stream_id);

    // 1 when an entry has that copy stream id, else 0.
    int Contains(uint16_t copy_stream_id) const;
    // Removes the first entry with that copy stream id, with its events.
    int RemoveByCopyStream(uint16_t copy_stream_id);
    // Removes the first entry of that destination file, with its events, and
    // reports its copy stream id.
    int RemoveByDestinationFile(uint16_t destination_file_id, uint16_t& copy_stream_id);
    int FindBySourceStream(uint16_t source_stream_id, uint16_t& copy_stream_id) const;

    // The entry's event, or null; the list keeps it.
    const Event* CompletionEventOf(uint16_t copy_stream_id) const;
    const Event* FailureEventOf(uint16_t copy_stream_id) const;

    // Hands the oldest entry, with its events, to the caller; 1 when empty.
    int PopFirst(CacheEntry& out);

    bool IsEmpty() const { return entries_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    // Removes every entry from the last, deleting its events.
    void Clear();

private:
    const CacheEntry* FindByCopyStream(uint16_t copy_stream_id) const;

    std::vector<CacheEntry> entries_;
};

}  // namespace vardo
