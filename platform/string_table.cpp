/*
 * Sorts the entries by id once, at construction, so that a lookup can be a binary search over a
 * plain vector.
 */
#include "platform/string_table.h"

#include <algorithm>
#include <cassert>

namespace vardo::platform {

StringTable::StringTable(std::initializer_list<Entry> entries)
    : StringTable(std::vector<Entry>(entries)) {}

StringTable::StringTable(std::vector<Entry> entries) : entries_(std::move(entries)) {
    const auto by_id = [](const Entry& a, const Entry& b) { return a.id < b.id; };
    // Stable, so of two entries with one id the first listed stays in front, and std::unique keeps
    // the front one of a run.
    std::stable_sort(entries_.begin(), entries_.end(), by_id);
    const auto same_id = [](const Entry& a, const Entry& b) { return a.id == b.id; };
    const auto duplicates = std::unique(entries_.begin(), entries_.end(), same_id);
    assert(duplicates == entries_.end() && "string table lists an id twice");
    entries_.erase(duplicates, entries_.end());
}

std::optional<std::string_view> StringTable::Find(uint32_t id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, uint32_t wanted) { return e.id < wanted; });
    // The search stops at the first id not below the wanted one: with ids 10 and 20, a search for
    // 15 lands on 20.
    if (it == entries_.end() || it->id != id) {
        return std::nullopt;
    }
    // The view points into the table's own string, so it must not outlive the table.
    return std::string_view(it->text);
}

}  // namespace vardo::platform
