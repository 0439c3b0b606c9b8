/*
 * Checks lookup of texts by number, where an id that is present with an empty text differs from
 * one that is absent.
 */
#include "platform/string_table.h"

#include <gtest/gtest.h>

namespace vardo::platform {
namespace {

TEST(StringTableTest, FindsTextsByIdAndTellsEmptyFromMissing) {
    const StringTable table{{272, "Vardo Speedline"}, {20, "boot.stm"}, {438, ""}, {1, "ENGLISH"}};

    EXPECT_EQ(table.Find(20), "boot.stm");
    EXPECT_EQ(table.Find(272), "Vardo Speedline");
    EXPECT_EQ(table.Find(1), "ENGLISH");
    // Stops here if the entry is missing, since the next line dereferences the result.
    ASSERT_TRUE(table.Find(438).has_value());
    EXPECT_EQ(*table.Find(438), "");
    EXPECT_FALSE(table.Find(0).has_value());
    EXPECT_FALSE(table.Find(21).has_value());
    EXPECT_FALSE(table.Find(273).has_value());
    EXPECT_FALSE(table.Find(0xFFFFFFFFu).has_value());
    EXPECT_FALSE(StringTable().Find(20).has_value());
}

}  // namespace
}  // namespace vardo::platform
