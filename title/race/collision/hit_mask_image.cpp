/*
 * Gives an image a hit mask, either copied from a shared record or scanned pixel by pixel from the
 * bound picture at construction. The words stay fixed after that; GetMask only refreshes the
 * place, so moving the image costs no rebuild.
 */
#include "title/race/collision/hit_mask_image.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/actors/pictures/image_actor.h"

namespace vardo {

HitMaskImage::HitMaskImage(std::string_view name, EventTarget* owner, ContextHolder* holder, const HitMask* shared)
    : ImageProxy(name, owner, holder) {
    if (shared != nullptr) {
        mask_ = *shared;
    } else {
        BuildMask();
    }
}

const HitMask& HitMaskImage::GetMask() {
    mask_.x = GetX();
    mask_.y = GetY();
    return mask_;
}

void HitMaskImage::BuildMask() {
    auto* image = dynamic_cast<ImageActor*>(BoundActor());
    Bitmap* picture = image != nullptr ? image->Picture() : nullptr;
    int32_t height = 0;
    int32_t width = 0;
    Point offset;
    if (picture != nullptr) {
        offset = image->Offset();
        // The picture's far edge in the image's coordinates is offset plus size: offset 10,
        // picture width 50 and image width 100 give a mask 60 wide. Without a picture both sides
        // stay 0 and the loops below never touch the null pointer.
        height = std::clamp<int32_t>(GetHeight(), 0, offset.y + picture->Height());
        width = std::clamp<int32_t>(GetWidth(), 0, offset.x + picture->Width());
    }
    mask_ = HitMask();
    mask_.x = GetX();
    mask_.y = GetY();
    mask_.height = height;
    mask_.width = width;
    mask_.words_per_row = HitMask::WordsPerRow(width);
    auto words = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(height) * mask_.words_per_row, 0u);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t j = 0; j < mask_.words_per_row; ++j) {
            uint32_t& word = (*words)[static_cast<size_t>(y) * mask_.words_per_row + j];
            for (int32_t k = 0; k < 32; ++k) {
                const int32_t x = 32 * j + k;
                if (x >= width) break;
                if (picture->GetPixel(Point(x - offset.x, y - offset.y)) > 0) {
                    // The leftmost pixel of a word is its top bit: x = 33 is word 1, k = 1, bit
                    // 0x40000000.
                    word |= 0x80000000u >> k;
                    mask_.widest_word = std::max<int16_t>(mask_.widest_word, static_cast<int16_t>(j));
                }
            }
        }
    }
    mask_.bits = std::move(words);
}

}  // namespace vardo
