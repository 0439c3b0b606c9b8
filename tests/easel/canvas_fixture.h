#pragma once
// A canvas over small images, for the tests of the easel's surface and its
// tools: the drawing settings put back to their initial values around each
// test, a target of the canvas's size, the document's working image (all
// background) and overlay (empty), the picture the target must show, and a
// tool table that hands the events to its current tool and changes tools by
// code as the easel's manager does.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/easel_tool.h"
#include "easel/surface/easel_tool_host.h"
#include "easel/surface/image_pixels.h"
#include "engine/devices/pictures/bitmap.h"
#include "tests/easel/picture_files/picture_fixtures.h"

namespace vardo::test_support {

// A tool that keeps every default.
class PlainTool final : public EaselTool {
public:
    ToolCode Code() const override { return static_cast<ToolCode>(2); }
};

class ToolTable final : public EaselToolHost {
public:
    explicit ToolTable(EaselTool& first) : current_(&first) { Add(first); }

    void Add(EaselTool& tool) { tools_[static_cast<int32_t>(tool.Code())] = &tool; }
    void Use(EaselTool& tool) {
        Add(tool);
        current_ = &tool;
    }

    EaselTool& CurrentTool() override { return *current_; }
    Rect SelectTool(const ToolContext& context, int32_t tool_code) override {
        selected.push_back(tool_code);
        Rect area;
        if (tool_code != static_cast<int32_t>(current_->Code())) area = current_->Finish(context, FinishReason::kLeft);
        if (const auto found = tools_.find(tool_code); found != tools_.end()) current_ = found->second;
        context.document.Render(area, context.target);
        return area;
    }

    std::vector<int32_t> selected;

private:
    EaselTool* current_;
    std::map<int32_t, EaselTool*> tools_;
};

inline uint8_t PixelAt(const Bitmap& image, int32_t x, int32_t y) {
    return image.Pixels()[y * image.Info().stride + x];
}

class CanvasFixture : public ::testing::Test {
protected:
    CanvasFixture(int32_t width, int32_t height, int32_t easel_code = 0, Ruling ruling = Ruling::kNone)
        : document(0, easel_code, tools, ruling) {
        CurrentEaselSettings() = EaselSettings{};
        for (MemoryBitmap* image : {&target, &working, &overlay}) {
            EaselDocumentBase::AllocateImage(*image, Size(width, height));
        }
        FillImage(target, 0);
        FillImage(working, CurrentEaselSettings().background_colour);
        FillImage(overlay, 0);
        document.SetWorkingImage(&working);
        document.SetOverlayImage(&overlay);
    }
    ~CanvasFixture() override { CurrentEaselSettings() = EaselSettings{}; }

    // The context a tool gets from the canvas.
    ToolContext Context() { return ToolContext{document, target, working, overlay}; }

    // What the target must show at zoom 1 without guide lines: the
    // overlay's non-zero pixels over the working image.
    PixelGrid Shown() const {
        PixelGrid shown = GridOf(working);
        const PixelGrid above = GridOf(overlay);
        for (size_t i = 0; i < shown.pixels.size(); ++i) {
            if (above.pixels[i] != 0) shown.pixels[i] = above.pixels[i];
        }
        return shown;
    }

    PlainTool plain_tool;
    ToolTable tools{plain_tool};
    MemoryBitmap target;
    MemoryBitmap working;
    MemoryBitmap overlay;
    EaselDocumentBase document;
};

}  // namespace vardo::test_support
