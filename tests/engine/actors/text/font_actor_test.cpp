// The font: glyphs from chunks through the picture check, the line metrics
// they give, the first glyph of a code, the averages at activation.
#include "engine/actors/text/font_actor.h"

#include <gtest/gtest.h>

#include "engine/runtime/streams/stream_registry.h"
#include "tests/engine/actors/text/text_fixture.h"

namespace vardo {
namespace {

using test_support::DeliverChunk;
using test_support::kOrder;

// Gives each test a font of its own whose glyphs arrive as chunk bodies, so the numbers checked
// have gone through the font's own reading of them.
class FontActorTest : public test_support::ActorsFixture {
protected:
    FontActor* NewFont() { return Make<FontActor>(FontActor::kTypeId); }
    // The body takes the spacing before the baseline, the reverse of this parameter list. One
    // order serves both for writing the body and for delivering it, and the picture is filled with
    // 9 for the test that reads a pixel back.
    static void AddChunkGlyph(FontActor& font, int16_t code, int32_t width, int32_t height, int16_t baseline,
                              int16_t spacing = 0, ByteOrder order = kOrder) {
        DeliverChunk(font, GlyphChunkBody(order, code, spacing, baseline, 0, PixelGrid(width, height, 9)), order);
    }
};

TEST_F(FontActorTest, EachGlyphRaisesTheAscentAndDescentItsBaselineGives) {
    struct Row {
        std::vector<std::pair<int32_t, int16_t>> glyphs;  // height, baseline
        int16_t ascent;
        int16_t descent;
    };
    // A glyph's ascent is its baseline, or its height when the baseline is 0; its descent is the
    // height less the baseline, but not below 0. The font keeps the larger of each: {6, 3} gives 3
    // and 3, {10, 0} gives 10 and 0, so together they make 10 and 3.
    const Row rows[] = {
        {{{10, 8}}, 8, 2},
        {{{10, 0}}, 10, 0},           // the whole picture above the baseline
        {{{10, 12}}, 12, 0},          // a baseline below the picture: no descent
        {{{6, 3}, {10, 0}}, 10, 3},   // the descent is kept
        {{{6, 3}, {10, 12}}, 12, 3},
        {{{10, 8}, {4, 2}}, 8, 2},    // a smaller glyph lowers nothing
    };
    for (const Row& row : rows) {
        // Each row needs a new font, because a glyph can raise the metrics but not lower them.
        FontActor* font = NewFont();
        int16_t code = 'a';
        for (const auto& [height, baseline] : row.glyphs) AddChunkGlyph(*font, code++, 5, height, baseline);
        EXPECT_EQ(font->Ascent(), row.ascent) << row.glyphs.size() << " glyphs, last baseline " << row.glyphs.back().second;
        EXPECT_EQ(font->Descent(), row.descent) << row.glyphs.size() << " glyphs, last baseline " << row.glyphs.back().second;
        EXPECT_EQ(font->LineHeight(), row.ascent + row.descent);
    }
}

TEST_F(FontActorTest, TheFirstGlyphOfACodeIsFoundAndTheAveragesComeAtActivation) {
    FontActor* font = NewFont();
    AddChunkGlyph(*font, 'a', 4, 10, 8, 1);
    // A second 'a' is kept beside the first, not put in its place. It goes in big-endian, so the
    // averages below come out right only if the chunk's own order is used.
    AddChunkGlyph(*font, 'a', 9, 12, 8, 3, ByteOrder::BigEndian);
    AddChunkGlyph(*font, 'b', 5, 11, 8, 2);
    ASSERT_EQ(font->Glyphs().size(), 3u);
    const Glyph* a = font->FindGlyph('a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->bitmap->Width(), 4) << "the glyph that arrived first";
    // The advance is the picture's width plus the spacing, 4 + 1.
    EXPECT_EQ(a->Advance(), 5);
    EXPECT_EQ(font->FindGlyph('c'), nullptr);
    EXPECT_EQ(font->AverageWidth(), 0) << "set at activation";
    font->Activate();
    // Integer averages over the stored glyphs, the second 'a' included although no lookup returns
    // it: 18 / 3 is 6, and the heights give 33 / 3 = 11.
    EXPECT_EQ(font->AverageWidth(), (4 + 9 + 5) / 3);
    EXPECT_EQ(font->AverageHeight(), (10 + 12 + 11) / 3);
    // The last pixel of the 5 x 11 picture, which shows that its rows arrived whole.
    EXPECT_EQ(font->FindGlyph('b')->bitmap->GetPixel(Point(4, 10)), 9);
}

// Activation has no count to divide by here and must leave the zeros in place.
TEST_F(FontActorTest, WithoutGlyphsTheAveragesStayZero) {
    FontActor* font = NewFont();
    font->Activate();
    EXPECT_EQ(font->AverageWidth(), 0);
    EXPECT_EQ(font->AverageHeight(), 0);
    EXPECT_EQ(font->Ascent(), 0);
}

TEST_F(FontActorTest, AGlyphWhosePictureTheCheckRefusesIsNotAdded) {
    FontActor* font = NewFont();
    FieldWriter leading(kOrder);
    leading.Int16('a').Int16(1).Int16(8);
    // A stride below the width; a header length past the body; rows the body does not hold.
    DeliverChunk(*font, PictureChunkBuilder(kOrder).Leading(leading).Picture(0, 8, 2, 4, std::vector<uint8_t>(16)).Build());
    DeliverChunk(*font,
                 PictureChunkBuilder(kOrder).Leading(leading).Picture(0, 4, 2, 4, std::vector<uint8_t>(8)).HeaderLength(500).Build());
    DeliverChunk(*font, PictureChunkBuilder(kOrder).Leading(leading).Picture(0, 4, 9, 4, std::vector<uint8_t>(8)).Build());
    // A body cut off inside the fields.
    DeliverChunk(*font, FieldWriter(kOrder).Int16('a').Int16(1).Bytes());
    EXPECT_TRUE(font->Glyphs().empty());
    // A refused glyph must not leave its baseline behind in the metrics either.
    EXPECT_EQ(font->Ascent(), 0);
    font->Activate();
    EXPECT_EQ(font->AverageWidth(), 0);
}

TEST_F(FontActorTest, ItTakesTheChunksOfItsTagUntilItIsActivated) {
    // The font is not handed this registry, so it has to exist before the parameter list is read:
    // reading the chunk id is what registers the handler.
    StreamRegistry registry;
    FontActor* font = NewFont();
    FieldWriter list(kOrder);
    list.Int16(FontActor::kChunkIdParameter).FourCC("font");
    test_support::ReadParameterList(*font, list);
    EXPECT_NE(registry.FindHandlerNumber(FourCC("font")), 0u);
    font->Activate();
    EXPECT_EQ(registry.FindHandlerNumber(FourCC("font")), 0u);
}

}  // namespace
}  // namespace vardo
