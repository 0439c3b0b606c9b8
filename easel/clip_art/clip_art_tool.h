#pragma once
// The clip-art tool (tool 12): browses the pictures of one clip-art
// category, which are loaded a page at a time, and places a chosen one on
// the drawing as the selection tool's floating picture. It takes no mouse
// or key events of its own.
//
// The index map says which file each loaded picture came from; asking for
// a picture of another file loads the page that begins with it.

#include <cstdint>
#include <string>
#include <vector>

#include "easel/clip_art/art_pictures.h"
#include "easel/surface/easel_tool.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class EaselToolHost;
class SelectionTool;

class ClipArtTool final : public EaselTool {
public:
    // Every clip-art picture is offered at this size, whatever its own.
    static constexpr Size kPictureLimit{288, 288};
    // The borders: placed where they belong, never left floating.
    static constexpr int32_t kBorderCategory = 2;
    static constexpr int32_t kNoCategory = 10;

    // The data root the clip-art folders lie below.
    explicit ClipArtTool(std::string data_root) : data_root_(std::move(data_root)) {}

    ToolCode Code() const override { return ToolCode::kClipArt; }

    // The page size (none below 0), then the category.
    void Open(int32_t category, int32_t page_size);
    // Lists the category's folder and loads its first page.
    void LoadCategory(int32_t category);
    int32_t Category() const { return category_; }
    int32_t Count() const { return static_cast<int32_t>(names_.size()); }
    Size PictureSize() const { return kPictureLimit; }
    // Lets the loaded pictures go.
    void Close();

    // Hands the picture of the index to the selection tool as its floating
    // picture, makes the selection tool current through the host (which
    // finishes this tool) and places the picture at the top left: floating,
    // so that it can be dragged, except for a border, which is simply drawn.
    // Answers what the placing drew, in image coordinates. When no picture
    // reads for the index nothing happens, this tool stays current and the
    // answer is empty.
    Rect Place(const ToolContext& context, EaselToolHost& tools, SelectionTool& selection, int32_t index);
    // Draws the picture of the index into the bitmap at the point, pixels of
    // colour 0 left out: as it is for factor 1, else enlarged or shrunk by
    // the factor (2, 4, -2 or -4). Answers the picture's unscaled area at the
    // point, one pixel bigger on every side, whatever the factor; empty for
    // any other factor or an index of no picture, which draw nothing.
    Rect Draw(Bitmap& canvas, Point point, int32_t index, int32_t factor);

    // The files of the loaded pictures, in the order loaded.
    std::vector<int32_t> LoadedFiles() const;
    const Bitmap* Chosen() const { return chosen_.get(); }

private:
    struct Loaded {
        int32_t file = 0;
        ArtPicture picture;
    };

    // The picture of the file index, loading the page from it when none of
    // the loaded pictures came from that file; none when it does not read.
    ArtPicture Lookup(int32_t index);
    // Lets the loaded pictures go and reads the files of the page from `first`.
    void LoadPage(int32_t first);

    std::string data_root_;
    int32_t page_size_ = 0;
    int32_t category_ = kNoCategory;
    std::vector<std::string> names_;
    std::vector<Loaded> loaded_;
    ArtPicture chosen_;
};

}  // namespace vardo
