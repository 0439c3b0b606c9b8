/*
 * Lists a category's files by name and keeps one page of their pictures in memory. Placing and
 * drawing both get a picture through the same lookup, which replaces the page when the wanted file
 * is not on it. The file indices refer to the current list of names, so choosing a category renews
 * the names before it loads a page. Pictures are shared, so one handed out outlives its page.
 */
#include "easel/clip_art/clip_art_tool.h"

#include <algorithm>
#include <span>
#include <utility>

#include "easel/folders/directory_listing.h"
#include "easel/folders/easel_folders.h"
#include "easel/selection/selection_tool.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/easel_tool_host.h"
#include "easel/surface/zoom_blit.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/pixel_views.h"

namespace vardo {
namespace {

bool IsDrawFactor(int32_t factor) {
    return factor == -4 || factor == -2 || factor == 1 || factor == 2 || factor == 4;
}

}  // namespace

void ClipArtTool::Open(int32_t category, int32_t page_size) {
    // The size must be set before the category, whose first page is loaded with it. At 0 no page
    // holds anything and every lookup fails.
    page_size_ = std::max(page_size, 0);
    LoadCategory(category);
}

void ClipArtTool::LoadCategory(int32_t category) {
    category_ = category;
    // The listing appends: the names of the category before go first.
    names_.clear();
    const std::string folder = ClipArtFolder(data_root_, category);
    if (!folder.empty()) ListDirectory(folder, names_);
    LoadPage(0);
}

void ClipArtTool::Close() { loaded_.clear(); }

void ClipArtTool::LoadPage(int32_t first) {
    loaded_.clear();
    const std::string folder = ClipArtFolder(data_root_, category_);
    // With 15 names and a page size of 8, a page from 10 covers files 10 to 14. The sum is 64-bit,
    // so a huge page size cannot overflow it.
    const int64_t end = std::min<int64_t>(int64_t{first} + page_size_, Count());
    for (int64_t file = first; file < end; ++file) {
        ArtPicture picture = ReadArtPicture(folder, names_[static_cast<size_t>(file)]);
        // Unreadable files leave gaps, so a picture's position in the list does not give its file
        // index and the index is stored with it.
        if (picture != nullptr) loaded_.push_back({static_cast<int32_t>(file), std::move(picture)});
    }
}

ArtPicture ClipArtTool::Lookup(int32_t index) {
    if (index < 0 || index >= Count()) return nullptr;
    const auto from = [index](const Loaded& loaded) { return loaded.file == index; };
    auto found = std::find_if(loaded_.begin(), loaded_.end(), from);
    if (found == loaded_.end()) {
        LoadPage(index);
        // A file that does not read is not on its page either.
        found = std::find_if(loaded_.begin(), loaded_.end(), from);
        if (found == loaded_.end()) return nullptr;
    }
    return found->picture;
}

std::vector<int32_t> ClipArtTool::LoadedFiles() const {
    std::vector<int32_t> files;
    for (const Loaded& loaded : loaded_) files.push_back(loaded.file);
    return files;
}

Rect ClipArtTool::Place(const ToolContext& context, EaselToolHost& tools, SelectionTool& selection, int32_t index) {
    ArtPicture picture = Lookup(index);
    if (picture == nullptr) return Rect();
    // Copied before the move below, so this tool and the selection tool share the picture.
    chosen_ = picture;
    selection.SetFloatingPicture(std::move(picture));
    tools.SelectTool(context, static_cast<int32_t>(ToolCode::kSelection));
    return selection.PlacePicture(context, category_ != kBorderCategory);
}

Rect ClipArtTool::Draw(Bitmap& canvas, Point point, int32_t index, int32_t factor) {
    if (!IsDrawFactor(factor)) return Rect();
    const ArtPicture picture = Lookup(index);
    if (picture == nullptr) return Rect();
    const PictureSource source = PictureSource::Of(*picture);
    const PixelTarget target = PixelTarget::Of(canvas);
    const Rect whole(0, 0, picture->Width(), picture->Height());
    if (factor == 1) {
        // The clip is the picture's own area at the point.
        const Rect clip(point, whole.Extent());
        CopyKeyedClipped(target, point, source, std::span<const Rect>(&clip, 1), 0);
    } else {
        ZoomBlitKeyed(source, target, whole, point, factor, CurrentEaselSettings().background_colour, 0);
    }
    // A 100 by 50 picture at (10, 20) answers (9, 19) with size 102 by 52, also when a zoom
    // covered more or less.
    return Rect(WrappingDifference(point.x, 1), WrappingDifference(point.y, 1), whole.width + 2, whole.height + 2);
}

}  // namespace vardo
