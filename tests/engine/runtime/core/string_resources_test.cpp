/*
 * Checks string lookup by fixed id and by offset from a language base that can be changed at run
 * time. Ids without a string answer an empty optional. ScopedStringResources swaps the table for
 * one scope, after which the player's own table answers again.
 */
#include "engine/runtime/core/string_resources.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

TEST(StringResourcesTest, PlayerTableHoldsTheFixedIdsAndTheEnglishBlock) {
    EXPECT_EQ(FixedString(10), "Pellam\\Vardo Speedline");
    EXPECT_EQ(FixedString(18), " /YLM\tEST/");
    EXPECT_EQ(FixedString(20), "boot.stm");
    // No title name to check against and no program to start at exit.
    EXPECT_FALSE(FixedString(21).has_value());
    EXPECT_FALSE(FixedString(22).has_value());

    ASSERT_EQ(LanguageStringBase(), kEnglishStringBase);
    EXPECT_EQ(BlockString(0), "ENGLISH");
    EXPECT_EQ(BlockString(16), "Vardo Speedline");
    EXPECT_EQ(BlockString(162), "\"%T\" cannot be played since the following have not been detected:\n");
    EXPECT_FALSE(BlockString(38).has_value());
}

TEST(StringResourcesTest, BlockStringsFollowTheLanguageBaseAndTheInstalledTable) {
    const platform::StringTable table{{3, "fixed"}, {768 + 16, "Titre"}};
    {
        ScopedStringResources strings(table);
        EXPECT_EQ(FixedString(3), "fixed");
        // The base is still the English one, and the installed table holds offset 16 only under
        // base 768, as id 784.
        EXPECT_FALSE(BlockString(16).has_value());
        SetLanguageStringBase(768);
        EXPECT_EQ(BlockString(16), "Titre");
        EXPECT_FALSE(BlockString(0xFFFFu).has_value());  // no wrap past the last id
        // The base is global, so it is put back before the lookup below and for other tests.
        SetLanguageStringBase(kEnglishStringBase);
    }
    EXPECT_EQ(BlockString(16), "Vardo Speedline");
}

}  // namespace
}  // namespace vardo
