/*
 * Keeps a one-bit hit mask beside a canvas. The mask comes from the canvas's own pixels, from a
 * mask file or from another record, and each source replaces the one before. Drawing or loading
 * changes the mask only when rebuild is asked for; otherwise the old one stays.
 */
#include "title/race/collision/hit_mask_canvas.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/actors/text/canvas_actor.h"
#include "title/race/collision/hit_mask_file.h"

namespace vardo {

HitMaskCanvas::HitMaskCanvas(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : CanvasProxy(name, owner, holder) {}

void HitMaskCanvas::DrawActor(int32_t x, int32_t y, const ActorLink* actor, bool rebuild) {
    CanvasProxy::DrawActor(x, y, actor);
    if (rebuild) BuildMask();
}

bool HitMaskCanvas::LoadPicture(const std::string& path, bool rebuild) {
    const bool loaded = CanvasProxy::LoadPicture(path);
    // Rebuilt even when loading failed, so the mask follows whatever the canvas holds now.
    if (rebuild) BuildMask();
    return loaded;
}

bool HitMaskCanvas::SavePicture(const std::string& path, bool rebuild) {
    const bool saved = CanvasProxy::SavePicture(path);
    if (rebuild) BuildMask();
    return saved;
}

bool HitMaskCanvas::ReadMaskFile(const std::string& path) {
    // Read into a local first, so a failed read leaves the current mask untouched.
    std::optional<HitMask> read = ReadHitMaskFile(path);
    if (!read) return false;
    mask_ = std::move(*read);
    return true;
}

bool HitMaskCanvas::WriteMaskFile(const std::string& path) const { return WriteHitMaskFile(path, mask_); }

void HitMaskCanvas::AdoptMask(const HitMask& mask) {
    const int16_t widest_word = mask_.widest_word;
    // Copying the record shares its words instead of duplicating them; only widest_word stays this
    // canvas's own.
    mask_ = mask;
    mask_.widest_word = widest_word;
}

void HitMaskCanvas::BuildMask() {
    ++mask_builds_;
    const auto* canvas = dynamic_cast<const CanvasActor*>(BoundActor());
    const MemoryBitmap* picture = canvas != nullptr ? canvas->Picture() : nullptr;
    int32_t height = std::max(0, GetHeight());
    int32_t width = std::max(0, GetWidth());
    // Without a picture both sizes become 0, so the loops below never run and never touch a null
    // canvas.
    if (picture == nullptr) {
        height = 0;
        width = 0;
    } else {
        height = std::min(height, picture->Height());
        width = std::min(width, picture->Width());
    }
    mask_ = HitMask();
    mask_.words_per_row = HitMask::WordsPerRow(width);
    mask_.x = GetX();
    mask_.y = GetY();
    mask_.height = height;
    mask_.width = width;
    // A new vector each time, since other records may still share the old words.
    auto words = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(height) * mask_.words_per_row, 0u);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t j = 0; j < mask_.words_per_row; ++j) {
            uint32_t& word = (*words)[static_cast<size_t>(y) * mask_.words_per_row + j];
            for (int32_t k = 0; k < 32; ++k) {
                const int32_t x = 32 * j + k;
                // At width 40 a row has two words, and the second stops after k = 7, leaving its
                // low 24 bits clear.
                if (x >= width) break;
                // Entry 0 leaves the bit clear. Pixel x = 37 sets bit 0x04000000 of word 1.
                if (canvas->GetPixel(Point(x, y)) > 0) {
                    word |= 0x80000000u >> k;
                    mask_.widest_word = std::max<int16_t>(mask_.widest_word, static_cast<int16_t>(j));
                }
            }
        }
    }
    mask_.bits = std::move(words);
}

}  // namespace vardo
