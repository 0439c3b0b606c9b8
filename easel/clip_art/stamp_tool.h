#pragma once
// The stamp tool (tool 15): small two-colour stencils stamped where the
// player clicks. The stamps are the pictures of the stamps folder, loaded
// on first use. A stamp pixel of 0 is transparent, 254 takes the
// foreground colour and any other value the current colour.
//
// A stamp is centred on its row stride (its width raised to a multiple of
// 4), and the padding columns are drawn by the same rule: they are
// transparent when they hold 0, as they always do in the files the title
// comes with.

#include <cstdint>
#include <string>
#include <vector>

#include "easel/clip_art/art_pictures.h"
#include "easel/surface/easel_tool.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class StampTool final : public EaselTool {
public:
    // The folder the stamps are read from; none for an empty one.
    explicit StampTool(std::string folder) : folder_(std::move(folder)) {}

    ToolCode Code() const override { return ToolCode::kStamp; }
    // Loads the stamps when none are loaded and commits; then the stamp is
    // drawn into the overlay centred on the point. Without any stamp
    // (an empty or missing folder) nothing is drawn and the answer is empty.
    Rect MouseDown(const ToolContext& context, Point point) override;

    // Reads every picture of the folder, in the listing's order, when none
    // is loaded; files that do not read are left out.
    void Load();
    bool IsLoaded() const { return !stamps_.empty(); }
    int32_t Count() const { return static_cast<int32_t>(stamps_.size()); }
    // The largest width and the largest height of the stamps loaded last.
    Size LargestSize() const { return largest_; }
    // Loads the stamps when none are loaded; an index of a loaded stamp
    // makes it current, any other changes nothing.
    void Select(int32_t index);
    int32_t CurrentIndex() const { return current_index_; }
    // Draws the loaded stamp of the index centred on the point straight into
    // the bitmap (a browsing canvas, not the drawing); answers the area, or
    // empty for an index of no stamp.
    Rect Draw(int32_t index, Bitmap& canvas, Point point) const;
    // Lets the list go; the current stamp stays until another is chosen.
    void Release() { stamps_.clear(); }

private:
    // The stamp the mouse stamps: the current index's while the list is
    // loaded, else the stamp kept from before the release.
    const Bitmap* StampToDraw() const;

    std::string folder_;
    int32_t current_index_ = 0;
    Size largest_;
    ArtPicture current_;
    std::vector<ArtPicture> stamps_;
};

// The stamp's pixels into the image by the stamp rule, centred on the point
// by its row stride; answers the area, one pixel bigger on every side.
Rect DrawStamp(const Bitmap& stamp, Bitmap& image, Point point);

}  // namespace vardo
