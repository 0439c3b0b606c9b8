// Cars brought in from drive A: over a player folder and a floppy folder of
// the test's own: the number a new car takes, what an import adds, and that
// a failure of any kind keeps nothing.
#include "title/screens/garage/garage_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_root.h"
#include "title/records/car.h"
#include "title/records/player_files.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;
using Folder = std::map<std::string, std::string>;

// Maps each name to its size and hash, so that two folders can be compared as a whole. A missing
// folder gives an empty map; a subfolder is noted but not entered.
Folder Contents(const fs::path& folder) {
    Folder files;
    if (!fs::exists(folder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string bytes = entry.is_directory() ? "folder" : TempRoot::Read(entry.path());
        files[entry.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// Creates the parent folder too, which brings the player's folder back after a row has removed it.
// ASSERT_NE needs a function returning void, and its failure leaves this function, not the calling
// test.
void Write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A sound car file, as the title writes one.
std::string CarBytes(const fs::path& scratch) {
    Car car;
    car.body.parts[kFrontBody].model_name = "f201all";
    car.body.parts[kFrontBody].model_index = 5;
    const std::string path = (scratch / "made.car").string();
    EXPECT_TRUE(car.WriteFile(path));
    return TempRoot::Read(path);
}

// A car whose first part's name claims 300 bytes.
std::string LongNameCar() {
    // Four zero bytes, the length 300, then 400 bytes of text: enough data follows, so a refusal
    // comes from the length and not from the end of the file.
    std::string bytes(4, '\0');
    const int32_t length = 300;
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    return bytes + std::string(400, 'x');
}

// root_ is declared first, so the temporary tree exists before the constructor maps the player's
// slot to a host path and creates the folders.
class GarageFilesTest : public ::testing::Test {
protected:
    GarageFilesTest() {
        player_ = *platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(0));
        floppy_ = root_.Path() / "drive_a";
        fs::create_directories(player_);
        fs::create_directories(floppy_);
        files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
    }

    TempRoot root_;
    fs::path player_;
    fs::path floppy_;
    PlayerFiles files_{nullptr, ""};
};

TEST_F(GarageFilesTest, ANewCarTakesANumberFreeForItsWholeSet) {
    struct Row {
        const char* what;
        std::vector<std::string> taken;  // a trailing "/" makes a folder
        std::string number;
    };
    const Row rows[] = {
        {"an empty folder", {}, "1"},
        {"a lone car and a lone picture", {"1.car", "2.msp"}, "3"},
        {"a lone upgrade record", {"1.ugd"}, "2"},
        {"the picture folder of an older car", {"1/"}, "2"},
        {"a track's files", {"1.dat", "1.map"}, "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty folder, or the numbers taken by the row before would still
        // count.
        fs::remove_all(player_);
        fs::create_directories(player_);
        for (const std::string& name : row.taken) {
            if (name.ends_with('/')) {
                fs::create_directories(player_ / name);
            } else {
                Write(player_ / name, "old");
            }
        }
        // A .car, .msp or .ugd file or a folder of that number is enough to make it taken, so
        // 1.car and 2.msp together lead to 3. A track's .dat and .map leave the number free.
        EXPECT_EQ(NewCarSetBase(files_), PlayerFiles::PlayerSlotFolder(0) + row.number);
    }
}

TEST_F(GarageFilesTest, AnImportKeepsBothFilesWholeOrNothing) {
    const std::string car = CarBytes(root_.Path());
    // Larger than the limit of 8192 bytes in the last row, so the picture cannot be written whole.
    const std::string big_picture(20000, 'p');
    struct Row {
        const char* what;
        std::optional<std::string> floppy_car;
        std::optional<std::string> floppy_picture;
        std::optional<uint64_t> size_limit;
        CarImportOutcome outcome;
    };
    const Row rows[] = {
        {"both files", car, "picture", std::nullopt, CarImportOutcome::kDone},
        {"no car", std::nullopt, "picture", std::nullopt, CarImportOutcome::kNotOpened},
        {"no picture", car, std::nullopt, std::nullopt, CarImportOutcome::kNotOpened},
        {"a name of 300 bytes", LongNameCar(), "picture", std::nullopt, CarImportOutcome::kFailed},
        {"a car cut short", car.substr(0, car.size() / 2), "picture", std::nullopt, CarImportOutcome::kFailed},
        {"a picture the disk cannot hold", car, big_picture, 8192, CarImportOutcome::kFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(player_);
        fs::remove_all(floppy_);
        fs::create_directories(floppy_);
        // These two take the numbers 1 and 2, so a successful import becomes 3. They are also what
        // a failed import must leave untouched.
        Write(player_ / "1.car", car);
        Write(player_ / "2.msp", "older picture");
        if (row.floppy_car) Write(floppy_ / "floppy.car", *row.floppy_car);
        if (row.floppy_picture) Write(floppy_ / "floppy.msp", *row.floppy_picture);
        Folder expected = Contents(player_);
        const Folder floppy_before = Contents(floppy_);

        CarImport import;
        {
            // Stays empty in rows without a limit. The block ends before the checks, so the limit
            // covers the import and nothing after it.
            std::optional<test_support::FileSizeLimit> full_disk;
            if (row.size_limit) full_disk.emplace(*row.size_limit);
            import = ImportCarFromFloppy(files_);
        }
        EXPECT_EQ(import.outcome, row.outcome);
        if (row.outcome == CarImportOutcome::kDone) {
            EXPECT_EQ(import.car_path, PlayerFiles::PlayerSlotFolder(0) + "3.car");
            const Folder floppy_files = Contents(floppy_);
            // Both copies take the same new number and must match the floppy's files in size and
            // hash.
            expected["3.car"] = floppy_files.at("floppy.car");
            expected["3.msp"] = floppy_files.at("floppy.msp");
        } else {
            EXPECT_EQ(import.car_path, "");
        }
        // Comparing the whole folder also catches a half-written or temporary file left by a
        // failure, as an extra name. The floppy must be unchanged whatever the outcome.
        EXPECT_EQ(Contents(player_), expected);
        EXPECT_EQ(Contents(floppy_), floppy_before);
    }
}

}  // namespace
}  // namespace vardo
