#pragma once
// How the canvas reaches the tools: the current tool, which receives its
// events, and the change of tool. The easel's manager, which owns the
// tools, implements it.

#include <cstdint>

#include "easel/surface/easel_tool.h"
#include "engine/runtime/core/engine_string.h"

namespace vardo {

class EaselToolHost {
public:
    virtual ~EaselToolHost() = default;

    virtual EaselTool& CurrentTool() = 0;
    // Makes the tool of the code current, finishing the one it replaces;
    // answers the area (image coordinates) that finish left, already
    // rendered into the target.
    virtual Rect SelectTool(const ToolContext& context, int32_t tool_code) = 0;

    // The text tool's font, size and style, which act only while it is the
    // current tool; each answers the area (image coordinates) it drew.
    // Nothing by default.
    virtual Rect SetTextFont(const ToolContext& context, const String& name);
    virtual Rect SetTextSize(const ToolContext& context, int16_t size);
    virtual Rect SetTextStyle(const ToolContext& context, bool underline, bool italic, bool bold);
};

}  // namespace vardo
