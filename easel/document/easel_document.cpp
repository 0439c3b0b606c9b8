/*
 * Builds a drawing from blank faces or from a file's contents and switches between its faces. Both
 * constructors end in the same start-up step, which gives the base class pointers to face 0 and
 * the overlay. This object owns both images, so those pointers must follow each change of face,
 * and the tool must finish before the images go.
 */
#include "easel/document/easel_document.h"

#include <span>

#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/pixel_views.h"

namespace vardo {

EaselDocument::EaselDocument(EaselToolHost& tools, int32_t easel_class, int32_t easel_code, Size page_size,
                             int32_t face_count, Ruling ruling)
    : EaselDocumentBase(easel_class, easel_code, tools, ruling), page_size_(page_size) {
    const uint8_t background = CurrentEaselSettings().background_colour;
    // The second condition lets face 0 through even for a count of 0 or less.
    for (int32_t face = 0; face < face_count || face == 0; ++face) {
        auto image = std::make_unique<MemoryBitmap>();
        AllocateImage(*image, page_size);
        FillImage(*image, background);
        faces_.push_back(std::move(image));
    }
    StartOnFaceZero();
}

EaselDocument::EaselDocument(EaselToolHost& tools, DrawingContents contents)
    : EaselDocumentBase(contents.easel_class, contents.easel_code, tools, contents.ruling),
      faces_(std::move(contents.faces)),
      kept_images_(std::move(contents.kept_images)),
      placed_art_(std::move(contents.placed_art)),
      second_page_(std::move(contents.second_page)) {
    SetBannerText(contents.banner_text);
    const BannerAttributes& banner = contents.banner;
    SetBannerAttribs(banner.font_name, banner.font_size, banner.bold, banner.italic, banner.underline, banner.colour);
    // Set directly, so the file's count is kept even when it is not one the setter accepts.
    banner_page_count_ = contents.banner_page_count;
    // A drawing needs face 0, whatever it was given.
    if (faces_.empty()) {
        faces_.push_back(std::make_unique<MemoryBitmap>());
        AllocateImage(*faces_.front(), Size());
    }
    // The overlay takes its size from face 0, which relies on all faces being the same size.
    page_size_ = Size(faces_.front()->Width(), faces_.front()->Height());
    StartOnFaceZero();
}

// Needs at least one face and the page size already set.
void EaselDocument::StartOnFaceZero() {
    AllocateImage(overlay_, page_size_);
    FillImage(overlay_, 0);
    current_face_ = 0;
    SetWorkingImage(faces_.front().get());
    SetOverlayImage(&overlay_);
}

EaselDocument::~EaselDocument() {
    // The body runs before the members are destroyed, so the faces and overlay still exist while
    // the tool finishes.
    MemoryBitmap nowhere;
    FinishTool(nowhere);
}

bool EaselDocument::SetFace(int32_t face, Bitmap& target) {
    if (face < 0 || face >= FaceCount()) return false;
    // The pending drawing belongs to the old face, so it is committed before the working image
    // changes. Choosing the current face again goes through the same steps.
    CommitOverlay();
    DiscardOverlay(target);
    FinishTool(target);
    current_face_ = face;
    SetWorkingImage(faces_[static_cast<size_t>(face)].get());
    Refresh(target);
    return true;
}

void EaselDocument::CopyCurrentFaceWithPending(MemoryBitmap& copy) const {
    const Bitmap& face = Face(current_face_);
    AllocateImage(copy, Size(face.Width(), face.Height()));
    const Rect whole(0, 0, face.Width(), face.Height());
    // The face is copied first and the overlay merged over it, both into the copy, so the face
    // itself stays unchanged.
    CopyRawClipped(PixelTarget::Of(copy), Point(0, 0), PictureSource::Of(face), std::span<const Rect>(&whole, 1));
    MergeOverlayInto(copy);
}

void EaselDocument::SetBannerPageCount(int32_t count) {
    if (count == 3 || count == 5 || count == 7 || count == 9) banner_page_count_ = static_cast<int16_t>(count);
}

}  // namespace vardo
