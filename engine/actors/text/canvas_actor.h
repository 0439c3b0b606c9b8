#pragma once
// A canvas (type 30): a hotspot that owns a picture it changes at run time.
// Scripts clear it, fill it with a colour, flood-fill an area, read its
// pixels, grab the screen into it and draw other actors into it; the
// title's canvas proxies and the easel draw into its picture directly and
// may put a loaded picture in its place. A transparent canvas is a keyed
// picture cleared to colour 0, through which the stage shows; an opaque
// one starts all colour 254.

#include <cstdint>
#include <memory>

#include "engine/actors/stage/hotspot_actor.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/draw_context.h"

namespace vardo {

class CanvasActor final : public HotspotActor {
public:
    static constexpr uint16_t kTypeId = 30;

    // Parameters.
    static constexpr uint16_t kTagParameter = 27;
    static constexpr uint16_t kVisibleParameter = 31;
    static constexpr uint16_t kTransparentParameter = 32;
    static constexpr uint16_t kIgnoredParameter = 50;
    static constexpr uint16_t kMouseEnabledParameter = 1003;
    static constexpr uint16_t kOpacityParameter = 1500;
    static constexpr uint16_t kOffsetXParameter = 1502;
    static constexpr uint16_t kOffsetYParameter = 1503;
    static constexpr uint16_t kTransparentAgainParameter = 1999;

    static constexpr uint8_t kTransparentColour = 0;
    static constexpr uint8_t kOpaqueColour = 254;

    CanvasActor(uint16_t id, LoadedContext* context);
    // Leaves its stage while it can still tell the area it covers.
    ~CanvasActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // Makes the picture at the bounds' size, the first time.
    void Activate() override;

    bool IsVisible() const override { return visible_ == 1 && opacity_ != 0.0; }
    void Draw(DrawContext& context, bool all) override;
    // The picture's place: the bounds moved by the offset, at the picture's size.
    Rect GetBounds() const override;
    uint32_t KeyTest(uint16_t, uint32_t, HitResults&) override { return 0; }

    // The colour at a point of the canvas (from its top-left pixel); 0
    // outside the actor's rectangle or the picture.
    uint8_t GetPixel(Point point) const;
    // Every byte of the picture's data, the row padding included.
    void Fill(uint8_t colour);
    // The 4-connected area of the point's colour takes the colour.
    void FloodFill(Point point, uint8_t colour);
    // Draws the actor into the picture as it would appear at the point;
    // the actor is put back where it was. Nothing for the canvas itself.
    void DrawActor(Point point, SpatialActor& actor);
    // The display's frame into the picture, its top-left pixel at the point.
    void GrabScreen(Point point);
    void SetOpacity(double value);

    // None before activation.
    MemoryBitmap* Picture() const { return bitmap_.get(); }
    // Puts another picture in place of the canvas's and hands the old one back.
    // SetPicture frees the old one; the areas of both are redrawn.
    std::unique_ptr<MemoryBitmap> ReplacePicture(std::unique_ptr<MemoryBitmap> picture);
    void SetPicture(std::unique_ptr<MemoryBitmap> picture);
    // While it lives, the canvas's picture is a stand-in over the lent
    // bitmap's pixels, which it shares without owning: whatever is drawn
    // into the canvas lands in the lent bitmap. The canvas's own picture
    // comes back when it goes, however the scope is left; the lent bitmap
    // is never freed.
    class LentPicture {
    public:
        LentPicture(CanvasActor& canvas, MemoryBitmap& lent);
        ~LentPicture();
        LentPicture(const LentPicture&) = delete;
        LentPicture& operator=(const LentPicture&) = delete;

    private:
        CanvasActor& canvas_;
        std::unique_ptr<MemoryBitmap> own_;
    };
    bool IsTransparent() const { return transparent_ == 1; }
    // Its target is the picture only while another actor draws into it.
    const DrawContext& DrawingContext() const { return context_; }

private:
    // The area both the rectangle and the picture cover, from the top-left.
    Size PixelArea() const;

    std::unique_ptr<MemoryBitmap> bitmap_;
    int32_t transparent_ = 1;
    int32_t visible_ = 1;
    DrawContext context_;
    double opacity_ = 1.0;
    uint16_t offset_x_ = 0;
    uint16_t offset_y_ = 0;
    PointStack fill_queue_;
};

}  // namespace vardo
