#pragma once
// An image whose picture gives a mask: an obstacle's picture. Its mask is
// built once, from the image's own picture, or shared with another record
// (every obstacle of a kind has the outline of the first); its place is
// the image's left and top at each asking.

#include <cstdint>
#include <string_view>

#include "title/framework/proxies/visual_proxies.h"
#include "title/race/collision/hit_mask.h"

namespace vardo {

class HitMaskImage final : public ImageProxy {
public:
    // With a record to share, its words; without, the mask of the image's
    // picture: colour 0 empty, every other colour solid, each pixel as the
    // image answers it to scripts (its picture at its offset, run-length
    // coded or not). An image larger than its picture is masked down to the
    // picture's far edges, past which nothing is solid.
    HitMaskImage(std::string_view name, EventTarget* owner, ContextHolder* holder, const HitMask* shared = nullptr);

    // The record, placed at the image's left and top as they are now.
    const HitMask& GetMask();

private:
    void BuildMask();

    HitMask mask_;
};

}  // namespace vardo
