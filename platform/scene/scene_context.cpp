/*
 * Makes scene objects and ties each to one shared counter, live_. The factories pass a new object
 * through Counted, which lets a null result by uncounted. Loading lets LoadXFile fill a frame
 * first, then walks the frames, meshes and textures it added.
 */
#include "platform/scene/scene_context.h"

#include <utility>
#include <vector>

#include "platform/scene/image_files.h"

namespace vardo::platform::scene {

Ref<Frame> Context::CreateFrame(Frame* parent) {
    Ref<Frame> frame = Counted(Ref<Frame>::Make());
    if (parent != nullptr) parent->AddChild(frame.Get());
    return frame;
}

Ref<Light> Context::CreateLight(LightKind kind, float red, float green, float blue) {
    return Counted(Ref<Light>::Make(kind, red, green, blue));
}

Ref<Texture> Context::CreateTexture(const IndexedPicture& picture) { return Counted(Texture::FromIndexed(picture)); }

Ref<Texture> Context::LoadTexture(std::span<const uint8_t> file, const std::string& name) {
    Ref<Texture> texture = Counted(DecodeTextureFile(file));
    if (texture) texture->SetName(name);
    return texture;
}

Ref<Device> Context::CreateDevice(int32_t width, int32_t height) { return Counted(Device::Create(width, height)); }

Ref<Viewport> Context::CreateViewport(Device* device, Frame* camera, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
    if (device == nullptr || camera == nullptr) return nullptr;
    return Counted(Ref<Viewport>::Make(device, camera, x, y, width, height));
}

bool Context::Load(std::span<const uint8_t> file, Frame& into, const TextureLoader& load_texture) {
    // The sizes from before the load mark where new entries start, so objects already in the frame
    // are not walked again; this relies on new entries going at the end. With 2 children before
    // and 5 after, indices 2 to 4 are counted.
    const size_t children = into.Children().size();
    const size_t visuals = into.Visuals().size();
    if (!LoadXFile(file, into, load_texture)) return false;
    for (size_t i = children; i < into.Children().size(); ++i) CountTree(*into.Children()[i]);
    for (size_t i = visuals; i < into.Visuals().size(); ++i) CountMesh(*into.Visuals()[i]);
    return true;
}

void Context::CountTree(Frame& frame) {
    frame.CountIn(live_);
    for (const Ref<Mesh>& mesh : frame.Visuals()) CountMesh(*mesh);
    for (const Ref<Frame>& child : frame.Children()) CountTree(*child);
}

void Context::CountMesh(Mesh& mesh) {
    mesh.CountIn(live_);
    // Several faces may share one texture. CountIn takes an object off its counter before adding
    // it again, so repeated visits still count it once.
    for (Face& face : mesh.faces) {
        if (face.texture) face.texture->CountIn(live_);
    }
}

}  // namespace vardo::platform::scene
