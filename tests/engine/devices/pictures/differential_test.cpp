// Every fast routine against its plain reference, over random pictures of
// every coding made by the picture builder, at positions partly outside the
// destination, with one to three clip rectangles, opacities and remap tables.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/run_length.h"
#include "tests/engine/devices/pictures/picture_fixtures.h"
#include "tests/engine/devices/pictures/reference_blit.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

using reference::Canvas;
using reference::Picture;

// Pictures are at most 40 x 30, so one can lie wholly inside the canvas as well as across its
// edges.
constexpr int32_t kCanvasWidth = 48;
constexpr int32_t kCanvasHeight = 40;

// Each test seeds its own generator, so its rounds repeat from run to run with the same build. All
// helpers draw from that one sequence: an extra draw anywhere changes the pictures of the rounds
// after it, and a failing round number then names another case.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}

    int32_t Between(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(engine_); }
    // True once in n draws on average; n must be at least 1, or the range given to Between is
    // empty.
    bool OneIn(int32_t n) { return Between(0, n - 1) == 0; }
    // Leaves out 0, which the grids use for an empty pixel.
    uint8_t Colour() { return static_cast<uint8_t>(Between(1, 255)); }

private:
    std::mt19937 engine_;
};

// Stretches of nothing, runs of one colour and noise, row after row.
PixelGrid StretchyGrid(Random& random, int32_t width, int32_t height, int32_t longest_stretch = 9) {
    PixelGrid grid(width, height, 0);
    for (int32_t y = 0; y < height; ++y) {
        if (random.OneIn(6)) continue;  // an empty row
        int32_t x = 0;
        while (x < width) {
            // Cut at the end of the row: with 5 pixels left, a draw of 9 gives a stretch of 5. The
            // length is at least 1, so the loop ends.
            const int32_t length = std::min(random.Between(1, longest_stretch), width - x);
            // 0 is a gap, 1 a run of a single colour, and 2 noise, which may contain zeros of its
            // own.
            const int kind = random.Between(0, 2);
            const uint8_t colour = random.Colour();
            for (int32_t i = 0; i < length; ++i) {
                grid.At(x + i, y) = kind == 0 ? 0 : kind == 1 ? colour : static_cast<uint8_t>(random.Between(0, 255));
            }
            x += length;
        }
    }
    return grid;
}

// Two colours in every 4 x 4 block; for sparse blocks some blocks empty and
// some of one colour with gaps.
PixelGrid BlockyGrid(Random& random, int32_t width, int32_t height, bool sparse) {
    PixelGrid grid(width, height, 0);
    for (int32_t by = 0; by < height; by += 4) {
        for (int32_t bx = 0; bx < width; bx += 4) {
            // 0 leaves the block empty, 1 mixes one colour with gaps and 2 mixes two colours.
            // Dense blocks take kind 2 without a draw, as they must cover their pixels.
            const int kind = sparse ? random.Between(0, 2) : 2;
            if (kind == 0) continue;
            // Both draws may give the same colour, which makes a block of one colour without gaps.
            const uint8_t a = random.Colour();
            const uint8_t b = random.Colour();
            // Blocks at the right and bottom edges stop at the grid when its size is not a
            // multiple of 4.
            for (int32_t y = by; y < std::min(by + 4, height); ++y) {
                for (int32_t x = bx; x < std::min(bx + 4, width); ++x) {
                    const bool pick = random.OneIn(2);
                    grid.At(x, y) = kind == 1 ? (pick ? b : 0) : (pick ? b : a);
                }
            }
        }
    }
    return grid;
}

// Turns some skips of a stream into the other skip code.
void MixSkipCodes(std::vector<uint8_t>& codes, Random& random) {
    // Walks code by code, because a 0 followed by a 2 inside a literal is pixel data and must not
    // be changed. The bound also ends the walk when fewer than two bytes are left.
    for (size_t i = 0; i + 1 < codes.size();) {
        if (codes[i] != 0) {
            // A run is two bytes, a count and a colour.
            i += 2;
        } else if (codes[i + 1] == 2 || codes[i + 1] == 3) {
            // 5 - 2 = 3 and 5 - 3 = 2, so this swaps the two codes. The skip's two distance bytes
            // stay as they are, hence the step of 4.
            if (random.OneIn(2)) codes[i + 1] = static_cast<uint8_t>(5 - codes[i + 1]);
            i += 4;
        } else if (codes[i + 1] >= 4) {
            // A literal's pixels are padded to an even count: 5 pixels take 2 + 5 + 1 = 8 bytes,
            // and 6 take 2 + 6 = 8.
            i += 2 + codes[i + 1] + (codes[i + 1] & 1);
        } else {
            // What remains is second byte 0 or 1, codes without any data after them.
            i += 2;
        }
    }
}

RunLengthOptions RandomOptions(Random& random) {
    RunLengthOptions options;
    options.skip_code = random.OneIn(2) ? 2 : 3;
    // A literal shorter than 4 cannot be written, since its count would read as one of the codes 0
    // to 3.
    options.shortest_literal = random.Between(4, 7);
    // 255 is the most a one-byte count can hold. The small limits split long stretches into many
    // short codes.
    options.longest_piece = random.OneIn(3) ? random.Between(1, 6) : 255;
    options.skip_down = random.OneIn(2);
    return options;
}

// Gives a picture without a remap table; a test that wants one sets it afterwards. The coding
// decides which grid is built, because blocks can hold only two colours each while rows and runs
// take any pixels.
Picture RandomPicture(Random& random, BitmapType type, int32_t longest_stretch = 9) {
    const int32_t width = random.Between(1, 40);
    const int32_t height = random.Between(1, 30);
    Picture picture{BitmapInfo{width, height, type, 0, nullptr}, {}};
    switch (type) {
    case BitmapType::kRunLength:
    case BitmapType::kAddRunLength:
        picture.bytes =
            EncodeRunLength(StretchyGrid(random, width, height, longest_stretch), RandomOptions(random));
        break;
    case BitmapType::kBlocks: picture.bytes = EncodeBlocks(BlockyGrid(random, width, height, false)); break;
    case BitmapType::kSparseBlocks:
        // The key is drawn apart from the grid, so it may be 0 or happen to equal one of the
        // grid's colours.
        picture.bytes = EncodeSparseBlocks(BlockyGrid(random, width, height, true),
                                           random.OneIn(2) ? 0 : random.Colour());
        break;
    default: {
        // Up to 5 bytes of padding follow a row, so a routine that took the width for the stride
        // would read skewed rows. Types without a case of their own, such as code 3, are built as
        // raw rows too.
        const int32_t stride = width + random.Between(0, 5);
        picture.info.stride = static_cast<int16_t>(stride);
        picture.bytes =
            EncodeRawRows(StretchyGrid(random, width, height, longest_stretch), stride, 0x5A, random.OneIn(2));
    }
    }
    return picture;
}

// Reaches two pixels past being wholly outside on every side. A picture 10 wide at x = -12 ends at
// column -3, and at x = 50 it starts beyond the last column, 47; neither may draw anything.
Point RandomPosition(Random& random, const Picture& picture) {
    return Point(random.Between(-picture.info.width - 2, kCanvasWidth + 2),
                 random.Between(-picture.info.height - 2, kCanvasHeight + 2));
}

// Clips for a picture whose clip rule's rectangle is the one given.
std::vector<Rect> RandomClips(Random& random, const Rect& picture) {
    std::vector<Rect> clips;
    const int count = random.Between(1, 3);
    for (int i = 0; i < count; ++i) {
        const int32_t x = random.Between(0, kCanvasWidth - 1);
        const int32_t y = random.Between(0, kCanvasHeight - 1);
        // The size is bounded by what is left of the canvas, so a clip is never empty and never
        // sticks out: at x = 47 its width can only be 1. Clips may overlap each other.
        clips.push_back(Rect(x, y, random.Between(1, kCanvasWidth - x), random.Between(1, kCanvasHeight - y)));
    }
    // Now and then one that holds the whole picture, where it can.
    if (random.OneIn(3)) {
        // One pixel wider than the picture on each side, then cut to the canvas. If the picture
        // lies too far outside, nothing is left and no clip is added.
        Rect holding = Rect(picture.x - 1, picture.y - 1, picture.width + 2, picture.height + 2);
        holding.Intersect(Rect(0, 0, kCanvasWidth, kCanvasHeight));
        // Any place in the list will do, from the front to the end, so the large clip can come
        // before or after the ones it overlaps.
        if (!holding.IsEmpty()) clips.insert(clips.begin() + random.Between(0, count), holding);
    }
    return clips;
}

// Random pixels instead of one fill, so that a wrongly skipped pixel or a wrong sum in the adding
// codings is unlikely to go unseen.
Canvas RandomCanvas(Random& random) {
    Canvas canvas(kCanvasWidth, kCanvasHeight, 0);
    for (uint8_t& pixel : canvas.pixels) pixel = static_cast<uint8_t>(random.Between(0, 255));
    return canvas;
}

// One entry for each of the 256 colours. The high bytes are random as well, and a routine that let
// them into the pixels would differ from the reference.
std::vector<uint16_t> RandomRemap(Random& random) {
    std::vector<uint16_t> table(256);
    for (uint16_t& entry : table) {
        entry = static_cast<uint16_t>(random.Between(0, 0xFFFF));
        if (random.OneIn(8)) entry &= 0xFF00;  // remapped to 0
    }
    return table;
}

TEST(DifferentialTest, DrawPictureMatchesThePlainReference) {
    const BitmapType types[] = {BitmapType::kRaw,    BitmapType::kRunLength,   BitmapType::kBlocks,
                                BitmapType::kSparseBlocks, BitmapType::kKeyed, BitmapType::kAddRaw,
                                BitmapType::kAddRunLength, static_cast<BitmapType>(3)};
    // Full opacity is listed twice to be drawn more often. The others include zero, values close
    // to both ends and values around a half.
    const double opacities[] = {1.0, 1.0, 0.0, 0.5, 0.3, 0.77, 0.996, 0.02, 0.51};
    Random random(20240611);
    for (int round = 0; round < 3000; ++round) {
        // Takes the codings in turn, so each of the 8 gets 3000 / 8 = 375 rounds.
        const BitmapType type = types[round % std::size(types)];
        Picture picture = RandomPicture(random, type);
        const std::vector<uint16_t> remap = RandomRemap(random);
        // The picture keeps a bare pointer to the table, so remap has to outlive both draws below.
        if (random.OneIn(2)) picture.info.remap = remap.data();
        const double opacity = opacities[random.Between(0, std::size(opacities) - 1)];
        const Point position = RandomPosition(random, picture);
        const std::vector<Rect> clips =
            RandomClips(random, Rect(position.x, position.y, picture.info.width, picture.info.height));
        Canvas fast = RandomCanvas(random);
        // Copied before anything is drawn, so that both sides start from the same pixels.
        Canvas plain = fast;
        DrawPicture(position, picture.Source(), opacity, fast.Target(), clips);
        // The reference takes whole percents where DrawPicture takes a fraction, so the opacity is
        // converted first.
        reference::DrawPicture(plain, position, picture, OpacityPercent(opacity), clips);
        ASSERT_EQ(fast, plain) << "round " << round << ", type " << static_cast<int>(type) << ", opacity " << opacity
                               << ", at " << position.x << "," << position.y << ", " << clips.size() << " clips";
    }
}

// Stretches as long as a picture's row: runs and literals past the wide
// copies' pieces, and keyed rows of whole registers and their tails; and
// run-length streams cut off anywhere, in a literal or a skip.
TEST(DifferentialTest, LongStretchesMatchThePlainReference) {
    const BitmapType types[] = {BitmapType::kRunLength, BitmapType::kKeyed, BitmapType::kRaw};
    Random random(5150);
    for (int round = 0; round < 1500; ++round) {
        const BitmapType type = types[round % std::size(types)];
        // 40 is also the greatest width of a picture, so one stretch can fill a whole row.
        Picture picture = RandomPicture(random, type, 40);
        if (type == BitmapType::kRunLength && random.OneIn(3)) {
            // Any length from nothing to the full stream. The info keeps its size, so rows whose
            // codes are gone must leave the canvas as it was, just as in the reference.
            picture.bytes.resize(static_cast<size_t>(random.Between(0, static_cast<int32_t>(picture.bytes.size()))));
        }
        const Point position = RandomPosition(random, picture);
        const std::vector<Rect> clips =
            RandomClips(random, Rect(position.x, position.y, picture.info.width, picture.info.height));
        Canvas fast = RandomCanvas(random);
        Canvas plain = fast;
        DrawPicture(position, picture.Source(), 1.0, fast.Target(), clips);
        reference::DrawPicture(plain, position, picture, 100, clips);
        ASSERT_EQ(fast, plain) << "round " << round << ", type " << static_cast<int>(type) << ", at " << position.x
                               << "," << position.y << ", " << clips.size() << " clips";
    }
}

TEST(DifferentialTest, MergesMatchThePlainReference) {
    Random random(777);
    for (int round = 0; round < 2000; ++round) {
        const BitmapType base_type = std::array{BitmapType::kRaw, BitmapType::kKeyed, BitmapType::kRunLength}[round % 3];
        const Picture base = RandomPicture(random, base_type);
        Picture overlay = RandomPicture(random, BitmapType::kRunLength);
        // Puts both skip codes into one overlay, where RandomOptions chooses a single code for a
        // whole stream. The base keeps its own stream unmixed.
        MixSkipCodes(overlay.bytes, random);
        const Point position = RandomPosition(random, overlay);
        const Point offset(random.Between(-6, 6), random.Between(-6, 6));
        // The rectangle in which a merge may draw, worked out from both pictures and their offset.
        // Both sides cut the clips to it below.
        const Rect picture = reference::MaskedRect(position, offset, base, overlay);
        const std::vector<Rect> clips = RandomClips(random, picture);
        Canvas fast = RandomCanvas(random);
        Canvas plain = fast;
        const PixelTarget target = fast.Target();
        // A merge takes a single clip, so the list is walked outside it: here by the engine's own
        // helper and below by the reference's, which puts the clip walk under test as well.
        ForEachClip(picture, clips, [&](const Rect& clip) {
            switch (base_type) {
            case BitmapType::kRunLength:
                return MergeRunLength(target, position, offset, base.Source(), overlay.Source(), clip);
            case BitmapType::kKeyed: return MergeKeyed(target, position, offset, base.Source(), overlay.Source(), clip);
            default: return MergeRaw(target, position, offset, base.Source(), overlay.Source(), clip);
            }
        });
        reference::EachClip(picture, clips, [&](const Rect& clip) {
            if (base_type == BitmapType::kRunLength) {
                reference::MergeRunLength(plain, position, offset, base, overlay, clip);
            } else {
                // One reference routine serves raw and keyed bases; its last argument tells it to
                // honour the key.
                reference::MergeRaw(plain, position, offset, base, overlay, clip, base_type == BitmapType::kKeyed);
            }
        });
        ASSERT_EQ(fast, plain) << "round " << round << ", base " << static_cast<int>(base_type) << ", at "
                               << position.x << "," << position.y << ", offset " << offset.x << "," << offset.y;
    }
}

// Through the entry itself, with bitmaps: each kind of base through a run-length overlay.
TEST(DifferentialTest, DrawBitmapMaskedDrawsWhatItsMergeDraws) {
    Random random(99);
    for (int round = 0; round < 300; ++round) {
        const BitmapType base_type = std::array{BitmapType::kRaw, BitmapType::kKeyed, BitmapType::kRunLength}[round % 3];
        const Picture base = RandomPicture(random, base_type);
        Picture overlay = RandomPicture(random, BitmapType::kRunLength);
        MixSkipCodes(overlay.bytes, random);
        const auto base_bitmap = BitmapOver(base.info, base.bytes);
        const auto overlay_bitmap = BitmapOver(overlay.info, overlay.bytes);
        Canvas fast = RandomCanvas(random);
        Canvas plain = fast;
        // The destination is a view of fast.pixels, so the masked draw writes straight into the
        // canvas that is compared. That vector must not be resized or moved while the bitmap is in
        // use.
        MemoryBitmap destination(BitmapInfo{kCanvasWidth, kCanvasHeight, BitmapType::kRaw, kCanvasWidth, nullptr},
                                 std::make_unique<MemoryBlockView>(fast.pixels.data(), fast.pixels.size()));
        const Point position = RandomPosition(random, overlay);
        const Point offset(random.Between(-3, 3), random.Between(-3, 3));
        // No clip list is given. The reference below uses one clip as large as the canvas, so a
        // null list has to mean the whole destination.
        DrawBitmapMasked(position, offset, *base_bitmap, *overlay_bitmap, 1.0, nullptr, &destination);
        reference::EachClip(reference::MaskedRect(position, offset, base, overlay),
                            {Rect(0, 0, kCanvasWidth, kCanvasHeight)}, [&](const Rect& clip) {
                                // The expected picture comes from the merge that matches the
                                // base's coding, so an entry that picked the wrong merge would
                                // fail here.
                                if (base_type == BitmapType::kRunLength) {
                                    reference::MergeRunLength(plain, position, offset, base, overlay, clip);
                                } else {
                                    reference::MergeRaw(plain, position, offset, base, overlay, clip,
                                                        base_type == BitmapType::kKeyed);
                                }
                            });
        ASSERT_EQ(fast, plain) << "round " << round << ", base " << static_cast<int>(base_type);
    }
}

}  // namespace
}  // namespace vardo
