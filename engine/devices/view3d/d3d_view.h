#pragma once
// The one kind of 3D view, over our own scene and renderer (platform/scene).
// Every view uses one scene context shared by the whole process, counted by
// the views that use it: the first view makes it, the last one to go
// releases it. A view's own objects (its scene, model and camera frames, its
// device and viewport, its selection) go with it; frames and textures it
// handed out live until their holders give them back.
//
// Model and texture files are read only from inside the title's install or
// data folder: their names come from car files, which can arrive from a
// floppy disk.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/devices/view3d/view_3d.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_context.h"

namespace vardo {

class D3DView final : public View3D {
public:
    explicit D3DView(Bitmap* target);
    ~D3DView() override;

    int32_t Render() override;
    Frame3D* GetCameraFrame() override;
    Frame3D* LoadFrame(std::string_view file_name) override;
    Texture3D* LoadTexture(std::string_view file_name) override;
    Texture3D* CreateTextureFromImage(const TextureImage& image) override;
    void ReleaseObject(Object3D* object) override;
    Frame3D* CreateLight(int32_t kind, float red, float green, float blue, float axis_x, float axis_y, float axis_z,
                         float angle, float x, float y, float z) override;
    int32_t GetObjectName(const Object3D* object, std::string& name) override;
    int32_t RemoveFrame(Frame3D* frame) override;
    int32_t AttachToScene(Frame3D* frame, int32_t flag) override;
    int32_t DeleteFrame(Frame3D* frame) override;

    int32_t GetOrientation(float& direction_x, float& direction_y, float& direction_z, float& up_x, float& up_y,
                           float& up_z, Frame3D* frame = nullptr) override;
    int32_t SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y, float up_z,
                           Frame3D* frame = nullptr) override;
    int32_t GetRotation(float& axis_x, float& axis_y, float& axis_z, float& angle, Frame3D* frame = nullptr) override;
    int32_t AddRotation(float axis_x, float axis_y, float axis_z, float angle, Frame3D* frame = nullptr) override;
    int32_t SetRotation(float axis_x, float axis_y, float axis_z, float angle, Frame3D* frame = nullptr) override;
    int32_t GetPosition(float& x, float& y, float& z, Frame3D* frame = nullptr) override;
    int32_t SetPosition(float x, float y, float z, Frame3D* frame = nullptr) override;
    int32_t MovePosition(float dx, float dy, float dz, Frame3D* frame = nullptr) override;
    int32_t RecolourVisuals(float red, float green, float blue, Frame3D* frame) override;

    int32_t CaptureFrame(Bitmap* bitmap, int32_t first, int32_t last) override;

    int32_t PickMesh(Point point) override;
    int32_t SelectMesh(std::string_view name_prefix) override;
    int32_t GetSelectedMeshName(std::string& name) override;
    void ClearSelection() override;
    int32_t SetSelectedMeshColour(float red, float green, float blue) override;
    int32_t WrapTexture(Texture3D* texture, int32_t wrap_type, int32_t face) override;

    int32_t SetBackgroundColour(float red, float green, float blue) override;
    int32_t GetBackgroundColour(double& red, double& green, double& blue) override;
    int32_t SetPalette(const PaletteBytes& palette) override;

    int32_t Initialise() override;
    int32_t DestroyWindow() override { return 1; }

    // The scene context the views share, and how many views use it.
    static const platform::scene::Context* SharedContext();
    static int32_t SharedViewCount();

    // The picture as rendered, for those who look at it before its capture.
    const platform::scene::Device* Device() const { return device_.Get(); }

private:
    Frame3D* FrameOrModel(Frame3D* frame) const { return frame != nullptr ? frame : model_.Get(); }
    const PaletteBytes& SurfacePalette() const;

    platform::scene::Context* context_ = nullptr;
    platform::scene::Ref<platform::scene::Device> device_;
    platform::scene::Ref<Frame3D> camera_;
    platform::scene::Ref<platform::scene::Viewport> viewport_;
    platform::scene::Ref<Frame3D> scene_;
    platform::scene::Ref<Frame3D> model_;
    platform::scene::Ref<platform::scene::Mesh> selection_;
    // The palette set by SetPalette; until then the display's current one.
    std::optional<PaletteBytes> surface_palette_;
};

// A view on the target (none: 640 × 480) ready for use, or none when it
// cannot be had (no renderer, or no memory for the picture).
std::unique_ptr<View3D> CreateD3DView(Bitmap* target);

}  // namespace vardo
