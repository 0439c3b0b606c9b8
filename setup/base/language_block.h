#pragma once
// The language block the launcher's texts come from, chosen once at start.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/string_table.h"

namespace vardo::setup {

// The block of a language code ("DEU", "fra", ...) by its first two letters
// in upper case; the English block, 160, for a code the map does not know.
uint32_t LanguageBlockOfCode(std::string_view code);

// The bases the fallback search looks at, in this order.
inline constexpr std::array<uint32_t, 13> kLanguageBlockSearchOrder = {320,  480,  640,  800,  960,  1440, 1120,
                                                                       1280, 1600, 1760, 1920, 2080, 2240};

// The block base:
// - when common string 2 reads "Local", the block of the system's language
//   (asked of `system_language` only then) if that block has a name (block
//   string 1 not empty);
// - else the first base of the search order whose block name equals common
//   string 1;
// - else 160.
uint32_t SelectLanguageBlock(const platform::StringTable& table,
                             const std::function<std::string()>& system_language);

}  // namespace vardo::setup
