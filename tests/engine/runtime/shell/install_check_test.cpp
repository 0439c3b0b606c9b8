/*
 * Checks how a title's installed data file is found through the INSTALL value of a settings file,
 * and what happens when it is not. Create runs the check with a callback that notes each replaced
 * file in replaced_; a found file is handed over as file 3 and its folder becomes the install path
 * prefix. When the data are required, a failed search throws, and otherwise the check reports 0
 * and changes nothing. The check's instance and the prefix are global, so the tests look at both
 * after each attempt.
 */
#include "engine/runtime/shell/install_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/core/string_resources.h"
#include "tests/support/bounded_child.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using test_support::TempRoot;

// The settings file as the launcher writes it, in the Windows folder of C:.
constexpr const char* kSettingsFile = "drive_c/WINDOWS/Vardo_Speedline.INI";

// The value goes in unchanged, so a caller that wants quotes must put them in itself.
std::string Settings(const std::string& install) { return "[Vardo Speedline]\r\nINSTALL=" + install + "\r\n"; }

class InstallCheckTest : public ::testing::Test {
protected:
    // The prefix outlives the check that set it, so it is emptied here to keep it from reaching
    // the next test.
    void TearDown() override { SetInstallPathPrefix(String()); }

    // Runs the player's check, recording what it puts in the file table.
    std::unique_ptr<PreInstalledDataCheck> Create() {
        // The callback holds the fixture's address and copies each path into a std::string of its
        // own.
        return CreatePreInstalledDataCheck([this](int16_t id, const String& path) {
            replaced_.push_back({id, path.ToStdString()});
        });
    }

    TempRoot root_;
    std::vector<std::pair<int16_t, std::string>> replaced_;
};

TEST_F(InstallCheckTest, AnInstalledFileStandsInForFileThree) {
    root_.Write("drive_c/VARDO/Vardo_Speedline.CXT", "RIFF");
    root_.Write("home/ann/Vardo Speedline/Vardo_Speedline.CXT", "RIFF");
    const std::string host_file = (root_.Path() / "home/ann/Vardo Speedline/Vardo_Speedline.CXT").string();

    struct Case {
        std::string install;  // as the settings file holds it
        std::string path;     // as file 3 gets it
        std::string prefix;
    };
    // The path is passed on as the settings spell it, not as the disk does: the file lies in
    // VARDO, yet both path and prefix keep "C:\vardo\". Quotes are taken off, and the prefix ends
    // with its last separator.
    const Case cases[] = {
        // A Windows path on a mapped drive, found without regard to case.
        {"C:\\vardo\\VARDO_SPEEDLINE.CXT", "C:\\vardo\\VARDO_SPEEDLINE.CXT", "C:\\vardo\\"},
        // A host path, quoted.
        {"\"" + host_file + "\"", host_file, host_file.substr(0, host_file.rfind('/') + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install);
        root_.Write(kSettingsFile, Settings(c.install));
        // Create appends, so entries of the last pass would break the count of one below.
        replaced_.clear();
        // The check lives until the end of the pass, and its destruction clears the instance, as
        // the line after the loop confirms.
        const auto check = Create();
        EXPECT_EQ(PreInstalledDataCheck::Instance(), check.get());
        EXPECT_EQ(check->IsInstalled(), 1u);
        ASSERT_EQ(replaced_.size(), 1u);
        EXPECT_EQ(replaced_[0].first, 3);
        EXPECT_EQ(replaced_[0].second, c.path);
        EXPECT_EQ(InstallPathPrefix().View(), c.prefix);
    }
    EXPECT_EQ(PreInstalledDataCheck::Instance(), nullptr);
}

TEST_F(InstallCheckTest, RequiredDataThatAreMissingStopTheTitle) {
    // The null entry must stay first: once a later pass has written the settings file, it remains
    // there and is only overwritten.
    const char* settings[] = {
        nullptr,                                       // no settings file
        "[Vardo Speedline]\r\n",                       // no key
        "[Vardo Speedline]\r\nINSTALL=\r\n",           // an empty value
        "[Vardo Speedline]\r\nINSTALL=C:\\VARDO\\Vardo_Speedline.CXT\r\n",  // a file that is not there
        "[Vardo Speedline]\r\nINSTALL=C:\\WINDOWS\r\n",  // a folder is no file
    };
    // Makes the Windows folder exist, so that the last case names a real folder and not just a
    // missing path.
    root_.Write("drive_c/WINDOWS/readme.txt", "");
    for (const char* text : settings) {
        SCOPED_TRACE(text ? text : "no file");
        if (text) root_.Write(kSettingsFile, text);
        EXPECT_THROW(Create(), EX_PreInstalledDataFailure);
        EXPECT_EQ(PreInstalledDataCheck::Instance(), nullptr);
        EXPECT_TRUE(replaced_.empty());
        EXPECT_FALSE(InstallPathPrefix().HasText());
    }
}

TEST_F(InstallCheckTest, AFifoForTheSettingsOrTheInstalledFileIsNoInstallAndNoWait) {
    const std::string fifo = (root_.Path() / "Vardo_Speedline.CXT").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string settings_fifo = (root_.Path() / kSettingsFile).string();
    // The regular settings file comes first and points at the FIFO; the second pass removes it,
    // because mkfifo fails on a name that exists.
    for (const bool settings_are_the_fifo : {false, true}) {
        SCOPED_TRACE(settings_are_the_fifo ? "settings file" : "installed file");
        if (settings_are_the_fifo) {
            std::filesystem::remove(settings_fifo);
            ASSERT_EQ(::mkfifo(settings_fifo.c_str(), 0600), 0);
        } else {
            root_.Write(kSettingsFile, Settings(fifo));
        }
        // Passes only if the check throws before any file is replaced; a normal return counts as a
        // failure, and a wait runs into the bound.
        const test_support::BoundedVerdict verdict = test_support::RunBounded([this] {
            try {
                Create();
            } catch (const EX_PreInstalledDataFailure&) {
                return replaced_.empty();
            }
            return false;
        });
        EXPECT_EQ(verdict, test_support::BoundedVerdict::kPassed);
    }
}

TEST_F(InstallCheckTest, OptionalDataLetTheTitleRunFromTheCd) {
    struct Case {
        const char* name;
        std::optional<platform::StringTable::Entry> mode;
        bool settings_file_named;
    };
    // No pass writes a settings file. The last case shows that even the required mode does not
    // throw when the strings name no such file.
    const Case cases[] = {
        {"InstallOptional", platform::StringTable::Entry{25, "InstallOptional"}, true},
        {"empty install mode", platform::StringTable::Entry{25, ""}, true},
        {"no install mode", std::nullopt, true},
        {"required, but no settings file named", platform::StringTable::Entry{25, "InstallRequired"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The section and file names sit in the block at 256, as ids 280 and 279, while the
        // install mode has the bare id 25.
        std::vector<platform::StringTable::Entry> entries{{256 + 24, "Vardo Speedline"}};
        if (c.mode) entries.push_back(*c.mode);
        if (c.settings_file_named) entries.push_back({256 + 23, "Vardo_Speedline.INI"});
        const platform::StringTable table(entries);
        // Declared after the table it is built on, so it ends first.
        ScopedStringResources strings(table);

        const auto check = Create();
        EXPECT_EQ(check->IsInstalled(), 0u);
        EXPECT_TRUE(replaced_.empty());
        EXPECT_FALSE(InstallPathPrefix().HasText());
    }
}

}  // namespace
}  // namespace vardo
