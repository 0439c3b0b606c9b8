/*
 * Shows a picture that arrives as a chunk or is shared with another image. Parameters set the
 * state and name the chunk; BeginChunk, ChunkComplete and EndChunk hand its data to picture_, from
 * which drawing, pixel reads and hit tests take the bitmap. GetBounds joins the actor's place, the
 * offsets and the bitmap's size, and both Draw and ContainsPoint use it, so the image is hit where
 * it is drawn. Until a picture is there, the bounds are empty and nothing is drawn.
 */
#include "engine/actors/pictures/image_actor.h"

#include <algorithm>
#include <cmath>

#include "engine/actors/stage/method_arguments.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/blit.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

ImageActor::ImageActor(uint16_t id, LoadedContext* context) : HotspotActor(id, context) {}

ImageActor::~ImageActor() {
    // Unregistering comes first, so no chunk is delivered to an actor being torn down. The picture
    // is released last, because LeaveStage still needs its size.
    picture_.Unregister(*this);
    // While the picture still says what the image covers.
    LeaveStage();
    picture_.DropPending();
    picture_.ReleaseHolder();
}

// ---- Parameters ----

void ImageActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kChunkIdParameter: {
            FourCC id;
            reader.ReadFourCC(id);
            // An id that could not be read registers for no chunk.
            if (!reader.HasError()) picture_.ReceiveChunks(*this, id);
            return;
        }
        case kVisibleParameter:
        case kKeptFlagParameter:
        case kDecompressParameter:
        case kMouseEnabledParameter: {
            uint8_t flag = 0;
            reader.ReadByte(flag);
            if (reader.HasError()) return;
            // The visible and mouse-enabled bytes are set only by a 1.
            if (parameter_id == kVisibleParameter) visible_ = flag == 1 ? 1 : 0;
            if (parameter_id == kKeptFlagParameter) kept_flag_ = flag;
            // Any nonzero byte counts here: a 2 turns decompression on, but leaves the visible and
            // mouse-enabled flags off.
            if (parameter_id == kDecompressParameter) decompress_ = flag != 0 ? 1 : 0;
            if (parameter_id == kMouseEnabledParameter) SetMouseFlag(flag == 1);
            return;
        }
        case kOpacityParameter: {
            double opacity = 1.0;
            reader.ReadDouble(opacity);
            // Goes through the same setter as the script method, so the title's value is limited
            // in the same way.
            if (!reader.HasError()) SetOpacity(opacity);
            return;
        }
        case kOffsetXParameter:
        case kOffsetYParameter: {
            // Read as signed but kept as its unsigned 16-bit pattern: -5 is stored as 65531. That
            // is why the offsets are combined with wrapping sums and differences elsewhere.
            int16_t offset = 0;
            reader.ReadInt16(offset);
            if (reader.HasError()) return;
            (parameter_id == kOffsetXParameter ? offset_x_ : offset_y_) = static_cast<uint16_t>(offset);
            return;
        }
        case kSharedPictureParameter: {
            // If the sharer is missing or is not an image, the cast gives null and this image
            // keeps the picture it has.
            auto* other = dynamic_cast<ImageActor*>(PictureChunkReceiver::ReadSharer(reader));
            if (other != nullptr) picture_.Share(other->picture_);
            return;
        }
        default: HotspotActor::ReadParameter(reader, parameter_id); return;
    }
}

// ---- Methods ----

void ImageActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                              const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kShowMethod:
            // Showing an image that is already visible causes no redraw; hiding works the same
            // way.
            if (visible_ != 0) return;
            visible_ = 1;
            Invalidate();
            return;
        case kHideMethod:
            if (visible_ == 0) return;
            visible_ = 0;
            Invalidate();
            return;
        case kSetOpacityMethod:
            // Has takes a number of arguments, Number an index: this needs one argument and reads
            // the first.
            if (args.Has(1)) SetOpacity(args.Number(0));
            return;
        case kPointInRectMethod:
            // The rectangle's test, not the picture's.
            SpatialActor::HandleMethod(method_id, result, argument_count, arguments);
            return;
        case kPixelMethod:
            if (Bitmap* picture = Picture()) {
                // Script coordinates include the image's offset, which is taken off to get the
                // bitmap's own: x 30 with an offset of 10 reads column 20. Without a picture the
                // result is left as it was.
                const Point at(WrappingDifference(args.Integer(0), offset_x_),
                               WrappingDifference(args.Integer(1), offset_y_));
                result.SetFloat(picture->GetPixel(at));
            }
            return;
        default: HotspotActor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
}

void ImageActor::SetOpacity(double opacity) {
    // Not a number would pass through the clamp and, being unequal even to itself, would redraw on
    // each call.
    if (std::isnan(opacity)) return;
    // Limited before the comparison, so 1.5 on an image already at 1 changes nothing and causes no
    // redraw.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    Invalidate();
}

// ---- Place, drawing and the mouse ----

Rect ImageActor::GetBounds() const {
    const Rect& placed = Bounds();
    const Bitmap* picture = Picture();
    return Rect(WrappingSum(placed.x, offset_x_), WrappingSum(placed.y, offset_y_),
                picture != nullptr ? picture->Width() : 0, picture != nullptr ? picture->Height() : 0);
}

void ImageActor::Draw(DrawContext& context, bool) {
    Bitmap* picture = Picture();
    if (picture == nullptr) return;
    // Set on every draw, null included, because a shared bitmap may still carry the remap of
    // another image.
    picture->SetRemap(Remap() != nullptr ? Remap()->data() : nullptr);
    DrawBitmap(GetBounds().Origin(), *picture, opacity_, &context, nullptr);
}

// Images never take keys, whatever the hotspot base would answer.
uint32_t ImageActor::KeyTest(uint16_t, uint32_t, HitResults&) { return 0; }

void ImageActor::OnMouseLeave(const MouseEvent& event) {
    // Done before the base handler, which may run scripts that destroy this actor.
    if (Bitmap* picture = Picture()) picture->DropRawCopy();
    HotspotActor::OnMouseLeave(event);
}

bool ImageActor::ContainsPoint(Point point, bool) {
    // An image without a parent is on no stage and cannot be hit.
    if (Parent() == nullptr) return false;
    // A pixel that reads 0 is a hole: the point passes through it to whatever lies behind.
    Bitmap* picture = Picture();
    // The pixel is read where the point lies in the copy it hit, at home or wrapped.
    return Parent()->ChildContainsPointWhere(
        point, GetBounds(), [picture](Point local) { return picture == nullptr || picture->GetPixel(local) != 0; });
}

// ---- The picture chunk ----

int ImageActor::BeginChunk(uint8_t*& body, uint32_t size) { return picture_.Begin(body, size); }

void ImageActor::ChunkComplete(uint8_t*, uint32_t, const ChunkInfo& info) {
    // The decompress flag is read only now, so its parameter has to come before the chunk is
    // complete.
    picture_.Complete(info.order_code, decompress_ != 0);
}

// A hidden image, or one without a parent, needs no redraw when the shared picture comes in.
void ImageActor::OnSharedPictureArrived() {
    // The picture changes what the image covers.
    if (IsVisible() && Parent() != nullptr) Invalidate();
}

void ImageActor::EndChunk(uint8_t*, uint32_t) {
    // The registration ends with the chunk, and data still pending is dropped; another chunk needs
    // a new chunk id parameter.
    picture_.Unregister(*this);
    picture_.DropPending();
}

}  // namespace vardo
