#pragma once
// Model files in the DirectX format ("xof 0302" or "0303"; text or binary,
// with 32- or 64-bit floats; the compressed kinds are not read). Of their
// objects the scene takes frames (nested, with their transform matrices),
// meshes (faces of any number of corners, normals, texture coordinates and a
// material list of materials given inline or by reference, with their
// colours, power, specular and emissive colours and texture file names);
// templates and every other object are passed over. Every mesh and frame
// keeps its name.
//
// The bytes are untrusted: a file cut short, malformed, or whose counts and
// indices do not fit what it holds loads nothing. Nor does one that would
// make more than the bounds below, over all its meshes: far more than a
// model of the title's needs, and far less than a file at the 3D view's
// size limit could ask for (a face costs it one number).

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/scene/frame.h"
#include "platform/scene/texture.h"

namespace vardo::platform::scene {

inline constexpr uint32_t kMaxXFaces = 1u << 16;
// Positions and normals.
inline constexpr uint32_t kMaxXVertices = 1u << 16;

// The texture a model names, or none (its faces then have no texture).
using TextureLoader = std::function<Ref<Texture>(const std::string& file_name)>;

// Adds the file's top-level frames as children of `into` and its top-level
// meshes as visuals of it. False, with `into` unchanged, when the file does
// not load.
bool LoadXFile(std::span<const uint8_t> bytes, Frame& into, const TextureLoader& load_texture);

}  // namespace vardo::platform::scene
