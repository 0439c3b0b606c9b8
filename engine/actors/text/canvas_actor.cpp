/*
 * Keeps a bitmap that scripts and other code paint on at run time, and shows it on the stage as a
 * hotspot's picture. ReadParameter collects the settings and Activate builds the bitmap from them,
 * so the transparent flag has to be read by then to shape it. Script calls arrive in HandleMethod,
 * which unpacks the arguments and passes them to the pixel methods; these work on bitmap_ in
 * place. A change reaches the screen through an invalidated area, and Draw later blits the bitmap
 * where GetBounds puts it.
 */
#include "engine/actors/text/canvas_actor.h"

#include <algorithm>
#include <cstring>

#include "engine/actors/stage/actor_drawing.h"
#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/opacity.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/display/display.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

// Script methods.
constexpr uint16_t kShow = 202;
constexpr uint16_t kHide = 203;
constexpr uint16_t kSetOpacity = 241;
constexpr uint16_t kGetPixel = 253;
constexpr uint16_t kGetPixelAgain = 417;
constexpr uint16_t kClear = 370;
constexpr uint16_t kFloodFillOrMouseQuery = 371;
constexpr uint16_t kDrawActor = 377;
constexpr uint16_t kGrabScreen = 378;
constexpr uint16_t kFill = 379;
constexpr uint16_t kReadFile = 438;
constexpr uint16_t kWriteFile = 439;

}  // namespace

CanvasActor::CanvasActor(uint16_t id, LoadedContext* context) : HotspotActor(id, context) {}

CanvasActor::~CanvasActor() { LeaveStage(); }

void CanvasActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kTagParameter: {
            // The tag has no use here, but reading it moves the reader past its bytes.
            FourCC ignored;
            reader.ReadFourCC(ignored);
            return;
        }
        case kVisibleParameter:
        case kTransparentParameter:
        case kIgnoredParameter:
        case kMouseEnabledParameter:
        case kTransparentAgainParameter: {
            uint8_t flag = 0;
            reader.ReadByte(flag);
            // A failed read leaves the fields at their earlier values. The byte is kept raw and
            // later compared with exactly 1, so a 2 makes the canvas neither visible nor
            // transparent.
            if (reader.HasError()) return;
            if (parameter_id == kVisibleParameter) visible_ = flag;
            if (parameter_id == kTransparentParameter || parameter_id == kTransparentAgainParameter) transparent_ = flag;
            // The hotspot's mouse-enabled byte: set only by a 1.
            if (parameter_id == kMouseEnabledParameter) SetMouseFlag(flag == 1);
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
            if (reader.HasError()) return;
            (parameter_id == kOffsetXParameter ? offset_x_ : offset_y_) = static_cast<uint16_t>(offset);
            return;
        }
        default: HotspotActor::ReadParameter(reader, parameter_id);
    }
}

void CanvasActor::Activate() {
    // A picture put in place before activation is kept, whatever the size of the bounds.
    if (bitmap_ == nullptr) {
        const Rect& bounds = Bounds();
        // Held in 64 bits, so that the product with the height cannot overflow before it is
        // compared with the limit.
        const int64_t stride = RowStride(bounds.width);
        // A canvas too large for a picture has none, and draws nothing.
        if (bounds.width <= kMaxBitmapWidth && stride * bounds.height <= static_cast<int64_t>(kMaxRawCopyBytes)) {
            BitmapInfo info;
            info.width = bounds.width;
            info.height = bounds.height;
            info.type = transparent_ == 1 ? BitmapType::kKeyed : BitmapType::kRaw;
            info.stride = static_cast<int16_t>(stride);
            const uint8_t clear = transparent_ == 1 ? kTransparentColour : kOpaqueColour;
            bitmap_ = std::make_unique<MemoryBitmap>(
                info, std::make_unique<PixelBuffer>(static_cast<size_t>(stride * bounds.height), clear));
        }
    }
    HotspotActor::Activate();
}

std::unique_ptr<MemoryBitmap> CanvasActor::ReplacePicture(std::unique_ptr<MemoryBitmap> picture) {
    // After the swap the parameter holds the old picture, null if there was none. No area is
    // invalidated here: a caller that wants the change shown has to see to that.
    std::swap(bitmap_, picture);
    return picture;
}

CanvasActor::LentPicture::LentPicture(CanvasActor& canvas, MemoryBitmap& lent) : canvas_(canvas) {
    auto stand_in = std::make_unique<MemoryBitmap>();
    stand_in->Assign(lent.Info(), lent.Buffer(), false, lent.Offset(), false);
    own_ = canvas_.ReplacePicture(std::move(stand_in));
}

// The stand-in goes with the returned pointer; it owns nothing.
CanvasActor::LentPicture::~LentPicture() { canvas_.ReplacePicture(std::move(own_)); }

void CanvasActor::SetPicture(std::unique_ptr<MemoryBitmap> picture) {
    // The bounds follow the picture's size: the old area and the new.
    if (IsVisible()) Invalidate();
    bitmap_ = std::move(picture);
    if (IsVisible()) Invalidate();
}

Rect CanvasActor::GetBounds() const {
    const Rect& bounds = Bounds();
    // Without a picture the offset is not applied. With one, bounds at x 100 and an x offset of 20
    // put the picture at 120.
    if (bitmap_ == nullptr) return bounds;
    return Rect(WrappingSum(bounds.x, offset_x_), WrappingSum(bounds.y, offset_y_), bitmap_->Width(),
                bitmap_->Height());
}

void CanvasActor::Draw(DrawContext& context, bool) {
    // Never into itself: a stage holding the canvas drawn into it.
    if (bitmap_ == nullptr || context.Target() == bitmap_.get()) return;
    // Set afresh at each draw, so that without a remap table null replaces one left by an earlier
    // draw.
    bitmap_->SetRemap(Remap() != nullptr ? Remap()->data() : nullptr);
    DrawBitmap(GetBounds().Origin(), *bitmap_, opacity_, &context, nullptr);
}

void CanvasActor::SetOpacity(double value) {
    const double opacity = ClampedOpacity(value);
    // Compared after clamping, so a value that lands on the present opacity causes no redraw.
    if (opacity == opacity_) return;
    opacity_ = opacity;
    Invalidate();
}

// ---- Pixels ----

Size CanvasActor::PixelArea() const {
    // The empty size makes the range checks in GetPixel and FloodFill fail for any point, which
    // keeps them from dereferencing a null bitmap_.
    if (bitmap_ == nullptr) return Size();
    const PixelTarget target = PixelTarget::Of(*bitmap_);
    // A rectangle of 50 by 40 over a picture of 60 by 30 gives 50 by 30.
    return Size(std::min(RequestedRect().width, target.width), std::min(RequestedRect().height, target.height));
}

uint8_t CanvasActor::GetPixel(Point point) const {
    const Size area = PixelArea();
    if (point.x < 0 || point.y < 0 || point.x >= area.width || point.y >= area.height) return 0;
    return PixelTarget::Of(*bitmap_).Row(point.y)[point.x];
}

void CanvasActor::Fill(uint8_t colour) {
    if (bitmap_ == nullptr || bitmap_->Data() == nullptr) return;
    // No redraw is asked for here. HandleMethod does it after the call, and a direct caller has to
    // do the same.
    std::memset(bitmap_->Data(), colour, bitmap_->CodedSize());
}

void CanvasActor::FloodFill(Point point, uint8_t colour) {
    const Size area = PixelArea();
    if (point.x < 0 || point.y < 0 || point.x >= area.width || point.y >= area.height) return;
    const PixelTarget pixels = PixelTarget::Of(*bitmap_);
    const uint8_t old = pixels.Row(point.y)[point.x];
    // The loop below needs this to end: painted pixels would still match the old colour, and
    // neighbouring runs would seed one another without end.
    if (old == colour) return;

    Region changed;
    fill_queue_.Clear();
    fill_queue_.Push(point);
    // First in, first out: the queue is walked and emptied at the end.
    for (int32_t next = 0; next < fill_queue_.Count(); ++next) {
        const Point seed = fill_queue_[next];
        uint8_t* const row = pixels.Row(seed.y);
        // Two runs can seed the same stretch. The later seed finds it already painted and is
        // skipped.
        if (row[seed.x] != old) continue;
        int32_t left = seed.x;
        while (left > 0 && row[left - 1] == old) --left;
        int32_t right = seed.x;
        while (right + 1 < area.width && row[right + 1] == old) ++right;
        std::fill(row + left, row + right + 1, colour);
        changed.UniteBounds(Rect(left, seed.y, right - left + 1, 1));
        // A seed for each stretch of the old colour along the run above and below.
        for (const int32_t y : {seed.y - 1, seed.y + 1}) {
            if (y < 0 || y >= area.height) continue;
            const uint8_t* const neighbour = pixels.Row(y);
            for (int32_t x = left; x <= right; ++x) {
                // Seeds the start of a stretch: for a run from 2 to 6 with the old colour at 1, 2,
                // 3, 5 and 6 in the neighbour row, the seeds are 2 and 5. Testing x == left first
                // also keeps neighbour[x - 1] from reading before the row when left is 0.
                if (neighbour[x] == old && (x == left || neighbour[x - 1] != old)) fill_queue_.Push(Point(x, y));
            }
        }
    }
    fill_queue_.Clear();

    // Without a parent the pixels are still filled, but no area is redrawn. The changed box is in
    // canvas pixels and is moved to the picture's place: x 5 in a canvas shown at x 100 becomes
    // 105.
    if (StageActor* parent = Parent()) {
        UpdateBounds(0);
        // Where the picture shows.
        Rect dirty = changed.Bounds();
        dirty.x = WrappingSum(dirty.x, GetBounds().x);
        dirty.y = WrappingSum(dirty.y, GetBounds().y);
        parent->InvalidateRect(dirty);
    }
}

// ---- Drawing other things in ----

void CanvasActor::DrawActor(Point point, SpatialActor& actor) {
    if (&actor == this) return;
    // The actor has to stand at the point while it is drawn, since the point is counted from the
    // picture's top-left pixel. Its requested position is saved first and restored after the
    // drawing.
    const Point home = actor.RequestedRect().Origin();
    actor.SetPosition(point);
    ActorDrawing drawing(actor);
    DrawIntoBitmap(context_, bitmap_.get(), drawing);
    actor.SetPosition(home);
    Invalidate();
}

void CanvasActor::GrabScreen(Point point) {
    Display* display = Display::Instance();
    Bitmap* frame = display != nullptr ? display->FrameBitmap() : nullptr;
    // A missing picture or frame skips the copy, but the redraw below is still asked for.
    if (bitmap_ != nullptr && frame != nullptr) {
        const PixelTarget target = PixelTarget::Of(*bitmap_);
        CopyRaw(target, point, PictureSource::Of(*frame), target.Bounds());
    }
    Invalidate();
}

// ---- Script methods ----

void CanvasActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                               const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kShow:
        case kHide: {
            const int32_t visible = method_id == kShow ? 1 : 0;
            if (visible_ == visible) return;
            visible_ = visible;
            Invalidate();
            return;
        }
        case kSetOpacity:
            if (args.Has(1)) SetOpacity(args.Number(0));
            return;
        case kGetPixel:
        // A point outside the canvas gives 0, the same as a pixel of the transparent colour, so a
        // script cannot tell the two apart.
        case kGetPixelAgain: result.SetFloat(GetPixel(Point(args.Integer(0), args.Integer(1)))); return;
        case kClear:
        case kFill:
            // Clearing sets colour 0 even on an opaque canvas, which started at 254. Filling needs
            // an argument and keeps its low byte, so 256 fills with 0.
            if (method_id == kFill && !args.Has(1)) return;
            Fill(method_id == kFill ? static_cast<uint8_t>(args.Integer(0)) : kTransparentColour);
            Invalidate();
            return;
        case kFloodFillOrMouseQuery:
            if (args.Count() < 3) break;  // the hotspot's query
            FloodFill(Point(args.Integer(0), args.Integer(1)), static_cast<uint8_t>(args.Integer(2)));
            return;
        case kDrawActor: {
            if (!args.Has(3)) return;
            // The arguments are x, y and the actor's id. An id that yields no spatial actor draws
            // nothing.
            SpatialActor* actor = FindSpatialActor(args.At(2).GetActorId());
            if (actor != nullptr) DrawActor(Point(args.Integer(0), args.Integer(1)), *actor);
            return;
        }
        case kGrabScreen:
            if (args.Has(2)) GrabScreen(Point(args.Integer(0), args.Integer(1)));
            return;
        case kReadFile:
        case kWriteFile: result.SetBool(0); return;
        default: break;
    }
    HotspotActor::HandleMethod(method_id, result, argument_count, arguments);
}

}  // namespace vardo
