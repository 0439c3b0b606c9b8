#pragma once
// The easel's drawing surface, which every drawing derives from: the two
// raw 8-bit images a drawing is made of (the working image, and the
// overlay, where 0 marks an empty pixel and the current tool keeps what it
// has drawn until the next operation commits it), the view onto them (zoom
// 1, 2 or 4 and an origin), and the banner's text and attributes.
//
// It composes the images into the canvas actor's bitmap (the target),
// hands the mouse and key events to the current tool with the point in
// image coordinates, and answers the rectangle that changed in target
// coordinates. Only the last operation can be undone: once committed it is
// part of the working image. Palette entry 0 is never drawn.

#include <cstdint>

#include "easel/surface/easel_tool.h"
#include "easel/surface/easel_tool_host.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// Guide lines drawn over the canvas (never into the images); a value
// outside these draws none.
enum class Ruling : int32_t {
    kNarrow = 0,
    kMedium = 1,
    kWide = 2,  // every second line dashed
    kNone = 3,
};

struct BannerAttributes {
    String font_name = "Arial";
    int16_t font_size = 14;
    bool bold = true;
    bool italic = false;
    bool underline = false;
    uint8_t colour = 254;
};

class EaselDocumentBase {
public:
    // The tools are not owned.
    EaselDocumentBase(int32_t easel_class, int32_t easel_code, EaselToolHost& tools, Ruling ruling);
    virtual ~EaselDocumentBase();
    EaselDocumentBase(const EaselDocumentBase&) = delete;
    EaselDocumentBase& operator=(const EaselDocumentBase&) = delete;

    // A raw image of the size, its stride the width raised to a multiple of
    // 4, in a buffer of its own; the contents are left to the caller. A
    // size whose stride cannot be held (a negative side, or wider than
    // kMaxBitmapWidth) gives an empty image.
    static void AllocateImage(MemoryBitmap& bitmap, Size size);

    // Not owned; the drawing sets both before any event.
    void SetWorkingImage(Bitmap* image) { working_ = image; }
    void SetOverlayImage(Bitmap* image) { overlay_ = image; }
    Bitmap* WorkingImage() const { return working_; }
    Bitmap* OverlayImage() const { return overlay_; }

    int32_t EaselClass() const { return easel_class_; }
    int32_t EaselCode() const { return easel_code_; }
    Ruling GetRuling() const { return ruling_; }

    // Shares the text.
    const String& BannerText() const { return banner_text_; }
    void SetBannerText(const String& text) { banner_text_ = text; }
    const BannerAttributes& GetBannerAttribs() const { return banner_; }
    // The colour's low byte is kept.
    void SetBannerAttribs(const String& font_name, int16_t font_size, bool bold, bool italic, bool underline,
                          int32_t colour);
    int16_t BannerPageCount() const { return banner_page_count_; }

    // ---- Coordinates: events come in target coordinates, tools work in image coordinates. ----
    Point ScreenToImage(Point point) const;
    Point ImageToScreen(Point point) const;
    Rect RectToScreen(const Rect& rect) const;

    // ---- Events: the point and the answer in target coordinates. ----
    // Only when the image point lies within the target's size; elsewhere the
    // tool is not called and the answer is empty.
    Rect MouseEntered(Bitmap& target, Point point);
    Rect MouseDown(Bitmap& target, Point point);
    // The point as it comes.
    Rect MouseExited(Bitmap& target, Point point);
    // The image point first moved into the target's size.
    Rect MouseUp(Bitmap& target, Point point);
    Rect MouseMoved(Bitmap& target, Point point);
    Rect KeyPress(Bitmap& target, int32_t key);
    Rect SetColour(Bitmap& target, int32_t colour, bool glitter);
    // The area the old tool's finish left, already rendered.
    Rect SelectTool(Bitmap& target, int32_t tool_code);
    // The text tool's font, size and style, while it is the current tool;
    // the text being typed is drawn again with them.
    Rect SetTextFont(Bitmap& target, const String& name);
    Rect SetTextSize(Bitmap& target, int16_t size);
    Rect SetTextStyle(Bitmap& target, bool underline, bool italic, bool bold);

    // ---- Drawing ----
    // Composes the image rectangle into the target: the working image, the
    // overlay's non-zero pixels over it, then the guide lines over the whole
    // target. A rectangle of no width or height draws nothing at all.
    void Render(const Rect& rect, Bitmap& target);
    // Renders what the view shows.
    void Refresh(Bitmap& target);
    // Merges the overlay extent's non-zero pixels into the working image and
    // empties the whole overlay; the extent stays as it was.
    void CommitOverlay();
    // The same merge into another image of the working image's size (a copy
    // of it), leaving the drawing as it is.
    void MergeOverlayInto(Bitmap& image) const;
    // Finishes the tool and commits, then fills the overlay with the
    // background colour, so that undo brings the drawing back and the next
    // commit clears the image.
    void Clear(Bitmap& target);
    // Throws the overlay away, and renders the whole image.
    void DiscardOverlay(Bitmap& target);
    // Discards, then tells the tool.
    void Undo(Bitmap& target);

    // ---- The view; each answers the zoom. ----
    // About the point (target coordinates), when the zoom can grow or shrink.
    int32_t ZoomIn(Point point, Bitmap& target);
    int32_t ZoomOut(Point point, Bitmap& target);
    // The point in image coordinates, kept so that the view stays on the image.
    int32_t SetOrigin(Point point, Bitmap& target);
    void ZoomReset(Bitmap& target);
    Point Origin() const { return origin_; }
    int32_t Zoom() const { return zoom_; }

protected:
    // The current tool ends its pending work (FinishReason::kLeft); answers
    // what it answers, in target coordinates.
    Rect FinishTool(Bitmap& target);

    // Kept for the drawing, which prints a banner on that many pages.
    int16_t banner_page_count_ = 0;

private:
    // Calls the current tool with the images, or answers empty without both.
    template <typename Call>
    Rect WithTool(Bitmap& target, Call&& call);
    // The working image's size; none without one.
    Size ImageSize() const;
    // The origin at the new zoom, centred on the image point, kept on the image.
    int32_t ZoomAbout(Point point, int32_t zoom, Bitmap& target);
    void ViewChanged(Bitmap& target);
    void DrawGuideLines(Bitmap& target) const;

    int32_t easel_class_;
    int32_t easel_code_;
    EaselToolHost& tools_;
    Ruling ruling_;
    String banner_text_;
    BannerAttributes banner_;
    Bitmap* working_ = nullptr;
    Bitmap* overlay_ = nullptr;
    Point origin_;
    int32_t zoom_ = 1;
};

}  // namespace vardo
