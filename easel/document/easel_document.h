#pragma once
// One drawing: a product of an easel code with one image a face (the pages
// of a card, say), all of the page size, and the overlay over the current
// face. The current face is the canvas's working image. A drawing made from
// a template also keeps the template's pictures (kept images, placed art
// and a second-page picture), which a drawing file carries along.

#include <cstdint>
#include <memory>
#include <vector>

#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_tool_host.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

// A picture placed on the drawing, with its top-left corner.
struct PlacedPicture {
    std::unique_ptr<MemoryBitmap> picture;
    Point at;
};

// What a drawing file holds, as read: the drawing's own settings, its faces
// (at least one, all raw images of one size: the reader sees to it) and the
// template's pictures.
struct DrawingContents {
    int32_t easel_class = 0;
    int32_t easel_code = 0;
    Ruling ruling = Ruling::kNone;
    String banner_text;
    BannerAttributes banner;
    int16_t banner_page_count = 0;
    std::vector<std::unique_ptr<MemoryBitmap>> faces;
    std::vector<std::unique_ptr<MemoryBitmap>> kept_images;
    std::vector<PlacedPicture> placed_art;
    // None when the drawing has no second page.
    std::unique_ptr<MemoryBitmap> second_page;
};

class EaselDocument final : public EaselDocumentBase {
public:
    // A new drawing: the faces all in the drawing settings' background
    // colour (one face when fewer than one are asked for: a drawing needs
    // face 0), an empty overlay, face 0 current.
    EaselDocument(EaselToolHost& tools, int32_t easel_class, int32_t easel_code, Size page_size,
                  int32_t face_count, Ruling ruling);
    // A drawing as a file held it: its faces, an empty overlay of their
    // size, face 0 current.
    EaselDocument(EaselToolHost& tools, DrawingContents contents);
    // The current tool finishes first, so that it holds nothing of this
    // drawing; it is shown nowhere, and the canvas keeps what it showed last.
    ~EaselDocument() override;

    Size PageSize() const { return page_size_; }
    int32_t FaceCount() const { return static_cast<int32_t>(faces_.size()); }
    // The caller keeps the index below FaceCount().
    const Bitmap& Face(int32_t index) const { return *faces_[static_cast<size_t>(index)]; }
    int32_t GetFace() const { return current_face_; }
    // Commits the overlay into the current face, discards it, finishes the
    // tool, then makes the face current and repaints the target. False, and
    // nothing changed, for an index that is negative or not below the count.
    bool SetFace(int32_t face, Bitmap& target);

    MemoryBitmap& Overlay() { return overlay_; }
    // A copy of the current face with what is pending merged in, for a save
    // or a print that takes the pending drawing while the tool at work and
    // undo go on with it as before.
    void CopyCurrentFaceWithPending(MemoryBitmap& copy) const;

    // The template's pictures, kept with the drawing and saved with it.
    const std::vector<std::unique_ptr<MemoryBitmap>>& KeptImages() const { return kept_images_; }
    const std::vector<PlacedPicture>& PlacedArt() const { return placed_art_; }
    // None when the drawing has no second page.
    const MemoryBitmap* SecondPagePicture() const { return second_page_.get(); }

    // A banner prints on 3, 5, 7 or 9 pages; any other count changes nothing.
    void SetBannerPageCount(int32_t count);

    // The print page composed last, as printing it needs it.
    struct PrintState {
        int16_t composed_page = -1;  // -1 for none
        int32_t portrait_flag = 0;   // 1 portrait, 0 landscape
    };
    PrintState& Printing() { return printing_; }
    const PrintState& Printing() const { return printing_; }

private:
    void StartOnFaceZero();

    Size page_size_;
    std::vector<std::unique_ptr<MemoryBitmap>> faces_;
    MemoryBitmap overlay_;
    std::vector<std::unique_ptr<MemoryBitmap>> kept_images_;
    std::vector<PlacedPicture> placed_art_;
    std::unique_ptr<MemoryBitmap> second_page_;
    int32_t current_face_ = 0;
    PrintState printing_;
};

}  // namespace vardo
