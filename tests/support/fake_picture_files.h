#pragma once
// The picture files service as the canvas proxies meet it, in use for the
// fake's lifetime: a read hands out the picture the test put in (none: the
// file is refused), a write answers as the test says. Both are logged as
// "read <path>" and "write <path> <width>x<height>".

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "title/framework/proxies/picture_files.h"

namespace vardo::test_support {

// A raw picture of one colour, at the engine's row stride.
inline std::unique_ptr<MemoryBitmap> OneColourPicture(int32_t width, int32_t height, uint8_t colour) {
    BitmapInfo info;
    info.width = width;
    info.height = height;
    info.stride = static_cast<int16_t>(RowStride(width));
    const auto size = static_cast<size_t>(info.stride) * static_cast<size_t>(height);
    return std::make_unique<MemoryBitmap>(info, std::make_unique<PixelBuffer>(size, colour));
}

class FakePictureFiles final : public PictureFiles {
public:
    bool WritePictureFile(const std::string& path, const Bitmap& bitmap) override {
        log.push_back("write " + path + " " + std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height()));
        return writes_whole;
    }
    std::unique_ptr<MemoryBitmap> ReadPictureFile(const std::string& path) override {
        log.push_back("read " + path);
        return std::move(next_picture);
    }

    std::unique_ptr<MemoryBitmap> next_picture;
    bool writes_whole = true;
    std::vector<std::string> log;
};

}  // namespace vardo::test_support
