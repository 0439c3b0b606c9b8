#pragma once
// A compiled-in table of texts by numeric id, the program's own resource of
// messages and names. Each program carries its own table; the ids and the way
// they are grouped into language blocks belong to the program.
//
// A text may be present and empty, which is different from a missing id:
// callers that offer a line only "when it exists and is not empty" rely on it.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::platform {

class StringTable {
public:
    struct Entry {
        uint32_t id;
        std::string text;
    };

    StringTable() = default;
    // The entries may come in any order. An id given twice keeps its first
    // text (a table with duplicates is a mistake; debug builds stop on it).
    StringTable(std::initializer_list<Entry> entries);
    explicit StringTable(std::vector<Entry> entries);

    // The text of an id, or nothing when the table has no such id.
    std::optional<std::string_view> Find(uint32_t id) const;

    size_t Size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;  // sorted by id, ids unique
};

}  // namespace vardo::platform
