#pragma once
// A canvas whose picture gives a mask: the car's pictures are drawn into
// such canvases, and the mask of the picture shown is what the car
// collides with. The mask is built when a picture is taken, or read from a
// mask file, or adopted from another canvas's record (a copy of a car shows
// the masks of the car it copies); never at a test.

#include <cstdint>
#include <string>
#include <string_view>

#include "title/framework/proxies/visual_proxies.h"
#include "title/race/collision/hit_mask.h"

namespace vardo {

class HitMaskCanvas : public CanvasProxy {
public:
    HitMaskCanvas(std::string_view name, EventTarget* owner, ContextHolder* holder);

    using CanvasProxy::DrawActor;
    // The actor drawn into the canvas at (x, y); with `rebuild`, the mask
    // built afterwards.
    virtual void DrawActor(int32_t x, int32_t y, const ActorLink* actor, bool rebuild);

    using CanvasProxy::LoadPicture;
    using CanvasProxy::SavePicture;
    // The picture file loaded as the canvas's picture (whether it loaded);
    // with `rebuild`, the mask built afterwards.
    bool LoadPicture(const std::string& path, bool rebuild);
    // The canvas's picture written as a picture file: false without a
    // picture or when not written whole; with `rebuild`, the mask built
    // afterwards.
    virtual bool SavePicture(const std::string& path, bool rebuild);
    // The mask of a mask file (hit_mask_file.h) in place of the canvas's;
    // false, the mask as it was, when the file does not open or is refused.
    bool ReadMaskFile(const std::string& path);
    // False without a mask, or when the file was not written whole.
    virtual bool WriteMaskFile(const std::string& path) const;
    // Another record's words, place and size, shared with it (not its widest
    // word); the words live as long as either record holds them.
    void AdoptMask(const HitMask& mask);

    // The mask of the canvas's picture as it is now, at the canvas's place
    // (its left and top). Colour 0 is empty, every other colour solid; the
    // pixels are read from the canvas's picture itself, as the canvas
    // answers them to scripts. A canvas larger than its picture is masked
    // over the picture's part only, which holds every solid pixel it has.
    void BuildMask();
    // How many times the mask was built from the picture.
    int MaskBuilds() const { return mask_builds_; }
    const HitMask& GetMask() const { return mask_; }
    // The position of the record, as a car moves its picture.
    void SetMaskPosition(int32_t x, int32_t y) {
        mask_.x = x;
        mask_.y = y;
    }

private:
    HitMask mask_;
    int mask_builds_ = 0;
};

}  // namespace vardo
