#pragma once
// The language the player speaks: which block of the string table its texts
// come from, and the engine's language index of the user's language (whose
// three-letter code platform/system_language.h reads).
//
// The block is chosen by the names the table itself carries (fixed string 1
// names the block wanted, string 0 of each block is its name) or, when fixed
// string 2 is "Local", by the user's language. The player sets the chosen
// block with SetLanguageStringBase (engine/runtime/core/string_resources.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vardo {

// Fixed ids of the string table.
inline constexpr uint32_t kWantedBlockNameId = 1;
inline constexpr uint32_t kBlockChoiceId = 2;
// Offsets in a language block.
inline constexpr uint32_t kBlockNameOffset = 0;
inline constexpr uint32_t kBlockInUseOffset = 32;  // a block counts for the user's language when it has this text

// The blocks looked at for a block name, in this order (4048, not 4096, is
// the first). The English block, 256, is the fallback and is not among them.
inline constexpr std::array<uint16_t, 15> kLanguageBlockSearchOrder = {
    4048, 3840, 3328, 3584, 512, 768, 1024, 1536, 1280, 1792, 2048, 2304, 2560, 2816, 3072};

struct CountryLanguage {
    uint16_t language_id;
    uint16_t block;

    friend bool operator==(const CountryLanguage&, const CountryLanguage&) = default;
};

// The language and block of a language code: its first two letters, in
// upper case ("DEU" gives "DE", 1031 and block 512); English (1033, 256) for
// a code the table does not know.
CountryLanguage LanguageOfCountryCode(std::string_view code);

// The first id of the block the player's texts should come from, chosen
// from the installed string table (engine/runtime/core/string_resources.h):
// the user's block (platform::SystemLanguageCode) for a "Local" table when
// that block is in the table,
// else the first block, in search order, whose name equals the wanted name
// without regard to case, else 256.
uint16_t ChooseLanguageStringBase();

// The engine's language index, which scripts read by name: 0 "American" up
// to 18 "Greek". Indexes 11 "Japanese" and 12 "Chinese" have no code.
inline constexpr uint16_t kLanguageCount = 19;

// The index of a three-letter language code ("ENU", "FRA", ...), compared in
// upper case; 0 for an empty code or one the table does not know.
uint16_t LanguageIndexOfCode(std::string_view code);

// The name of a language index; empty for an index past the table.
std::string_view LanguageNameOfIndex(uint16_t index);

}  // namespace vardo
