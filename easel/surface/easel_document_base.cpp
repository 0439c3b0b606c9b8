/*
 * Turns events in target coordinates into calls on the current tool, and composes the working
 * image and the overlay into the target. A mouse event passes through ScreenToImage and then
 * WithTool, which bundles the images into a ToolContext and converts the tool's answer back. The
 * overlay extent in the process-wide settings links the tools to the commit, which merges just
 * that rectangle and then zeroes the overlay. Rendering and the coordinate conversions share zoom_
 * and origin_, so a change to either is followed by a refresh and a notice to the tool.
 */
#include "easel/surface/easel_document_base.h"

#include <memory>
#include <span>

#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "easel/surface/zoom_blit.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/pixel_views.h"

namespace vardo {
namespace {

// The zoom doubles from 1, so 4 is reached in two steps; a limit that is not a power of two would
// be overshot.
constexpr int32_t kLargestZoom = 4;

// Taken of the target, this also limits image points, which rests on the target and the images
// having the same size.
Rect Bounds(const Bitmap& bitmap) { return Rect(0, 0, bitmap.Width(), bitmap.Height()); }

// Rows between guide lines, by the drawing's code and the ruling; none for
// a ruling without lines.
int32_t GuideSpacing(int32_t easel_code, Ruling ruling) {
    static constexpr int32_t kSpacing[3][3] = {{8, 12, 20}, {11, 16, 22}, {14, 20, 30}};
    const int32_t index = static_cast<int32_t>(ruling);
    // A ruling may hold a value outside the table, so it is checked before it serves as an index.
    if (index < 0 || index > 2) return 0;
    // The code picks the row and the ruling the column: code 11 with kMedium gives 16, code 9 with
    // kNarrow gives 8.
    const int32_t group = easel_code == 9 || easel_code == 10 ? 0 : easel_code == 11 || easel_code == 12 ? 1 : 2;
    return kSpacing[group][index];
}

// Rounds up for a >= 0 and b > 0: CeilDiv(101, 4) is 104 / 4 = 26, where plain division gives 25.
int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

}  // namespace

EaselDocumentBase::EaselDocumentBase(int32_t easel_class, int32_t easel_code, EaselToolHost& tools, Ruling ruling)
    : easel_class_(easel_class), easel_code_(easel_code), tools_(tools), ruling_(ruling) {}

EaselDocumentBase::~EaselDocumentBase() = default;

void EaselDocumentBase::AllocateImage(MemoryBitmap& bitmap, Size size) {
    if (size.width < 0 || size.height < 0 || size.width > kMaxBitmapWidth) {
        bitmap.Assign(BitmapInfo{}, nullptr, false, 0, false);
        return;
    }
    const int32_t stride = RowStride(size.width);
    // Multiplied as size_t, so that a tall image does not overflow int32_t; 5 by 3 pixels take 8 *
    // 3 = 24 bytes.
    auto buffer = std::make_unique<PixelBuffer>(static_cast<size_t>(stride) * static_cast<size_t>(size.height));
    // release() gives up the buffer, so from here on the bitmap has to own it.
    bitmap.Assign(BitmapInfo{size.width, size.height, BitmapType::kRaw, static_cast<int16_t>(stride), nullptr},
                  buffer.release(), false, 0, true);
}

void EaselDocumentBase::SetBannerAttribs(const String& font_name, int16_t font_size, bool bold, bool italic,
                                         bool underline, int32_t colour) {
    banner_.font_name = font_name;
    banner_.font_size = font_size;
    banner_.bold = bold;
    banner_.italic = italic;
    banner_.underline = underline;
    banner_.colour = static_cast<uint8_t>(colour);
}

// ---- Coordinates ----

Point EaselDocumentBase::ScreenToImage(Point point) const {
    // Every target pixel of a zoomed block maps to one image pixel: at zoom 4 with origin x 10,
    // target x 4 to 7 all give 1 + 10 = 11.
    return Point(WrappingSum(point.x / zoom_, origin_.x), WrappingSum(point.y / zoom_, origin_.y));
}

Point EaselDocumentBase::ImageToScreen(Point point) const {
    // Answers the block's top left target pixel, so a round trip loses the position inside the
    // block: at zoom 4 with origin x 10, image x 11 gives 4, even if it came from 7.
    return Point(Low32Bits(int64_t{WrappingDifference(point.x, origin_.x)} * zoom_),
                 Low32Bits(int64_t{WrappingDifference(point.y, origin_.y)} * zoom_));
}

// An empty rectangle stays empty, but its corner moves: (0, 0) at zoom 2 with origin x 10 lands at
// x -20. Test the size, not the position.
Rect EaselDocumentBase::RectToScreen(const Rect& rect) const {
    const Point origin = ImageToScreen(rect.Origin());
    return Rect(origin.x, origin.y, Low32Bits(int64_t{rect.width} * zoom_), Low32Bits(int64_t{rect.height} * zoom_));
}

// ---- Events ----

template <typename Call>
Rect EaselDocumentBase::WithTool(Bitmap& target, Call&& call) {
    // ToolContext holds references, so both images must exist before it is built.
    if (working_ == nullptr || overlay_ == nullptr) return Rect();
    const ToolContext context{*this, target, *working_, *overlay_};
    // The conversion runs after the call, with the zoom and origin as the call left them.
    return RectToScreen(call(tools_.CurrentTool(), context));
}

Rect EaselDocumentBase::MouseEntered(Bitmap& target, Point point) {
    const Point p = ScreenToImage(point);
    if (!Bounds(target).Contains(p)) return Rect();
    return WithTool(target, [p](EaselTool& tool, const ToolContext& context) { return tool.MouseEntered(context, p); });
}

Rect EaselDocumentBase::MouseDown(Bitmap& target, Point point) {
    const Point p = ScreenToImage(point);
    if (!Bounds(target).Contains(p)) return Rect();
    return WithTool(target, [p](EaselTool& tool, const ToolContext& context) { return tool.MouseDown(context, p); });
}

Rect EaselDocumentBase::MouseExited(Bitmap& target, Point point) {
    // Neither tested nor clamped, since the mouse may already be off the image; a tool must accept
    // a point outside the bounds.
    const Point p = ScreenToImage(point);
    return WithTool(target, [p](EaselTool& tool, const ToolContext& context) { return tool.MouseExited(context, p); });
}

Rect EaselDocumentBase::MouseUp(Bitmap& target, Point point) {
    Point p = ScreenToImage(point);
    // Clamping rather than rejecting lets a drag that ends outside the canvas still reach the
    // tool, so that it can end its stroke.
    Bounds(target).ClampPoint(p);
    return WithTool(target, [p](EaselTool& tool, const ToolContext& context) { return tool.MouseUp(context, p); });
}

Rect EaselDocumentBase::MouseMoved(Bitmap& target, Point point) {
    Point p = ScreenToImage(point);
    Bounds(target).ClampPoint(p);
    return WithTool(target, [p](EaselTool& tool, const ToolContext& context) { return tool.MouseMoved(context, p); });
}

Rect EaselDocumentBase::KeyPress(Bitmap& target, int32_t key) {
    return WithTool(target, [key](EaselTool& tool, const ToolContext& context) { return tool.KeyPress(context, key); });
}

Rect EaselDocumentBase::SetColour(Bitmap& target, int32_t colour, bool glitter) {
    return WithTool(target, [colour, glitter](EaselTool& tool, const ToolContext& context) {
        return tool.SetColour(context, colour, glitter);
    });
}

Rect EaselDocumentBase::SelectTool(Bitmap& target, int32_t tool_code) {
    // Goes through WithTool for the context and the conversion of the answer; without both images
    // the host is not asked and the tool stays as it was.
    return WithTool(target, [this, tool_code](EaselTool&, const ToolContext& context) {
        return tools_.SelectTool(context, tool_code);
    });
}

Rect EaselDocumentBase::SetTextFont(Bitmap& target, const String& name) {
    // The name can be captured by reference because WithTool runs the call before it returns.
    return WithTool(target, [this, &name](EaselTool&, const ToolContext& context) {
        return tools_.SetTextFont(context, name);
    });
}

Rect EaselDocumentBase::SetTextSize(Bitmap& target, int16_t size) {
    return WithTool(target, [this, size](EaselTool&, const ToolContext& context) {
        return tools_.SetTextSize(context, size);
    });
}

Rect EaselDocumentBase::SetTextStyle(Bitmap& target, bool underline, bool italic, bool bold) {
    return WithTool(target, [this, underline, italic, bold](EaselTool&, const ToolContext& context) {
        return tools_.SetTextStyle(context, underline, italic, bold);
    });
}

// ---- Drawing ----

void EaselDocumentBase::Render(const Rect& rect, Bitmap& target) {
    if (rect.IsEmpty()) return;
    Rect area = rect;
    area.Intersect(Bounds(target));
    const PixelTarget to = PixelTarget::Of(target);
    const std::span<const Rect> clip(&area, 1);
    const uint8_t background = CurrentEaselSettings().background_colour;
    if (!area.IsEmpty()) {
        const Point at = ImageToScreen(area.Origin());
        if (working_ != nullptr) {
            const PictureSource working = PictureSource::Of(*working_);
            // The plain copy takes no account of origin_. That holds because ZoomAbout, SetOrigin
            // and ZoomReset all bring the origin to (0, 0) at zoom 1.
            zoom_ == 1 ? CopyRawClipped(to, Point(0, 0), working, clip)
                       : ZoomBlit(working, to, area, at, zoom_, background);
        }
        if (overlay_ != nullptr) {
            const PictureSource overlay = PictureSource::Of(*overlay_);
            zoom_ == 1 ? CopyKeyedClipped(to, Point(0, 0), overlay, clip, 0)
                       : ZoomBlitKeyed(overlay, to, area, at, zoom_, background, 0);
        }
    }
    // Comes last, since the image copies would cover the lines, and runs even when clipping left
    // no area.
    DrawGuideLines(target);
}

void EaselDocumentBase::DrawGuideLines(Bitmap& target) const {
    const int32_t spacing = GuideSpacing(easel_code_, ruling_) * zoom_;
    // Besides skipping a ruling without lines, this keeps the loop below from stepping by 0
    // forever.
    if (spacing <= 0) return;
    const ImagePixels pixels(target);
    const uint8_t colour = CurrentEaselSettings().foreground_colour;
    int32_t line = 0;
    // The first line lies one spacing down, not at row 0: a spacing of 30 at zoom 2 gives rows 60,
    // 120 and 180. The 64-bit y cannot wrap when stepped past the last row.
    for (int64_t y = spacing; y < pixels.Height(); y += spacing, ++line) {
        uint8_t* row = pixels.Row(static_cast<int32_t>(y));
        // On the wide ruling every second line is dashed: 4 pixels drawn, 4 left.
        const bool dashed = ruling_ == Ruling::kWide && line % 2 == 1;
        for (int32_t x = 0; x < pixels.Width(); ++x) {
            if (!dashed || (x & 4) == 0) row[x] = colour;
        }
    }
}

void EaselDocumentBase::Refresh(Bitmap& target) {
    // Rounded up so that a partly visible last column is included: a target 101 wide at zoom 4
    // shows 26 image columns.
    const Rect visible(origin_.x, origin_.y, static_cast<int32_t>(CeilDiv(target.Width(), zoom_)),
                       static_cast<int32_t>(CeilDiv(target.Height(), zoom_)));
    Render(visible, target);
}

void EaselDocumentBase::CommitOverlay() {
    if (working_ == nullptr || overlay_ == nullptr) return;
    MergeOverlayInto(*working_);
    // The zeroed overlay makes a second commit harmless, although the extent still stands: there
    // is no non-zero pixel left to merge.
    FillImage(*overlay_, 0);
}

void EaselDocumentBase::MergeOverlayInto(Bitmap& image) const {
    if (overlay_ == nullptr) return;
    // Pixels a tool drew outside this rectangle are not merged, and CommitOverlay then wipes them,
    // so the extent must cover the whole drawing.
    const Rect extent = CurrentEaselSettings().overlay_extent;
    if (!extent.IsEmpty()) {
        CopyKeyedClipped(PixelTarget::Of(image), Point(0, 0), PictureSource::Of(*overlay_),
                         std::span<const Rect>(&extent, 1), 0);
    }
}

Rect EaselDocumentBase::FinishTool(Bitmap& target) {
    return WithTool(target, [](EaselTool& tool, const ToolContext& context) {
        return tool.Finish(context, FinishReason::kLeft);
    });
}

void EaselDocumentBase::Clear(Bitmap& target) {
    // The tool finishes first: what it throws away (an unfinished triangle)
    // is not committed, and its discard does not wipe the clear.
    FinishTool(target);
    // Must precede the fill, which overwrites the overlay, and the new extent, since the merge
    // still needs the old one.
    CommitOverlay();
    if (overlay_ != nullptr) FillImage(*overlay_, CurrentEaselSettings().background_colour);
    Refresh(target);
    // Covers the whole image, so that the next commit carries the background colour everywhere.
    CurrentEaselSettings().overlay_extent = Bounds(target);
}

void EaselDocumentBase::DiscardOverlay(Bitmap& target) {
    if (overlay_ != nullptr) FillImage(*overlay_, 0);
    Render(Bounds(target), target);
}

void EaselDocumentBase::Undo(Bitmap& target) {
    // Before the tool is told, because FinishReason::kUndo promises that the overlay is already
    // gone.
    DiscardOverlay(target);
    WithTool(target, [](EaselTool& tool, const ToolContext& context) {
        return tool.Finish(context, FinishReason::kUndo);
    });
}

// ---- The view ----

Size EaselDocumentBase::ImageSize() const {
    return working_ != nullptr ? Size(working_->Width(), working_->Height()) : Size();
}

int32_t EaselDocumentBase::ZoomAbout(Point point, int32_t zoom, Bitmap& target) {
    // Must be read before zoom_ changes, as the point was given under the old zoom and origin.
    const Point p = ScreenToImage(point);
    zoom_ = zoom;
    const Size size = ImageSize();
    // Centred on the point, then kept on the image; the far edge leaves
    // the view's whole width (the quotient taken upwards) inside it.
    const auto place = [zoom](int64_t at, int64_t extent) {
        // Half the visible width is taken off to centre the point: with extent 100, zoom 4 and
        // point 90, 90 - 12 = 78; as 78 + 25 passes 100, the origin becomes 75.
        int64_t origin = at - extent / (2 * zoom);
        if (origin < 0) {
            origin = 0;
        } else if (origin + extent / zoom > extent) {
            origin = extent - CeilDiv(extent, zoom);
        }
        return static_cast<int32_t>(origin);
    };
    origin_ = Point(place(p.x, size.width), place(p.y, size.height));
    Refresh(target);
    ViewChanged(target);
    return zoom_;
}

int32_t EaselDocumentBase::ZoomIn(Point point, Bitmap& target) {
    if (zoom_ >= kLargestZoom) return zoom_;
    return ZoomAbout(point, zoom_ * 2, target);
}

int32_t EaselDocumentBase::ZoomOut(Point point, Bitmap& target) {
    if (zoom_ <= 1) return zoom_;
    return ZoomAbout(point, zoom_ / 2, target);
}

int32_t EaselDocumentBase::SetOrigin(Point point, Bitmap& target) {
    const Size size = ImageSize();
    // Here the view's width is the quotient taken downwards.
    const auto place = [this](int64_t at, int64_t extent) {
        int64_t origin = at < 0 ? 0 : at;
        // With extent 101 at zoom 2 the view counts as 50, so a request for 60 is pulled back to
        // 51. Without a working image the extent is 0 and the origin ends at 0.
        if (origin + extent / zoom_ > extent) origin = extent - extent / zoom_;
        return static_cast<int32_t>(origin);
    };
    origin_ = Point(place(point.x, size.width), place(point.y, size.height));
    Refresh(target);
    ViewChanged(target);
    return zoom_;
}

void EaselDocumentBase::ZoomReset(Bitmap& target) {
    zoom_ = 1;
    origin_ = Point(0, 0);
    Refresh(target);
    ViewChanged(target);
}

// Called after the refresh, so the tool finds the new zoom and origin set and the target already
// redrawn.
void EaselDocumentBase::ViewChanged(Bitmap& target) { tools_.CurrentTool().ViewChanged(*this, target); }

}  // namespace vardo
