// The thumbnails the title makes: one sweep of the tool over the whole
// canvas, from (0, 0) to (width, height), then one shrink by 2 or 4, checked
// pixel by pixel at the exact geometry.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/easel/selection/selection_fixture.h"

namespace vardo {
namespace {

using test_support::kBackground;
using test_support::kForeground;
using test_support::PixelAt;

struct Sweep {
    int32_t width;
    int32_t height;
    int32_t factor;
    // At a quarter (for 2) or three eighths (for 4) of the swept size from
    // the top left, ceil(size / n) across.
    Rect thumbnail;
};

class ThumbnailSweepTest : public test_support::SelectionFixture, public testing::WithParamInterface<Sweep> {
protected:
    ThumbnailSweepTest() : SelectionFixture(GetParam().width, GetParam().height) {}

    // A drawing of a few colours on the background, with a band of
    // background alone so that some blocks hold nothing else.
    void Draw() {
        const uint8_t colours[] = {kBackground, kBackground, 3, 40, 90, 3, 120};
        uint32_t seed = 12345;
        for (int32_t y = 0; y < working.Height(); ++y) {
            for (int32_t x = 0; x < working.Width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                const bool band = x >= working.Width() / 3 && x < working.Width() / 3 + 9;
                const uint8_t colour = band ? kBackground : colours[(seed >> 16) % 7];
                FillImageRect(working, Rect(x, y, 1, 1), colour);
            }
        }
        document.Refresh(target);
    }

    // The colour a shrink gives the block: the commonest other than the
    // background, the first seen winning a tie, else the background.
    uint8_t ShrunkColour(const Rect& block) const {
        std::vector<std::pair<uint8_t, int32_t>> seen;
        for (int32_t y = block.y; y < block.Bottom(); ++y) {
            for (int32_t x = block.x; x < block.Right(); ++x) {
                const uint8_t colour = PixelAt(working, x, y);
                if (colour == kBackground) continue;
                auto found = seen.begin();
                while (found != seen.end() && found->first != colour) ++found;
                if (found == seen.end()) {
                    seen.push_back({colour, 1});
                } else {
                    ++found->second;
                }
            }
        }
        if (seen.empty()) return kBackground;
        auto best = seen.begin();
        for (auto it = seen.begin(); it != seen.end(); ++it) {
            if (it->second > best->second) best = it;
        }
        return best->first;
    }
};

TEST_P(ThumbnailSweepTest, TheShrunkSweepSitsCentredWithEveryBlocksColour) {
    const auto [width, height, factor, thumbnail] = GetParam();
    const int32_t n = -factor;
    Draw();
    document.MouseDown(target, Point(0, 0));
    document.MouseUp(target, Point(width, height));
    // The up point is clamped to the last column and row.
    const Rect swept(0, 0, width - 1, height - 1);
    ASSERT_EQ(selection.Selection(), swept);

    selection.Scale(Context(), factor);
    ASSERT_EQ(selection.Selection(), thumbnail);
    const int32_t left = thumbnail.x;
    const int32_t top = thumbnail.y;

    // Inside the marquee, on the overlay and on the target, each pixel is its block's colour.
    for (int32_t l = 0; l < thumbnail.height; ++l) {
        for (int32_t k = 0; k < thumbnail.width; ++k) {
            Rect block(n * k, n * l, n, n);
            block.Intersect(swept);
            const uint8_t colour = ShrunkColour(block);
            const int32_t x = left + k;
            const int32_t y = top + l;
            ASSERT_EQ(PixelAt(overlay, x, y), colour) << x << "," << y;
            if (k > 0 && l > 0) {
                ASSERT_EQ(PixelAt(target, x, y), colour) << x << "," << y;
            }
        }
    }
    // The marquee runs around it, and the rest of the swept area is background.
    const int32_t right = thumbnail.Right();
    const int32_t bottom = thumbnail.Bottom();
    for (int32_t y = 0; y < swept.height; ++y) {
        for (int32_t x = 0; x < swept.width; ++x) {
            const bool on_marquee = ((y == top || y == bottom) && x >= left && x <= right) ||
                                    ((x == left || x == right) && y >= top && y <= bottom);
            if (on_marquee) {
                ASSERT_EQ(PixelAt(target, x, y), kForeground) << x << "," << y;
            } else if (!thumbnail.Contains(Point(x, y))) {
                ASSERT_EQ(PixelAt(overlay, x, y), kBackground) << x << "," << y;
                ASSERT_EQ(PixelAt(target, x, y), kBackground) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TitleSizes, ThumbnailSweepTest,
                         testing::Values(Sweep{512, 384, -2, Rect(127, 95, 256, 192)},
                                         Sweep{512, 384, -4, Rect(191, 143, 128, 96)},
                                         Sweep{201, 151, -2, Rect(50, 37, 100, 75)},
                                         Sweep{201, 151, -4, Rect(75, 56, 50, 38)}),
                         [](const testing::TestParamInfo<Sweep>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    "By" + std::to_string(-info.param.factor);
                         });

}  // namespace
}  // namespace vardo
