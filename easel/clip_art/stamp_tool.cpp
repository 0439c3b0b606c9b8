/*
 * Loads a folder of stamps and draws them in the drawing's colours, either into the overlay on a
 * click or straight into a given bitmap. A click first makes sure the list is loaded and commits
 * the pending overlay, then draws the current stamp. The current stamp is held apart from the
 * list, so releasing the list does not free it.
 */
#include "easel/clip_art/stamp_tool.h"

#include <algorithm>

#include "easel/folders/directory_listing.h"
#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"

namespace vardo {
namespace {

constexpr uint8_t kForegroundStampPixel = 254;

}  // namespace

Rect DrawStamp(const Bitmap& stamp, Bitmap& image, Point point) {
    const int32_t height = std::max(stamp.Height(), 0);
    // A stamp 5 wide has 8 columns, so its left edge lies 4 left of the point.
    const int32_t columns = RowStride(std::max(stamp.Width(), 0));
    const int64_t left = int64_t{point.x} - columns / 2;
    const int64_t top = int64_t{point.y} - height / 2;
    const EaselSettings& settings = CurrentEaselSettings();
    const ImagePixels pixels(image);
    // Only the rows and columns that land in the image.
    const int64_t first_row = std::max<int64_t>(0, -top);
    // With an image 100 high and top at 95, a stamp of 10 rows draws rows 0 to 4. A stamp wholly
    // outside gives an end at or below the first row or column, and the loops do not run.
    const int64_t end_row = std::min<int64_t>(height, pixels.Height() - top);
    const int64_t first_column = std::max<int64_t>(0, -left);
    const int64_t end_column = std::min<int64_t>(columns, pixels.Width() - left);
    for (int64_t row = first_row; row < end_row; ++row) {
        uint8_t* line = pixels.Row(static_cast<int32_t>(top + row));
        for (int64_t column = first_column; column < end_column; ++column) {
            const uint8_t pixel = ArtPixelAt(stamp, static_cast<int32_t>(column), static_cast<int32_t>(row));
            if (pixel == 0) continue;
            line[left + column] = pixel == kForegroundStampPixel ? settings.foreground_colour : settings.current_colour;
        }
    }
    // The area is that of the whole stamp, not cut to the image.
    return Rect(Low32Bits(left - 1), Low32Bits(top - 1), columns + 2, height + 2);
}

void StampTool::Load() {
    // A folder that gave no stamps still counts as not loaded, so it is listed again on the next
    // call.
    if (IsLoaded()) return;
    std::vector<std::string> names;
    if (!folder_.empty()) ListDirectory(folder_, names);
    largest_ = Size();
    for (const std::string& name : names) {
        ArtPicture stamp = ReadArtPicture(folder_, name);
        if (stamp == nullptr) continue;
        largest_.width = std::max(largest_.width, stamp->Width());
        largest_.height = std::max(largest_.height, stamp->Height());
        stamps_.push_back(std::move(stamp));
    }
}

void StampTool::Select(int32_t index) {
    Load();
    if (index < 0 || index >= Count()) return;
    current_index_ = index;
    current_ = stamps_[static_cast<size_t>(index)];
}

// The index starts at 0, so the first stamp is drawn when none was selected. Since a click loads
// first, it falls back to the kept stamp only when the reloaded list has none at the current
// index.
const Bitmap* StampTool::StampToDraw() const {
    if (IsLoaded()) {
        if (current_index_ >= 0 && current_index_ < Count()) return stamps_[static_cast<size_t>(current_index_)].get();
    }
    return current_.get();
}

Rect StampTool::MouseDown(const ToolContext& context, Point point) {
    Load();
    // The commit comes before drawing, so the overlay's earlier content is not mixed with the new
    // stamp.
    context.document.CommitOverlay();
    const Bitmap* stamp = StampToDraw();
    if (stamp == nullptr) return Rect();
    return ShowOverlayArea(context, DrawStamp(*stamp, context.overlay, point));
}

Rect StampTool::Draw(int32_t index, Bitmap& canvas, Point point) const {
    // Nothing is loaded here: before loading or after a release, each index answers empty.
    if (index < 0 || index >= Count()) return Rect();
    return DrawStamp(*stamps_[static_cast<size_t>(index)], canvas, point);
}

}  // namespace vardo
