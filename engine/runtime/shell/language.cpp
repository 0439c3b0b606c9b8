/*
 * Turns language codes into string-table blocks and engine language indexes through two separate
 * constant tables. ChooseLanguageStringBase tries the system language first when the table asks
 * for it, then searches the blocks by name, and falls back to English. Nothing is kept between
 * calls; the choice is only returned, so the caller has to put it into force.
 */
#include "engine/runtime/shell/language.h"

#include <optional>

#include "engine/runtime/core/string_resources.h"
#include "platform/paths.h"
#include "platform/system_language.h"

namespace vardo {
namespace {

// Changes ASCII letters only, whatever the locale; other bytes pass through.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Upper(c);
    return out;
}

struct CountryRow {
    const char* letters;
    CountryLanguage language;
};

constexpr CountryRow kCountries[] = {
    {"DK", {1030, 3584}}, {"DE", {1031, 512}},  {"ES", {1034, 1536}}, {"FR", {1036, 768}},
    {"IL", {1037, 3328}}, {"IT", {1040, 1024}}, {"JP", {1041, 2816}}, {"KR", {1042, 3072}},
    {"NL", {1043, 1280}}, {"SW", {1053, 2560}}, {"GB", {2057, 1792}}, {"NS", {2058, 2048}},
    {"BR", {2070, 2304}}, {"EN", {1033, 256}},  {"PO", {1045, 256}},  {"GR", {1032, 256}},
};
constexpr CountryLanguage kOtherCountry{1033, 256};

// The engine's languages by index, with the code of each (none for the two
// that only a caller setting the index reaches).
struct EngineLanguage {
    // Null when no code may select the row; LanguageIndexOfCode has to skip it.
    const char* code;
    const char* name;
};

constexpr EngineLanguage kEngineLanguages[kLanguageCount] = {
    {"ENU", "American"}, {"ENG", "English"},   {"FRA", "French"},  {"DAN", "Danish"},     {"NLD", "Dutch"},
    {"FIN", "Finnish"},  {"DEU", "German"},    {"ITA", "Italian"}, {"PTG", "Portuguese"}, {"ESP", "Castilian"},
    {"SVE", "Swedish"},  {nullptr, "Japanese"}, {nullptr, "Chinese"}, {"ESN", "Spanish"},  {"KOR", "Korean"},
    {"RUS", "Russian"},  {"HEB", "Hebrew"},    {"PLK", "Polish"},  {"GRK", "Greek"},
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) { return platform::NamesEqualIgnoringCase(a, b); }

}  // namespace

CountryLanguage LanguageOfCountryCode(std::string_view code) {
    // An empty or one-letter code is not an error: it matches no row and ends as English.
    const std::string letters = UpperCase(code.substr(0, 2));
    for (const CountryRow& row : kCountries) {
        if (letters == row.letters) return row.language;
    }
    return kOtherCountry;
}

uint16_t ChooseLanguageStringBase() {
    const platform::StringTable& table = StringResources();

    const std::string_view choice = FixedString(kBlockChoiceId).value_or(std::string_view());
    if (EqualIgnoringCase(choice, "Local")) {
        const uint16_t block = LanguageOfCountryCode(platform::SystemLanguageCode()).block;
        // For "DEU" the block is 512, so text 544 must exist; without it the search by name still
        // gets its turn.
        if (table.Find(uint32_t{block} + kBlockInUseOffset)) return block;
    }

    const std::string_view wanted = FixedString(kWantedBlockNameId).value_or(std::string_view());
    for (const uint16_t block : kLanguageBlockSearchOrder) {
        const std::optional<std::string_view> name = table.Find(uint32_t{block} + kBlockNameOffset);
        // A block without a name text is passed over, and the first match wins, so the search
        // order decides between equal names.
        if (name && EqualIgnoringCase(*name, wanted)) return block;
    }
    return kEnglishStringBase;
}

uint16_t LanguageIndexOfCode(std::string_view code) {
    const std::string wanted = UpperCase(code);
    for (uint16_t index = 0; index < kLanguageCount; ++index) {
        const char* known = kEngineLanguages[index].code;
        // The null test must come first, since comparing a std::string with a null pointer is
        // undefined.
        if (known != nullptr && wanted == known) return index;
    }
    // The same value as for "ENU", so callers cannot tell an unknown code from American.
    return 0;
}

std::string_view LanguageNameOfIndex(uint16_t index) {
    return index < kLanguageCount ? std::string_view(kEngineLanguages[index].name) : std::string_view();
}

}  // namespace vardo
