// A session of the ready-made content on a 160 x 120 drawing through the
// manager, over a data root of the test's own: every stamp of its stamps
// folder clicked along the top, fills of nine boxes in the textures 0 to 8,
// and a clip-art picture placed, dragged, halved and the halving undone.
// The canvas's target is checked after each step by its golden hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "easel/manager/easel_manager.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "tests/easel/shapes/shape_golden_fixture.h"
#include "tests/support/easel_data_tree.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

constexpr Size kPage(160, 120);

std::vector<uint8_t> PictureFile(const PixelGrid& grid) { return RawPictureFile(grid, RowStride(grid.width)); }

// A diamond of the colour, ringed in 254, on 0.
PixelGrid Diamond(int32_t size, uint8_t colour) {
    PixelGrid grid(size, size, 0);
    const int32_t half = size / 2;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const int32_t distance = std::abs(x - half) + std::abs(y - half);
            if (distance <= half) grid.At(x, y) = distance == half ? 254 : colour;
        }
    }
    return grid;
}

// A tree: a stepped crown over a trunk, on 0.
PixelGrid Tree() {
    PixelGrid grid(30, 40, 0);
    for (int32_t y = 0; y < 30; ++y) {
        const int32_t half = 2 + y / 2;
        for (int32_t x = 15 - half; x < 15 + half && x < 30; ++x) grid.At(std::max(x, 0), y) = y % 6 == 5 ? 60 : 90;
    }
    for (int32_t y = 30; y < 40; ++y) {
        for (int32_t x = 12; x < 18; ++x) grid.At(x, y) = 130;
    }
    return grid;
}

class ReadyMadeSessionGoldenTest : public ::testing::Test {
protected:
    ReadyMadeSessionGoldenTest() {
        CurrentEaselSettings() = EaselSettings{};
        PixelGrid bar(30, 6, 7);
        bar.At(0, 0) = 254;
        bar.At(29, 5) = 254;
        test_support::EaselDataTree(root_.Path())
            .Stamp("1.pic", PictureFile(Diamond(15, 7)))
            .Stamp("2.pic", PictureFile(bar))
            .Stamp("3.pic", PictureFile(PixelGrid::FromRows({{254, 0, 254}, {0, 9, 0}, {254, 0, 254}})))
            .Stamp("4.pic", PictureFile(Diamond(21, 254)))
            .ClipArt("nature", "tree.pic", PictureFile(Tree()));
        EaselDocumentBase::AllocateImage(target, kPage);
        manager.OpenNewDocument(255, 254, kPage, 0, 0, 1, Ruling::kNone);
        // Nine boxes outlined in colour 40, three rows of three below the stamps.
        Bitmap& working = *manager.Document()->WorkingImage();
        for (int32_t box = 0; box < 9; ++box) {
            const Rect outline(4 + 52 * (box % 3), 42 + 26 * (box / 3), 48, 24);
            FillImageRect(working, outline, 40);
            FillImageRect(working, Rect(outline.x + 1, outline.y + 1, outline.width - 2, outline.height - 2), 255);
        }
        manager.Document()->Refresh(target);
    }
    ~ReadyMadeSessionGoldenTest() override { CurrentEaselSettings() = EaselSettings{}; }

    EaselDocument& Drawing() { return *manager.Document(); }
    void Select(int32_t code) { Drawing().SelectTool(target, code); }

    test_support::TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{(root_.Path().string() + "/").c_str(), nullptr};
    MemoryBitmap target;
    EaselManager manager;
    test_support::GoldenScreen screen;
};

TEST_F(ReadyMadeSessionGoldenTest, StampsFillsAndAPlacedClipArtPicture) {
    screen.Expect(target, {"nine boxes", 0xc6ab1c1bc82192fcull});

    Select(15);
    manager.LoadStamps();
    ASSERT_EQ(manager.StampCount(), 4);
    Drawing().SetColour(target, 3, false);
    for (int32_t stamp = 0; stamp < 4; ++stamp) {
        manager.SelectStamp(stamp);
        Drawing().MouseDown(target, Point(20 + 38 * stamp, 18));
    }
    screen.Expect(target, {"every stamp", 0x79251058f10c4857ull});

    Select(10);
    for (int32_t texture = 0; texture < 9; ++texture) {
        CurrentEaselSettings().texture_index = texture;
        Drawing().SetColour(target, 120 + 12 * texture, false);
        Drawing().MouseDown(target, Point(20 + 52 * (texture % 3), 50 + 26 * (texture / 3)));
    }
    screen.Expect(target, {"textures 0 to 8", 0xf987ba58f2fdabd3ull});

    Select(12);
    manager.SetClipArtCache(5, 2);
    ASSERT_EQ(manager.ClipArtCount(), 1);
    manager.SelectClipArt(0, Drawing(), target);
    screen.Expect(target, {"tree placed at the top left", 0xee4f3c09889be8f0ull});
    Drawing().MouseDown(target, Point(15, 20));
    Drawing().MouseMoved(target, Point(60, 50));
    Drawing().MouseMoved(target, Point(110, 70));
    Drawing().MouseUp(target, Point(110, 70));
    screen.Expect(target, {"tree dragged over the boxes", 0x2a7a10623f1cf20full});
    manager.ScaleSelection(Drawing(), target, -2);
    screen.Expect(target, {"tree halved", 0x103cbeb8167669b1ull});
    Drawing().Undo(target);
    // The picture halves at the top left, and comes back there at its size.
    screen.Expect(target, {"halving undone", 0xee4f3c09889be8f0ull});
}

}  // namespace
}  // namespace vardo
