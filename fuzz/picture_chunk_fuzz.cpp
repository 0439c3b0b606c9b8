// Picture chunk bodies from untrusted bytes: the header is read and checked
// as every picture reader does, and a picture the check accepts is drawn
// into a guarded destination, read back pixel by pixel and, when asked,
// decompressed at load.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/picture_header.h"
#include "engine/runtime/io/typed_stream.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"

using namespace vardo;

namespace {

// Pictures larger than this are not decompressed or copied for pixel reads
// here: the check allows them, but they would only measure the allocator.
constexpr int64_t kLargestCopied = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    const uint8_t mode = input.TakeByte();
    const int32_t x = static_cast<int8_t>(input.TakeByte());
    const Point position(x, static_cast<int8_t>(input.TakeByte()));
    const double opacity = input.TakeByte() / 200.0;

    DataReader reader(input.Rest(), input.RestSize(), order);
    PictureHeader header;
    if (!ReadPictureHeader(reader, header)) return 0;
    auto body = std::make_unique<PixelBuffer>(input.RestSize());
    if (input.RestSize() > 0) std::memcpy(body->Data(), input.Rest(), input.RestSize());
    const int64_t area = int64_t{header.size.width} * header.size.height;
    const bool small = area <= kLargestCopied;
    const std::unique_ptr<MemoryBitmap> picture = MakePictureBitmap(header, std::move(body), small && (mode & 1) != 0);
    if (picture == nullptr) return 0;

    fuzz::GuardedPicture destination;
    DrawBitmap(position, *picture, opacity, nullptr, &destination.Target());
    destination.CheckGuards();
    if (small) {
        for (int32_t y = -1; y <= picture->Height(); y += 3) {
            for (int32_t x = -1; x <= picture->Width(); x += 5) picture->GetPixel(Point(x, y));
        }
    }
    return 0;
}
