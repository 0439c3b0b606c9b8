// The 3D view's readers of model files over untrusted bytes: the input is
// read as a model file (text or binary, as its header says) and, when it
// loads, rendered from a camera inside the scene; then read as a texture
// picture (bitmap or pixmap).

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/scene/image_files.h"
#include "platform/scene/scene_context.h"

using namespace vardo::platform::scene;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Context context;
    {
        Ref<Frame> scene = context.CreateFrame(nullptr);
        Ref<Frame> camera = context.CreateFrame(scene.Get());
        camera->SetPosition(scene.Get(), {0, 0, -10});
        Ref<Light> light = context.CreateLight(LightKind::kDirectional, 1, 1, 0.8f);
        scene->AddLight(light.Get());
        Ref<Frame> model = context.CreateFrame(scene.Get());
        const TextureLoader textures = [&context](const std::string&) {
            return context.CreateTexture({2, 1, 2, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("\1\2"), 2),
                                          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("\0\0\0\0\xff\0\0\0\0\xff\0\0"), 12),
                                          3});
        };
        if (context.Load(bytes, *model, textures)) {
            Ref<Device> device = context.CreateDevice(32, 24);
            Ref<Viewport> viewport = context.CreateViewport(device.Get(), camera.Get(), 0, 0, 32, 24);
            viewport->Clear(*scene);
            viewport->Render(*scene);
            (void)viewport->Pick(16, 12);
        }
    }
    if (context.LiveObjects() != 0) __builtin_trap();
    (void)DecodeTextureFile(bytes);
    return 0;
}
