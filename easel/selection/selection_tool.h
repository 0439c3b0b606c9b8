#pragma once
// The selection tool (tool 14): a rectangular marquee whose pixels can be
// lifted and dragged elsewhere, copied to a clipboard canvas and pasted back
// as a floating copy, flipped, mirrored, and scaled by 2 or 4 one step each
// way. A clip-art picture arrives through it as a floating picture.
//
// The marquee is drawn straight into the target, in the foreground colour,
// and never enters an image: any render of its area erases it, so the tool
// draws it again after each of its renders and when the view changes.
// Pixels that move with the selection are keyed by the background colour,
// so their background-coloured pixels let the surroundings show through;
// the floating picture is keyed by 0.
//
// Copy, paste, placing, flip, mirror and scale are reached only while this
// tool is current: scaling back by 2 undoes through the canvas, which
// finishes its current tool.

#include <cstdint>
#include <memory>

#include "easel/surface/easel_tool.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

enum class SelectionState : int32_t {
    kMarquee = 0,           // nothing lifted
    kLifted = 1,            // the overlay shows the source area in the background colour, the pixels at the selection
    kFloatingCopy = 2,      // the floating copy shown at the selection
    kFloatingPicture = 3,   // the floating picture shown at the selection
    kEnlarged = 4,
    kShrunk = 5,
    kPictureFullSize = 6,   // the floating picture scaled back to its size
    kPictureHalfSize = 7,   // the floating picture at half its size
    kFlipped = 8,
    kMirrored = 9,
};

class SelectionTool final : public EaselTool {
public:
    ToolCode Code() const override { return ToolCode::kSelection; }
    Rect MouseDown(const ToolContext& context, Point point) override;
    Rect MouseUp(const ToolContext& context, Point point) override;
    Rect MouseMoved(const ToolContext& context, Point point) override;
    // Left: the selection goes and the picture is forgotten, while the
    // overlay keeps what the tool put there so that it can still be undone;
    // answers the overlay extent grown by one. Undo: the step before the
    // canvas threw the overlay away is shown again.
    Rect Finish(const ToolContext& context, FinishReason reason) override;
    // Draws the marquee.
    void ViewChanged(EaselDocumentBase& document, Bitmap& target) override;

    // Commits, then makes the selected pixels the floating copy and shows it
    // in the clipboard: as it is when narrower than the clipboard, else
    // halved when less than twice as wide, else quartered (heights are not
    // compared; what falls outside the clipboard is cut). With a whole
    // source the selection becomes that bitmap whole and the copy is taken
    // from it, otherwise from the working image. Nothing without a
    // selection. Answers empty.
    Rect Copy(const ToolContext& context, Bitmap& clipboard, const Bitmap* whole_source = nullptr);
    // The floating copy, floating at the top left.
    Rect Paste(const ToolContext& context);
    // The clip-art tool's hand-over: the picture floats at the top left.
    // The tool keeps it alive until it is forgotten.
    void SetFloatingPicture(std::shared_ptr<const Bitmap> picture);
    // Draws the floating picture at the top left; kept floating it can then
    // be dragged, otherwise it is simply drawn and the selection goes.
    Rect PlacePicture(const ToolContext& context, bool keep_floating);
    // The selected pixels upside down, or each row reversed.
    Rect Flip(const ToolContext& context);
    Rect Mirror(const ToolContext& context);
    // Factor -4, -2, 2 or 4, one step each way: the step of 2 back after a
    // step undoes it, and answers the whole image, which the undo shows
    // again. Any other factor does nothing. Answers empty unless something
    // was scaled.
    Rect Scale(const ToolContext& context, int32_t factor);

    SelectionState State() const { return state_; }
    // Image coordinates.
    const Rect& Selection() const { return selection_; }
    const Rect& SavedSelection() const { return saved_selection_; }
    const Rect& SourceArea() const { return source_area_; }
    // None before the first copy.
    const Bitmap* FloatingCopy() const { return floating_copy_.get(); }
    const Bitmap* FloatingPicture() const { return floating_picture_.get(); }
    // 1 or -2: how the floating picture is drawn.
    int32_t PictureFactor() const { return picture_factor_; }
    // 1 unscaled, else the factor of the last step.
    int32_t ScaleLevel() const { return scale_level_; }
    bool JustPlaced() const { return just_placed_; }

private:
    // Rows reversed (flip) or columns (mirror).
    Rect Reflect(const ToolContext& context, bool flip);
    // States 3, 6 and 7: the floating picture at its size or half of it.
    Rect ScalePicture(const ToolContext& context, int32_t factor);
    // The overlay: the source area in the background colour, and the working
    // image's pixels of the source area at the selection.
    void ShowLifted(const ToolContext& context) const;
    // The floating copy (state 2) or picture at the selection.
    void DrawFloating(const ToolContext& context) const;
    void DrawMarquee(EaselDocumentBase& document, Bitmap& target) const;
    // Renders the area, then the marquee; answers the area.
    Rect RenderArea(const ToolContext& context, const Rect& area) const;
    // The same, the area becoming the overlay extent first.
    Rect ShowArea(const ToolContext& context, const Rect& area) const;

    SelectionState state_ = SelectionState::kMarquee;
    bool button_down_ = false;
    Rect selection_;
    // The selection at the last mouse down or operation, for undo.
    Rect saved_selection_;
    // Where the selected pixels lie in the working image.
    Rect source_area_;
    Point anchor_;
    Point press_point_;
    std::unique_ptr<MemoryBitmap> floating_copy_;
    // Shared with the clip-art tool, so that no order of events can leave it
    // dangling.
    std::shared_ptr<const Bitmap> floating_picture_;
    int32_t picture_factor_ = 1;
    int32_t scale_level_ = 1;
    // Set by paste and placement, cleared by any drag: an undo then takes
    // the placement away whole.
    bool just_placed_ = false;
};

}  // namespace vardo
