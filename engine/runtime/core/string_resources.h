#pragma once
// The player's texts: its compiled-in string table and the language block in
// use.
//
// Ids below 256 are fixed, the same for every language (names of files and
// folders, switches). From 256 on, the table is divided into blocks of 256
// ids, one per language; a message is loaded as the block's base plus the
// message's code, so the same code gives the same message in every language.
// The English block starts at 256.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/string_table.h"

namespace vardo {

inline constexpr uint32_t kStringBlockSize = 256;
inline constexpr uint16_t kEnglishStringBase = 256;

// The table compiled into the player.
const platform::StringTable& PlayerStringTable();

// The table every text is loaded from: the player's own unless another was
// installed (tests install tables of their own).
const platform::StringTable& StringResources();
void InstallStringResources(const platform::StringTable* table);  // nullptr puts the player's back

class ScopedStringResources {
public:
    explicit ScopedStringResources(const platform::StringTable& table) { InstallStringResources(&table); }
    ~ScopedStringResources() { InstallStringResources(nullptr); }
    ScopedStringResources(const ScopedStringResources&) = delete;
    ScopedStringResources& operator=(const ScopedStringResources&) = delete;
};

// The first id of the language block in use; English until set otherwise.
uint16_t LanguageStringBase();
void SetLanguageStringBase(uint16_t base);

// The text of a fixed id, or nothing when the table has none.
std::optional<std::string_view> FixedString(uint32_t id);

// The text of a code in the block in use, or nothing when that block has none.
std::optional<std::string_view> BlockString(uint32_t code);

}  // namespace vardo
