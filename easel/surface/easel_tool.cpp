/*
 * Supplies the default behaviour of tools and their host, so that a concrete tool overrides just
 * the events it needs. The defaults for events draw nothing and answer an empty rectangle, while
 * ShowOverlayArea is the shared last step of an event that drew.
 */
#include "easel/surface/easel_tool.h"

#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/easel_tool_host.h"

namespace vardo {

Rect EaselTool::MouseEntered(const ToolContext&, Point) { return Rect(); }
Rect EaselTool::MouseExited(const ToolContext&, Point) { return Rect(); }
Rect EaselTool::MouseDown(const ToolContext&, Point) { return Rect(); }
Rect EaselTool::MouseUp(const ToolContext&, Point) { return Rect(); }
Rect EaselTool::MouseMoved(const ToolContext&, Point) { return Rect(); }
Rect EaselTool::KeyPress(const ToolContext&, int32_t) { return Rect(); }

// Leaves the overlay alone, so a finished drawing stays there to be committed or undone later.
Rect EaselTool::Finish(const ToolContext&, FinishReason) { return CurrentEaselSettings().overlay_extent; }

void EaselTool::ViewChanged(EaselDocumentBase&, Bitmap&) {}

Rect EaselTool::SetColour(const ToolContext&, int32_t colour, bool glitter) {
    EaselSettings& settings = CurrentEaselSettings();
    settings.current_colour = static_cast<uint8_t>(colour);
    settings.glitter = glitter;
    return Rect();
}

Rect EaselToolHost::SetTextFont(const ToolContext&, const String&) { return Rect(); }
Rect EaselToolHost::SetTextSize(const ToolContext&, int16_t) { return Rect(); }
Rect EaselToolHost::SetTextStyle(const ToolContext&, bool, bool, bool) { return Rect(); }

Rect ShowOverlayArea(const ToolContext& context, const Rect& area) {
    // Recorded for the later commit, which merges this rectangle and no more; a smaller area than
    // was drawn would lose pixels.
    CurrentEaselSettings().overlay_extent = area;
    context.document.Render(area, context.target);
    return area;
}

}  // namespace vardo
