#pragma once
// The reader and writer of picture files, through which the canvas proxies
// save a canvas's picture and load a picture into a canvas. The easel
// provides the real one; the service made last is the one in use, until it
// goes.

#include <memory>
#include <string>

namespace vardo {

class Bitmap;
class MemoryBitmap;

class PictureFiles {
public:
    // None while no service exists.
    static PictureFiles* Instance();

    PictureFiles();
    virtual ~PictureFiles();
    PictureFiles(const PictureFiles&) = delete;
    PictureFiles& operator=(const PictureFiles&) = delete;

    // Writes the bitmap as a picture file at the path. True only when the
    // file was written whole and took the place of any file before it; a
    // failure throws nothing.
    virtual bool WritePictureFile(const std::string& path, const Bitmap& bitmap) = 0;
    // The file's picture as a new bitmap, run-length data decoded into raw
    // pixels; none when the file does not open or is no picture the reader
    // accepts.
    virtual std::unique_ptr<MemoryBitmap> ReadPictureFile(const std::string& path) = 0;
};

}  // namespace vardo
