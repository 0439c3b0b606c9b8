// The nine textures' sizes, the plain texture and the glitter table, and
// the texel rule with its negative remainders. The golden sessions of the
// shape tools pin every texel.

#include "easel/surface/textures.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

TEST(TexturesTest, NineTexturesOfTheirSizes) {
    const Size sizes[kTextureCount] = {Size(2, 2),   Size(16, 16), Size(15, 16), Size(16, 16), Size(16, 16),
                                       Size(8, 8),   Size(16, 10), Size(10, 10), Size(15, 14)};
    for (int32_t index = 0; index < kTextureCount; ++index) {
        const Texture& texture = TextureAt(index);
        EXPECT_EQ(Size(texture.width, texture.height), sizes[index]) << index;
    }
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(TextureAt(0).texels[i], 0) << "a plain fill";
    for (int32_t i = 0; i < 15 * 14; ++i) EXPECT_NE(GlitterTable().texels[i], 0) << i;
    EXPECT_EQ(&GlitterTable(), &TextureAt(8));
    // An index from outside 0..8 reads no table beyond the nine.
    EXPECT_EQ(&TextureAt(9), &TextureAt(0));
    EXPECT_EQ(&TextureAt(-1), &TextureAt(0));
}

TEST(TexturesTest, TexelsRepeatAndNegativeRemaindersAreRaised) {
    const Texture& cells = TextureAt(5);  // marks at (1, 0), (0, 1), (2, 1), (1, 2), (5, 4), (4, 5), (6, 5), (5, 6)
    EXPECT_EQ(cells.TexelAt(1, 0), 1);
    EXPECT_EQ(cells.TexelAt(9, 8), 1);
    EXPECT_EQ(cells.TexelAt(-7, -8), 1);  // (1, 0)
    EXPECT_EQ(cells.TexelAt(-3, -3), 0);  // (5, 5)
    EXPECT_EQ(cells.TexelAt(-2, -3), 1);  // (6, 5)
    EXPECT_EQ(cells.TexelAt(0, 0), 0);

    EaselSettings settings;
    EXPECT_EQ(PatternColour(1, settings), settings.foreground_colour);
    EXPECT_EQ(PatternColour(0, settings), settings.current_colour);
    EXPECT_EQ(PatternColour(0x40, settings), settings.foreground_colour);
}

}  // namespace
}  // namespace vardo
