#pragma once
// A canvas whose data root is a folder of the test's own, and the picture
// files the stamp and clip-art tests put there.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/support/easel_data_tree.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/temp_root.h"

namespace vardo::test_support {

// A raw picture file of the grid at its row stride.
inline std::vector<uint8_t> PictureFile(const PixelGrid& grid) { return RawPictureFile(grid, RowStride(grid.width)); }

// A picture of one colour, its top-left pixel 0 so that keyed copies show.
inline PixelGrid MarkedGrid(int32_t width, int32_t height, uint8_t colour) {
    PixelGrid grid(width, height, colour);
    grid.At(0, 0) = 0;
    return grid;
}

class ArtFixture : public CanvasFixture {
protected:
    ArtFixture(int32_t width, int32_t height) : CanvasFixture(width, height) { document.Refresh(target); }

    std::string DataRoot() const { return root_.Path().string() + "/"; }
    EaselDataTree Tree() const { return EaselDataTree(root_.Path()); }
    const std::filesystem::path& RootPath() const { return root_.Path(); }

private:
    TempRoot root_;
};

}  // namespace vardo::test_support
