/*
 * Takes a picture record from stream fields to a bitmap. The header is read first, a buffer is
 * allocated for the body, and MakePictureBitmap then checks the two against each other before the
 * bitmap takes the buffer over. Failures come back as false or a null pointer.
 */
#include "engine/devices/pictures/picture_header.h"

#include <new>

namespace vardo {

bool HasRawRows(BitmapType type) {
    switch (type) {
    case BitmapType::kRunLength:
    case BitmapType::kBlocks:
    case BitmapType::kSparseBlocks:
    case BitmapType::kAddRunLength: return false;
    default: return true;  // raw, keyed, additive raw, and codes drawn as raw
    }
}

bool ReadPictureHeader(TypedStream& reader, PictureHeader& header) {
    int16_t type = 0;
    reader.ReadInt16(header.header_length).ReadSize(header.size).ReadInt16(type).ReadInt16(header.stride);
    header.type = static_cast<BitmapType>(type);
    return !reader.HasError();
}

bool IsAcceptablePicture(const PictureHeader& header, size_t body_size) {
    if (header.header_length < 0 || static_cast<size_t>(header.header_length) > body_size) return false;
    const int64_t width = header.size.width;
    const int64_t height = header.size.height;
    if (width < 0 || height < 0 || width > kMaxBitmapWidth) return false;
    const int64_t pixel_bytes = static_cast<int64_t>(body_size) - header.header_length;
    if (HasRawRows(header.type)) {
        if (header.stride < width) return false;
        // The last row counts only its width: 10 wide, 3 high with stride 12 needs 2 * 12 + 10 =
        // 34 bytes.
        return height == 0 || width == 0 || (height - 1) * header.stride + width <= pixel_bytes;
    }
    // Partial blocks count whole: a 5 by 4 picture takes two blocks, 8 bytes.
    if (header.type == BitmapType::kBlocks) return ((width + 3) / 4) * ((height + 3) / 4) * 4 <= pixel_bytes;
    return true;
}

std::unique_ptr<PixelBuffer> AllocateChunkBody(uint32_t size) {
    try {
        return std::make_unique<PixelBuffer>(size > 0 ? size : 1);
    } catch (const std::bad_alloc&) {
        // A null body can be passed straight to MakePictureBitmap, which returns no bitmap for it.
        return nullptr;
    }
}

std::unique_ptr<MemoryBitmap> MakePictureBitmap(const PictureHeader& header, std::unique_ptr<PixelBuffer> body,
                                                bool decompress_now) {
    if (body == nullptr || !IsAcceptablePicture(header, body->Size())) return nullptr;
    const BitmapInfo info{header.size.width, header.size.height, header.type, header.stride, nullptr};
    return std::make_unique<MemoryBitmap>(info, std::move(body), decompress_now,
                                          static_cast<uint16_t>(header.header_length));
}

}  // namespace vardo
