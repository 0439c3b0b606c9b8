/*
 * Passes both calls on to the free functions; without the vardo:: qualifier each method would call
 * itself without end.
 */
#include "easel/picture_files/picture_file_service.h"

#include "easel/picture_files/picture_file.h"

namespace vardo {

bool PictureFileService::WritePictureFile(const std::string& path, const Bitmap& bitmap) {
    return vardo::WritePictureFile(path, bitmap);
}

std::unique_ptr<MemoryBitmap> PictureFileService::ReadPictureFile(const std::string& path) {
    return vardo::ReadPictureFile(path);
}

}  // namespace vardo
