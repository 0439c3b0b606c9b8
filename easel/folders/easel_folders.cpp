/*
 * Builds the easel's folder paths by joining a fixed folder name onto the data root and then,
 * where a code has one, a sub-folder looked up in a table. An empty root comes through each step
 * as an empty string, and an unknown class or category as an empty sub-folder, so the public
 * folder functions need no checks of their own.
 */
#include "easel/folders/easel_folders.h"

#include <array>

#include "platform/paths.h"
#include "title/records/title_folders.h"

namespace vardo {
namespace {

// Indexed by the class minus one, so the order is the class numbering: class 1 gives "cards",
// class 7 "decoratn".
constexpr std::array<std::string_view, 7> kClassFolders = {"cards",   "banners",  "statnry", "posters",
                                                           "awards",  "stickers", "decoratn"};
constexpr std::array<std::string_view, 10> kCategoryFolders = {"animals",  "sports", "borders",  "food",
                                                               "holidays", "nature", "people",   "transpor",
                                                               "scrapbox", "dinosaur"};

// The folder with the sub-folder joined on, when there is one.
std::string WithSubFolder(std::string folder, std::string_view sub_folder) {
    // An empty folder stays empty, so a missing root cannot turn into a path made of the
    // sub-folder alone.
    if (folder.empty() || sub_folder.empty()) return folder;
    return platform::JoinPath(folder, sub_folder);
}

}  // namespace

std::string EaselDataRoot() { return InstallFolder(); }

std::string EaselPath(std::string_view root, std::string_view name) {
    if (root.empty()) return std::string();
    return platform::JoinPath(root, name);
}

std::string_view EaselClassFolder(int32_t easel_class) {
    // Checked before the subtraction and the cast, where class 0 would wrap to a huge index.
    if (easel_class < 1 || easel_class > static_cast<int32_t>(kClassFolders.size())) return {};
    return kClassFolders[static_cast<size_t>(easel_class - 1)];
}

std::string_view ClipArtCategoryFolder(int32_t category) {
    if (category < 0 || category >= static_cast<int32_t>(kCategoryFolders.size())) return {};
    return kCategoryFolders[static_cast<size_t>(category)];
}

std::string QuickStartFolder(std::string_view root, int32_t easel_class) {
    return WithSubFolder(EaselPath(root, "qstart"), EaselClassFolder(easel_class));
}

std::string ClipArtFolder(std::string_view root, int32_t category) {
    return WithSubFolder(EaselPath(root, "clipart"), ClipArtCategoryFolder(category));
}

std::string StampsFolder(std::string_view root) { return WithSubFolder(EaselPath(root, "clipart"), "stamps"); }

std::string IdeasFolder(std::string_view root, int32_t easel_class) {
    return WithSubFolder(WithSubFolder(EaselPath(root, "clipart"), "ideas"), EaselClassFolder(easel_class));
}

}  // namespace vardo
