/*
 * Keeps script handlers sorted by event id and then by value, and finds them by walking from the
 * front. Run and RunAll first collect shared pointers through Matching and run from that copy, so
 * a script that changes or destroys the table does not end a handler still to run.
 */
#include "engine/runtime/title/handler_table.h"

namespace vardo {

namespace {

bool SameKey(const ScriptHandler& handler, uint16_t event_id, const ScriptValue& value) {
    return handler.EventId() == event_id && handler.ArgumentValue() == value;
}

// (a_id, a) < (b_id, b).
bool KeyLess(uint16_t a_id, const ScriptValue& a, uint16_t b_id, const ScriptValue& b) {
    if (a_id != b_id) return a_id < b_id;
    if (a == b) return false;
    return a < b;
}

}  // namespace

void HandlerTable::Insert(std::unique_ptr<ScriptHandler> handler) {
    if (handler == nullptr) return;
    auto position = handlers_.begin();
    // With the keys (5, 1), (5, 2) and (7, 1) in the table, a new (5, 2) stops at the existing one
    // and goes in before it. Run takes the first match, so the newest of equal handlers is the one
    // it picks.
    while (position != handlers_.end() &&
           KeyLess((*position)->EventId(), (*position)->ArgumentValue(), handler->EventId(),
                   handler->ArgumentValue())) {
        ++position;
    }
    handlers_.insert(position, std::shared_ptr<ScriptHandler>(std::move(handler)));
}

std::vector<std::shared_ptr<ScriptHandler>> HandlerTable::Matching(uint16_t event_id, const ScriptValue& value,
                                                                   bool first_only) const {
    std::vector<std::shared_ptr<ScriptHandler>> found;
    for (const auto& handler : handlers_) {
        if (!SameKey(*handler, event_id, value)) continue;
        found.push_back(handler);
        if (first_only) break;
    }
    return found;
}

bool HandlerTable::Has(uint16_t event_id, const ScriptValue& value) const {
    for (const auto& handler : handlers_) {
        if (SameKey(*handler, event_id, value)) return true;
    }
    return false;
}

bool HandlerTable::Run(uint16_t event_id, const ScriptValue& value) {
    const auto found = Matching(event_id, value, true);
    // Read before the loop, because a script may destroy this table and context_ with it.
    LoadedContext* const context = context_;
    for (const auto& handler : found) handler->Run(context);
    return !found.empty();
}

int HandlerTable::RunAll(uint16_t event_id, const ScriptValue& value) {
    const auto found = Matching(event_id, value, false);
    LoadedContext* const context = context_;
    for (const auto& handler : found) handler->Run(context);
    // The count comes from the local copy, which outlives the table.
    return static_cast<int>(found.size());
}

int HandlerTable::NextValue(uint16_t event_id, const ScriptValue& value, ScriptValue& next) const {
    for (const auto& handler : handlers_) {
        // The sort order lets the first larger key settle the answer. With (5, 10), (5, 20) and
        // (7, 1), asking from (5, 10) gives 20; asking from (5, 20) reaches (7, 1) and answers 1,
        // with next unchanged.
        if (!KeyLess(event_id, value, handler->EventId(), handler->ArgumentValue())) continue;
        if (handler->EventId() != event_id) return 1;
        next = handler->ArgumentValue();
        return 0;
    }
    return 1;
}

std::shared_ptr<ScriptHandler> HandlerTable::PopHandler() {
    if (handlers_.empty()) return nullptr;
    std::shared_ptr<ScriptHandler> last = std::move(handlers_.back());
    handlers_.pop_back();
    return last;
}

}  // namespace vardo
