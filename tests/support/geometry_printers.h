#pragma once
// Readable GoogleTest output for geometry values: "(x, y, width, height)".

#include <ostream>

#include "engine/runtime/core/geometry.h"

namespace vardo {

inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace vardo
