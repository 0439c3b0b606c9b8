/*
 * Keeps a 3D scene's picture in a bitmap and treats that bitmap as the actor's image.
 * CreateBitmapAndView has to run before the scene can be used: it makes the bitmap, then the view
 * that renders for it, then activates the actor. Script methods change visibility and opacity or
 * query points and pixels, while the direct operations forward to the view. Draw and the hit tests
 * read only the bitmap, so a change to the scene reaches the screen and the mouse through
 * RenderToBitmap.
 */
#include "engine/actors/view3d/viewer_actor.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/actors/stage/method_arguments.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/view3d/d3d_view.h"
#include "engine/runtime/events/events.h"

namespace vardo {

namespace {

// Script methods.
constexpr uint16_t kShow = 202;
constexpr uint16_t kHide = 203;
constexpr uint16_t kSetOpacity = 241;
constexpr uint16_t kHitTest = 246;
constexpr uint16_t kPixelAt = 417;

// The sizes that stand for the bounds' own.
constexpr int32_t kBoundsWidth = 640;
constexpr int32_t kBoundsHeight = 480;

}  // namespace

ViewerActor::ViewerActor(uint16_t id, LoadedContext* context) : HotspotActor(id, context) {}

ViewerActor::~ViewerActor() {
    // Off the stage while the area it shows can still be told.
    LeaveStage();
    // The window goes before the view object, and the view before the bitmap it was created on, so
    // the view never holds a freed bitmap.
    if (view_ != nullptr) view_->DestroyWindow();
    view_.reset();
    frame_bitmap_.reset();
}

void ViewerActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                               const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kShow:
            // A call that changes nothing returns before Invalidate, which spares a redraw; kHide
            // and kSetOpacity do the same.
            if (visible_) return;
            visible_ = true;
            Invalidate();
            return;
        case kHide:
            if (!visible_) return;
            visible_ = false;
            Invalidate();
            return;
        case kSetOpacity: {
            if (!args.Has(1)) return;
            // For example 1.7 becomes 1.0 and -0.2 becomes 0.0. At exactly 0 IsVisible answers
            // false although visible_ is untouched, so a later kShow alone does not bring the
            // actor back.
            const double requested = args.Number(0);
            // Anything not at least 0, a value that is no number among them, is 0.
            const double opacity = requested >= 0.0 ? std::min(requested, 1.0) : 0.0;
            if (opacity == opacity_) return;
            opacity_ = opacity;
            Invalidate();
            return;
        }
        case kHitTest:
            if (!args.Has(2)) {
                result.SetBool(0);
                return;
            }
            // Only a true third argument asks for the pixel test. With two arguments, or a false
            // third, the test is the spatial actor's, called directly and so past the hotspot's
            // own handler.
            if (args.Has(3) && args.At(2).IsTrue()) {
                result.SetBool(HitTestPixel(Point(args.Integer(0), args.Integer(1))) ? 1 : 0);
                return;
            }
            SpatialActor::HandleMethod(method_id, result, argument_count, arguments);
            return;
        case kPixelAt:
            // The point counts from the bitmap's top left corner, unlike kHitTest, whose point is
            // in the parent's coordinates. Without a bitmap the result is left as the caller
            // passed it.
            if (frame_bitmap_ != nullptr) {
                result.SetFloat(frame_bitmap_->GetPixel(Point(args.Integer(0), args.Integer(1))));
            }
            return;
        default:
            HotspotActor::HandleMethod(method_id, result, argument_count, arguments);
    }
}

void ViewerActor::Draw(DrawContext& context, bool) {
    if (frame_bitmap_ == nullptr || view_ == nullptr) return;
    // Set again on each draw, so a remap that was removed since the last one is cleared with null
    // instead of lingering in the bitmap.
    frame_bitmap_->SetRemap(Remap() != nullptr ? Remap()->data() : nullptr);
    DrawBitmap(GetBounds().Origin(), *frame_bitmap_, opacity_, &context, nullptr);
}

void ViewerActor::OnMouseLeave(const MouseEvent& event) {
    if (frame_bitmap_ != nullptr) frame_bitmap_->DropRawCopy();
    HotspotActor::OnMouseLeave(event);
}

Rect ViewerActor::GetBounds() const {
    // Until a bitmap exists the actor's declared bounds stand in. Afterwards the size is the
    // bitmap's width, not its stride, so the padding at the end of a row is neither drawn nor hit.
    if (frame_bitmap_ == nullptr) return Bounds();
    return Rect(Bounds().x, Bounds().y, frame_bitmap_->Width(), frame_bitmap_->Height());
}

bool ViewerActor::ContainsPoint(Point point, bool) { return HitTestPixel(point); }

bool ViewerActor::HitTestPixel(Point point) {
    // The parent is asked first, so a pixel is read only for a point it accepts. An actor without
    // a parent is never hit.
    if (Parent() == nullptr || !Parent()->ChildContainsPoint(point, GetBounds(), nullptr)) return false;
    if (frame_bitmap_ != nullptr) {
        const Rect area = GetBounds();
        // With the area at (100, 50), the point (130, 75) reads pixel (30, 25). Without a bitmap
        // this step is skipped and the whole accepted area counts as hit.
        if (frame_bitmap_->GetPixel(Point(point.x - area.x, point.y - area.y)) == 0) return false;
    }
    return true;
}

void ViewerActor::CreateBitmapAndView(int32_t width, int32_t height) {
    // Done while the old bitmap is still there, because GetBounds takes the area's size from it.
    if (frame_bitmap_ != nullptr && Parent() != nullptr && IsVisible()) Invalidate();
    view_.reset();
    frame_bitmap_.reset();

    // The buffer holds at least the bounds, whatever the arguments, so the
    // capture and every draw stay inside it: the stride is the bounds' width
    // raised to a multiple of 4 and the rows the bounds' height, or more when
    // the arguments ask for more.
    const Rect bounds = Bounds();
    // Bounds wider than the limit get neither bitmap nor view. The actor is still activated below,
    // and the direct operations then answer 0 or none.
    if (bounds.width <= kMaxBitmapWidth) {
        // The sums are 64-bit, so a large argument cannot overflow before the limits are checked.
        int64_t stride = width == kBoundsWidth ? bounds.width : width;
        // Bounds 318 wide with the argument 640 start at 318; 318 % 4 is 2, so 2 is added and the
        // stride is 320.
        if (bounds.width % 4 != 0) stride += 4 - bounds.width % 4;
        int64_t rows = height == kBoundsHeight ? bounds.height : height;
        stride = std::max<int64_t>(stride, RowStride(bounds.width));
        rows = std::max<int64_t>(rows, bounds.height);
        // The stride is stored in 16 signed bits, so one above 32767 would not survive the cast
        // below. An argument of 40000 therefore falls back to the smallest buffer that holds the
        // bounds.
        if (stride > std::numeric_limits<int16_t>::max() ||
            static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows) > kMaxRawCopyBytes) {
            stride = RowStride(bounds.width);
            rows = bounds.height;
        }
        // Checked again because the bounds alone may need more than the limit; then no bitmap is
        // made.
        if (static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows) <= kMaxRawCopyBytes) {
            const BitmapInfo info{bounds.width, bounds.height,
                                  transparent_background_ ? BitmapType::kKeyed : BitmapType::kRaw,
                                  static_cast<int16_t>(stride), nullptr};
            frame_bitmap_ = std::make_unique<MemoryBitmap>(
                info, std::make_unique<PixelBuffer>(static_cast<size_t>(stride) * static_cast<size_t>(rows), 0));
            // The view gets a plain pointer while the actor keeps ownership, so the bitmap has to
            // outlive the view.
            view_ = CreateD3DView(frame_bitmap_.get());
        }
    }
    VisualActor::Activate();
}

int32_t ViewerActor::SetBackgroundColour(float red, float green, float blue) {
    // Any answer of the view other than 1 is reported as 0.
    return view_ != nullptr && view_->SetBackgroundColour(red, green, blue) == 1 ? 1 : 0;
}

Frame3D* ViewerActor::GetCameraFrame() { return view_ != nullptr ? view_->GetCameraFrame() : nullptr; }

Frame3D* ViewerActor::LoadFrame(std::string_view file_name) {
    return view_ != nullptr ? view_->LoadFrame(file_name) : nullptr;
}

Texture3D* ViewerActor::CreateTexture(const TextureImage& image) {
    return view_ != nullptr ? view_->CreateTextureFromImage(image) : nullptr;
}

void ViewerActor::ReleaseObject(Object3D* object) {
    if (view_ != nullptr) view_->ReleaseObject(object);
}

Frame3D* ViewerActor::CreateLight(int32_t kind, float red, float green, float blue, float axis_x, float axis_y,
                                  float axis_z, float angle, float x, float y, float z) {
    return view_ != nullptr ? view_->CreateLight(kind, red, green, blue, axis_x, axis_y, axis_z, angle, x, y, z)
                            : nullptr;
}

int32_t ViewerActor::DeleteFrame(Frame3D* frame) { return view_ != nullptr ? view_->DeleteFrame(frame) : 0; }

int32_t ViewerActor::SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y,
                                    float up_z, Frame3D* frame) {
    return view_ != nullptr ? view_->SetOrientation(direction_x, direction_y, direction_z, up_x, up_y, up_z, frame)
                            : 0;
}

int32_t ViewerActor::AddRotation(float axis_x, float axis_y, float axis_z, float angle, Frame3D* frame) {
    return view_ != nullptr ? view_->AddRotation(axis_x, axis_y, axis_z, angle, frame) : 0;
}

int32_t ViewerActor::SetPosition(float x, float y, float z, Frame3D* frame) {
    return view_ != nullptr ? view_->SetPosition(x, y, z, frame) : 0;
}

int32_t ViewerActor::RenderToBitmap(int32_t first, int32_t last) {
    if (view_ == nullptr) return 0;
    view_->Render();
    // The capture must follow the render, or the bitmap would receive the previous picture;
    // Invalidate comes last so the redraw shows the new one.
    view_->CaptureFrame(frame_bitmap_.get(), first, last);
    Invalidate();
    return 1;
}

void ViewerActor::RecreateView() {
    // The old window is destroyed before a new view is made on the same bitmap. Nothing is
    // rendered or invalidated here, so the caller follows with RenderToBitmap to show the new
    // view's scene.
    if (view_ != nullptr) view_->DestroyWindow();
    view_.reset();
    view_ = CreateD3DView(frame_bitmap_.get());
}

int32_t ViewerActor::SelectMesh(std::string_view name_prefix) {
    return view_ != nullptr && view_->SelectMesh(name_prefix) == 1 ? 1 : 0;
}

int32_t ViewerActor::GetSelectedMeshName(std::string& name) {
    if (view_ == nullptr) {
        // Cleared so the caller does not mistake an earlier name for the selected one.
        name.clear();
        return 0;
    }
    return view_->GetSelectedMeshName(name) == 1 ? 1 : 0;
}

int32_t ViewerActor::SetSelectedMeshColour(float red, float green, float blue) {
    if (view_ == nullptr) return 0;
    view_->SetSelectedMeshColour(red, green, blue);
    // This asks for a redraw of the bitmap but captures nothing; RenderToBitmap brings the new
    // colour into it. WrapTexture works the same way.
    Invalidate();
    return 1;
}

int32_t ViewerActor::WrapTexture(Texture3D* texture, int32_t wrap_type, int32_t face) {
    if (view_ == nullptr) return 0;
    view_->WrapTexture(texture, wrap_type, face);
    Invalidate();
    return 1;
}

}  // namespace vardo
