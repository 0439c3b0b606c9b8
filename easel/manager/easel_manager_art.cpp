// The manager's ready-made pictures: the stamps and the clip art, reached
// while their tool is current, and the ideas of each easel class.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "easel/clip_art/art_pictures.h"
#include "easel/clip_art/clip_art_tool.h"
#include "easel/clip_art/stamp_tool.h"
#include "easel/folders/directory_listing.h"
#include "easel/folders/easel_folders.h"
#include "easel/manager/easel_manager.h"
#include "easel/selection/selection_tool.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/pixel_views.h"

namespace vardo {

// The guard for the stamp calls below: a null answer makes them do nothing or give an empty
// result. Comparing with the current tool converts the pointer to its base class, which needs the
// full StampTool type; the manager's header only declares that class, so this body cannot move
// there.
StampTool* EaselManager::CurrentStamp() const {
    return stamp_ != nullptr && current_ == stamp_ ? stamp_ : nullptr;
}

ClipArtTool* EaselManager::CurrentClipArt() const {
    return clip_art_ != nullptr && current_ == clip_art_ ? clip_art_ : nullptr;
}

// ---- Stamps ----

void EaselManager::LoadStamps() {
    if (StampTool* stamp = CurrentStamp()) stamp->Load();
}

int32_t EaselManager::StampCount() const {
    const StampTool* stamp = CurrentStamp();
    return stamp != nullptr ? stamp->Count() : 0;
}

Size EaselManager::StampSize() const {
    const StampTool* stamp = CurrentStamp();
    return stamp != nullptr ? stamp->LargestSize() : Size();
}

void EaselManager::SelectStamp(int32_t index) {
    if (StampTool* stamp = CurrentStamp()) stamp->Select(index);
}

void EaselManager::ReleaseStamps() {
    if (StampTool* stamp = CurrentStamp()) stamp->Release();
}

Rect EaselManager::DrawStamp(int32_t index, Bitmap& canvas, Point point) const {
    const StampTool* stamp = CurrentStamp();
    return stamp != nullptr ? stamp->Draw(index, canvas, point) : Rect();
}

// ---- Clip art ----

void EaselManager::SetClipArtCache(int32_t category, int32_t cache_count) {
    if (ClipArtTool* clip_art = CurrentClipArt()) clip_art->Open(category, cache_count);
}

int32_t EaselManager::ClipArtCount() const {
    const ClipArtTool* clip_art = CurrentClipArt();
    return clip_art != nullptr ? clip_art->Count() : 0;
}

Size EaselManager::ClipArtSize() const {
    const ClipArtTool* clip_art = CurrentClipArt();
    return clip_art != nullptr ? clip_art->PictureSize() : Size();
}

void EaselManager::SetClipArtCategory(int32_t category) {
    if (ClipArtTool* clip_art = CurrentClipArt()) clip_art->LoadCategory(category);
}

Rect EaselManager::SelectClipArt(int32_t index, EaselDocumentBase& document, Bitmap& target) {
    ClipArtTool* clip_art = CurrentClipArt();
    Bitmap* working = document.WorkingImage();
    Bitmap* overlay = document.OverlayImage();
    // Everything is checked before the context is made, because the context takes the two images
    // by dereferencing their pointers.
    if (clip_art == nullptr || selection_ == nullptr || working == nullptr || overlay == nullptr) return Rect();
    const ToolContext context{document, target, *working, *overlay};
    // The manager goes along as the tool host, through which the selection tool can be made
    // current. Once that has happened, the other clip-art calls do nothing until the clip-art tool
    // is selected again.
    return document.RectToScreen(clip_art->Place(context, *this, *selection_, index));
}

void EaselManager::ReleaseClipArt() {
    if (ClipArtTool* clip_art = CurrentClipArt()) clip_art->Close();
}

Rect EaselManager::DrawClipArt(int32_t index, Bitmap& canvas, Point point, int32_t factor) {
    ClipArtTool* clip_art = CurrentClipArt();
    return clip_art != nullptr ? clip_art->Draw(canvas, point, index, factor) : Rect();
}

// ---- Ideas ----

int32_t EaselManager::IdeaCount(int32_t easel_class) const {
    if (easel_class < 0 || easel_class >= kEaselClassCount) return 0;
    std::vector<std::string> names;
    // Class 0 has no folder name, so its path stops at the ideas folder itself and the count is of
    // that folder's entries.
    const std::string folder = IdeasFolder(catalogue_.DataRoot(), easel_class);
    if (!folder.empty()) ListDirectory(folder, names);
    return static_cast<int32_t>(names.size());
}

Rect EaselManager::DrawIdea(int32_t easel_class, Bitmap& canvas, Point point) {
    // Serves as both the answer and the clip area. Negative sizes are raised to 0 so that the
    // rectangle cannot turn inside out.
    const Rect whole(0, 0, std::max(canvas.Width(), 0), std::max(canvas.Height(), 0));
    if (easel_class < 0 || easel_class >= kEaselClassCount) return whole;
    std::vector<std::string> names;
    const std::string folder = IdeasFolder(catalogue_.DataRoot(), easel_class);
    if (!folder.empty()) ListDirectory(folder, names);
    uint16_t& index = idea_indexes_[static_cast<size_t>(easel_class)];
    // The index moves on before the names are looked at, so it also counts calls that draw
    // nothing, and as a 16-bit value it goes from 65535 back to 0. With three names, indexes 0, 1
    // and 2 draw their own picture, while 3, 4 and later ones draw the first again: the pictures
    // do not cycle.
    const uint16_t shown = index++;
    if (names.empty()) return whole;
    // Past the last idea the first is drawn, while the index goes on.
    const std::string& name = names[shown < names.size() ? shown : 0];
    // An entry that gives no picture leaves the canvas as it was, though the index has already
    // moved on.
    if (const ArtPicture idea = ReadArtPicture(folder, name)) {
        CopyKeyedClipped(PixelTarget::Of(canvas), point, PictureSource::Of(*idea), std::span<const Rect>(&whole, 1),
                         0);
    }
    return whole;
}

}  // namespace vardo
