/*
 * Checks how the user's language is turned into an engine index and name, how a country code gives
 * a language and a string block, and which block of a string table the player uses. The last of
 * these brings the parts together: the table's own choice text decides whether the user's language
 * counts, with WIN.INI asked before the locale. Otherwise, or if that block lacks its text, the
 * blocks are searched for a wanted name, and 256 is the answer when none matches.
 */
#include "engine/runtime/shell/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/core/string_resources.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using platform::StringTable;
using test_support::ScopedLocale;
using test_support::TempRoot;

void WriteWinIni(const TempRoot& root, const std::string& language) {
    root.Write("drive_c/WINDOWS/WIN.INI", "[intl]\r\nsLanguage=" + language + "\r\n");
}

TEST(LanguageTest, EngineLanguageIndexOfTheUsersCode) {
    struct Case {
        const char* code;
        uint16_t index;
        const char* name;
    };
    // Case does not matter, and an empty or unknown code falls back to index 0.
    const Case cases[] = {
        {"ENU", 0, "American"}, {"", 0, "American"},    {"XYZ", 0, "American"}, {"ENG", 1, "English"},
        {"FRA", 2, "French"},   {"DEU", 6, "German"},   {"ESP", 9, "Castilian"}, {"ESN", 13, "Spanish"},
        {"grk", 18, "Greek"},   {"PLK", 17, "Polish"},  {"ENUS", 0, "American"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LanguageIndexOfCode(c.code), c.index);
        EXPECT_EQ(LanguageNameOfIndex(LanguageIndexOfCode(c.code)), c.name);
    }
    // Reached only by setting the index; past the table there is no name.
    EXPECT_EQ(LanguageNameOfIndex(11), "Japanese");
    EXPECT_EQ(LanguageNameOfIndex(12), "Chinese");
    EXPECT_EQ(LanguageNameOfIndex(kLanguageCount), "");
}

TEST(LanguageTest, CountryCodesChooseLanguageAndBlock) {
    struct Case {
        const char* code;
        CountryLanguage expected;
    };
    // GRK and PO have languages of their own but share block 256 with the default. "DAN" is read
    // as "DA", which matches nothing, while "dk" does; a single letter is too short to match.
    const Case cases[] = {
        {"DEU", {1031, 512}}, {"FRA", {1036, 768}}, {"ESP", {1034, 1536}}, {"ITA", {1040, 1024}},
        {"NLD", {1043, 1280}}, {"ENU", {1033, 256}}, {"ENG", {1033, 256}}, {"GRK", {1032, 256}},
        {"PO", {1045, 256}},   {"dk", {1030, 3584}}, {"JPN", {1041, 2816}}, {"BRA", {2070, 2304}},
        {"DAN", {1033, 256}},  // the first two letters are all that count
        {"D", {1033, 256}},    {"", {1033, 256}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageOfCountryCode(c.code), c.expected) << c.code;
    }
}

// A string table with the fixed ids 1 and 2 and the given block texts.
StringTable Table(const char* choice, const char* wanted, std::vector<StringTable::Entry> blocks) {
    // The wanted name goes in as id 1 and the choice as id 2, the reverse of the parameter order.
    blocks.push_back({1, wanted});
    blocks.push_back({2, choice});
    return StringTable(std::move(blocks));
}

TEST(LanguageTest, ChoosesTheBlockOfTheStringTable) {
    struct Case {
        const char* name;
        StringTable table;
        const char* win_ini;  // sLanguage, or null for no WIN.INI
        uint16_t base;
    };
    // A block's name stands at its base and the text that "Local" needs at base + 32. For DEU the
    // base is 512, so id 544 must exist; with only 512 and 545 there, the name "Francais" is
    // searched for instead and found at 768.
    const Case cases[] = {
        {"the player's own table", PlayerStringTable(), "DEU", 256},
        {"default ignores WIN.INI", Table("default", "ENGLISH", {{512, "DEUTSCH"}, {512 + 32, "Fehler"}}), "DEU", 256},
        {"Local takes the user's block", Table("Local", "ENGLISH", {{512 + 32, "Fehler"}}), "DEU", 512},
        {"Local without regard to case", Table("LOCAL", "ENGLISH", {{768 + 32, "Erreur"}}), "fra", 768},
        {"Local block without its offset-32 text falls back to the name",
         Table("Local", "Francais", {{512, "DEUTSCH"}, {512 + 33, "x"}, {768, "FRANCAIS"}}), "DEU", 768},
        {"Local from the locale", Table("Local", "ENGLISH", {{1024 + 32, "Errore"}}), nullptr, 1024},
        {"names compare without regard to case", Table("default", "english", {{3840, "ENGLISH"}}), nullptr, 3840},
        {"4048 is looked at first", Table("default", "X", {{512, "X"}, {4048, "x"}}), nullptr, 4048},
        {"search order 3328 before 3584", Table("default", "X", {{3584, "X"}, {3328, "X"}}), nullptr, 3328},
        {"4096 is not a block searched", Table("default", "X", {{4096, "X"}}), nullptr, 256},
        {"a block without a name does not match an empty one",
         Table("default", "", {{512 + 16, "Titel"}, {768, ""}}), nullptr, 768},
        {"no match at all", Table("default", "KLINGON", {{512, "DEUTSCH"}}), nullptr, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps an earlier WIN.INI from answering for a case that has
        // none.
        TempRoot root;
        if (c.win_ini) WriteWinIni(root, c.win_ini);
        // The Italian locale is set in every case, yet counts only where "Local" finds no WIN.INI:
        // that case gives 1024, while DEU in WIN.INI gives 512.
        ScopedLocale locale("it_IT.UTF-8", nullptr, nullptr);
        ScopedStringResources strings(c.table);
        EXPECT_EQ(ChooseLanguageStringBase(), c.base);
    }
}

}  // namespace
}  // namespace vardo
