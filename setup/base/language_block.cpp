/*
 * Picks the base id from which block strings are read. SelectLanguageBlock tries the system's
 * language when the table asks for that, then searches for a block by name, and otherwise settles
 * on English.
 */
#include "setup/base/language_block.h"

#include "setup/base/launcher_strings.h"

namespace vardo::setup {
namespace {

struct LanguageRow {
    const char* letters;
    uint32_t base;  // the row's language id (1031 for DE, ...) has no use here
};

constexpr LanguageRow kLanguages[] = {
    {"EN", 160},  {"NL", 960},  {"FR", 480},  {"DE", 320},  {"IT", 640},  {"PT", 1440},
    {"ES", 1280}, {"SV", 1600}, {"KO", 2080}, {"JA", 1920}, {"HE", 1760},
};

std::string_view TextOf(const platform::StringTable& table, uint32_t id) { return table.Find(id).value_or(""); }

}  // namespace

uint32_t LanguageBlockOfCode(std::string_view code) {
    // A code shorter than two letters is taken whole and matches no row, while "deu" becomes "DE"
    // and gives 320.
    std::string letters(code.substr(0, 2));
    for (char& c : letters) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (const LanguageRow& row : kLanguages) {
        if (letters == row.letters) return row.base;
    }
    return kEnglishBlockBase;
}

uint32_t SelectLanguageBlock(const platform::StringTable& table,
                             const std::function<std::string()>& system_language) {
    if (TextOf(table, common_string::kBlockChoice) == "Local") {
        const uint32_t base = LanguageBlockOfCode(system_language());
        // A known language whose block is absent from the table falls through to the search by
        // name.
        if (!TextOf(table, base + block_string::kLanguageName).empty()) return base;
    }
    const std::string_view wanted = TextOf(table, common_string::kWantedBlockName);
    for (const uint32_t base : kLanguageBlockSearchOrder) {
        // A block without a name is no block, even when the wanted name is missing too.
        const std::string_view name = TextOf(table, base + block_string::kLanguageName);
        if (!name.empty() && name == wanted) return base;
    }
    // The search order leaves out 160, so with the shipped table, which names only the English
    // block, English is reached here and not in the loop.
    return kEnglishBlockBase;
}

}  // namespace vardo::setup
