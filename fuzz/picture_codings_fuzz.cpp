// Every picture coding drawn from untrusted bytes into a guarded destination:
// the coding, the size, the position, the opacity, the clip list and a remap
// table come from the control bytes, the picture's data is the rest. A mode
// bit draws the rest as a run-length overlay over a base picture instead.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/runtime/core/geometry.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/guarded_picture.h"

using namespace vardo;

namespace {

constexpr BitmapType kTypes[] = {BitmapType::kRaw,     BitmapType::kRunLength, BitmapType::kBlocks,
                                 BitmapType::kSparseBlocks, BitmapType::kKeyed, BitmapType::kAddRaw,
                                 BitmapType::kAddRunLength, static_cast<BitmapType>(3)};

// A coordinate around the destination: -128 to 127, doubled.
int32_t TakeCoordinate(fuzz::FuzzInput& input) { return static_cast<int8_t>(input.TakeByte()) * 2; }

// An exact-size copy, so that a read past the data is caught.
std::unique_ptr<MemoryBitmap> PictureOver(const BitmapInfo& info, const uint8_t* bytes, size_t size) {
    auto buffer = std::make_unique<PixelBuffer>(size);
    if (size > 0) std::memcpy(buffer->Data(), bytes, size);
    return std::make_unique<MemoryBitmap>(info, std::move(buffer));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint8_t mode = input.TakeByte();
    const BitmapType type = kTypes[mode % std::size(kTypes)];
    const int32_t width = input.TakeByte();
    const int32_t height = input.TakeByte();
    const int16_t stride = static_cast<int16_t>(width + (input.TakeByte() % 9) - 4);
    const int32_t x = TakeCoordinate(input);
    const Point position(x, TakeCoordinate(input));
    const double opacity = input.TakeByte() / 200.0;
    std::vector<Rect> clips;
    const int clip_count = 1 + input.TakeByte() % 3;
    for (int i = 0; i < clip_count; ++i) {
        const int32_t left = input.TakeByte() % fuzz::GuardedPicture::kWidth;
        const int32_t top = input.TakeByte() % fuzz::GuardedPicture::kHeight;
        const int32_t w = input.TakeByte() % (fuzz::GuardedPicture::kWidth + 1 - left);
        const int32_t h = input.TakeByte() % (fuzz::GuardedPicture::kHeight + 1 - top);
        clips.push_back(Rect(left, top, w, h));
    }
    uint16_t remap[256];
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<uint16_t>(i * 37 + 5);

    fuzz::GuardedPicture destination;
    const PixelTarget target = PixelTarget::Of(destination.Target());
    if ((mode & 0x80) == 0) {
        auto picture = PictureOver(BitmapInfo{width, height, type, stride, (mode & 0x40) != 0 ? remap : nullptr},
                                   input.Rest(), input.RestSize());
        DrawPicture(position, PictureSource::Of(*picture), opacity, target, clips);
        destination.CheckGuards();
        DrawBitmap(position, *picture, opacity, nullptr, &destination.Target());
        destination.CheckGuards();
        picture->GetPixel(Point(width / 2, height / 2));
        return 0;
    }

    // A base of the first part of the rest, an overlay of the other.
    const BitmapType base_type = std::array{BitmapType::kRaw, BitmapType::kKeyed, BitmapType::kRunLength}[mode % 3];
    const size_t split = input.TakeByte();
    const int32_t offset_x = static_cast<int8_t>(input.TakeByte()) / 4;
    const Point offset(offset_x, static_cast<int8_t>(input.TakeByte()) / 4);
    const size_t rest = input.RestSize();
    const size_t base_size = split < rest ? split : rest;
    auto base = PictureOver(BitmapInfo{width, height, base_type, stride, nullptr}, input.Rest(), base_size);
    auto overlay = PictureOver(BitmapInfo{height, width, BitmapType::kRunLength, 0, nullptr}, input.Rest() + base_size,
                               rest - base_size);
    DrawBitmapMasked(position, offset, *base, *overlay, opacity, nullptr, &destination.Target());
    destination.CheckGuards();
    return 0;
}
