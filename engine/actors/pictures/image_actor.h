#pragma once
// An image (type 7): one still picture on a stage, which arrives as a chunk
// of the actor's stream (parameter 27 names its chunk id) or is shared with
// another image (parameter 1915). It is a hotspot whose hit test follows the
// picture's pixels (colour 0 is not part of the image); it shows and hides,
// draws at a partial opacity and through its colour remap table, and sits at
// an offset inside its rectangle. It shows the picture's rectangle at the
// offset; an image without a picture shows an empty one there and draws and
// hits nothing.

#include <cstdint>
#include <memory>

#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/pictures/picture_chunk_receiver.h"
#include "engine/runtime/streams/chunk_handler.h"

namespace vardo {

class ImageActor final : public HotspotActor, public ChunkHandler, public SharedBitmapViewer {
public:
    static constexpr uint16_t kTypeId = 7;

    // Parameters.
    static constexpr uint16_t kChunkIdParameter = 27;
    static constexpr uint16_t kVisibleParameter = 31;
    static constexpr uint16_t kKeptFlagParameter = 32;
    static constexpr uint16_t kDecompressParameter = 50;
    static constexpr uint16_t kMouseEnabledParameter = 1003;
    static constexpr uint16_t kOpacityParameter = 1500;
    static constexpr uint16_t kOffsetXParameter = 1502;
    static constexpr uint16_t kOffsetYParameter = 1503;
    static constexpr uint16_t kSharedPictureParameter = 1915;

    // Script methods.
    static constexpr uint16_t kShowMethod = 202;
    static constexpr uint16_t kHideMethod = 203;
    static constexpr uint16_t kSetOpacityMethod = 241;
    static constexpr uint16_t kPointInRectMethod = 246;
    static constexpr uint16_t kPixelMethod = 417;

    ImageActor(uint16_t id, LoadedContext* context);
    // Leaves its stage (its area is redrawn), unregisters its chunk handler
    // and lets go of its picture.
    ~ImageActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;

    bool IsVisible() const override { return visible_ != 0 && opacity_ != 0.0; }
    void Draw(DrawContext& context, bool all) override;
    // The picture's rectangle at the offset from the bounds' origin; empty
    // there without a picture.
    Rect GetBounds() const override;
    uint32_t KeyTest(uint16_t key, uint32_t wanted, HitResults& results) override;
    void OnMouseLeave(const MouseEvent& event) override;
    bool ContainsPoint(Point point, bool use_polygon) override;

    // The picture chunk: the body goes into a buffer of its own, which the
    // picture keeps when the picture record passes the check.
    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    // One picture per image: the handler goes after the first chunk.
    void EndChunk(uint8_t* body, uint32_t size) override;
    // A picture arrived in the holder, by this image's chunk or a sharer's:
    // a shown image is redrawn.
    void OnSharedPictureArrived() override;

    // Clamped into [0, 1]; a change invalidates. No number changes nothing.
    void SetOpacity(double opacity);

    double Opacity() const { return opacity_; }
    bool IsShown() const { return visible_ != 0; }
    Bitmap* Picture() const { return picture_.Picture(); }
    const SharedBitmapRef& PictureHolder() const { return picture_.Holder(); }
    Point Offset() const { return Point(offset_x_, offset_y_); }
    bool DecompressesAtLoad() const { return decompress_ != 0; }
    bool IsHandlerRegistered() const { return picture_.IsRegistered(); }
    uint8_t KeptFlag() const { return kept_flag_; }

private:
    PictureChunkReceiver picture_{this};
    double opacity_ = 1.0;
    uint8_t kept_flag_ = 1;
    int32_t visible_ = 1;
    int32_t decompress_ = 0;
    uint16_t offset_x_ = 0;
    uint16_t offset_y_ = 0;
};

}  // namespace vardo
