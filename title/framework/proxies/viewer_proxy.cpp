/*
 * Makes a 3D view actor, steers it by direct calls and hands scene objects out as handles. Proxy
 * and handles point at each other: a handle enters itself in handles_ when made and leaves it when
 * destroyed, while a dying proxy clears owner_ in those that remain, so either side may go first.
 * The actor is looked up again through Viewer() for each operation, because it can go before the
 * proxy does. Status numbers from the actor become true only when they equal 1.
 */
#include "title/framework/proxies/viewer_proxy.h"

#include <algorithm>

#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/view3d/viewer_actor.h"
#include "engine/runtime/script/collection.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"

namespace vardo {

// ---- Handles ----

ViewerHandle::ViewerHandle(ViewerProxy* owner) : owner_(owner) {
    // The list holds bare addresses, so a handle must stay where it was built; the deleted copy
    // operations see to that.
    if (owner_ != nullptr) owner_->handles_.push_back(this);
}

ViewerHandle::~ViewerHandle() {
    // A null owner means the proxy and its list are gone, so the list must not be touched.
    if (owner_ == nullptr) return;
    std::vector<ViewerHandle*>& handles = owner_->handles_;
    handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
}

ViewerActor* ViewerHandle::Viewer() const { return owner_ != nullptr ? owner_->Viewer() : nullptr; }

ViewerFrame::ViewerFrame(ViewerProxy* owner, Frame3D* frame)
    : ViewerHandle(owner), frame_(platform::scene::Ref<Frame3D>::Adopt(frame)) {}

bool ViewerFrame::SetPosition(float x, float y, float z) {
    return Owner() != nullptr && Owner()->SetPosition(x, y, z, this);
}

bool ViewerFrame::SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y,
                                 float up_z) {
    return Owner() != nullptr &&
           Owner()->SetOrientation(direction_x, direction_y, direction_z, up_x, up_y, up_z, this);
}

ViewerTexture::~ViewerTexture() { Release(); }

bool ViewerTexture::Load(const TextureImage& picture) {
    // The old texture goes before the new one is tried, so a failed load leaves this object empty,
    // not with its former picture.
    Release();
    ViewerActor* viewer = Viewer();
    if (viewer == nullptr) return false;
    texture_ = platform::scene::Ref<Texture3D>::Adopt(viewer->CreateTexture(picture));
    if (!texture_) return false;
    // The picture is noted only once a texture exists, so the two are set together and, through
    // Release, cleared together.
    picture_ = &picture;
    return true;
}

bool ViewerTexture::Wrap(int32_t wrap_type, int32_t face) {
    ViewerActor* viewer = Viewer();
    return viewer != nullptr && texture_ && viewer->WrapTexture(texture_.Get(), wrap_type, face) == 1;
}

void ViewerTexture::Release() {
    // The reference is the texture's own: it goes back even when the actor
    // has gone, so no texture outlives its last holder.
    texture_.Reset();
    picture_ = nullptr;
}

// ---- The proxy ----

ViewerProxy::ViewerProxy(std::string_view name, EventTarget* owner, const ActorLink& beside, const ActorLink* stage,
                         int32_t x, int32_t y, int32_t width, int32_t height, int32_t z, double factor_x,
                         double factor_y)
    : ActorProxy(name, owner, beside, ViewerActor::kClassId, x, y, width, height, z, factor_x, factor_y) {
    // The base constructor has already asked for the actor. If none came of it, there is nothing
    // to give a view or put on a stage.
    ViewerActor* viewer = Viewer();
    if (viewer == nullptr) return;
    viewer->CreateBitmapAndView(width, height);
    if (stage != nullptr) {
        stage->Send(method_ids::kStageAdoptActors, {ActorIdValue(GetActorId())});
    } else if (MouseRouter* router = MouseRouter::Instance()) {
        // The root stage is reached through the mouse router and not through a link, so the method
        // is called on the actor itself, with the new id in a collection of one. With no router
        // this step is skipped.
        Collection ids;
        ids.AppendCopy(ActorIdValue(GetActorId()));
        CallActorMethod(&router->Root(), method_ids::kStageAdoptActors, {ScriptValue::OfCollection(ids)});
    }
}

ViewerProxy::~ViewerProxy() {
    // Callers own the handles and may keep them longer than the proxy. Clearing owner_ while the
    // list still exists makes their later calls answer false and their destructors return early.
    for (ViewerHandle* handle : handles_) handle->owner_ = nullptr;
}

ViewerActor* ViewerProxy::Viewer() const { return dynamic_cast<ViewerActor*>(BoundActor()); }

bool ViewerProxy::SetBackgroundColour(float red, float green, float blue) {
    ViewerActor* viewer = Viewer();
    return viewer != nullptr && viewer->SetBackgroundColour(red, green, blue) == 1;
}

std::unique_ptr<ViewerModel> ViewerProxy::LoadModel(std::string_view file_name) {
    ViewerActor* viewer = Viewer();
    Frame3D* frame = viewer != nullptr ? viewer->LoadFrame(file_name) : nullptr;
    if (frame == nullptr) return nullptr;
    // Plain new is used because the handle constructors are not public, and std::make_unique could
    // not call them.
    return std::unique_ptr<ViewerModel>(new ViewerModel(this, frame));
}

std::unique_ptr<ViewerLight> ViewerProxy::CreateLight(int32_t kind, float red, float green, float blue, float axis_x,
                                                      float axis_y, float axis_z, float angle, float x, float y,
                                                      float z) {
    ViewerActor* viewer = Viewer();
    if (viewer == nullptr) return nullptr;
    // The frame is not tested, so a handle comes back even when the view gave none. Its Frame() is
    // then null, and DeleteHandle still deletes it but answers false.
    Frame3D* frame = viewer->CreateLight(kind, red, green, blue, axis_x, axis_y, axis_z, angle, x, y, z);
    return std::unique_ptr<ViewerLight>(new ViewerLight(this, frame));
}

// DeleteHandle has checked the owner and the actor before it calls this, so Viewer() is used
// untested; another caller must make the same checks. Detach empties the handle without releasing,
// so the handle's destruction afterwards gives no reference back a second time.
bool ViewerProxy::DeleteFrameOf(ViewerFrame& handle) {
    // The view gives back the reference the handle held.
    Frame3D* frame = handle.frame_.Detach();
    return frame != nullptr && Viewer()->DeleteFrame(frame) == 1;
}

bool ViewerProxy::SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y,
                                 float up_z, const ViewerFrame* frame) {
    ViewerActor* viewer = Viewer();
    return viewer != nullptr &&
           viewer->SetOrientation(direction_x, direction_y, direction_z, up_x, up_y, up_z, FrameOf(frame)) == 1;
}

bool ViewerProxy::AddRotation(float axis_x, float axis_y, float axis_z, float angle, const ViewerFrame* frame) {
    ViewerActor* viewer = Viewer();
    return viewer != nullptr && viewer->AddRotation(axis_x, axis_y, axis_z, angle, FrameOf(frame)) == 1;
}

bool ViewerProxy::SetPosition(float x, float y, float z, const ViewerFrame* frame) {
    ViewerActor* viewer = Viewer();
    return viewer != nullptr && viewer->SetPosition(x, y, z, FrameOf(frame)) == 1;
}

std::unique_ptr<ViewerCamera> ViewerProxy::GetCameraFrame() {
    ViewerActor* viewer = Viewer();
    if (viewer == nullptr) return nullptr;
    // Each call makes a new handle of its own, even for the same camera.
    return std::unique_ptr<ViewerCamera>(new ViewerCamera(this, viewer->GetCameraFrame()));
}

int32_t ViewerProxy::RenderToBitmap(int32_t first, int32_t last) {
    ViewerActor* viewer = Viewer();
    // The actor's number is passed on unchanged, not turned into a bool; 0 also stands for no
    // actor.
    return viewer != nullptr ? viewer->RenderToBitmap(first, last) : 0;
}

void ViewerProxy::RecreateView() {
    if (ViewerActor* viewer = Viewer()) viewer->RecreateView();
}

bool ViewerProxy::SelectMesh(std::string_view name_prefix) {
    ViewerActor* viewer = Viewer();
    return viewer != nullptr && viewer->SelectMesh(name_prefix) == 1;
}

bool ViewerProxy::GetSelectedMeshName(std::string& name) {
    // Cleared first, so the caller's old text never passes for a mesh name when there is no actor.
    name.clear();
    ViewerActor* viewer = Viewer();
    return viewer != nullptr && viewer->GetSelectedMeshName(name) == 1;
}

bool ViewerProxy::SetSelectedMeshColour(float red, float green, float blue) {
    ViewerActor* viewer = Viewer();
    return viewer != nullptr && viewer->SetSelectedMeshColour(red, green, blue) == 1;
}

// ---- For cars ----

std::string ViewerCarView::SelectedMeshName() {
    std::string name;
    // The result can be ignored because a missing actor leaves the name empty.
    viewer_.GetSelectedMeshName(name);
    return name;
}

bool ViewerCarView::WrapTexture(const TextureImage& picture, int32_t wrap_type, int32_t face) {
    // The handle lives for this call only: its destructor gives back its texture reference and
    // takes it off the proxy's list. Wrap is tried only after Load has succeeded.
    ViewerTexture texture(&viewer_);
    return texture.Load(picture) && texture.Wrap(wrap_type, face);
}

}  // namespace vardo
