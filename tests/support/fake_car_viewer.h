#pragma once
// A 3D viewer for cars that holds a list of meshes and records what it was
// asked: the model files tried, the colours given, the textures wrapped.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "title/records/car_viewer.h"

namespace vardo::test_support {

class FakeCarViewer : public CarViewer {
public:
    struct Colouring {
        std::string mesh;
        float red, green, blue;
    };
    struct Wrapping {
        std::string mesh;
        int32_t wrap_type;
        int32_t face;
        std::vector<uint8_t> pixels;
    };

    // Model files that load, and the meshes of the scene by full name.
    std::set<std::string> loadable;
    std::set<std::string> meshes;

    std::vector<std::string> tried;
    std::vector<Colouring> colourings;
    std::vector<Wrapping> wrappings;

    std::unique_ptr<Model> LoadModel(const std::string& file_name) override {
        tried.push_back(file_name);
        return loadable.count(file_name) != 0 ? std::make_unique<Model>() : nullptr;
    }
    bool SelectMesh(std::string_view name_prefix) override {
        selected_.clear();
        for (const std::string& mesh : meshes) {
            if (mesh.compare(0, name_prefix.size(), name_prefix) == 0) {
                selected_ = mesh;
                return true;
            }
        }
        return false;
    }
    bool SetSelectedMeshColour(float red, float green, float blue) override {
        if (selected_.empty()) return false;
        colourings.push_back({selected_, red, green, blue});
        selected_.clear();
        return true;
    }
    std::string SelectedMeshName() override { return selected_; }
    bool WrapTexture(const TextureImage& picture, int32_t wrap_type, int32_t face) override {
        if (selected_.empty()) return false;
        wrappings.push_back({selected_, wrap_type, face, picture.pixels});
        return true;
    }

private:
    std::string selected_;
};

}  // namespace vardo::test_support
