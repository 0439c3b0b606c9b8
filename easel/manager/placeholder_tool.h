#pragma once
// A tool not built yet (the fill, clip art, text, the stamp): it
// answers its code and keeps every default of the tool interface, so it
// draws nothing and its finish is the plain one.

#include "easel/surface/easel_tool.h"

namespace vardo {

class PlaceholderTool final : public EaselTool {
public:
    explicit PlaceholderTool(ToolCode code) : code_(code) {}
    ToolCode Code() const override { return code_; }

private:
    ToolCode code_;
};

}  // namespace vardo
