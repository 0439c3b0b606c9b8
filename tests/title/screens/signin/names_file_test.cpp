// The NAMES file read from the files a user may have, and written.
#include "title/screens/signin/names_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/io/file_system.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using test_support::TempRoot;

// The same file under two names: this is the path the title passes to Read and Write, and the one
// below is where it lies under the temporary root. Both must change together, or a test would
// prepare one file and read another.
constexpr const char* kNamesPath = "C:\\WINDOWS\\Pellam\\Vardo Speedline\\NAMES";
constexpr const char* kNamesOnDisk = "drive_c/WINDOWS/Pellam/Vardo Speedline/NAMES";

std::string Repeated(char c, size_t n) { return std::string(n, c); }

class NamesFileTest : public ::testing::Test {
protected:
    // The title's folder is made as the path is asked for.
    NamesFileTest() { EXPECT_EQ(TitleFolderPath(NamesFile::kFileName).ToStdString(), kNamesPath); }

    // Built before the constructor's body runs, so the folder asked for there is already made
    // under this root. Each test gets a fixture, and so a root, of its own.
    TempRoot root_;
};

TEST_F(NamesFileTest, ReadsTheNamesOfEachKindOfFile) {
    struct Row {
        const char* what;
        // None: no file; empty: a folder named NAMES.
        std::optional<std::string> file;
        // A name's index is its slot, so an empty line in the file still takes up a slot.
        std::vector<std::string> names;  // the first slots; the rest are free
        int count;
        // The lowest empty slot, not the count: Ana, an empty line, then Bo gives 1 although three
        // names are used. It is -1 when all ten are taken.
        int first_free;
        bool unreadable = false;
    };
    const std::string ten = "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\n" + Repeated('j', 98) + "\r\n";
    const Row rows[] = {
        {"none at all", std::nullopt, {}, 0, 0},
        {"CR LF lines, some empty", "Ana\r\n\r\nBo\r\n\r\n\r\nCy\r\n", {"Ana", "", "Bo", "", "", "Cy"}, 3, 1},
        {"LF-only lines, the last without one", "Ana\nBo\nCy", {"Ana", "Bo", "Cy"}, 3, 3},
        {"ten names, the last as long as a name can be", ten,
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", Repeated('j', 98)}, 10, -1},
        {"a line of 150 bytes, then Bo", Repeated('x', 150) + "\r\nBo\r\n", {Repeated('x', 98), "Bo"}, 2, 2},
        {"a zero byte inside a line", std::string("An\0na\r\nBo\r\n", 11), {"An", "Bo"}, 2, 2},
        {"twelve lines", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
         10, -1},
        {"a folder named NAMES", "", {}, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::filesystem::path on_disk = root_.Path() / kNamesOnDisk;
        // Rows share one root, so what the last row left has to go first; otherwise "none at all"
        // could find a file, and the folder could not be made over one.
        std::filesystem::remove_all(on_disk);
        if (row.file && row.file->empty()) {
            std::filesystem::create_directories(on_disk);
        } else if (row.file) {
            root_.Write(kNamesOnDisk, *row.file);
        }
        const NamesFile names = NamesFile::Read(kNamesPath);
        for (int slot = 0; slot < NamesFile::kSlots; ++slot) {
            const std::string expected = slot < static_cast<int>(row.names.size()) ? row.names[slot] : "";
            EXPECT_EQ(names.Name(slot), expected) << "slot " << slot;
            EXPECT_EQ(names.IsUsed(slot), !expected.empty()) << "slot " << slot;
        }
        EXPECT_EQ(names.NameCount(), row.count);
        EXPECT_EQ(names.FirstFreeSlot(), row.first_free);
        // A folder gives the same empty slots as no file, so only this flag tells the two apart.
        EXPECT_EQ(names.IsUnreadable(), row.unreadable);
    }
}

TEST_F(NamesFileTest, WritesEachNameCleanOnALineOfItsOwnEndedByCrLf) {
    struct Row {
        const char* what;
        std::string name;
        std::string line;
    };
    const Row rows[] = {
        {"a plain name", "Ana", "Ana"},
        {"bytes 1 to 31 removed", "A\x01n\n\ra\x1f\t", "Ana"},
        {"120 bytes cut to 98", Repeated('z', 120), Repeated('z', 98)},
    };
    // NAMES is not removed between rows, so each Write has to replace the whole file.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NamesFile::Names names;
        names[0] = row.name;
        ASSERT_TRUE(NamesFile::Write(kNamesPath, names));
        std::string expected = row.line + "\r\n";
        // Free slots are written too, as bare line ends: "Ana" gives 5 bytes and the nine empty
        // slots 18, 23 in all.
        for (int slot = 1; slot < NamesFile::kSlots; ++slot) expected += "\r\n";
        EXPECT_EQ(TempRoot::Read(root_.Path() / kNamesOnDisk), expected);
    }
}

TEST_F(NamesFileTest, ANameWrittenReadsBackInItsSlot) {
    NamesFile::Names names;
    // Gaps before and between the names show that slots do not close up; slot 9 holds the longest
    // name in the last place.
    names[3] = "Bo";
    names[9] = Repeated('q', 98);
    ASSERT_TRUE(NamesFile::Write(kNamesPath, names));
    const NamesFile read = NamesFile::Read(kNamesPath);
    EXPECT_EQ(read.AllNames(), names);
    EXPECT_EQ(read.FirstFreeSlot(), 0);
}

}  // namespace
}  // namespace vardo
