#pragma once
// The title's handle on a 3D view actor of its own. Unlike other proxies it
// finds no authored actor: it has a new one made beside another link's
// actor, gives it a frame bitmap and a 3D view of its size, puts it on a
// stage, and drives the scene through the actor's direct operations. Scene
// objects come back as handles that belong to the title.
//
// Without a 3D view (no renderer) the actor exists but every operation
// answers false or none; CreateLight and GetCameraFrame still give handles,
// with no frame. Once the actor has gone with its context, every operation
// answers false or none.
//
// A handle holds a reference to its scene object, so deleting it frees only
// the handle: the object stays in the scene until DeleteHandle takes it
// out. The proxy knows its live handles and cuts them off when it goes; a
// handle cut off answers false.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/devices/view3d/view_3d.h"
#include "title/framework/base/actor_proxy.h"
#include "title/records/car_viewer.h"
#include "title/framework/base/proxy_kind.h"

namespace vardo {

class TextureImage;
class ViewerActor;
class ViewerProxy;

class ViewerHandle {
public:
    virtual ~ViewerHandle();
    ViewerHandle(const ViewerHandle&) = delete;
    ViewerHandle& operator=(const ViewerHandle&) = delete;

    // None once the proxy has gone.
    ViewerProxy* Owner() const { return owner_; }

protected:
    explicit ViewerHandle(ViewerProxy* owner);
    // The owner's 3D view actor while both are there.
    ViewerActor* Viewer() const;

private:
    friend class ViewerProxy;
    ViewerProxy* owner_;
};

// A frame of the scene: a loaded model's, a light's or the camera's.
class ViewerFrame : public ViewerHandle {
public:
    // None for a light or camera the view could not give.
    Frame3D* Frame() const { return frame_.Get(); }
    // The owner's operations with this frame; false once cut off.
    bool SetPosition(float x, float y, float z);
    bool SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y, float up_z);

protected:
    // Takes over the reference the view handed out.
    ViewerFrame(ViewerProxy* owner, Frame3D* frame);

private:
    friend class ViewerProxy;
    platform::scene::Ref<Frame3D> frame_;
};

// A model loaded into the scene; a car keeps its parts' models as these.
class ViewerModel final : public ViewerFrame, public CarViewer::Model {
private:
    friend class ViewerProxy;
    using ViewerFrame::ViewerFrame;
};

class ViewerLight final : public ViewerFrame {
private:
    friend class ViewerProxy;
    using ViewerFrame::ViewerFrame;
};

class ViewerCamera final : public ViewerFrame {
private:
    friend class ViewerProxy;
    using ViewerFrame::ViewerFrame;
};

// A texture made from a picture, to be wrapped onto the selected mesh.
class ViewerTexture final : public ViewerHandle {
public:
    explicit ViewerTexture(ViewerProxy* owner) : ViewerHandle(owner) {}
    ~ViewerTexture() override;

    // Releases what it holds first. The picture is kept, not owned: it must
    // outlive the texture. False without a 3D view actor or when no texture
    // came of the picture.
    bool Load(const TextureImage& picture);
    // Onto the selected mesh (the view's faces); true when the actor did it.
    bool Wrap(int32_t wrap_type, int32_t face);
    void Release();

    Texture3D* Texture() const { return texture_.Get(); }
    const TextureImage* Picture() const { return picture_; }

private:
    platform::scene::Ref<Texture3D> texture_;
    const TextureImage* picture_ = nullptr;
};

class ViewerProxy : public ActorProxy {
public:
    // The new actor goes in the loaded context of the other link's actor,
    // at (x, y, width, height) with z and the scroll factors; with a stage
    // proxy that stage adopts it, otherwise the root stage does.
    ViewerProxy(std::string_view name, EventTarget* owner, const ActorLink& beside, const ActorLink* stage, int32_t x,
                int32_t y, int32_t width, int32_t height, int32_t z, double factor_x, double factor_y);
    // Cuts its live handles off.
    ~ViewerProxy() override;

    static constexpr ProxyKind Kind() { return ProxyKind::kViewer; }

    // The 3D view actor while it exists.
    ViewerActor* Viewer() const;
    size_t LiveHandleCount() const { return handles_.size(); }

    // Components 0 to 1.
    virtual bool SetBackgroundColour(float red, float green, float blue);
    // None when the file gave no model.
    virtual std::unique_ptr<ViewerModel> LoadModel(std::string_view file_name);
    // Kind 0 ambient, 1 directional (turned by the angle about the axis), 2
    // point (at x, y, z).
    virtual std::unique_ptr<ViewerLight> CreateLight(int32_t kind, float red, float green, float blue, float axis_x,
                                                     float axis_y, float axis_z, float angle, float x, float y,
                                                     float z);
    // Takes the handle's frame out of the scene, deletes the handle and
    // leaves none; true when the frame was deleted. False, with the handle
    // left as it was, when it is none or another proxy's, or without an actor.
    template <class Handle>
    bool DeleteHandle(std::unique_ptr<Handle>& handle) {
        static_assert(std::is_base_of_v<ViewerFrame, Handle>);
        if (handle == nullptr || handle->Owner() != this || Viewer() == nullptr) return false;
        const bool deleted = DeleteFrameOf(*handle);
        handle.reset();
        return deleted;
    }
    // A frame of none means the model frame.
    virtual bool SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y,
                                float up_z, const ViewerFrame* frame = nullptr);
    // The frame turns by the angle (radians) at every render.
    virtual bool AddRotation(float axis_x, float axis_y, float axis_z, float angle, const ViewerFrame* frame = nullptr);
    virtual bool SetPosition(float x, float y, float z, const ViewerFrame* frame = nullptr);
    virtual std::unique_ptr<ViewerCamera> GetCameraFrame();
    // Renders into the frame bitmap, colours mapped into entries first to
    // last and the background to 0, and redraws.
    virtual int32_t RenderToBitmap(int32_t first, int32_t last);
    virtual void RecreateView();
    virtual bool SelectMesh(std::string_view name_prefix);
    virtual bool GetSelectedMeshName(std::string& name);
    // Uses the selection up.
    virtual bool SetSelectedMeshColour(float red, float green, float blue);

protected:
    // Gives the view back the handle's frame to delete; with an actor.
    virtual bool DeleteFrameOf(ViewerFrame& handle);

private:
    friend class ViewerHandle;
    static Frame3D* FrameOf(const ViewerFrame* handle) { return handle != nullptr ? handle->Frame() : nullptr; }

    std::vector<ViewerHandle*> handles_;
};

// The viewer as a car sees it (car_viewer.h).
class ViewerCarView final : public CarViewer {
public:
    explicit ViewerCarView(ViewerProxy& viewer) : viewer_(viewer) {}

    std::unique_ptr<Model> LoadModel(const std::string& file_name) override { return viewer_.LoadModel(file_name); }
    bool SelectMesh(std::string_view name_prefix) override { return viewer_.SelectMesh(name_prefix); }
    bool SetSelectedMeshColour(float red, float green, float blue) override {
        return viewer_.SetSelectedMeshColour(red, green, blue);
    }
    std::string SelectedMeshName() override;
    bool WrapTexture(const TextureImage& picture, int32_t wrap_type, int32_t face) override;

private:
    ViewerProxy& viewer_;
};

}  // namespace vardo
