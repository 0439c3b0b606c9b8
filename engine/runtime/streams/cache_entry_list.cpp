/*
 * Keeps copy requests in arrival order in one vector and finds them by linear search on one of
 * three ids, so the oldest match wins. Only the source stream id is kept unique; the other two may
 * repeat. Entries own their events, so erasing an entry deletes them, while the event lookups lend
 * raw pointers that hold only as long as the entry is kept.
 */
#include "engine/runtime/streams/cache_entry_list.h"

namespace vardo {

int CacheEntryList::Add(uint16_t source_stream_id, std::unique_ptr<Event> start_event,
                        std::unique_ptr<Event> completion_event, std::unique_ptr<Event> failure_event,
                        uint16_t destination_file_id, uint16_t copy_stream_id) {
    for (const CacheEntry& entry : entries_) {
        if (entry.source_stream_id == source_stream_id) return 0;  // the events go with the arguments
    }
    // Appending keeps arrival order, which PopFirst relies on to hand out the oldest request
    // first.
    entries_.push_back(CacheEntry{source_stream_id, std::move(start_event), std::move(completion_event),
                                  std::move(failure_event), destination_file_id, copy_stream_id});
    return 0;
}

// The pointer goes into the vector, so a later Add or removal may invalidate it; the callers here
// use it at once and don't keep it.
const CacheEntry* CacheEntryList::FindByCopyStream(uint16_t copy_stream_id) const {
    for (const CacheEntry& entry : entries_) {
        if (entry.copy_stream_id == copy_stream_id) return &entry;
    }
    return nullptr;
}

int CacheEntryList::Contains(uint16_t copy_stream_id) const {
    return FindByCopyStream(copy_stream_id) != nullptr ? 1 : 0;
}

int CacheEntryList::RemoveByCopyStream(uint16_t copy_stream_id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->copy_stream_id == copy_stream_id) {
            entries_.erase(it);
            return 0;
        }
    }
    return 1;
}

int CacheEntryList::RemoveByDestinationFile(uint16_t destination_file_id, uint16_t& copy_stream_id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->destination_file_id == destination_file_id) {
            // Read before the erase, which destroys the entry; without a match the caller's
            // variable stays unchanged.
            copy_stream_id = it->copy_stream_id;
            entries_.erase(it);
            return 0;
        }
    }
    return 1;
}

int CacheEntryList::FindBySourceStream(uint16_t source_stream_id, uint16_t& copy_stream_id) const {
    for (const CacheEntry& entry : entries_) {
        if (entry.source_stream_id == source_stream_id) {
            copy_stream_id = entry.copy_stream_id;
            return 0;
        }
    }
    return 1;
}

const Event* CacheEntryList::CompletionEventOf(uint16_t copy_stream_id) const {
    const CacheEntry* entry = FindByCopyStream(copy_stream_id);
    return entry != nullptr ? entry->completion_event.get() : nullptr;
}

const Event* CacheEntryList::FailureEventOf(uint16_t copy_stream_id) const {
    const CacheEntry* entry = FindByCopyStream(copy_stream_id);
    return entry != nullptr ? entry->failure_event.get() : nullptr;
}

int CacheEntryList::PopFirst(CacheEntry& out) {
    if (entries_.empty()) return 1;
    // The events move to the caller first, so the erase destroys an entry whose event pointers are
    // already null.
    out = std::move(entries_.front());
    entries_.erase(entries_.begin());
    return 0;
}

void CacheEntryList::Clear() {
    while (!entries_.empty()) entries_.pop_back();
}

}  // namespace vardo
