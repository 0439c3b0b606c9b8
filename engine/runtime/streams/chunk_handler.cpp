/*
 * Ties chunk ids to handlers through numbers: a parser looks up the number by id, then turns it
 * back into a pointer at each use. The list holds raw pointers and never deletes a handler, so a
 * handler has to be unregistered before it is destroyed.
 */
#include "engine/runtime/streams/chunk_handler.h"

#include <algorithm>

namespace vardo {

uint32_t ChunkHandlerList::Register(ChunkHandler* handler) {
    ++last_number_;
    handlers_.emplace_back(handler, last_number_);
    return last_number_;
}

void ChunkHandlerList::Unregister(const ChunkHandler* handler) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [handler](const auto& pair) { return pair.first == handler; });
    if (it != handlers_.end()) handlers_.erase(it);
}

uint32_t ChunkHandlerList::FindHandlerNumber(FourCC chunk_id) const {
    for (const auto& [handler, number] : handlers_) {
        if (handler != nullptr && handler->ChunkId() == chunk_id) return number;
    }
    return 0;
}

int ChunkHandlerList::GetHandler(uint32_t number, ChunkHandler*& handler) const {
    for (const auto& [registered, registered_number] : handlers_) {
        // 0 is the answer for no handler, so it never matches an entry.
        if (registered_number == number && number != 0) {
            handler = registered;
            return 0;
        }
    }
    handler = nullptr;
    return 1;
}

}  // namespace vardo
