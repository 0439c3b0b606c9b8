#pragma once
// A mesh: vertex positions, normals, texture coordinates and faces, each
// face a polygon (drawn as a fan from its first corner, corners clockwise as
// seen from its front) with its own colour, material and texture. A mesh
// keeps the name its model file gave it, which the title selects meshes by.

#include <cstdint>
#include <vector>

#include "platform/scene/scene_math.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/texture.h"

namespace vardo::platform::scene {

struct Colour {
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct TextureCoordinate {
    float u = 0.0f;
    float v = 0.0f;
    friend bool operator==(const TextureCoordinate&, const TextureCoordinate&) = default;
};

struct Face {
    // Indices into the mesh's positions and, corner by corner, its normals.
    std::vector<uint32_t> vertices;
    std::vector<uint32_t> normals;
    Colour colour;
    float power = 0.0f;
    Vector3 specular;
    Vector3 emissive;
    Ref<Texture> texture;
};

struct Box {
    Vector3 min;
    Vector3 max;
};

// How a wrap projects a texture onto a mesh: flat, along its direction.
enum class WrapKind { kFlat = 0 };

struct Wrap {
    WrapKind kind = WrapKind::kFlat;
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 up{0, 1, 0};
    float origin_u = 0.0f;
    float origin_v = 0.0f;
    float scale_u = 1.0f;
    float scale_v = 1.0f;
};

class Mesh final : public Object {
public:
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    // One a position, or none.
    std::vector<TextureCoordinate> texture_coordinates;
    std::vector<Face> faces;

    // Whether every index lies inside its array, every face has at least
    // three corners and a normal a corner (or none at all), and the texture
    // coordinates, when there are any, match the positions.
    bool IsWellFormed() const;

    // Every face takes the colour, opaque.
    void SetColourRgb(float red, float green, float blue);
    void SetTexture(Texture* texture);
    // The box around the positions; all zero without any.
    Box GetBox() const;
    // Gives every position the texture coordinates of the wrap: with the
    // wrap's axes z along the direction, y the up vector square to it and
    // x = y × z, a position p at (x, y) from the origin gets
    // u = origin u + scale u × x and v = origin v + scale v × y (so with a
    // downward up vector the picture stands upright, its coordinates running
    // from 0 to −1 and repeating). False, with
    // the mesh unchanged, when the direction and up give no axes.
    bool ApplyWrap(const Wrap& wrap);
    // Normals from the faces (each corner the average of the faces it
    // belongs to), for meshes whose file gave none; for a well-formed mesh.
    void ComputeNormals();
};

}  // namespace vardo::platform::scene
