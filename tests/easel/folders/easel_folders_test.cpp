// The easel's folders: the data root the title framework knows, the folders
// of each class and category below it (found whatever their case on disk),
// and the listing of a folder in the order of its names' bytes.
#include "easel/folders/easel_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "easel/folders/directory_listing.h"
#include "tests/support/easel_data_tree.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using Names = std::vector<std::string>;
using test_support::EaselDataTree;
using test_support::TempRoot;

// The list is taken by value, so a caller's names stay as they were and only the returned copy
// gains the folder's entries. Names passed in are sorted together with what is found.
Names Listed(const std::string& folder, Names names = {}) {
    ListDirectory(folder, names);
    return names;
}

TEST(EaselFoldersTest, TheDataRootIsTheInstallFolderElseTheDataFolder) {
    EXPECT_EQ(EaselDataRoot(), "");
    // An empty root gives an empty folder, not the relative path "qstart\cards" that plain joining
    // would give.
    EXPECT_EQ(QuickStartFolder(EaselDataRoot(), 1), "");
    {
        test_support::ScopedPathPrefixes prefixes("D:\\DATA\\", "C:\\VARDO\\");
        EXPECT_EQ(EaselDataRoot(), "C:\\VARDO\\");
    }
    // The inner block has closed by now, so the first pair of prefixes has gone before this one is
    // set. A null second prefix stands for no install folder, and the answer falls back to the
    // first.
    test_support::ScopedPathPrefixes prefixes("D:\\DATA\\", nullptr);
    EXPECT_EQ(EaselDataRoot(), "D:\\DATA\\");
}

TEST(EaselFoldersTest, EachFolderIsBuiltFromItsClassOrCategoryAndLeavesOutOnesOutsideTheTable) {
    const std::string root = "C:\\VARDO\\";
    // Quick-start classes run from 1 to 7 and clip-art categories from 0 to 9. A number outside
    // its table yields the parent folder: class 8 stops at "qstart", category 10 at "clipart".
    const struct {
        std::string folder;
        std::string expected;
    } cases[] = {
        {QuickStartFolder(root, 1), "C:\\VARDO\\qstart\\cards"},
        {QuickStartFolder(root, 7), "C:\\VARDO\\qstart\\decoratn"},
        {QuickStartFolder(root, 0), "C:\\VARDO\\qstart"},
        {QuickStartFolder(root, 8), "C:\\VARDO\\qstart"},
        {ClipArtFolder(root, 0), "C:\\VARDO\\clipart\\animals"},
        {ClipArtFolder(root, 7), "C:\\VARDO\\clipart\\transpor"},
        {ClipArtFolder(root, 9), "C:\\VARDO\\clipart\\dinosaur"},
        {ClipArtFolder(root, 10), "C:\\VARDO\\clipart"},
        {ClipArtFolder(root, -1), "C:\\VARDO\\clipart"},
        {StampsFolder(root), "C:\\VARDO\\clipart\\stamps"},
        {IdeasFolder(root, 3), "C:\\VARDO\\clipart\\ideas\\statnry"},
        {IdeasFolder(root, 0), "C:\\VARDO\\clipart\\ideas"},
        {StampsFolder(""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.folder, c.expected);
}

TEST(EaselFoldersTest, TheFoldersAreFoundWhateverTheirCaseOnDisk) {
    TempRoot root;
    EaselDataTree(root.Path())
        .File("QStart/CARDS/Cards.IDX", "x")
        .File("ClipArt/Stamps/star.pic", "x")
        .File("ClipArt/IDEAS/Awards/cup.pic", "x");
    // The slash at the end is needed because the root is expected to carry its own separator, as
    // "C:\VARDO\" does above.
    const std::string data_root = root.Path().string() + "/";
    EXPECT_EQ(Listed(QuickStartFolder(data_root, 1)), Names{"Cards.IDX"});
    EXPECT_EQ(Listed(StampsFolder(data_root)), Names{"star.pic"});
    EXPECT_EQ(Listed(IdeasFolder(data_root, 5)), Names{"cup.pic"});
}

TEST(DirectoryListingTest, NamesAreSortedByTheirBytesFilesAndFoldersAlike) {
    TempRoot root;
    EaselDataTree(root.Path()).File("list/b.pic", "").File("list/A.pic", "").Folder("list/C").Folder("empty");
    const std::string list = (root.Path() / "list").string();
    // Bytes decide the order: "A" is 65, "C" is 67 and "b" is 98, so the folder C stands between
    // the two files.
    EXPECT_EQ(Listed(list), (Names{"A.pic", "C", "b.pic"}));
    EXPECT_EQ(Listed((root.Path() / "empty").string()), Names{});
    EXPECT_EQ(Listed((root.Path() / "missing").string()), Names{});
    EXPECT_EQ(Listed(""), Names{});
    // What the list held is kept, and sorted with the rest.
    EXPECT_EQ(Listed(list, {"a", "Z"}), (Names{"A.pic", "C", "Z", "a", "b.pic"}));
    // Even when nothing can be listed, the names already held are sorted.
    EXPECT_EQ(Listed((root.Path() / "missing").string(), {"b", "a"}), (Names{"a", "b"}));
}

// Accented letters depend on the unsigned comparison: \xE9 is 233 and follows "z" at 122, while as
// a signed char it would be -23 and come first. The answers are compared as exactly -1, 0 or 1,
// not just by sign.
TEST(DirectoryListingTest, TheOrderIsTheBytesUnsignedWithAPrefixFirst) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"A", "a", -1}, {"Z", "a", -1}, {"a", "a", 0}, {"ab", "abc", -1}, {"", "a", -1},
        {"z", "\xE9", -1}, {"\x7F", "\x80", -1}, {"b", "a", 1}, {"abc", "ab", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(CompareNamesByBytes(c.a, c.b), c.order);
    }
}

}  // namespace
}  // namespace vardo
