/*
 * Lists a folder's names in an order fixed by their bytes alone, whatever the locale or the order
 * in which the platform reports them.
 */
#include "easel/folders/directory_listing.h"

#include <algorithm>

#include "platform/paths.h"

namespace vardo {

void ListDirectory(std::string_view folder, std::vector<std::string>& names) {
    if (!folder.empty()) {
        for (platform::DirectoryEntry& entry : platform::ListMatching(platform::JoinPath(folder, "*.*"))) {
            names.push_back(std::move(entry.name));
        }
    }
    // Runs for an empty folder too, so names already in the list still come back sorted.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNamesByBytes(a, b) < 0; });
}

int CompareNamesByBytes(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Where plain char is signed, a byte of 0xE9 would compare as -23 and sort before 'A'.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace vardo
