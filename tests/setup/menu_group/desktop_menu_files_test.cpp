// The title's program groups on the desktop's menu files, in a private
// XDG folder of the test's own.

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop_menu.h"
#include "platform/file_replacement.h"
#include "setup/base/program_start.h"
#include "setup/menu_group/program_group_setup.h"
#include "tests/setup/autorun/autorun_fixture.h"
#include "tests/support/scoped_environment.h"

namespace vardo::setup {
namespace {

// Sends the desktop's folders into the temporary root, so the real menu code writes real files
// there and the tests read them back. The disc, the texts and the install context come from
// AutorunFixture.
class DesktopMenuFilesTest : public AutorunFixture {
protected:
    DesktopMenuFilesTest() {
        // HOME is redirected as well as the two XDG variables, because the XDG defaults lie under
        // HOME; a fallback would otherwise reach the menus of the user running the tests.
        environment_.Set("HOME", (root_.Path() / "home").string());
        environment_.Set("XDG_DATA_HOME", Data().string());
        environment_.Set("XDG_CONFIG_HOME", Config().string());
        InsertDisc();
        // With the boot stream and the help file both on the disc, an install makes three entries:
        // the player, the help file and the uninstaller.
        boot_ = OnDisc("DATA/BOOT.STM").string();
        help_ = OnDisc("Vardo_Speedline.WRI").string();
    }

    fs::path Data() const { return root_.Path() / "xdg/data"; }
    fs::path Config() const { return root_.Path() / "xdg/config"; }
    // Takes the id without its ending: "pellam-vardo_speedline" gives
    // xdg/data/applications/pellam-vardo_speedline.desktop.
    fs::path Entry(const std::string& id) const { return Data() / "applications" / (id + ".desktop"); }
    fs::path Directory(const std::string& id) const { return Data() / "desktop-directories" / (id + ".directory"); }
    // Menu files in applications-merged are merged by the desktop into its applications menu, so
    // the title adds a file of its own and leaves the main menu file alone.
    fs::path Menu(const std::string& id) const {
        return Config() / "menus/applications-merged" / (id + ".menu");
    }
    std::string Player() const { return (InstallFolderOnHost() / "Vardo_Speedline").string(); }

    // Every file under both folders, with its bytes.
    std::map<std::string, std::string> AllFiles() const {
        // Keyed by path, so two snapshots compare equal whatever order the folders are listed in.
        std::map<std::string, std::string> files;
        for (const fs::path& top : {Data(), Config()}) {
            // The iterator throws on a folder that does not exist, and either one may be missing
            // before an install.
            if (!fs::exists(top)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(top)) {
                if (entry.is_regular_file()) files[entry.path().string()] = test_support::TempRoot::Read(entry.path());
            }
        }
        return files;
    }

    test_support::ScopedEnvironment environment_;
    std::string boot_;
    std::string help_;
};

TEST_F(DesktopMenuFilesTest, TheInstallWritesThePublisherMenuHoldingTheTitleMenuWithItsEntries) {
    EXPECT_TRUE(CreateDesktopMenu(Context(), kInstallFolder));

    // The id is the prefix "pellam-" and the item's name in lower case with underscores for
    // blanks: "Vardo Speedline Help File" becomes "pellam-vardo_speedline_help_file". The texts
    // are compared whole, so a change in key order or line ends shows up too.
    EXPECT_EQ(test_support::TempRoot::Read(Entry("pellam-vardo_speedline")),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Vardo Speedline\nExec=" + Player() + " " + boot_ +
                  "\nTryExec=" + Player() + "\nIcon=pellam-vardo_speedline\nTerminal=false\n");
    EXPECT_EQ(test_support::TempRoot::Read(Entry("pellam-vardo_speedline_help_file")),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Vardo Speedline Help File\nExec=xdg-open " + help_ +
                  "\nIcon=help-browser\nTerminal=false\n");
    EXPECT_TRUE(fs::exists(Entry("pellam-uninstall_vardo_speedline")));
    EXPECT_EQ(test_support::TempRoot::Read(Directory("pellam-pellam_interactive")),
              "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=Pellam Interactive\n");
    EXPECT_TRUE(fs::exists(Directory("pellam-vardo_speedline")));

    // The outermost menu must be called Applications, since merging goes by menu name. The
    // publisher's menu holds the title's menu, and the title's menu lists its entries by file name
    // in the order in which they were added.
    EXPECT_EQ(test_support::TempRoot::Read(Menu("pellam-vardo_speedline")),
              "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
              "<Menu>\n"
              "  <Name>Applications</Name>\n"
              "  <Menu>\n"
              "    <Name>Pellam Interactive</Name>\n"
              "    <Directory>pellam-pellam_interactive.directory</Directory>\n"
              "    <Menu>\n"
              "      <Name>Vardo Speedline</Name>\n"
              "      <Directory>pellam-vardo_speedline.directory</Directory>\n"
              "      <Include>\n"
              "        <Filename>pellam-vardo_speedline.desktop</Filename>\n"
              "        <Filename>pellam-vardo_speedline_help_file.desktop</Filename>\n"
              "        <Filename>pellam-uninstall_vardo_speedline.desktop</Filename>\n"
              "      </Include>\n"
              "    </Menu>\n"
              "  </Menu>\n"
              "</Menu>\n");
}

TEST_F(DesktopMenuFilesTest, ASecondInstallLeavesTheSameFilesByteForByte) {
    ASSERT_TRUE(CreateDesktopMenu(Context(), kInstallFolder));
    const std::map<std::string, std::string> first = AllFiles();
    ASSERT_TRUE(CreateDesktopMenu(Context(), kInstallFolder));
    // The maps compare paths as well as bytes, so a duplicate entry or a leftover temporary file
    // fails the test just as changed contents would.
    EXPECT_EQ(AllFiles(), first);
}

// Uses the desktop's own checker on an install folder full of awkward characters. In an Exec line
// a percent sign starts a field code and a dollar sign needs escaping, so "100% $HOME" makes a
// valid file only if both are written in their escaped form.
TEST_F(DesktopMenuFilesTest, EveryEntryAndDirectoryFilePassesTheValidator) {
    const std::optional<std::string> validator = FindProgramOnPath("desktop-file-validate");
    if (!validator) GTEST_SKIP() << "desktop-file-validate is not installed";
    // A folder name that a command line would have read as commands.
    ASSERT_TRUE(CreateDesktopMenu(Context(), "C:\\X)][DeleteGroup(Accessories)]\\100% $HOME"));
    int checked = 0;
    for (const fs::path& folder : {Data() / "applications", Data() / "desktop-directories"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            // The path is passed as its own argument and no shell takes part, so it needs no
            // quoting here.
            const std::optional<pid_t> child = StartProgram({*validator, entry.path().string()});
            ASSERT_TRUE(child.has_value());
            int status = 0;
            // The test waits for the child itself, which also reaps it. The exit code may be read
            // only after WIFEXITED has shown a normal end.
            ASSERT_EQ(::waitpid(*child, &status, 0), *child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ++checked;
        }
    }
    // Three entries and two directory files, one for the publisher and one for the title. Without
    // the count, empty folders would pass the loop unnoticed.
    EXPECT_EQ(checked, 5);
}

TEST_F(DesktopMenuFilesTest, TheIconsAreValidPngsOfTheirSizes) {
    ASSERT_TRUE(CreateDesktopMenu(Context(), kInstallFolder));
    for (const int size : {48, 256}) {
        const std::string side = std::to_string(size);
        const fs::path file = Data() / "icons/hicolor" / (side + "x" + side) / "apps/pellam-vardo_speedline.png";
        SCOPED_TRACE(file.string());
        png_image image{};
        // libpng refuses the image unless the version is filled in before the first call.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_file(&image, file.c_str()), 0);
        EXPECT_EQ(image.width, static_cast<png_uint_32>(size));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(size));
        // The format is chosen between the two reads: the first has filled in the width and height
        // from the header, and PNG_IMAGE_SIZE needs them together with the format. For 48 by 48 in
        // RGB that is 48 * 48 * 3 = 6912 bytes.
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        // Decodes the pixels, so a file with a good header but damaged or cut-off data fails here.
        // A row stride of 0 means rows without padding.
        EXPECT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
        png_image_free(&image);
    }
}

// An install that has no place for its menu file must fail before it leaves anything in the data
// folder, as entries and icons without a menu would be litter. Two causes are tried: a blocked
// folder and an unknown one.
TEST_F(DesktopMenuFilesTest, WithoutFoldersToWriteNothingIsMade) {
    {
        // The menu folder is a file.
        root_.Write("xdg/config/menus", "not a folder");
        EXPECT_FALSE(CreateDesktopMenu(Context(), kInstallFolder));
        EXPECT_FALSE(fs::exists(Data() / "applications"));
        EXPECT_FALSE(fs::exists(Data() / "desktop-directories"));
        EXPECT_FALSE(fs::exists(Data() / "icons"));
        // Cleared away so that the next case can fail only for its own reason.
        fs::remove(Config() / "menus");
    }
    {
        test_support::ScopedEnvironment unset;
        // Both have to go: with HOME still set, the configuration folder would fall back to its
        // default place under it. XDG_DATA_HOME stays set, so the data folder is known and must
        // still be left without entries.
        unset.Set("HOME", std::nullopt);
        unset.Set("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_FALSE(CreateDesktopMenu(Context(), kInstallFolder));
    }
    EXPECT_FALSE(fs::exists(Entry("pellam-vardo_speedline")));
}

// Works on DesktopMenuGroups directly, so that the fault can be placed between adding the item and
// nesting the group.
TEST_F(DesktopMenuFilesTest, ANestingThatCannotBeWrittenKeepsTheTitleMenuAtTheTopLevel) {
    const auto folders = platform::DesktopFolders::FromEnvironment();
    ASSERT_TRUE(folders.has_value());
    platform::DesktopMenuGroups groups(*folders, "pellam-vardo_speedline");
    ASSERT_TRUE(groups.CreateGroup("Pellam Interactive"));
    ASSERT_TRUE(groups.CreateGroup("Vardo Speedline"));
    ASSERT_TRUE(groups.AddItem("Vardo Speedline", platform::ProgramItem{"Vardo Speedline", {"/p"}, {}, {}}));
    // The menu file cannot be replaced: a folder stands where its new
    // contents would be written.
    const std::string menu = Menu("pellam-vardo_speedline").string();
    // The menu file is already on disk here, as it is written while the groups are built up and
    // not only at the end.
    const std::string before = test_support::TempRoot::Read(menu);
    fs::create_directory(menu + std::string(platform::kReplacementSuffix));
    EXPECT_FALSE(groups.NestGroup("Vardo Speedline", "Pellam Interactive"));
    EXPECT_EQ(test_support::TempRoot::Read(menu), before);
    // The groups in memory must agree with the unchanged file: both still stand at the top level
    // in the order of their creation, publisher first, and the title's group keeps its entry.
    ASSERT_EQ(groups.TopGroups().size(), 2u);
    EXPECT_EQ(groups.TopGroups()[1].entries, (std::vector<std::string>{"pellam-vardo_speedline.desktop"}));
    EXPECT_TRUE(groups.TopGroups()[0].groups.empty());
}

// The publisher's directory file is shared between titles, so its removal depends on whether
// another menu file names it; the title's own files go in any case.
TEST_F(DesktopMenuFilesTest, RemovingTakesTheTitlesFilesAndLeavesOthers) {
    // Another vendor's files, and another title of the publisher's.
    root_.Write("xdg/data/applications/other-app.desktop", "other");
    // No menu file here names this one, yet it must stay: being unused is a reason for removal
    // only for the publisher's own directory.
    root_.Write("xdg/data/desktop-directories/other-group.directory", "other");
    root_.Write("xdg/config/menus/applications-merged/other.menu", "<Menu><Name>Other</Name></Menu>");
    ASSERT_TRUE(CreateDesktopMenu(Context(), kInstallFolder));
    // The name starts with the same "pellam-" prefix as the title's files, so a removal that went
    // by the prefix alone would take it too.
    const fs::path sibling = Menu("pellam-another_title");
    // Write takes a path below the root, hence the relative form. The Directory line is what
    // counts as a use of the publisher's directory.
    root_.Write(fs::relative(sibling, root_.Path()),
                "<Menu>\n  <Menu>\n    <Directory>pellam-pellam_interactive.directory</Directory>\n  </Menu>\n</Menu>\n");

    EXPECT_TRUE(RemoveDesktopMenu(Texts()));
    for (const fs::path& gone :
         {Entry("pellam-vardo_speedline"), Entry("pellam-vardo_speedline_help_file"),
          Entry("pellam-uninstall_vardo_speedline"), Directory("pellam-vardo_speedline"),
          Menu("pellam-vardo_speedline"), Data() / "icons/hicolor/48x48/apps/pellam-vardo_speedline.png",
          Data() / "icons/hicolor/256x256/apps/pellam-vardo_speedline.png"}) {
        EXPECT_FALSE(fs::exists(gone)) << gone;
    }
    EXPECT_TRUE(fs::exists(Directory("pellam-pellam_interactive")));  // the other title names it
    EXPECT_EQ(test_support::TempRoot::Read(Data() / "applications/other-app.desktop"), "other");
    EXPECT_TRUE(fs::exists(Data() / "desktop-directories/other-group.directory"));
    EXPECT_TRUE(fs::exists(Config() / "menus/applications-merged/other.menu"));
    EXPECT_TRUE(fs::exists(sibling));

    // Once no other title names it, the publisher's directory goes too.
    ASSERT_TRUE(CreateDesktopMenu(Context(), kInstallFolder));
    // The title was installed again first, because the earlier removal had taken its files; with
    // the sibling gone, the title's menu is the last one naming the publisher's directory.
    fs::remove(sibling);
    EXPECT_TRUE(RemoveDesktopMenu(Texts()));
    EXPECT_FALSE(fs::exists(Directory("pellam-pellam_interactive")));
    EXPECT_TRUE(fs::exists(Data() / "desktop-directories/other-group.directory"));
}

}  // namespace
}  // namespace vardo::setup
