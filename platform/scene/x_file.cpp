#include "platform/scene/x_file.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/x_file_tree.h"

namespace vardo::platform::scene {

namespace {

// Reads a node's numbers in order; every read past the end, or of a number
// that is not what was asked, fails this read and every later one.
class Numbers {
public:
    explicit Numbers(const std::vector<double>& numbers) : numbers_(numbers) {}

    bool Ok() const { return ok_; }
    // Every number read, and none left over.
    bool Done() const { return ok_ && at_ == numbers_.size(); }
    size_t Remaining() const { return ok_ ? numbers_.size() - at_ : 0; }

    float Float() {
        if (!ok_ || at_ >= numbers_.size()) return Fail();
        return static_cast<float>(numbers_[at_++]);
    }
    // A whole number of 0 up to 2^32 - 1.
    uint32_t Count() {
        if (!ok_ || at_ >= numbers_.size()) return Fail();
        const double value = numbers_[at_++];
        if (!(value >= 0.0 && value <= 4294967295.0) || value != std::floor(value)) return Fail();
        return static_cast<uint32_t>(value);
    }
    // A count of items of `size` numbers each that the node can still hold.
    uint32_t CountOf(size_t size) {
        const uint32_t count = Count();
        if (ok_ && count > Remaining() / size) return Fail();
        return count;
    }
    Vector3 Vector() {
        const float x = Float();
        const float y = Float();
        const float z = Float();
        return {x, y, z};
    }

private:
    uint32_t Fail() {
        ok_ = false;
        return 0;
    }

    const std::vector<double>& numbers_;
    size_t at_ = 0;
    bool ok_ = true;
};

const XNode* FirstChild(const XNode& node, std::string_view type) {
    for (const XChild& child : node.children) {
        if (child.node != nullptr && child.node->type == type) return child.node.get();
    }
    return nullptr;
}

// One face as the files give it: a count of corners, then their indices.
bool ReadCorners(Numbers& in, std::vector<uint32_t>& corners) {
    const uint32_t count = in.CountOf(1);
    corners.reserve(count);
    for (uint32_t c = 0; c < count && in.Ok(); ++c) corners.push_back(in.Count());
    return in.Ok();
}

// Takes `count` from what the file may still make; false when it is not there.
bool Take(uint32_t count, uint32_t& left) {
    if (count > left) return false;
    left -= count;
    return true;
}

struct Material {
    Colour colour;
    float power = 0.0f;
    Vector3 specular;
    Vector3 emissive;
    Ref<Texture> texture;
};

class Builder {
public:
    Builder(const std::vector<std::unique_ptr<XNode>>& objects, const TextureLoader& load_texture)
        : load_texture_(load_texture) {
        for (const std::unique_ptr<XNode>& object : objects) Index(*object);
    }

    bool BuildFrame(const XNode& node, Frame& frame, int depth) {
        if (depth > kMaxXNesting) return false;
        frame.SetName(node.name);
        for (const XChild& child : node.children) {
            if (child.node == nullptr) {
                // A reference places a mesh named elsewhere here too.
                const XNode* named = Named(child.reference);
                if (named != nullptr && named->type == "Mesh" && !BuildContent(*named, frame, depth + 1)) return false;
            } else if (child.node->type == "FrameTransformMatrix") {
                if (!ReadTransform(*child.node, frame)) return false;
            } else if (!BuildContent(*child.node, frame, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // A frame becomes a child of `parent`, a mesh a visual of it (one mesh
    // for all the places that name it); anything else is passed over.
    bool BuildContent(const XNode& node, Frame& parent, int depth) {
        if (node.type == "Frame") {
            Ref<Frame> frame = Ref<Frame>::Make();
            if (!BuildFrame(node, *frame, depth)) return false;
            parent.AddChild(frame.Get());
        } else if (node.type == "Mesh") {
            auto known = meshes_.find(&node);
            if (known == meshes_.end()) known = meshes_.emplace(&node, BuildMesh(node)).first;
            if (!known->second) return false;
            parent.AddVisual(known->second.Get());
        }
        return true;
    }

private:
    void Index(const XNode& node) {
        if (!node.name.empty()) named_.emplace(node.name, &node);
        for (const XChild& child : node.children) {
            if (child.node != nullptr) Index(*child.node);
        }
    }
    const XNode* Named(const std::string& name) const {
        const auto found = named_.find(name);
        return found != named_.end() ? found->second : nullptr;
    }

    static bool ReadTransform(const XNode& node, Frame& frame) {
        Numbers in(node.numbers);
        Matrix matrix;
        for (float& value : matrix.m) value = in.Float();
        if (!in.Done()) return false;
        frame.SetTransform(matrix);
        return true;
    }

    Ref<Mesh> BuildMesh(const XNode& node) {
        Ref<Mesh> mesh = Ref<Mesh>::Make();
        mesh->SetName(node.name);
        Numbers in(node.numbers);
        const uint32_t vertex_count = in.CountOf(3);
        if (!in.Ok() || !Take(vertex_count, vertices_left_)) return nullptr;
        mesh->positions.reserve(vertex_count);
        for (uint32_t i = 0; i < vertex_count; ++i) mesh->positions.push_back(in.Vector());
        const uint32_t face_count = in.CountOf(1);
        if (!in.Ok() || !Take(face_count, faces_left_)) return nullptr;
        mesh->faces.resize(face_count);
        for (Face& face : mesh->faces) {
            if (!ReadCorners(in, face.vertices)) return nullptr;
        }
        if (!in.Done()) return nullptr;

        const XNode* normals = FirstChild(node, "MeshNormals");
        if (normals != nullptr && !ReadNormals(*normals, *mesh)) return nullptr;
        const XNode* coordinates = FirstChild(node, "MeshTextureCoords");
        if (coordinates != nullptr && !ReadTextureCoordinates(*coordinates, *mesh)) return nullptr;
        const XNode* materials = FirstChild(node, "MeshMaterialList");
        if (materials != nullptr && !ReadMaterialList(*materials, *mesh)) return nullptr;

        // Faces of fewer than three corners draw nothing.
        std::erase_if(mesh->faces, [](const Face& face) { return face.vertices.size() < 3; });
        if (!mesh->IsWellFormed()) return nullptr;
        if (normals == nullptr) mesh->ComputeNormals();
        return mesh;
    }

    // The normals, then faces of normal indices matching the mesh's faces.
    bool ReadNormals(const XNode& node, Mesh& mesh) {
        Numbers in(node.numbers);
        const uint32_t count = in.CountOf(3);
        if (!in.Ok() || !Take(count, vertices_left_)) return false;
        mesh.normals.reserve(count);
        for (uint32_t i = 0; i < count; ++i) mesh.normals.push_back(Normalised(in.Vector()));
        const uint32_t face_count = in.CountOf(1);
        if (!in.Ok() || face_count != mesh.faces.size()) return false;
        for (Face& face : mesh.faces) {
            if (!ReadCorners(in, face.normals) || face.normals.size() != face.vertices.size()) return false;
        }
        return in.Done();
    }

    static bool ReadTextureCoordinates(const XNode& node, Mesh& mesh) {
        Numbers in(node.numbers);
        const uint32_t count = in.CountOf(2);
        if (!in.Ok() || count != mesh.positions.size()) return false;
        mesh.texture_coordinates.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const float u = in.Float();
            const float v = in.Float();
            mesh.texture_coordinates.push_back({u, v});
        }
        return in.Done();
    }

    // The number of materials, a material index a face (the last one
    // standing for the faces after it), then the materials, inline or by
    // reference, in order.
    bool ReadMaterialList(const XNode& node, Mesh& mesh) {
        Numbers in(node.numbers);
        const uint32_t material_count = in.Count();
        const uint32_t index_count = in.CountOf(1);
        // Indices past the faces stand for nothing.
        std::vector<uint32_t> indices;
        indices.reserve(std::min<size_t>(index_count, mesh.faces.size()));
        for (uint32_t i = 0; i < index_count; ++i) {
            const uint32_t index = in.Count();
            if (indices.size() < mesh.faces.size()) indices.push_back(index);
        }
        if (!in.Done()) return false;

        std::vector<const Material*> materials;
        for (const XChild& child : node.children) {
            const XNode* object = child.node != nullptr ? child.node.get() : Named(child.reference);
            if (object == nullptr || object->type != "Material") continue;
            const Material* material = ReadMaterial(*object);
            if (material == nullptr) return false;
            materials.push_back(material);
        }
        if (materials.size() < material_count) return false;
        if (indices.empty()) return true;
        for (size_t f = 0; f < mesh.faces.size(); ++f) {
            const uint32_t index = indices[std::min(f, indices.size() - 1)];
            if (index >= material_count) return false;
            const Material& material = *materials[index];
            Face& face = mesh.faces[f];
            face.colour = material.colour;
            face.power = material.power;
            face.specular = material.specular;
            face.emissive = material.emissive;
            face.texture = material.texture;
        }
        return true;
    }

    // Face colour (red, green, blue, alpha), power, specular and emissive
    // colours, and an optional texture file name; read once for all the
    // meshes that name it.
    const Material* ReadMaterial(const XNode& node) {
        const auto known = materials_.find(&node);
        if (known != materials_.end()) return known->second.get();
        Numbers in(node.numbers);
        auto material = std::make_unique<Material>();
        material->colour.red = in.Float();
        material->colour.green = in.Float();
        material->colour.blue = in.Float();
        material->colour.alpha = in.Float();
        material->power = in.Float();
        material->specular = in.Vector();
        material->emissive = in.Vector();
        if (!in.Done()) return nullptr;
        const XNode* file = FirstChild(node, "TextureFilename");
        if (file != nullptr && !file->strings.empty() && load_texture_) {
            material->texture = LoadTexture(file->strings.front());
        }
        return materials_.emplace(&node, std::move(material)).first->second.get();
    }

    Ref<Texture> LoadTexture(const std::string& name) {
        const auto known = textures_.find(name);
        if (known != textures_.end()) return known->second;
        Ref<Texture> texture = load_texture_(name);
        textures_.emplace(name, texture);
        return texture;
    }

    const TextureLoader& load_texture_;
    // What the file may still make, over all its meshes.
    uint32_t faces_left_ = kMaxXFaces;
    uint32_t vertices_left_ = kMaxXVertices;
    std::map<std::string, const XNode*> named_;
    std::map<const XNode*, std::unique_ptr<Material>> materials_;
    std::map<const XNode*, Ref<Mesh>> meshes_;
    std::map<std::string, Ref<Texture>> textures_;
};

}  // namespace

bool LoadXFile(std::span<const uint8_t> bytes, Frame& into, const TextureLoader& load_texture) {
    const std::optional<std::vector<std::unique_ptr<XNode>>> objects = ParseXFileTree(bytes);
    if (!objects) return false;
    Builder builder(*objects, load_texture);
    // Built aside first, so a file that fails leaves the frame as it was.
    Frame loaded;
    for (const std::unique_ptr<XNode>& object : *objects) {
        if (!builder.BuildContent(*object, loaded, 1)) return false;
    }
    while (!loaded.Children().empty()) into.AddChild(loaded.Children().front().Get());
    for (const Ref<Mesh>& mesh : loaded.Visuals()) into.AddVisual(mesh.Get());
    return true;
}

}  // namespace vardo::platform::scene
