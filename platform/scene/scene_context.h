#pragma once
// Where a scene's objects come from. Every object made through a context,
// and every frame, mesh and texture a model file brings into a scene through
// it, counts among the context's live objects until it goes, so its users can
// tell that they released everything they made.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/scene/frame.h"
#include "platform/scene/light.h"
#include "platform/scene/mesh.h"
#include "platform/scene/renderer.h"
#include "platform/scene/texture.h"
#include "platform/scene/x_file.h"

namespace vardo::platform::scene {

class Context {
public:
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // A frame under the parent, or with none.
    Ref<Frame> CreateFrame(Frame* parent);
    Ref<Light> CreateLight(LightKind kind, float red, float green, float blue);
    Ref<Texture> CreateTexture(const IndexedPicture& picture);
    // A BMP or PPM file's picture, with the name given.
    Ref<Texture> LoadTexture(std::span<const uint8_t> file, const std::string& name);
    Ref<Device> CreateDevice(int32_t width, int32_t height);
    Ref<Viewport> CreateViewport(Device* device, Frame* camera, int32_t x, int32_t y, int32_t width, int32_t height);
    // A model file's frames and meshes into the frame (LoadXFile).
    bool Load(std::span<const uint8_t> file, Frame& into, const TextureLoader& load_texture);

    int64_t LiveObjects() const { return *live_; }

private:
    template <typename T>
    Ref<T> Counted(Ref<T> object) {
        if (object) object->CountIn(live_);
        return object;
    }
    void CountTree(Frame& frame);
    void CountMesh(Mesh& mesh);

    std::shared_ptr<int64_t> live_ = std::make_shared<int64_t>(0);
};

}  // namespace vardo::platform::scene
