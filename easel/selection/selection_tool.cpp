/*
 * Lets the user drag out a marquee and move, copy, paste, reflect or scale what it encloses.
 * Pending results are drawn into the overlay, while the working image stays the source until
 * CommitOverlay. state_ decides what the next press, drag, release or undo means; source_area_ is
 * where lifted pixels come from and selection_ where they are shown. Methods that change the view
 * answer the area to refresh, and the overlay extent in the shared settings carries the last shown
 * area from one call to the next.
 */
#include "easel/selection/selection_tool.h"

#include <algorithm>
#include <span>
#include <utility>

#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "easel/surface/zoom_blit.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/pixel_views.h"

namespace vardo {
namespace {

using State = SelectionState;

// A negative width or height counts as 0, so the result is empty and not inverted.
Rect Bounds(const Bitmap& bitmap) { return Rect(0, 0, std::max(bitmap.Width(), 0), std::max(bitmap.Height(), 0)); }

Rect United(Rect a, const Rect& b) {
    a.Unite(b);
    return a;
}

Rect Clipped(Rect a, const Rect& b) {
    a.Intersect(b);
    return a;
}

// From the anchor to the point, normalised.
Rect Spanning(Point anchor, Point point) {
    // Dragging from (10, 10) to (4, 12) gives a difference of -6 by 2 before normalising. The
    // wrapping difference keeps extreme coordinates from overflowing a signed integer.
    return Rect(anchor, Size(WrappingDifference(point.x, anchor.x), WrappingDifference(point.y, anchor.y)));
}

Rect MovedBy(Rect rect, Point delta) {
    rect.x = WrappingSum(rect.x, delta.x);
    rect.y = WrappingSum(rect.y, delta.y);
    return rect;
}

// The offsets are defined for these alone.
bool IsScaleFactor(int32_t factor) { return factor == -4 || factor == -2 || factor == 2 || factor == 4; }

// Rounds up for positive sizes, so 5 halved is 3 and the odd last column keeps its place. The sum
// is 64-bit because a + b could pass the 32-bit limit.
int32_t CeilDiv(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b - 1) / b); }

uint8_t Background() { return CurrentEaselSettings().background_colour; }

// The picture at the point, pixels of the key left out, cut to the clip
// and the image.
void DrawKeyed(Bitmap& image, const Bitmap& picture, Point at, const Rect& clip, uint8_t key) {
    if (clip.IsEmpty()) return;
    CopyKeyedClipped(PixelTarget::Of(image), at, PictureSource::Of(picture), std::span<const Rect>(&clip, 1), key);
}

// A raw image of the area's pixels; none for an empty area or one too wide.
std::unique_ptr<MemoryBitmap> CopyOfArea(const Bitmap& source, const Rect& area) {
    // Callers must expect null, both here and when the allocation gives no pixels.
    if (area.IsEmpty()) return nullptr;
    auto copy = std::make_unique<MemoryBitmap>();
    EaselDocumentBase::AllocateImage(*copy, area.Extent());
    if (copy->Pixels() == nullptr) return nullptr;
    // Rows the source's data lacks stay in the background colour.
    FillImage(*copy, Background());
    const Rect whole = Bounds(*copy);
    // The source is placed at minus the area's corner: for an area at (30, 20) it starts at (-30,
    // -20), so its pixel (30, 20) lands on (0, 0) of the copy.
    CopyRawClipped(PixelTarget::Of(*copy), Point(-area.x, -area.y), PictureSource::Of(source),
                   std::span<const Rect>(&whole, 1));
    return copy;
}

// The copy in the clipboard at its top left: as it is while narrower, else
// shrunk by 2 or 4 by the widths alone.
void ShowInClipboard(const Bitmap& copy, Bitmap& clipboard) {
    const PixelTarget to = PixelTarget::Of(clipboard);
    const PictureSource from = PictureSource::Of(copy);
    if (copy.Width() < clipboard.Width()) {
        const Rect clip = Bounds(clipboard);
        CopyRawClipped(to, Point(0, 0), from, std::span<const Rect>(&clip, 1));
    } else {
        // For a clipboard 100 wide, a copy of 150 is shrunk by 2 to 75, but one of 200 would still
        // be 100 wide and is shrunk by 4 to 50.
        const int32_t factor = copy.Width() / 2 < clipboard.Width() ? -2 : -4;
        ZoomBlit(from, to, Bounds(copy), Point(0, 0), factor, Background());
    }
}

}  // namespace

// ---- Drawing ----

void SelectionTool::DrawMarquee(EaselDocumentBase& document, Bitmap& target) const {
    if (selection_.IsEmpty()) return;
    // The selection is kept in image coordinates and converted for the current view at drawing
    // time.
    const Rect screen = document.RectToScreen(selection_);
    const ImagePixels pixels(target);
    const uint8_t colour = CurrentEaselSettings().foreground_colour;
    // Both ends of each edge are drawn; column 0 never is.
    const int64_t left = screen.x;
    const int64_t top = screen.y;
    // One past the last selected column: a selection at x 10 of width 5 has its edges on columns
    // 10 and 15. The frame is thus one pixel wider and higher than the selection, which is why
    // areas to repaint are grown by one. The sums are 64-bit so that they cannot overflow.
    const int64_t right = left + screen.width;
    const int64_t bottom = top + screen.height;
    const int64_t first_column = std::max<int64_t>(left, 1);
    const int64_t last_column = std::min<int64_t>(right, pixels.Width() - 1);
    const int64_t first_row = std::max<int64_t>(top, 0);
    const int64_t last_row = std::min<int64_t>(bottom, pixels.Height() - 1);
    // An edge outside the target is skipped, not moved to the border, so a selection partly out of
    // view shows an open frame.
    for (const int64_t row : {top, bottom}) {
        if (row < 0 || row >= pixels.Height()) continue;
        for (int64_t x = first_column; x <= last_column; ++x) {
            pixels.Set(static_cast<int32_t>(x), static_cast<int32_t>(row), colour);
        }
    }
    for (const int64_t column : {left, right}) {
        if (column < 1 || column >= pixels.Width()) continue;
        for (int64_t y = first_row; y <= last_row; ++y) {
            pixels.Set(static_cast<int32_t>(column), static_cast<int32_t>(y), colour);
        }
    }
}

// The marquee exists in the target alone, so rendering the images over an area wipes the old frame
// there. The area must therefore cover the old frame as well as the new one, and the render must
// come first.
Rect SelectionTool::RenderArea(const ToolContext& context, const Rect& area) const {
    context.document.Render(area, context.target);
    DrawMarquee(context.document, context.target);
    return area;
}

// Besides rendering, remembers the area as the overlay extent, which a later press, release or
// Finish repaints. Calls that must keep the earlier extent use RenderArea.
Rect SelectionTool::ShowArea(const ToolContext& context, const Rect& area) const {
    CurrentEaselSettings().overlay_extent = area;
    return RenderArea(context, area);
}

void SelectionTool::ViewChanged(EaselDocumentBase& document, Bitmap& target) { DrawMarquee(document, target); }

void SelectionTool::ShowLifted(const ToolContext& context) const {
    const uint8_t background = Background();
    // The hole is filled before the pixels are drawn, since the new place may overlap the old one
    // and the moved pixels must win.
    FillImageRect(context.overlay, source_area_, background);
    // The whole working image is shifted by the distance moved and clipped to the selection. With
    // the source at (10, 10) and the selection at (25, 40) it is drawn at (15, 30), so pixel (10,
    // 10) lands on (25, 40). Pixels in the background colour are left out.
    const Point at(WrappingDifference(selection_.x, source_area_.x),
                   WrappingDifference(selection_.y, source_area_.y));
    DrawKeyed(context.overlay, context.working, at, selection_, background);
}

// Draws the pasted copy or the placed picture at the selection's origin, clipped to the selection;
// without an image it draws nothing. A copy leaves out the background colour, a picture leaves out
// entry 0. selection_ must be set before the call.
void SelectionTool::DrawFloating(const ToolContext& context) const {
    if (state_ == State::kFloatingCopy) {
        if (floating_copy_ != nullptr) {
            DrawKeyed(context.overlay, *floating_copy_, selection_.Origin(), selection_, Background());
        }
        return;
    }
    if (floating_picture_ == nullptr) return;
    if (picture_factor_ == 1) {
        DrawKeyed(context.overlay, *floating_picture_, selection_.Origin(), selection_, 0);
    } else {
        // Whole 2 x 2 blocks only: the half-size selection drops an odd last
        // column or row, and nothing may float outside it.
        const Rect blocks(0, 0, floating_picture_->Width() / 2 * 2, floating_picture_->Height() / 2 * 2);
        // A 7 by 5 picture gives blocks of 6 by 4, drawn as 3 by 2, the size ScalePicture gives
        // the selection.
        ZoomBlitKeyed(PictureSource::Of(*floating_picture_), PixelTarget::Of(context.overlay), blocks,
                      selection_.Origin(), picture_factor_, Background(), 0);
    }
}

// ---- The mouse ----

Rect SelectionTool::MouseDown(const ToolContext& context, Point point) {
    button_down_ = true;
    if (selection_.Contains(point)) {
        // Picking up what is shown: a finished operation is committed and
        // its pixels lifted; a lift or a floating image starts again from
        // the source area alone.
        switch (state_) {
            // Scale, Reflect and the release that ends a marquee leave source_area_ equal to
            // selection_, so after the commit the lift takes the pixels from where they are now
            // shown.
            case State::kMarquee:
            case State::kEnlarged:
            case State::kShrunk:
            case State::kFlipped:
            case State::kMirrored:
                context.document.CommitOverlay();
                state_ = State::kLifted;
                break;
            case State::kPictureFullSize:
            case State::kPictureHalfSize:
                state_ = State::kFloatingPicture;
                [[fallthrough]];
            case State::kLifted:
            case State::kFloatingCopy:
            case State::kFloatingPicture:
                // Clears the whole overlay, so that the pixels of the last drop do not stay
                // behind. Paste, PlacePicture and ScalePicture empty source_area_, so a floating
                // image leaves no hole.
                FillImage(context.overlay, 0);
                FillImageRect(context.overlay, source_area_, Background());
                break;
        }
        press_point_ = point;
        // Finish returns the selection to this rectangle when the drag is undone.
        saved_selection_ = selection_;
        return Rect();
    }
    // A press outside the selection ends the pending operation by committing it, then starts a new
    // marquee at the point.
    context.document.CommitOverlay();
    state_ = State::kMarquee;
    const Rect old = selection_;
    anchor_ = press_point_ = point;
    selection_ = Rect(point, Size());
    // Takes in the old frame, the new point and the last shown area. The extent has to be read
    // before ShowArea replaces it.
    Rect area = United(GrownByOne(old), selection_);
    area.Unite(CurrentEaselSettings().overlay_extent);
    return ShowArea(context, GrownByOne(area));
}

Rect SelectionTool::MouseMoved(const ToolContext& context, Point point) {
    if (!button_down_) return Rect();
    // Once dragged, a pasted or placed image is no longer fresh: undo then takes back the drag and
    // not the placing.
    just_placed_ = false;
    const Rect old = selection_;
    switch (state_) {
        case State::kMarquee:
            selection_ = Spanning(anchor_, point);
            break;
        case State::kLifted:
            // Only the marquee follows the drag; the pixels come on mouse up.
            FillImageRect(context.overlay, source_area_, Background());
            [[fallthrough]];
        case State::kFloatingCopy:
        case State::kFloatingPicture:
        case State::kPictureFullSize:
        case State::kPictureHalfSize:
            // The step is measured from the last point, which then moves along. A press at x 10
            // with moves to 13 and 15 shifts by 3 and then 2; without the update below, the second
            // step would count the first again.
            selection_ = MovedBy(selection_, point - press_point_);
            press_point_ = point;
            break;
        default:
            return Rect();
    }
    // RenderArea, not ShowArea: the extent must still hold the area from before the drag when the
    // button is released.
    return RenderArea(context, GrownByOne(United(GrownByOne(old), selection_)));
}

Rect SelectionTool::MouseUp(const ToolContext& context, Point point) {
    if (!button_down_) return Rect();
    button_down_ = false;
    const Rect old = selection_;
    switch (state_) {
        case State::kMarquee:
            selection_ = Spanning(anchor_, point);
            // From here on the marquee encloses the pixels a lift or a scale will take.
            source_area_ = selection_;
            // A new selection may be scaled one step either way.
            scale_level_ = 1;
            return ShowArea(context, GrownByOne(United(GrownByOne(old), selection_)));
        case State::kLifted:
            // The release may come at another point than the last move, so the remaining distance
            // is added before the pixels are drawn.
            selection_ = MovedBy(selection_, point - press_point_);
            press_point_ = point;
            ShowLifted(context);
            // Both the hole left behind and the new place are now in the overlay.
            CurrentEaselSettings().overlay_extent = United(source_area_, selection_);
            break;
        case State::kFloatingCopy:
        case State::kFloatingPicture:
            selection_ = MovedBy(selection_, point - press_point_);
            press_point_ = point;
            DrawFloating(context);
            CurrentEaselSettings().overlay_extent = selection_;
            break;
        default:
            return Rect();
    }
    // The press showed nothing and the drop need not come where the last
    // move left the marquee: the old marquee, and what was shown under it,
    // are shown again with the overlay's area and the new marquee.
    return RenderArea(context, United(CurrentEaselSettings().overlay_extent, GrownByOne(United(old, selection_))));
}

// ---- Clipboard and placing ----

Rect SelectionTool::Copy(const ToolContext& context, Bitmap& clipboard, const Bitmap* whole_source) {
    // Committed first, so that a copy from the working image includes a pending move, scale or
    // reflection.
    context.document.CommitOverlay();
    const Bitmap& source = whole_source != nullptr ? *whole_source : context.working;
    // With a source of its own, the copy takes all of it and the old selection is dropped.
    if (whole_source != nullptr) selection_ = Bounds(*whole_source);
    if (selection_.IsEmpty()) return Rect();
    state_ = State::kMarquee;
    // Cut to the source first, so that a lift takes the pixels the
    // selection encloses, from where they are.
    selection_.Intersect(Bounds(source));
    source_area_ = selection_;
    // Replaces the earlier copy even when none can be made, so Paste then does nothing.
    floating_copy_ = CopyOfArea(source, selection_);
    // Its rows only: a canvas's bitmap may sit in a larger buffer.
    FillImageRect(clipboard, Bounds(clipboard), Background());
    if (floating_copy_ != nullptr) ShowInClipboard(*floating_copy_, clipboard);
    return Rect();
}

Rect SelectionTool::Paste(const ToolContext& context) {
    if (floating_copy_ == nullptr) return Rect();
    // Tells Finish that an undo should remove the pasted image altogether.
    just_placed_ = true;
    state_ = State::kFloatingCopy;
    context.document.CommitOverlay();
    // Nothing was lifted from the drawing, so later drags must not blank an area.
    source_area_ = Rect();
    // Kept for the repaint, because the old frame must vanish when the copy appears at the top
    // left.
    const Rect old = selection_;
    selection_ = Bounds(*floating_copy_);
    DrawFloating(context);
    return ShowArea(context, GrownByOne(United(old, selection_)));
}

// Hands over the picture to float without drawing it. Null drops the earlier picture but leaves
// the state and the selection as they are.
void SelectionTool::SetFloatingPicture(std::shared_ptr<const Bitmap> picture) {
    floating_picture_ = std::move(picture);
    if (floating_picture_ == nullptr) return;
    state_ = State::kFloatingPicture;
    selection_ = Bounds(*floating_picture_);
}

Rect SelectionTool::PlacePicture(const ToolContext& context, bool keep_floating) {
    if (floating_picture_ == nullptr) return Rect();
    just_placed_ = true;
    state_ = State::kFloatingPicture;
    context.document.CommitOverlay();
    source_area_ = Rect();
    const Rect old = selection_;
    const Rect whole = Bounds(*floating_picture_);
    // While drawing, the selection also serves as the clip, so it is cut to the target here.
    selection_ = Clipped(whole, Bounds(context.target));
    picture_factor_ = 1;
    DrawFloating(context);
    if (keep_floating) {
        // The full size is restored after drawing, so that parts beyond the target's edge can be
        // dragged into view.
        selection_ = whole;
    } else {
        // Simply drawn: nothing is left to drag.
        selection_ = Rect();
        state_ = State::kMarquee;
    }
    return ShowArea(context, GrownByOne(United(old, selection_)));
}

// ---- Flip, mirror and scale ----

Rect SelectionTool::Flip(const ToolContext& context) { return Reflect(context, true); }
Rect SelectionTool::Mirror(const ToolContext& context) { return Reflect(context, false); }

// Flip exchanges rows and mirror exchanges columns. The pixels are read from the working image and
// written to the overlay, so no pixel is overwritten before it is read.
Rect SelectionTool::Reflect(const ToolContext& context, bool flip) {
    if (selection_.IsEmpty()) return Rect();
    // Brings earlier pending changes into the working image, which is the source below.
    context.document.CommitOverlay();
    selection_.Intersect(Bounds(context.target));
    // Every pixel of the selection, the background too, from its reflected
    // place in the working image; pixels either image lacks are skipped.
    const PictureSource from = PictureSource::Of(context.working);
    const PixelTarget to = PixelTarget::Of(context.overlay);
    const Rect written = Clipped(selection_, to.Bounds());
    // The first and last column add up to this sum, so subtracting a column gives its partner: for
    // x 10 and width 4 the sum is 23, column 10 reads 13 and column 13 reads 10. flip_sum does the
    // same for rows.
    const int64_t mirror_sum = int64_t{selection_.x} * 2 + selection_.width - 1;
    const int64_t flip_sum = int64_t{selection_.y} * 2 + selection_.height - 1;
    // The rows the data holds bound the reads, not the height alone, so a short buffer is not read
    // past its end.
    const int32_t rows_in_source = from.RowsInData();
    const int32_t columns_in_source = std::max(from.info.width, 0);
    for (int32_t y = written.y; y < written.Bottom(); ++y) {
        const int64_t source_y = flip ? flip_sum - y : y;
        if (source_y < 0 || source_y >= rows_in_source) continue;
        const uint8_t* source_row = from.pixels + source_y * from.info.stride;
        uint8_t* row = to.Row(y);
        for (int32_t x = written.x; x < written.Right(); ++x) {
            const int64_t source_x = flip ? x : mirror_sum - x;
            if (source_x >= 0 && source_x < columns_in_source) row[x] = source_row[source_x];
        }
    }
    RenderArea(context, selection_);
    // The saved rectangle serves undo, and the source area lets the next press lift the reflected
    // pixels.
    CurrentEaselSettings().overlay_extent = saved_selection_ = source_area_ = selection_;
    state_ = flip ? State::kFlipped : State::kMirrored;
    return selection_;
}

// Switches a floating picture between its full and half size; it is not enlarged beyond the
// original. Of the factors Scale lets through, -2 and -4 both mean half, 2 and 4 both mean full.
// The picture returns to the top left.
Rect SelectionTool::ScalePicture(const ToolContext& context, int32_t factor) {
    if (floating_picture_ == nullptr) return Rect();
    const bool half = factor < 1;
    state_ = half ? State::kPictureHalfSize : State::kPictureFullSize;
    picture_factor_ = half ? -2 : 1;
    // The picture at its other size must go first, or its edges would show around the smaller one.
    FillImage(context.overlay, 0);
    source_area_ = Rect();
    const Rect old = selection_;
    const Rect whole = Bounds(*floating_picture_);
    selection_ = half ? Rect(0, 0, whole.width / 2, whole.height / 2) : whole;
    DrawFloating(context);
    return ShowArea(context, GrownByOne(United(old, selection_)));
}

// Scales the selected pixels into the overlay, at most one step up or down from the size they were
// selected at. Pictures go to ScalePicture, and a refused factor answers an empty area.
Rect SelectionTool::Scale(const ToolContext& context, int32_t factor) {
    if (!IsScaleFactor(factor)) return Rect();
    // The step of 2 back undoes the step taken.
    if ((state_ == State::kEnlarged && factor == -2) || (state_ == State::kShrunk && factor == 2)) {
        // Undo brings back the original pixels, where scaling the result again would lose detail.
        context.document.Undo(context.target);
        scale_level_ = 1;
        // The undo showed the whole image again.
        return Bounds(context.working);
    }
    if (state_ == State::kFloatingPicture || state_ == State::kPictureFullSize ||
        state_ == State::kPictureHalfSize) {
        return ScalePicture(context, factor);
    }
    // One step each way.
    if ((state_ == State::kEnlarged && factor > 0) || (state_ == State::kShrunk && factor < 0) ||
        (scale_level_ > 1 && factor > 0) || (scale_level_ < 1 && factor < 0)) {
        return Rect();
    }
    if (selection_.IsEmpty()) return Rect();
    scale_level_ = scale_level_ == 1 ? factor : 1;
    context.document.CommitOverlay();
    // Finish puts this rectangle back when the scale is undone.
    saved_selection_ = selection_;
    const PictureSource from = PictureSource::Of(context.working);
    const PixelTarget to = PixelTarget::Of(context.overlay);
    // 64-bit copies, because products such as 3 * w can pass the 32-bit range before the result is
    // cut down again.
    const int64_t x = selection_.x;
    const int64_t y = selection_.y;
    const int64_t w = selection_.width;
    const int64_t h = selection_.height;
    Rect area;
    if (factor < 0) {
        // Kept centred: offset by a quarter of the size for 2, three eighths for 4.
        const int32_t n = -factor;
        const Point at = n == 2 ? Point(Low32Bits(x + w / 4), Low32Bits(y + h / 4))
                                : Point(Low32Bits(x + 3 * w / 8), Low32Bits(y + 3 * h / 8));
        // The shrunk pixels cover just the middle of the old area, so the rest is blanked first.
        FillImageRect(context.overlay, selection_, Background());
        ZoomBlit(from, to, selection_, at, factor, Background());
        // The old selection is the larger one here, so it is the area to show; it must be taken
        // before selection_ shrinks.
        area = selection_;
        // A selection at x 100 of width 80 becomes 40 wide at 120 for factor -2, and 20 wide at
        // 130 for -4; both keep the centre at 140.
        selection_ = Rect(at, Size(CeilDiv(selection_.width, n), CeilDiv(selection_.height, n)));
        state_ = State::kShrunk;
    } else {
        // Centred on the old selection.
        const Point at = factor == 2 ? Point(Low32Bits(x - w / 2), Low32Bits(y - h / 2))
                                     : Point(Low32Bits(x - 3 * w / 2), Low32Bits(y - 3 * h / 2));
        ZoomBlit(from, to, selection_, at, factor, Background());
        // A selection at x 100 of width 40 becomes 80 wide at 80 for factor 2, and 160 wide at 40
        // for factor 4; the centre stays at 120.
        selection_ = Rect(at, Size(Low32Bits(w * factor), Low32Bits(h * factor)));
        area = selection_;
        state_ = State::kEnlarged;
    }
    source_area_ = selection_;
    return ShowArea(context, GrownByOne(area));
}

// ---- Finish ----

Rect SelectionTool::Finish(const ToolContext& context, FinishReason reason) {
    // Read first, because the branches below may replace the extent through ShowArea.
    const Rect extent_area = GrownByOne(CurrentEaselSettings().overlay_extent);
    if (reason == FinishReason::kLeft || state_ == State::kMarquee) {
        state_ = State::kMarquee;
        // The picture is released, but floating_copy_ stays, so a copy can still be pasted
        // afterwards.
        floating_picture_.reset();
        selection_ = Rect();
        // For an undo the area is rendered here, without a marquee since the selection is now
        // empty; for other reasons it is just reported.
        if (reason == FinishReason::kUndo) RenderArea(context, extent_area);
        return extent_area;
    }
    // Undo: the canvas has thrown the overlay away and shown the image.
    const Rect old = selection_;
    switch (state_) {
        case State::kEnlarged:
        case State::kShrunk:
        case State::kFlipped:
        case State::kMirrored:
            // The pixels as they were, lifted again.
            selection_ = source_area_ = saved_selection_;
            floating_picture_.reset();
            state_ = State::kLifted;
            return RenderArea(context, extent_area);
        case State::kLifted:
            // Back to before the last drag.
            selection_ = saved_selection_;
            // The overlay was thrown away, so the hole and the pixels are both drawn again at the
            // earlier place.
            ShowLifted(context);
            return ShowArea(context, GrownByOne(United(United(old, source_area_), selection_)));
        case State::kFloatingCopy:
        case State::kFloatingPicture:
            // An image not dragged since it was placed disappears whole; the marquee state then
            // lets a new selection begin.
            if (just_placed_) {
                selection_ = Rect();
                state_ = State::kMarquee;
                just_placed_ = false;
                return RenderArea(context, GrownByOne(old));
            }
            // After a drag, undo moves the image back to where the press found it, and the code
            // after the switch redraws it there.
            selection_ = saved_selection_;
            break;
        case State::kPictureFullSize:
        case State::kPictureHalfSize: {
            // The picture at the size it had before the last scale, where the selection begins.
            const bool half = state_ == State::kPictureFullSize;
            const int32_t divisor = half ? 2 : 1;
            picture_factor_ = half ? -2 : 1;
            const int32_t width = floating_picture_ != nullptr ? floating_picture_->Width() / divisor : 0;
            const int32_t height = floating_picture_ != nullptr ? floating_picture_->Height() / divisor : 0;
            selection_ = Rect(selection_.Origin(), Size(width, height));
            // Leaving the two scaled states means that a further undo treats the image as floating
            // and does not switch its size again.
            state_ = State::kFloatingPicture;
            break;
        }
        case State::kMarquee:
            break;
    }
    DrawFloating(context);
    return ShowArea(context, GrownByOne(United(old, selection_)));
}

}  // namespace vardo
