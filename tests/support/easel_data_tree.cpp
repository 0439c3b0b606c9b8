/*
 * Writes test files into the easel's folder layout below one root. The named methods only choose a
 * folder and pass the contents on to File, which makes the folders and does the writing. Each
 * returns the tree, so calls chain.
 */
#include "tests/support/easel_data_tree.h"

#include <fstream>

namespace vardo::test_support {
namespace {

// The view borrows the bytes and carries their length, so zero bytes are kept. File finishes
// writing before the vector can go away.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// Only forms the path; the folder exists once a file or Folder call has made it.
std::filesystem::path EaselDataTree::QuickStartFolder(std::string_view class_folder) const {
    return root_ / "qstart" / class_folder;
}

EaselDataTree& EaselDataTree::QuickStart(std::string_view class_folder, std::string_view name,
                                         std::string_view contents) {
    return File(std::filesystem::path("qstart") / class_folder / name, contents);
}

EaselDataTree& EaselDataTree::QuickStart(std::string_view class_folder, std::string_view name,
                                         const std::vector<uint8_t>& bytes) {
    return QuickStart(class_folder, name, AsText(bytes));
}

EaselDataTree& EaselDataTree::ClipArt(std::string_view category_folder, std::string_view name,
                                      const std::vector<uint8_t>& bytes) {
    return File(std::filesystem::path("clipart") / category_folder / name, AsText(bytes));
}

EaselDataTree& EaselDataTree::Stamp(std::string_view name, const std::vector<uint8_t>& bytes) {
    return ClipArt("stamps", name, bytes);
}

EaselDataTree& EaselDataTree::Idea(std::string_view class_folder, std::string_view name,
                                   const std::vector<uint8_t>& bytes) {
    return File(std::filesystem::path("clipart") / "ideas" / class_folder / name, AsText(bytes));
}

// The path must be relative, since joining an absolute one would replace root_. A second call with
// the same path replaces the contents.
EaselDataTree& EaselDataTree::File(const std::filesystem::path& relative, std::string_view contents) {
    const std::filesystem::path full = root_ / relative;
    // An ofstream does not make missing folders, so they come first.
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, so a test can read the file
    // straight after the call.
    std::ofstream(full, std::ios::binary | std::ios::trunc)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return *this;
}

EaselDataTree& EaselDataTree::Folder(const std::filesystem::path& relative) {
    std::filesystem::create_directories(root_ / relative);
    return *this;
}

}  // namespace vardo::test_support
