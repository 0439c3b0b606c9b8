/*
 * Keeps a single shared pointer that each new object takes over and a destructor clears only if
 * still its own.
 */
#include "title/framework/proxies/picture_files.h"

namespace vardo {
namespace {

PictureFiles* the_service = nullptr;

}  // namespace

PictureFiles* PictureFiles::Instance() { return the_service; }

PictureFiles::PictureFiles() { the_service = this; }

PictureFiles::~PictureFiles() {
    if (the_service == this) the_service = nullptr;
}

}  // namespace vardo
