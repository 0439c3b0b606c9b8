#pragma once
// The 3D view actor (class 34): a hotspot that owns a 3D view and an 8-bit
// frame bitmap of its own size. Rendering the scene captures the picture
// into the frame bitmap, which the actor draws like an image, colour 0
// transparent, and which its pixels are hit by. Streams do not declare it:
// the title's viewer proxy creates it and drives the scene through the
// direct operations below. Without a 3D view (no renderer) every direct
// operation answers 0 or none and the actor draws nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/actors/stage/hotspot_actor.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/view3d/view_3d.h"

namespace vardo {

class ViewerActor final : public HotspotActor {
public:
    static constexpr uint16_t kClassId = 34;

    ViewerActor(uint16_t id, LoadedContext* context);
    ~ViewerActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kClassId; }
    bool IsVisible() const override { return visible_ && opacity_ != 0.0; }
    void Draw(DrawContext& context, bool all) override;
    void OnMouseLeave(const MouseEvent& event) override;
    // The bounds' origin with the frame bitmap's size.
    Rect GetBounds() const override;
    // By the frame bitmap's pixels.
    bool ContainsPoint(Point point, bool use_polygon) override;

    // Whether the point (in the parent's coordinates) lies in the area on a
    // pixel of a colour other than 0.
    virtual bool HitTestPixel(Point point);
    // The frame bitmap of the bounds' size (640 and 480 stand for the
    // bounds' width and height), then the view on it; the actor then joins
    // its stage.
    virtual void CreateBitmapAndView(int32_t width, int32_t height);

    // ---- Direct operations: the view's, 0 or none without one. ----
    int32_t SetBackgroundColour(float red, float green, float blue);
    Frame3D* GetCameraFrame();
    Frame3D* LoadFrame(std::string_view file_name);
    Texture3D* CreateTexture(const TextureImage& image);
    void ReleaseObject(Object3D* object);
    Frame3D* CreateLight(int32_t kind, float red, float green, float blue, float axis_x, float axis_y, float axis_z,
                         float angle, float x, float y, float z);
    int32_t DeleteFrame(Frame3D* frame);
    int32_t SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y, float up_z,
                           Frame3D* frame);
    int32_t AddRotation(float axis_x, float axis_y, float axis_z, float angle, Frame3D* frame);
    int32_t SetPosition(float x, float y, float z, Frame3D* frame);
    // Renders, captures into the frame bitmap in entries first..last, and
    // has the actor redrawn.
    int32_t RenderToBitmap(int32_t first, int32_t last);
    // A new view on the frame bitmap in place of the old one.
    void RecreateView();
    int32_t SelectMesh(std::string_view name_prefix);
    int32_t GetSelectedMeshName(std::string& name);
    int32_t SetSelectedMeshColour(float red, float green, float blue);
    int32_t WrapTexture(Texture3D* texture, int32_t wrap_type, int32_t face);

    MemoryBitmap* FrameBitmap() const { return frame_bitmap_.get(); }
    View3D* View() const { return view_.get(); }
    double Opacity() const { return opacity_; }

private:
    std::unique_ptr<MemoryBitmap> frame_bitmap_;
    double opacity_ = 1.0;
    bool transparent_background_ = true;
    bool visible_ = true;
    std::unique_ptr<View3D> view_;
};

}  // namespace vardo
