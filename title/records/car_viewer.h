#pragma once
// What a car needs of a 3D viewer to show its parts: loading a part's model
// into the scene, then colouring its meshes and wrapping its decal pictures
// onto them. The viewer proxy implements it over its 3D view actor.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/devices/view3d/texture_image.h"

namespace vardo {

class CarViewer {
public:
    // A model loaded into the scene. Deleting the handle leaves the model in
    // the scene; the viewer's own handle deletion removes it.
    class Model {
    public:
        virtual ~Model() = default;
    };

    virtual ~CarViewer() = default;

    // Loads a model file into the scene; none when nothing could be loaded.
    virtual std::unique_ptr<Model> LoadModel(const std::string& file_name) = 0;
    // Selects the first mesh whose name begins with the prefix.
    virtual bool SelectMesh(std::string_view name_prefix) = 0;
    // Colours the selected mesh (components 0 to 1); the selection is used up.
    virtual bool SetSelectedMeshColour(float red, float green, float blue) = 0;
    // The selected mesh's full name, of up to 127 characters; empty when none.
    virtual std::string SelectedMeshName() = 0;
    // Makes a texture of the picture, wraps it onto the selected mesh with the
    // wrap type and face, and releases the texture.
    virtual bool WrapTexture(const TextureImage& picture, int32_t wrap_type, int32_t face) = 0;
};

}  // namespace vardo
