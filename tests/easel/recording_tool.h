#pragma once
// A tool that notes the calls it gets ("3 finish left", "3 down 4,5") in a
// log its maker keeps, which outlives the tool, and otherwise keeps the
// defaults. A test looks at what the tool was given when it finished
// through `at_finish`.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "easel/surface/easel_tool.h"

namespace vardo::test_support {

class RecordingTool final : public EaselTool {
public:
    RecordingTool(ToolCode code, std::vector<std::string>& log) : code_(code), log_(log) {}

    ToolCode Code() const override { return code_; }
    Rect MouseDown(const ToolContext& context, Point point) override {
        Note("down " + std::to_string(point.x) + "," + std::to_string(point.y));
        return EaselTool::MouseDown(context, point);
    }
    Rect Finish(const ToolContext& context, FinishReason reason) override {
        Note(reason == FinishReason::kLeft ? "finish left" : "finish undo");
        if (at_finish) at_finish(context);
        return EaselTool::Finish(context, reason);
    }

    std::function<void(const ToolContext&)> at_finish;

private:
    void Note(const std::string& what) { log_.push_back(std::to_string(static_cast<int32_t>(code_)) + " " + what); }

    ToolCode code_;
    std::vector<std::string>& log_;
};

}  // namespace vardo::test_support
