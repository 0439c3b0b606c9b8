// A set of files written whole or not at all, over a folder of the test's
// own: a failure at any step, a rename part way included, leaves every
// target as it was and no staged file behind.
#include "title/tracks/files/track_file_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;
using Folder = std::map<std::string, std::string>;

Folder Contents(const fs::path& folder) {
    Folder files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = entry.is_regular_file() ? TempRoot::Read(entry.path()) : "<folder>";
    }
    return files;
}

TEST(TrackFileSetTest, AFailureAtAnyStepLeavesTheFolderAsItWas) {
    enum Failure { kNone, kWrite, kRename };
    struct Row {
        const char* what;
        bool old_set;  // the targets hold an older set
        int failing;   // the file that fails (0 to 2), or -1
        Failure failure;
    };
    const Row rows[] = {
        {"a new set", false, -1, kNone},
        {"over an older set", true, -1, kNone},
        {"the second write fails", true, 1, kWrite},
        {"the third rename fails, two renamed", true, 2, kRename},
        {"the second rename fails, one renamed", true, 1, kRename},
        {"the third rename of a new set fails", false, 2, kRename},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        const fs::path folder = root.DriveC() / "tracks";
        fs::create_directories(folder);
        const std::vector<std::string> names = {"1.map", "1.ma2", "1.dat"};
        if (row.old_set) {
            for (const std::string& name : names) root.Write("drive_c/tracks/" + name, "old " + name);
        }
        root.Write("drive_c/tracks/2.dat", "another track");
        const Folder before = Contents(folder);

        std::vector<StagedFile> set;
        for (size_t i = 0; i < names.size(); ++i) {
            set.push_back({"C:\\tracks\\" + names[i], [&, i](const std::string& path) {
                               if (row.failing == static_cast<int>(i) && row.failure == kWrite) return false;
                               if (row.failing == static_cast<int>(i) && row.failure == kRename) {
                                   // Written whole, but gone before its rename: as a file
                                   // the medium lost.
                                   return true;
                               }
                               const fs::path host = *platform::Paths().ToHost(path);
                               root.Write(fs::relative(host, root.Path()), "new " + names[i]);
                               return true;
                           }});
        }
        const bool written = WriteFileSet(set);
        EXPECT_EQ(written, row.failure == kNone);
        Folder expected = before;
        if (written) {
            for (const std::string& name : names) expected[name] = "new " + name;
        }
        EXPECT_EQ(Contents(folder), expected);
    }
}

}  // namespace
}  // namespace vardo
