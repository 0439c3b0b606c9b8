#pragma once
// DirectX model files ("xof") written from the format itself, in text or
// binary, for the model loader's tests, the 3D view's scenes and the seeds of
// its fuzz target. A model is a tree of data objects; the builders below make
// the objects the 3D view reads (frames with matrices, meshes with normals,
// texture coordinates and material lists, materials), and Raw adds anything
// else.
//
//   XObject mesh = XMesh("CF1", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 2, 1}});
//   mesh.Add(XMaterialList({0}, {XMaterial({1, 0, 0, 1})}));
//   const std::string text = XFileText({XFrame("Body", {std::move(mesh)})});

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vardo::test_support {

using XVector = std::array<float, 3>;
using XFace = std::vector<uint32_t>;

// One data object: its template name, its own name (may be empty), its data
// (in order), and its nested objects and references.
struct XObject {
    struct Datum {
        enum Kind { kIntegers, kFloats, kString } kind = kIntegers;
        std::vector<uint32_t> integers;
        std::vector<double> floats;
        std::string text;
    };
    struct Child;

    std::string type;
    std::string name;
    std::vector<Datum> data;
    std::vector<Child> children;

    XObject& Integers(std::vector<uint32_t> values);
    XObject& Floats(std::vector<double> values);
    XObject& String(std::string text);
    XObject& Add(XObject child);
    // A reference to an object named elsewhere: "{ name }".
    XObject& Reference(std::string name);
};

struct XObject::Child {
    std::optional<XObject> object;
    std::string reference;
};

XObject XMesh(std::string name, const std::vector<XVector>& vertices, const std::vector<XFace>& faces);
XObject XMeshNormals(const std::vector<XVector>& normals, const std::vector<XFace>& faces);
XObject XTextureCoords(const std::vector<std::array<float, 2>>& coordinates);
// The material of each face, then the materials (add them, or references).
XObject XMaterialList(uint32_t material_count, const std::vector<uint32_t>& face_materials);
XObject XMaterial(std::string name, std::array<float, 4> colour, float power = 0.0f, XVector specular = {},
                  XVector emissive = {}, std::optional<std::string> texture_file = std::nullopt);
XObject XFrame(std::string name, std::vector<XObject> children = {});
// Rows of four, as the frame's transform to its parent (p × M).
XObject XTransform(const std::array<float, 16>& matrix);
XObject XHeader();
// A box from min to max: six faces of four corners, each clockwise seen
// from outside.
XObject XBox(std::string name, XVector min, XVector max);
// A plane of one face from min to max, flat along one axis (min and max
// equal there), seen from the side `facing` points to.
XObject XPlane(std::string name, XVector min, XVector max, XVector facing);
// A small car of the title's kind: a body "CF1" (blue), a cabin "CM1"
// (yellow), and a decal plane "DFR1" on its right side (white), in one frame
// "Car"; about 14 long along z, its top toward +y.
std::vector<XObject> XSampleCar();

struct XFileOptions {
    // The version field: "0302" or "0303" (others for refusal tests).
    std::string version = "0303";
    bool doubles = false;
    // Template declarations in front of the objects, which readers pass over.
    bool templates = true;
};

std::string XFileText(const std::vector<XObject>& objects, const XFileOptions& options = {});
std::string XFileBinary(const std::vector<XObject>& objects, const XFileOptions& options = {});

}  // namespace vardo::test_support
