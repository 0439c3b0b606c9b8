#pragma once
// The picture-file service over this library's reader and writer: made
// once, it is the one the canvas proxies save and load pictures through
// for as long as it lives.

#include "title/framework/proxies/picture_files.h"

namespace vardo {

class PictureFileService final : public PictureFiles {
public:
    bool WritePictureFile(const std::string& path, const Bitmap& bitmap) override;
    std::unique_ptr<MemoryBitmap> ReadPictureFile(const std::string& path) override;
};

}  // namespace vardo
