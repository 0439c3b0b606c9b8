/*
 * Checks how the base number of a language's block of strings is chosen. A block's name is the
 * string at its base plus 1, so 321 names block 320. The system's language comes in through a
 * callback, which lets a test fix the answer and count how often it is asked for. The map from
 * language codes to bases is tested on its own at the end.
 */
#include "setup/base/language_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/base/launcher_strings.h"

namespace vardo::setup {
namespace {

using Entries = std::vector<platform::StringTable::Entry>;

// A table whose common string 1 wants "ENGLISH", with the given block names
// (block string 1 of each base) and, when given, common string 2.
platform::StringTable TableWith(const char* choice, Entries block_names) {
    block_names.push_back({1, "ENGLISH"});
    // A null choice leaves string 2 out of the table, which is a different case from a string 2
    // with another text.
    if (choice != nullptr) block_names.push_back({2, choice});
    return platform::StringTable(std::move(block_names));
}

TEST(LanguageBlockTest, ChoosesByTheSystemsLanguageThenByNameThenEnglish) {
    struct Case {
        const char* what;
        const char* choice;
        Entries block_names;
        const char* system_language;
        uint32_t expected;
    };
    // With "Local", "DEU" leads to 320, taken only if string 321 is there and not empty. Otherwise
    // the block named "ENGLISH" is looked for, so 481 gives 480, and 160 is the answer when none
    // matches.
    const Case cases[] = {
        {"Local with a DE setting and the block at 320", "Local", {{321, "DEUTSCH"}}, "DEU", 320},
        {"Local with block 321 missing: the fallback search", "Local", {{481, "ENGLISH"}}, "DEU", 480},
        {"Local with block 321 empty: the fallback search", "Local", {{321, ""}, {481, "ENGLISH"}}, "DEU", 480},
        {"Local and a language the map does not know", "Local", {{161, "ENGLISH"}}, "XYZ", 160},
        {"the fallback takes the first base in its order", nullptr, {{801, "ENGLISH"}, {481, "ENGLISH"}}, "DEU",
         480},
        {"1440 comes before 1120", nullptr, {{1121, "ENGLISH"}, {1441, "ENGLISH"}}, "", 1440},
        {"names compare exactly", nullptr, {{321, "English"}, {2241, "ENGLISH"}}, "", 2240},
        {"no match", nullptr, {{321, "DEUTSCH"}}, "", 160},
        {"string 2 must read Local", "local", {{321, "DEUTSCH"}}, "DEU", 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::StringTable table = TableWith(c.choice, c.block_names);
        int asked = 0;
        EXPECT_EQ(SelectLanguageBlock(table,
                                      [&] {
                                          ++asked;
                                          return std::string(c.system_language);
                                      }),
                  c.expected);
        // A string_view must not be built from a null pointer, hence the empty text for a missing
        // choice.
        EXPECT_EQ(asked, std::string_view(c.choice ? c.choice : "") == "Local" ? 1 : 0)
            << "the system's language is asked only for a Local table";
    }
}

TEST(LanguageBlockTest, AMissingWantedNameFindsNoNamelessBlock) {
    // The table has no string 1, so no name is wanted. Taking that as empty text would match the
    // empty string 321 and answer 320.
    const platform::StringTable table{{321, ""}};
    EXPECT_EQ(SelectLanguageBlock(table, [] { return std::string("DEU"); }), 160u);
}

TEST(LanguageBlockTest, TheShippedTableUsesTheEnglishBlock) {
    EXPECT_EQ(SelectLanguageBlock(LauncherStringTable(), [] { return std::string("DEU"); }), kEnglishBlockBase);
}

TEST(LanguageBlockTest, TheLanguageMapTakesTheFirstTwoLettersInUpperCase) {
    struct Case {
        const char* code;
        uint32_t base;
    };
    // "deu" counts as "DE" and gives 320, and two letters suffice, as "JA" shows. Codes too short
    // for that give 160.
    const Case cases[] = {{"ENU", 160},  {"NLD", 960},  {"FRA", 480}, {"deu", 320},  {"ITA", 640},
                          {"PTG", 1440}, {"ESN", 1280}, {"SVE", 1600}, {"KOR", 2080}, {"JA", 1920},
                          {"HEB", 1760}, {"DAN", 160},  {"", 160},     {"D", 160}};
    for (const Case& c : cases) EXPECT_EQ(LanguageBlockOfCode(c.code), c.base) << c.code;
}

}  // namespace
}  // namespace vardo::setup
