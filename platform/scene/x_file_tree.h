#pragma once
// The objects of a DirectX model file as a tree, before the scene reads them:
// each data object has its template's name, its own name (or none), its
// numbers and strings in the order they came, and its nested objects and
// references to other objects by name, in order. Templates are dropped.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vardo::platform::scene {

struct XNode;

// A nested object, or a reference ("{ name }") to one named elsewhere.
struct XChild {
    std::unique_ptr<XNode> node;
    std::string reference;
};

struct XNode {
    std::string type;
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> strings;
    std::vector<XChild> children;
};

// Objects nest at most this deep.
inline constexpr int kMaxXNesting = 64;
// A file holds at most this many numbers in all, each kept as a double:
// more than a model at the bounds of platform/scene/x_file.h needs.
inline constexpr uint32_t kMaxXNumbers = 1u << 21;

// The top-level data objects, or none when the header or the contents are not
// those of a text or binary file this reader takes.
std::optional<std::vector<std::unique_ptr<XNode>>> ParseXFileTree(std::span<const uint8_t> bytes);

}  // namespace vardo::platform::scene
