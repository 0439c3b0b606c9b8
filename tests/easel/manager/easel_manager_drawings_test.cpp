// The manager's drawings on disk: the users' list read when it is built,
// a drawing file opened as the current drawing only at the canvas's size,
// and the catalogue's drawings it opens and saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "easel/manager/easel_manager.h"
#include "easel/surface/easel_settings.h"
#include "tests/easel/drawing_fixtures.h"
#include "tests/support/easel_index_text.h"
#include "tests/support/geometry_printers.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using Names = std::vector<std::string>;
using test_support::TempRoot;

constexpr Size kPage(test_support::kSampleWidth, test_support::kSampleHeight);

class EaselManagerDrawingsTest : public ::testing::Test {
protected:
    EaselManagerDrawingsTest() { CurrentEaselSettings() = EaselSettings{}; }
    ~EaselManagerDrawingsTest() override { CurrentEaselSettings() = EaselSettings{}; }

    void Write(const char* name, const std::string& contents) { root_.Write(name, contents); }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        root_.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string Path(const char* name) const { return (root_.Path() / name).string(); }

    TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{(root_.Path().string() + "/").c_str(), nullptr};
};

TEST_F(EaselManagerDrawingsTest, TheUsersListIsReadWhenTheManagerIsBuilt) {
    Write("users.idx", test_support::UsersIdxText(2, {{"Ann", "usr00000"}, {"Bo", "usr00001"}}, {"\n", " ", 1}));
    const EaselManager manager;
    EXPECT_EQ(manager.Catalogue().ListUsers(), (Names{"Ann", "Bo"}));
    EXPECT_EQ(manager.Catalogue().DataRoot(), root_.Path().string() + "/");
}

TEST_F(EaselManagerDrawingsTest, ADrawingFileOpensOnlyAtThePageSizeAndARefusalLeavesNoDrawing) {
    Write("card.esl", test_support::SampleDrawingFile().Bytes());
    EaselManager manager;
    ASSERT_TRUE(manager.OpenDocumentFile(7, 8, kPage, Path("card.esl")));
    ASSERT_NE(manager.Document(), nullptr);
    EXPECT_EQ(manager.Document()->EaselCode(), 5);
    EXPECT_EQ(manager.Document()->FaceCount(), 2);
    EXPECT_EQ(CurrentEaselSettings().background_colour, 7);
    EXPECT_EQ(CurrentEaselSettings().foreground_colour, 8);

    // The drawing open before goes, and the settings stay as they were.
    for (const Size size : {Size(kPage.width, kPage.height + 1), Size(kPage.width - 1, kPage.height), Size()}) {
        SCOPED_TRACE(testing::PrintToString(size));
        manager.OpenNewDocument(7, 8, kPage, 0, 0, 1, Ruling::kNone);
        EXPECT_FALSE(manager.OpenDocumentFile(1, 2, size, Path("card.esl")));
        EXPECT_EQ(manager.Document(), nullptr);
        EXPECT_EQ(CurrentEaselSettings().background_colour, 7);
    }
    EXPECT_FALSE(manager.OpenDocumentFile(1, 2, kPage, Path("missing.esl")));
    EXPECT_EQ(manager.Document(), nullptr);
}

TEST_F(EaselManagerDrawingsTest, TheUsersDrawingsOpenAndSaveThroughTheCatalogue) {
    EaselManager manager;
    EXPECT_EQ(manager.SaveUserArt("Ann", "Card"), 0) << "no drawing";
    manager.Catalogue().AddUser("Ann");
    manager.OpenNewDocument(7, 8, kPage, 1, 5, 2, Ruling::kNone);
    EXPECT_EQ(manager.SaveUserArt("Ann", "Card"), 1);
    EXPECT_TRUE(manager.OpenUserArt(7, 8, kPage, "Ann", "Card"));
    ASSERT_NE(manager.Document(), nullptr);
    EXPECT_EQ(manager.Document()->FaceCount(), 2);

    // An art name the catalogue does not know changes nothing at all.
    const EaselDocument* open = manager.Document();
    EXPECT_FALSE(manager.OpenUserArt(7, 8, kPage, "Ann", "Moon"));
    EXPECT_FALSE(manager.OpenQuickStart(7, 8, kPage, 1, "Moon"));
    EXPECT_EQ(manager.Document(), open);

    // One the index names but which is gone: no drawing, and the run goes on.
    std::filesystem::remove(root_.Path() / "usr00000" / "00000000.esl");
    EXPECT_FALSE(manager.OpenUserArt(7, 8, kPage, "Ann", "Card"));
    EXPECT_EQ(manager.Document(), nullptr);
}

}  // namespace
}  // namespace vardo
