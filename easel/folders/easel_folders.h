#pragma once
// The easel's folders. Everything the easel keeps or reads lies below its
// data root: the users' list and folders, and the folders that come with
// the title (quick-start drawings a product family, clip art by category,
// stamps, ideas a product family). Paths are Windows paths below the root,
// resolved by the path layer: backslashes, names without regard to case.
//
// Without a data root every folder and path is empty, which opens, lists
// and creates nothing: nothing is looked for in the working folder.

#include <cstdint>
#include <string>
#include <string_view>

namespace vardo {

// The install folder the title framework knows (the install prefix, else
// the data folder that the data location found); empty when neither is set.
std::string EaselDataRoot();

// The name joined onto the root's folder; empty without a root.
std::string EaselPath(std::string_view root, std::string_view name);

// The folder of an easel class 1..7 ("cards", "banners", "statnry",
// "posters", "awards", "stickers", "decoratn"); empty for any other class.
std::string_view EaselClassFolder(int32_t easel_class);
// The folder of a clip-art category 0..9 ("animals" ... "dinosaur"); empty
// for any other category.
std::string_view ClipArtCategoryFolder(int32_t category);

// root\qstart\<class folder>; the class folder left out for a class outside 1..7.
std::string QuickStartFolder(std::string_view root, int32_t easel_class);
// root\clipart\<category folder>; the category folder left out outside 0..9.
std::string ClipArtFolder(std::string_view root, int32_t category);
// root\clipart\stamps.
std::string StampsFolder(std::string_view root);
// root\clipart\ideas\<class folder>; the class folder left out outside 1..7.
std::string IdeasFolder(std::string_view root, int32_t easel_class);

}  // namespace vardo
