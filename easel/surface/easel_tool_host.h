#pragma once
// How the canvas reaches the tools: the current tool, which receives its
// events, and the change of tool. The easel's manager, which owns the
// tools, implements it.

#include <cstdint>

#include "easel/surface/easel_tool.h"

namespace vardo {

class EaselToolHost {
public:
    virtual ~EaselToolHost() = default;

    virtual EaselTool& CurrentTool() = 0;
    // Makes the tool of the code current, finishing the one it replaces;
    // answers the area (image coordinates) that finish left, already
    // rendered into the target.
    virtual Rect SelectTool(const ToolContext& context, int32_t tool_code) = 0;
};

}  // namespace vardo
