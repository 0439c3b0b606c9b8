// Masks: the words a row takes, the overlap test against a pixel-by-pixel
// one over many small masks and offsets, and the mask a canvas builds from
// its picture.
#include "title/race/collision/hit_mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/actors/text/canvas_actor.h"
#include "tests/support/title_test_host.h"
#include "title/race/collision/hit_mask_canvas.h"

namespace vardo {
namespace {

using test_support::TitleTestHost;

// The width is rounded up to whole words of 32 pixels: 32 still fits one word, 33 opens a second,
// and 180 needs six because five hold only 160. A width of zero or less takes no word.
TEST(HitMaskTest, ARowTakesAWordForEveryThirtyTwoPixelsBegun) {
    const std::pair<int32_t, int16_t> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {31, 1}, {32, 1}, {33, 2}, {180, 6}};
    for (const auto& [width, words] : cases) EXPECT_EQ(HitMask::WordsPerRow(width), words) << width;
}

// A mask of random pixels, and the pixels themselves.
struct Picture {
    // The mask and the solid grid hold the same pixels. The grid counts from the picture's own
    // corner, so moving mask.x or mask.y shifts both together.
    HitMask mask;
    std::vector<std::vector<bool>> solid;
    // Coordinates off the picture read as not solid, which lets PixelsMeet ask about any point.
    // The row is checked before solid[y] is touched, so the order of these conditions matters.
    bool At(int32_t x, int32_t y) const {
        return y >= 0 && y < static_cast<int32_t>(solid.size()) && x >= 0 &&
               x < static_cast<int32_t>(solid[y].size()) && solid[y][x];
    }
};

// Fills the packed bits and the plain grid in one pass, so the two can be compared later. A width
// of 0 gives no words and empty rows.
Picture RandomPicture(std::mt19937& random, int32_t width, int32_t height, int32_t x, int32_t y) {
    Picture picture;
    picture.mask.x = x;
    picture.mask.y = y;
    picture.mask.width = width;
    picture.mask.height = height;
    picture.mask.words_per_row = HitMask::WordsPerRow(width);
    // The vector starts zeroed, so only solid pixels need their bit set below.
    auto words = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(height) * picture.mask.words_per_row);
    picture.solid.assign(height, std::vector<bool>(width, false));
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            // Sparse, so that many pairs do not meet.
            if (random() % 6 != 0) continue;
            // The leftmost pixel of a word is its highest bit. Column 33, for example, goes into
            // word 1 as 0x80000000 >> 1, which is 0x40000000.
            picture.solid[row][column] = true;
            (*words)[row * picture.mask.words_per_row + column / 32] |= 0x80000000u >> (column % 32);
        }
    }
    picture.mask.bits = std::move(words);
    return picture;
}

// Walks the pixels of a and carries each into the coordinates of b through their shared plane.
// With a at x 10 and b at x 12, column 5 of a is at 15 and so is column 3 of b. Points off b read
// as clear, so walking a alone is enough.
bool PixelsMeet(const Picture& a, const Picture& b) {
    for (int32_t row = 0; row < a.mask.height; ++row) {
        for (int32_t column = 0; column < a.mask.width; ++column) {
            if (a.At(column, row) && b.At(a.mask.x + column - b.mask.x, a.mask.y + row - b.mask.y)) return true;
        }
    }
    return false;
}

TEST(HitMaskTest, TheOverlapTestAgreesWithAPixelByPixelOne) {
    // The fixed seed repeats the same numbers on each run, so a failing trial can be met again.
    std::mt19937 random(40);
    // The widths lie around the word boundaries, where shifting bits from one word into the next
    // is easiest to get wrong; 0 adds the mask without pixels.
    const int32_t widths[] = {0, 5, 31, 32, 33, 64, 70};
    int met = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        // Heights run from 1 to 7, x from -40 to 40 and y from -6 to 6. The sums are unsigned,
        // since the generator's numbers are, and turn back into negative offsets when converted to
        // int32_t.
        const Picture a = RandomPicture(random, widths[random() % 7], 1 + random() % 7, -40 + random() % 81,
                                        -6 + random() % 13);
        const Picture b = RandomPicture(random, widths[random() % 7], 1 + random() % 7, -40 + random() % 81,
                                        -6 + random() % 13);
        const bool expected = PixelsMeet(a, b);
        met += expected;
        ASSERT_EQ(MaskOverlap(&a.mask, &b.mask), expected)
            << "a " << a.mask.width << "x" << a.mask.height << " at " << a.mask.x << "," << a.mask.y << "; b "
            << b.mask.width << "x" << b.mask.height << " at " << b.mask.x << "," << b.mask.y;
        // The answer must not depend on which mask comes first, although the shift between them
        // changes sign.
        ASSERT_EQ(MaskOverlap(&b.mask, &a.mask), expected);
    }
    // Without enough meeting pairs, a test that always answered false could agree with most
    // trials.
    EXPECT_GT(met, 100) << "the trials should meet often enough to tell";
    EXPECT_FALSE(MaskOverlap(nullptr, nullptr));

    // Rectangles that only touch, on each side: the rectangle test passes
    // them on, and the bits never meet.
    for (int trial = 0; trial < 2000; ++trial) {
        Picture a = RandomPicture(random, widths[random() % 7], 1 + random() % 7, -40 + random() % 81,
                                  -6 + random() % 13);
        // The place given here is only a stand-by: b is moved against a below, once both sizes are
        // known.
        Picture b = RandomPicture(random, widths[random() % 7], 1 + random() % 7, 0, 0);
        const int side = static_cast<int>(random() % 4);
        // Sides 0 and 1 put b right and left of a in the same rows; 2 and 3 put it below and above
        // in the same columns. With a at x 5 and 31 wide, side 0 puts b at 36, one past the last
        // column of a, 35.
        b.mask.x = side == 0 ? a.mask.x + a.mask.width : side == 1 ? a.mask.x - b.mask.width : a.mask.x;
        b.mask.y = side == 2 ? a.mask.y + a.mask.height : side == 3 ? a.mask.y - b.mask.height : a.mask.y;
        ASSERT_TRUE(RectOverlap(a.mask, b.mask));
        ASSERT_FALSE(MaskOverlap(&a.mask, &b.mask)) << "side " << side;
        ASSERT_EQ(PixelsMeet(a, b), false);
    }
}

TEST(HitMaskTest, AMaskOfWidthZeroOverlapsNothing) {
    HitMask empty;
    empty.width = 0;
    empty.height = 10;
    empty.bits = std::make_shared<std::vector<uint32_t>>();
    HitMask full;
    full.width = 32;
    full.height = 10;
    full.words_per_row = 1;
    full.bits = std::make_shared<std::vector<uint32_t>>(10, 0xFFFFFFFFu);
    EXPECT_FALSE(MaskOverlap(&empty, &full));
    EXPECT_FALSE(MaskOverlap(&full, &empty));
    // The full mask against itself is the control: it shows that the two refusals above come from
    // the empty mask's width.
    EXPECT_TRUE(MaskOverlap(&full, &full));
}

// The rectangle test counts touching edges as overlap. The first rectangle covers x 0 to 9, so one
// at 10 shares no pixel with it yet passes, while one at 11 leaves a gap and fails. Rows behave
// the same at -10 and -11.
TEST(HitMaskTest, RectanglesThatTouchOverlap) {
    HitMask a;
    a.x = 0;
    a.y = 0;
    a.width = 10;
    a.height = 10;
    HitMask b = a;
    b.x = 10;
    EXPECT_TRUE(RectOverlap(a, b));
    b.x = 11;
    EXPECT_FALSE(RectOverlap(a, b));
    // Back in the same columns, so that only y decides the next two answers.
    b.x = 0;
    b.y = -10;
    EXPECT_TRUE(RectOverlap(a, b));
    b.y = -11;
    EXPECT_FALSE(RectOverlap(a, b));
}

class HitMaskCanvasTest : public ::testing::Test {
protected:
    HitMaskCanvasTest() {
        host_.DeclareScreen(kScreen, "scr_8x10");
        // Registered so that AddCanvas gets a CanvasActor for this type id, which its static_cast
        // relies on.
        host_.AddEngineClass(CanvasActor::kTypeId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<CanvasActor>(id, context);
        });
    }
    CanvasActor& AddCanvas(const char* name, const Rect& rect) {
        auto& canvas = static_cast<CanvasActor&>(host_.AddEngineActor(name, kScreen, CanvasActor::kTypeId));
        canvas.SetRect(rect);
        canvas.Activate();
        return canvas;
    }
    // Writes straight into the picture without checking bounds, so the canvas must have a picture
    // and the point must lie on it. Rows are stride bytes apart, which need not equal the width.
    static void Paint(CanvasActor& canvas, int32_t x, int32_t y, uint8_t colour) {
        canvas.Picture()->Pixels()[y * canvas.Picture()->Info().stride + x] = colour;
    }

    static constexpr uint16_t kScreen = 30;
    TitleTestHost host_;
};

TEST_F(HitMaskCanvasTest, TheMaskIsBuiltFromTheCanvasPicturesColoursAtItsPlace) {
    // A width of 33 leaves a single pixel for the second word of each row, so the painted column
    // 32 tests the step from one word to the next.
    CanvasActor& actor = AddCanvas("cvs_8x10_1car16_0", Rect(100, 200, 33, 2));
    Paint(actor, 32, 0, 5);
    Paint(actor, 0, 1, 255);
    HitMaskCanvas canvas("cvs_8x10_1car16_0", nullptr, nullptr);
    canvas.BuildMask();
    const HitMask& mask = canvas.GetMask();
    EXPECT_EQ(mask.x, 100);
    EXPECT_EQ(mask.y, 200);
    EXPECT_EQ(mask.width, 33);
    EXPECT_EQ(mask.height, 2);
    ASSERT_EQ(mask.words_per_row, 2);
    ASSERT_TRUE(mask.HasBits());
    EXPECT_EQ(mask.Word(0, 0), 0u);
    EXPECT_EQ(mask.Word(0, 1), 0x80000000u) << "column 32: the second word's highest bit";
    EXPECT_EQ(mask.Word(1, 0), 0x80000000u);
    EXPECT_EQ(mask.Word(1, 1), 0u);
    EXPECT_EQ(mask.widest_word, 1);

    // A canvas without a picture, or no canvas at all, masks nothing.
    HitMaskCanvas unbound("cvs_none", nullptr, nullptr);
    unbound.BuildMask();
    EXPECT_FALSE(unbound.GetMask().HasBits());
}

TEST_F(HitMaskCanvasTest, APictureDrawnInRebuildsTheMaskWhenAsked) {
    CanvasActor& source = AddCanvas("cvs_source", Rect(0, 0, 4, 4));
    source.Fill(9);
    AddCanvas("cvs_target", Rect(0, 0, 40, 8));
    HitMaskCanvas target("cvs_target", nullptr, nullptr);
    CanvasProxy source_proxy("cvs_source", nullptr, nullptr);
    target.BuildMask();

    // The mask keeps the state from BuildMask until the last argument asks for a new one, so the
    // picture and the mask differ here.
    target.DrawActor(34, 2, &source_proxy, false);
    EXPECT_EQ(target.GetMask().Word(2, 1), 0u) << "drawn, the mask not built again";
    target.DrawActor(34, 2, &source_proxy, true);
    // The 4 by 4 source lands on columns 34 to 37 and rows 2 to 5. Those columns are bits 2 to 5
    // from the top of word 1, together 0x3C000000, and rows 1 and 6 just outside must stay clear.
    const HitMask& mask = target.GetMask();
    EXPECT_EQ(mask.Word(1, 1), 0u);
    EXPECT_EQ(mask.Word(2, 1), 0x3C000000u) << "columns 34 to 37";
    EXPECT_EQ(mask.Word(5, 1), 0x3C000000u);
    EXPECT_EQ(mask.Word(6, 1), 0u);
}

}  // namespace
}  // namespace vardo
