/*
 * Shows a picture that arrives as a stream chunk or is borrowed from another image. The chunk id
 * parameter registers the actor for its chunk and makes an empty holder; BeginChunk hands out a
 * buffer, ChunkComplete turns it into a bitmap inside the holder, and EndChunk unregisters.
 * Bounds, drawing and hit tests ask for the picture each time and cope with having none, since
 * parameters and methods can come before the chunk.
 */
#include "engine/actors/image_actor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actors/method_arguments.h"
#include "engine/devices/bitmap.h"
#include "engine/devices/blit.h"
#include "engine/devices/picture_header.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

ImageActor::ImageActor(uint16_t id, LoadedContext* context) : HotspotActor(id, context) {}

ImageActor::~ImageActor() {
    // First, so that the registry is not left with a pointer to a destroyed actor.
    UnregisterHandler();
    // While the picture still says what the image covers.
    LeaveStage();
    pending_.reset();
    picture_.reset();
}

void ImageActor::UnregisterHandler() {
    // Both EndChunk and the destructor come here; the flag lets only the first one unregister.
    if (!handler_registered_) return;
    UnregisterChunkHandler(this);
    handler_registered_ = false;
}

// ---- Parameters ----

void ImageActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kChunkIdParameter: {
            FourCC id;
            reader.ReadFourCC(id);
            if (reader.HasError()) return;
            SetChunkId(id);
            // A second chunk id changes the id but must not register the same actor twice.
            if (!handler_registered_) {
                RegisterChunkHandler(this);
                handler_registered_ = true;
            }
            // A holder this replaces (an earlier 27 or 1915) is let go.
            picture_ = std::make_shared<SharedBitmap>();
            return;
        }
        case kVisibleParameter:
        case kKeptFlagParameter:
        case kDecompressParameter:
        case kMouseEnabledParameter: {
            uint8_t flag = 0;
            reader.ReadByte(flag);
            if (reader.HasError()) return;
            // Visible and decompress are stored as 0 or 1; the kept flag keeps its byte as read.
            if (parameter_id == kVisibleParameter) visible_ = flag != 0 ? 1 : 0;
            if (parameter_id == kKeptFlagParameter) kept_flag_ = flag;
            if (parameter_id == kDecompressParameter) decompress_ = flag != 0 ? 1 : 0;
            if (parameter_id == kMouseEnabledParameter) SetMouseFlag(flag != 0);
            return;
        }
        case kOpacityParameter: {
            double opacity = 1.0;
            reader.ReadDouble(opacity);
            if (!reader.HasError()) SetOpacity(opacity);
            return;
        }
        case kOffsetXParameter:
        case kOffsetYParameter: {
            int16_t offset = 0;
            reader.ReadInt16(offset);
            // The signed value keeps its 16 bits in an unsigned field: -5 is stored as 65531.
            if (reader.HasError()) return;
            (parameter_id == kOffsetXParameter ? offset_x_ : offset_y_) = static_cast<uint16_t>(offset);
            return;
        }
        case kSharedPictureParameter: {
            int16_t actor_id = 0;
            reader.ReadInt16(actor_id);
            if (reader.HasError()) return;
            TitleDictionary* dictionary = TitleDictionary::Instance();
            auto* other = dynamic_cast<ImageActor*>(
                dictionary != nullptr ? dictionary->GetActor(static_cast<uint16_t>(actor_id)) : nullptr);
            // The holder is shared, not the bitmap, so a picture the other image receives later
            // appears here too. If the id names no image, or one without a holder, this actor
            // keeps what it has.
            if (other != nullptr && other->picture_ != nullptr) picture_ = other->picture_;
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
            // Showing a visible image returns early and so causes no redraw; hiding a hidden one
            // likewise.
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
            if (args.Has(1)) SetOpacity(args.Number(0));
            return;
        case kPointInRectMethod:
            // The rectangle's test, not the picture's.
            SpatialActor::HandleMethod(method_id, result, argument_count, arguments);
            return;
        case kPixelMethod:
            if (Bitmap* picture = Picture()) {
                // Taking the offset away turns the script's point into a picture pixel: with a
                // horizontal offset of 10, x 25 reads column 15. Without a picture the result is
                // left as it came.
                const Point at(WrappingDifference(args.Integer(0), offset_x_),
                               WrappingDifference(args.Integer(1), offset_y_));
                result.SetFloat(picture->GetPixel(at));
            }
            return;
        default: HotspotActor::HandleMethod(method_id, result, argument_count, arguments); return;
    }
}

void ImageActor::SetOpacity(double opacity) {
    // NaN would pass through the clamp and never equal the stored value, so it would be kept and
    // force a redraw each time.
    if (std::isnan(opacity)) return;
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Compared after clamping: 1.7 on an opaque image becomes 1.0 and changes nothing.
    if (opacity == opacity_) return;
    opacity_ = opacity;
    Invalidate();
}

// ---- Place, drawing and the mouse ----

Rect ImageActor::GetBounds() const {
    const Rect& placed = Bounds();
    const Bitmap* picture = Picture();
    // The size comes from the picture, not from the placed rectangle, so the image covers an empty
    // area until its chunk is complete.
    return Rect(WrappingSum(placed.x, offset_x_), WrappingSum(placed.y, offset_y_),
                picture != nullptr ? picture->Width() : 0, picture != nullptr ? picture->Height() : 0);
}

void ImageActor::Draw(DrawContext& context, bool) {
    Bitmap* picture = Picture();
    if (picture == nullptr) return;
    // Set on every draw, null included: the bitmap may be shared, and the remap of the image drawn
    // before would otherwise stay on it.
    picture->SetRemap(Remap() != nullptr ? Remap()->data() : nullptr);
    DrawBitmap(GetBounds().Origin(), *picture, opacity_, &context, nullptr);
}

uint32_t ImageActor::KeyTest(uint16_t, uint32_t, HitResults&) { return 0; }

void ImageActor::OnMouseLeave(const MouseEvent& event) {
    if (Bitmap* picture = Picture()) picture->DropRawCopy();
    HotspotActor::OnMouseLeave(event);
}

// A pixel of value 0 lets the mouse through, any other value is a hit. Without an actor above it
// in the stage the image is never hit.
bool ImageActor::ContainsPoint(Point point, bool) {
    if (Parent() == nullptr) return false;
    Bitmap* picture = Picture();
    // The pixel is read where the point lies in the copy it hit, at home or wrapped.
    return Parent()->ChildContainsPointWhere(
        point, GetBounds(), [picture](Point local) { return picture == nullptr || picture->GetPixel(local) != 0; });
}

// ---- The picture chunk ----

int ImageActor::BeginChunk(uint8_t*& body, uint32_t size) {
    try {
        pending_ = std::make_unique<PixelBuffer>(size);
    } catch (const std::bad_alloc&) {
        // No memory for the picture: the image stays without one.
        pending_.reset();
        return 1;
    }
    // The body is written through this pointer while pending_ keeps the ownership, until
    // ChunkComplete moves the buffer into a bitmap or EndChunk frees it.
    body = pending_->Data();
    return 0;
}

void ImageActor::ChunkComplete(uint8_t*, uint32_t, const ChunkInfo& info) {
    if (pending_ == nullptr) return;
    // The body is in the buffer handed out, which the picture takes over.
    DataReader reader(pending_->Data(), static_cast<uint32_t>(pending_->Size()), info.order_code);
    PictureHeader header;
    if (!ReadPictureHeader(reader, header)) return;
    std::unique_ptr<MemoryBitmap> picture;
    try {
        picture = MakePictureBitmap(header, std::move(pending_), decompress_ != 0);
    } catch (const std::bad_alloc&) {
        // The holder is not touched yet, so a picture it already has stays.
        return;
    }
    if (picture == nullptr || picture_ == nullptr) return;
    const bool was_shown = IsVisible() && Parent() != nullptr;
    picture_->Set(std::move(picture));
    // The picture changes what the image covers.
    if (was_shown) Invalidate();
}

// One chunk ends the registration; a chunk id parameter read later registers the actor again.
void ImageActor::EndChunk(uint8_t*, uint32_t) {
    UnregisterHandler();
    pending_.reset();
}

}  // namespace vardo
