#pragma once
// The 3D view over a display on the headless screen, for its tests: model
// files written by the model builder into the install folder's "models"
// folder, a palette the tests give the display, and target bitmaps of raw
// rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/view3d/d3d_view.h"
#include "engine/devices/display/dib_display.h"
#include "engine/devices/display/palette_manager.h"
#include "platform/headless_stage_screen.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/x_file_builder.h"

namespace vardo::test_support {

class ViewFixture : public ::testing::Test {
protected:
    // A raw bitmap whose buffer holds `rows` rows of `stride` bytes, all 0xEE.
    static std::unique_ptr<MemoryBitmap> RawBitmap(int32_t width, int32_t height, int16_t stride, int32_t rows) {
        auto buffer = std::make_unique<PixelBuffer>(static_cast<size_t>(stride) * static_cast<size_t>(rows), 0xEE);
        return std::make_unique<MemoryBitmap>(BitmapInfo{width, height, BitmapType::kRaw, stride, nullptr},
                                              std::move(buffer));
    }
    static std::unique_ptr<MemoryBitmap> RawBitmap(int32_t width, int32_t height) {
        return RawBitmap(width, height, static_cast<int16_t>(RowStride(width)), height);
    }

    // Entries 1..254 of the display's palette; 0 and 255 stay black.
    void SetPalette(const PaletteBytes& palette) { display.SetNow(palette, 1, 254); }
    static void SetEntry(PaletteBytes& palette, int entry, uint8_t red, uint8_t green, uint8_t blue) {
        palette[3 * static_cast<size_t>(entry)] = red;
        palette[3 * static_cast<size_t>(entry) + 1] = green;
        palette[3 * static_cast<size_t>(entry) + 2] = blue;
    }

    // A model file in the install folder's models folder, and its path as
    // the title names it.
    void WriteModel(const std::string& file, const std::string& contents) {
        root.Write("drive_c/install/models/" + file, contents);
    }
    static std::string ModelPath(const std::string& file) { return "C:\\install\\models\\" + file; }

    TempRoot root;
    ScopedPathPrefixes prefixes{"C:\\data\\", "C:\\install\\"};
    platform::HeadlessStageScreen screen{true};
    PaletteManager palettes{&screen};
    DibDisplay display{&screen, 4};
};

// A square from (x0, y0) to (x1, y1) at depth z facing a camera that looks
// along z, as one face whose corners run from (x0, y0) up, across and down.
inline XObject XSquare(const std::string& name, float x0, float y0, float x1, float y1, float z) {
    return XPlane(name, {x0, y0, z}, {x1, y1, z}, {0, 0, -1});
}

}  // namespace vardo::test_support
