#pragma once
// An easel data root in a folder of a test's own: the quick-start folders
// of the product families (qstart/<class>), the clip-art folders of the
// categories (clipart/<category>), the stamps (clipart/stamps) and the
// ideas (clipart/ideas/<class>), each file written as given, its folders
// made as needed. The folder names are the easel's ("cards", "animals"
// ...); any other spelling a test gives is written as it is.
//
//   EaselDataTree(root.Path())
//       .QuickStart("cards", "cards.idx", QuickStartIdxText({{"Birthday", "bday.esl"}}))
//       .QuickStart("cards", "bday.esl", drawing.Bytes())
//       .Stamp("star.pic", RawPictureFile(star, 8));

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::test_support {

class EaselDataTree {
public:
    explicit EaselDataTree(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path QuickStartFolder(std::string_view class_folder) const;

    EaselDataTree& QuickStart(std::string_view class_folder, std::string_view name, std::string_view contents);
    EaselDataTree& QuickStart(std::string_view class_folder, std::string_view name, const std::vector<uint8_t>& bytes);
    EaselDataTree& ClipArt(std::string_view category_folder, std::string_view name, const std::vector<uint8_t>& bytes);
    EaselDataTree& Stamp(std::string_view name, const std::vector<uint8_t>& bytes);
    EaselDataTree& Idea(std::string_view class_folder, std::string_view name, const std::vector<uint8_t>& bytes);
    // Any file below the root, and an empty folder.
    EaselDataTree& File(const std::filesystem::path& relative, std::string_view contents);
    EaselDataTree& Folder(const std::filesystem::path& relative);

private:
    std::filesystem::path root_;
};

}  // namespace vardo::test_support
