// Every coding cut at every length: what is drawn stays inside the
// destination, no read goes past the data (each cut lives in a block of
// exactly its size, under AddressSanitizer), and the picture draws what the
// data holds, as the plain reference does.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/run_length.h"
#include "tests/engine/devices/pictures/reference_blit.h"
#include "tests/support/picture_builder.h"

namespace vardo {
namespace {

using reference::Canvas;
using reference::Picture;

// The grids' colours stay at or below 40 + 12 * 8 = 136, under 0xC3 = 195, so a colour copied over
// a guard byte changes it and is noticed.
constexpr uint8_t kGuard = 0xC3;

// A destination with guard bytes around it and after every row.
class GuardedTarget {
public:
    // Size() reads height_ and stride_ while bytes_ is being initialised, so bytes_ has to stay
    // declared after them. The whole block starts as guard bytes, and the loop then fills just the
    // picture's pixels.
    GuardedTarget(int32_t width, int32_t height, uint8_t fill)
        : width_(width), height_(height), stride_(width + kMargin), bytes_(Size(), kGuard) {
        for (int32_t y = 0; y < height; ++y) std::fill_n(Row(y), width, fill);
    }

    // Points into bytes_, so the target is usable only while this object lives. Its stride is 8
    // more than its width, which puts guard bytes between the rows a routine steps over.
    PixelTarget Target() { return PixelTarget{width_, height_, stride_, Row(0)}; }

    // Copies the pixels out without their guards, so that the result compares directly with a
    // plain Canvas.
    Canvas Inside() const {
        Canvas canvas(width_, height_, 0);
        for (int32_t y = 0; y < height_; ++y) {
            std::copy_n(bytes_.begin() + Offset(y), width_, canvas.pixels.begin() + y * width_);
        }
        return canvas;
    }

    bool GuardsHold() const {
        for (size_t i = 0; i < bytes_.size(); ++i) {
            // Signed, so that bytes before the first pixel come out negative. For 14 x 11 the
            // stride is 22 and Offset(0) is 2 * 22 + 4 = 48: byte 61 is the last pixel of row 0,
            // bytes 62 to 69 are guards, and byte 70 starts row 1.
            const int64_t from_first_row = static_cast<int64_t>(i) - Offset(0);
            const bool in_picture = from_first_row >= 0 && from_first_row < int64_t{stride_} * height_ &&
                                    from_first_row % stride_ < width_;
            if (!in_picture && bytes_[i] != kGuard) return false;
        }
        return true;
    }

private:
    // Offset puts half of the margin before a row and half after it, which leaves 8 guard bytes
    // between neighbouring rows.
    static constexpr int32_t kMargin = 8;
    static constexpr int32_t kGuardRows = 2;

    size_t Size() const { return static_cast<size_t>(stride_) * (height_ + 2 * kGuardRows); }
    int64_t Offset(int32_t y) const { return int64_t{stride_} * (y + kGuardRows) + kMargin / 2; }
    uint8_t* Row(int32_t y) { return bytes_.data() + Offset(y); }

    int32_t width_;
    int32_t height_;
    int32_t stride_;
    std::vector<uint8_t> bytes_;
};

// Pictures of 13 x 9 in every coding.
std::vector<Picture> EveryCoding() {
    // One grid suits rows and run-length streams: gaps, stretches of 40, and values that change
    // from pixel to pixel. The other has at most two colours in a 4 x 4 block, as a block can
    // hold. Since 13 and 9 are both one more than a multiple of 4, the last blocks stick out of
    // the picture.
    PixelGrid stretchy(13, 9, 0);
    PixelGrid blocky(13, 9, 0);
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 13; ++x) {
            stretchy.At(x, y) = (x + y) % 5 == 0 ? 0 : static_cast<uint8_t>(x < 6 ? 40 : 40 + x * y);
            blocky.At(x, y) = ((x / 4 + y / 4) % 3 == 0) ? 0 : static_cast<uint8_t>((x + y) % 2 == 0 ? 90 : 91);
        }
    }
    RunLengthOptions down;
    down.skip_down = true;
    auto picture = [](BitmapType type, int16_t stride, std::vector<uint8_t> bytes) {
        return Picture{BitmapInfo{13, 9, type, stride, nullptr}, std::move(bytes)};
    };
    // MergesOfCutPicturesStayInsideTheirData picks entries 0 and 4 by index, so the order of this
    // list matters.
    return {
        picture(BitmapType::kRaw, 16, EncodeRawRows(stretchy, 16, 7)),
        picture(BitmapType::kKeyed, 13, EncodeRawRows(stretchy, 13)),
        picture(BitmapType::kAddRaw, 14, EncodeRawRows(stretchy, 14, 7, false)),
        picture(BitmapType::kRunLength, 0, EncodeRunLength(stretchy)),
        picture(BitmapType::kRunLength, 0, EncodeRunLength(stretchy, down)),
        picture(BitmapType::kAddRunLength, 0, EncodeRunLength(stretchy)),
        picture(BitmapType::kBlocks, 0, EncodeBlocks(blocky)),
        picture(BitmapType::kSparseBlocks, 0, EncodeSparseBlocks(blocky, 90)),
    };
}

// The first `length` bytes, alone in a block of their size.
Picture Cut(const Picture& whole, size_t length) {
    // The info is kept whole, so the picture still claims 13 x 9 pixels while its bytes run out
    // early. The length must not exceed the size of the whole.
    return Picture{whole.info, std::vector<uint8_t>(whole.bytes.begin(), whole.bytes.begin() + length)};
}

TEST(CutPicturesTest, EveryCodingCutAtEveryLengthDrawsWhatItHolds) {
    // The clips overlap in columns 3 to 9 and rows 2 to 7, so both sides must also agree on pixels
    // that two clips cover, which matters for the codings that add.
    const std::vector<Rect> clips = {Rect(0, 0, 10, 10), Rect(3, 2, 10, 6)};
    for (const Picture& whole : EveryCoding()) {
        SCOPED_TRACE(static_cast<int>(whole.info.type));
        // Runs from no bytes at all up to and including the uncut picture.
        for (size_t length = 0; length <= whole.bytes.size(); ++length) {
            const Picture cut = Cut(whole, length);
            for (const Point at : {Point(-4, -3), Point(2, 1), Point(6, 5)}) {
                for (const double opacity : {1.0, 0.3}) {
                    GuardedTarget fast(14, 11, 1);
                    Canvas plain(14, 11, 1);
                    DrawPicture(at, cut.Source(), opacity, fast.Target(), clips);
                    reference::DrawPicture(plain, at, cut, OpacityPercent(opacity), clips);
                    ASSERT_TRUE(fast.GuardsHold()) << "cut at " << length;
                    ASSERT_EQ(fast.Inside(), plain) << "cut at " << length << ", at " << at.x << "," << at.y;
                }
            }
        }
    }
}

TEST(CutPicturesTest, MergesOfCutPicturesStayInsideTheirData) {
    const std::vector<Picture> codings = EveryCoding();
    const Picture& raw = codings[0];
    const Picture& stream = codings[4];  // with skips down
    for (const Picture* base : {&raw, &stream}) {
        // The work grows with the product of both lengths; the base moves on by three bytes at a
        // time and the overlay by one.
        for (size_t base_length = 0; base_length <= base->bytes.size(); base_length += 3) {
            const Picture base_cut = Cut(*base, base_length);
            for (size_t overlay_length = 0; overlay_length <= stream.bytes.size(); ++overlay_length) {
                const Picture overlay_cut = Cut(stream, overlay_length);
                GuardedTarget fast(14, 11, 1);
                Canvas plain(14, 11, 1);
                const Rect clip(1, 1, 12, 9);
                // The address tells which base this is. The final false given to the raw reference
                // means that the base has no key.
                if (base == &raw) {
                    MergeRaw(fast.Target(), Point(-1, 2), Point(1, -1), base_cut.Source(), overlay_cut.Source(), clip);
                    reference::MergeRaw(plain, Point(-1, 2), Point(1, -1), base_cut, overlay_cut, clip, false);
                } else {
                    MergeRunLength(fast.Target(), Point(-1, 2), Point(1, -1), base_cut.Source(), overlay_cut.Source(),
                                   clip);
                    reference::MergeRunLength(plain, Point(-1, 2), Point(1, -1), base_cut, overlay_cut, clip);
                }
                ASSERT_TRUE(fast.GuardsHold());
                ASSERT_EQ(fast.Inside(), plain) << "base cut at " << base_length << ", overlay at " << overlay_length;
            }
        }
    }
}

TEST(CutPicturesTest, AColumnPast65535DoesNotComeBackOntoTheDestination) {
    // Skips to column 65536, then a run: a 16-bit column would wrap to 0.
    RunLengthWriter far;
    // 257 skips of 255 reach column 65535 and the skip of 1 after them reaches 65536. The run on
    // the second row shows that the stream is still followed after the run that is out of sight.
    for (int i = 0; i < 257; ++i) far.Skip(255, 0);
    far.Skip(1, 0).Run(4, 6).EndOfRow().Run(2, 7).End();
    const Picture picture{BitmapInfo{14, 2, BitmapType::kRunLength, 0, nullptr}, far.Bytes()};
    for (const BitmapType type : {BitmapType::kRunLength, BitmapType::kAddRunLength}) {
        Picture typed = picture;
        typed.info.type = type;
        GuardedTarget fast(14, 11, 1);
        DrawPicture(Point(0, 0), typed.Source(), 1.0, fast.Target(), std::vector<Rect>{Rect(0, 0, 14, 11)});
        ASSERT_TRUE(fast.GuardsHold());
        Canvas expected(14, 11, 1);
        // Row 0 keeps its fill of 1. On row 1 the plain coding writes 7, and the adding one gives
        // 1 + 7 = 8.
        expected.At(0, 1) = expected.At(1, 1) = type == BitmapType::kRunLength ? 7 : 8;
        EXPECT_EQ(fast.Inside(), expected);
    }
}

}  // namespace
}  // namespace vardo
