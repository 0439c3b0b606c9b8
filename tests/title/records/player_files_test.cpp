// The player's INFO record and the car and track catalogues, over a
// temporary tree reached through the path mapping.

#include "title/records/player_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/record_image.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::RecordImage;
using test_support::TempRoot;

// The same folder is spelled twice: this form is what the title returns, the next one is where the
// files lie on disk below the temporary root. Change both together.
constexpr const char* kUserData = "C:\\WINDOWS\\Pellam\\Vardo Speedline\\";
constexpr const char* kUserDataOnDisk = "drive_c/WINDOWS/Pellam/Vardo Speedline/";

// The title's CD, found (or not) without asking.
class FakeCdSearch : public RequirementCheckBase {
public:
    bool present = false;
    // Stays true once any call has passed retry, so one check after several lookups covers them
    // all.
    bool asked_to_retry = false;
    int CheckMachine() override { return 0; }
    int LocateTitleData(String& folder, bool retry) override {
        asked_to_retry = asked_to_retry || retry;
        folder = String(present ? "C:\\cd\\data\\" : "");
        return present ? 0 : 1;
    }
};

// Member order matters: files_ comes last because it takes the address of cd_, which must outlive
// it. At the start nobody is signed in and nothing is scanned; a test that needs either does it
// itself.
class PlayerFilesTest : public ::testing::Test {
protected:
    PlayerFilesTest() { fs::create_directories(root_.DriveC()); }

    void WriteUserFile(const std::string& relative, std::string_view contents = "") {
        root_.Write(kUserDataOnDisk + relative, contents);
    }
    std::string UserFile(const std::string& relative) const {
        return TempRoot::Read(root_.Path() / (kUserDataOnDisk + relative));
    }

    // 3 stock cars, 4 opponents, a car in each of two other players'
    // folders, and one of the signed-in player's own (in slot 7).
    void GivenCars() {
        // After ScanCars the indices are 0 to 2 for stock cars, 3 to 5 for USER1, USER4 and USER7,
        // 6 to 9 for opponents and 10 for the own car. Tests below rely on them, so a car added
        // here shifts them.
        for (const char* name : {"stockA.car", "stockB.car", "stockC.car"}) root_.Write(std::string("drive_c/install/models/") + name, "");
        for (const char* name : {"o1.car", "o2.car", "o3.car", "o4.car"}) {
            root_.Write(std::string("drive_c/install/models/opponent/") + name, "");
        }
        root_.Write("drive_c/install/models/track.map", "");
        WriteUserFile("USER1/red.car");
        WriteUserFile("USER4/blue.car");
        WriteUserFile("USER7/mine.car");
        WriteUserFile("USER7/notes.txt");
        files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(7));
    }

    TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{"C:\\cd\\data\\", "C:\\install\\"};
    FakeCdSearch cd_;
    PlayerFiles files_{&cd_, "C:\\program\\"};
};

TEST_F(PlayerFilesTest, PlayerFoldersLieInTheUserDataFolder) {
    EXPECT_EQ(PlayerFiles::PlayerSlotFolder(0), std::string(kUserData) + "USER0\\");
    EXPECT_EQ(PlayerFiles::PlayerSlotFolder(9), std::string(kUserData) + "USER9\\");
    EXPECT_EQ(PlayerFiles::PlayerSlotFolder(10), "");
    EXPECT_EQ(PlayerFiles::PlayerSlotFolder(-1), "");
}

TEST_F(PlayerFilesTest, InfoIsA516ByteRecord) {
    files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(2));
    fs::create_directories(root_.Path() / kUserDataOnDisk / "USER2");
    files_.Info() = {3, -2, 260, -5};
    ASSERT_TRUE(files_.WriteUserInfo());
    // Three 16-bit numbers, two zero bytes, the 32-bit value at byte 8, then zeros: 6 + 2 + 4 +
    // 504 = 516.
    EXPECT_EQ(UserFile("USER2/INFO"), RecordImage().I16(3).I16(-2).I16(260).I16(0).I32(0).Zeros(504).AsString())
        << "a value below 0 is stored as 0";

    // 70000 does not fit in 16 bits. Info is cleared before the read, or the comparison would pass
    // on what memory still held.
    files_.Info().value = 70000;
    ASSERT_TRUE(files_.WriteUserInfo());
    files_.Info() = {};
    files_.ReadUserInfo();
    EXPECT_EQ(files_.Info(), (UserInfo{3, -2, 260, 70000}));

    // The low byte comes first: 4 + 1 * 256 + 2 * 65536 = 0x020104. The missing fourth byte counts
    // as 0.
    WriteUserFile("USER2/INFO", RecordImage().I16(1).I16(2).I16(3).I16(0).U8(4).U8(1).U8(2).AsString());
    files_.ReadUserInfo();
    EXPECT_EQ(files_.Info(), (UserInfo{1, 2, 3, 0x020104})) << "11 bytes are used, the rest is zero";

    // One byte less makes the whole record zero, even the three numbers that are complete in the
    // file.
    WriteUserFile("USER2/INFO", RecordImage().I16(1).I16(2).I16(3).I16(0).U8(4).U8(1).AsString());
    files_.ReadUserInfo();
    EXPECT_EQ(files_.Info(), UserInfo{}) << "10 bytes count as zeros";
}

TEST_F(PlayerFilesTest, NobodySignedInReadsZerosAndWritesNothing) {
    // Non-zero values first, so the zeros seen afterwards must come from ReadUserInfo.
    files_.Info() = {1, 2, 3, 4};
    EXPECT_FALSE(files_.WriteUserInfo());
    files_.ReadUserInfo();
    EXPECT_EQ(files_.Info(), UserInfo{});
    EXPECT_EQ(files_.NewUserFilePath(".map"), "");
    files_.ScanCars();
    EXPECT_EQ(files_.OwnCarCount(), 0);
}

TEST_F(PlayerFilesTest, TheCarCatalogueInIndexOrder) {
    GivenCars();
    files_.ScanCars();
    EXPECT_EQ(files_.StockCarCount(), 3);
    EXPECT_EQ(files_.OtherPlayerCarCount(), 3) << "the player's own folder is one of the ten";
    EXPECT_EQ(files_.OpponentCarCount(), 4);
    EXPECT_EQ(files_.OwnCarCount(), 1);
    EXPECT_EQ(files_.CarCount(), 11);

    const std::string user(kUserData);
    const struct {
        int index;
        std::string path;
    } cases[] = {
        {0, "C:\\install\\models\\stockA.car"},
        {2, "C:\\install\\models\\stockC.car"},
        {3, user + "USER1\\red.car"},
        {4, user + "USER4\\blue.car"},
        {5, user + "USER7\\mine.car"},
        {6, "C:\\install\\models\\opponent\\aliens.car"},
        {9, "C:\\install\\models\\opponent\\chad.car"},
        {10, user + "USER7\\mine.car"},
        {11, ""},
        {-1, ""},
    };
    // Opponent files are counted, not named: o1.car to o4.car are on disk, yet index 6 gives
    // aliens.car, the roster's first name. Indices outside 0 to 10 give an empty path.
    for (const auto& c : cases) EXPECT_EQ(files_.CarFilePath(c.index, ".car"), c.path) << c.index;
    EXPECT_EQ(files_.CarFilePath(10, ""), user + "USER7\\mine") << "the name of the car's picture folder";

    EXPECT_EQ(files_.OpponentCarPath(0, ".car"), "C:\\install\\models\\opponent\\aliens.car");
    // This index counts from the first opponent: 3 here is catalogue index 9.
    EXPECT_EQ(files_.OpponentCarPath(3, ".ugd"), "C:\\install\\models\\opponent\\chad.ugd");
    EXPECT_EQ(files_.OpponentCarPath(4, ".car"), "");
    EXPECT_EQ(files_.OpponentCarPath(-1, ".car"), "");

    Car car;
    car.body.path = user + "USER7\\mine.car";
    // mine.car stands at 5 and at 10, and the lower index wins. A path not in the catalogue
    // replaces the old index with -1.
    car.FindCatalogueIndex(files_);
    EXPECT_EQ(car.catalogue_index, 5) << "the first index of that file";
    car.body.path = "C:\\elsewhere\\mine.car";
    car.FindCatalogueIndex(files_);
    EXPECT_EQ(car.catalogue_index, -1);
}

TEST_F(PlayerFilesTest, OpponentsAreNoMoreThanTheRosterNames) {
    // One file more than the roster has names. An opponent's path is built from its roster name,
    // so the 25th would have none.
    for (int i = 0; i < 25; ++i) root_.Write("drive_c/install/models/opponent/o" + std::to_string(i) + ".car", "");
    files_.ScanCars();
    EXPECT_EQ(files_.OpponentCarCount(), 24);
    EXPECT_EQ(files_.CarCount(), 24);
    EXPECT_EQ(files_.CarFilePath(23, ".car"), "C:\\install\\models\\opponent\\tweed.car");
    EXPECT_EQ(files_.CarFilePath(24, ".car"), "");
}

TEST_F(PlayerFilesTest, WithoutAnInstallFolderTheDataFolderStandsIn) {
    // Takes the place of the fixture's prefixes, as the second object below does again. ScanCars
    // follows each change, so that the catalogue is built from the prefixes then in force.
    test_support::ScopedPathPrefixes data_only("C:\\cd\\data\\", nullptr);
    root_.Write("drive_c/cd/data/models/stock.car", "");
    files_.ScanCars();
    EXPECT_EQ(files_.CarFilePath(0, ".car"), "C:\\cd\\data\\models\\stock.car");

    test_support::ScopedPathPrefixes none(nullptr, nullptr);
    files_.ScanCars();
    EXPECT_EQ(files_.CarCount(), 0) << "never the working folder";
}

TEST_F(PlayerFilesTest, CarPicturePaths) {
    GivenCars();
    files_.ScanCars();
    const std::string user(kUserData);

    // The CD's copy when the CD is there and holds it; otherwise the
    // program's own folder, whether or not the file is there.
    root_.Write("drive_c/cd/DATA/Cars/stockA/stockA_1.msp", "");
    // The file lies in DATA/Cars but is found as data\cars: the lookup ignores case, and the path
    // returned does not take over the spelling on disk.
    cd_.present = true;
    EXPECT_EQ(files_.CarPicturePath(0, "_1.msp"), "C:\\cd\\data\\cars/stockA/stockA_1.msp");
    EXPECT_FALSE(cd_.asked_to_retry);
    // stockB has no picture on the CD, so the program folder is used although the CD is present.
    EXPECT_EQ(files_.CarPicturePath(1, "_1.msp"), "C:\\program\\data\\cars\\stockB\\stockB_1.msp");
    EXPECT_EQ(files_.CarPicturePath(7, "_1.msp"), "C:\\program\\data\\cars\\bernie\\bernie_1.msp");
    cd_.present = false;
    EXPECT_EQ(files_.CarPicturePath(0, "_1.msp"), "C:\\program\\data\\cars\\stockA\\stockA_1.msp");

    EXPECT_EQ(files_.CarPicturePath(3, "_1.msp"), user + "USER1\\red\\red_1.msp");
    EXPECT_EQ(files_.CarPicturePath(10, "_1.msp"), user + "USER7\\mine\\mine_1.msp")
        << "an own car without an upgrade record uses its own pictures";
    EXPECT_EQ(files_.RaceCarPicturePath(10, "_1.msp"), user + "USER7\\mine\\mine_1.msp");
    EXPECT_EQ(files_.CarPicturePath(11, "_1.msp"), "");

    // An own car built from stock car 1 shows that car's pictures; one whose
    // record names no car of the catalogue has none.
    const auto record_naming = [](int16_t index) {
        // 4 + 4 * 1 + 3 * 2 bytes come before the index, which is thus the 16-bit number at byte
        // 14.
        return RecordImage().I32(41).U8(0).U8(0).U8(1).U8(0).I16(0).I16(0).I16(0).I16(index).AsString();
    };
    // The upgrade record is read when the path is asked for: each rewrite below changes the answer
    // without another ScanCars.
    WriteUserFile("USER7/mine.ugd", record_naming(1));
    EXPECT_EQ(files_.CarPicturePath(10, "_1.msp"), "C:\\program\\data\\cars\\stockB\\stockB_1.msp");
    // 500 is past the 11 cars of the catalogue. Index 10, further down, is the car itself and ends
    // at its own pictures.
    WriteUserFile("USER7/mine.ugd", record_naming(500));
    EXPECT_EQ(files_.CarPicturePath(10, "_1.msp"), "");
    WriteUserFile("USER7/mine.ugd", record_naming(10));
    EXPECT_EQ(files_.CarPicturePath(10, "_1.msp"), user + "USER7\\mine\\mine_1.msp");
    WriteUserFile("USER7/mine.ugd", record_naming(-1));
    EXPECT_EQ(files_.CarPicturePath(10, "_1.msp"), user + "USER7\\mine\\mine_1.msp") << "-1 is the car itself";
}

TEST_F(PlayerFilesTest, OwnCarFilesLieInThePlayersFolder) {
    GivenCars();
    const std::string user(kUserData);
    // Links in the player's folder to a stock car and to another player's folder.
    const fs::path own_folder = root_.Path() / kUserDataOnDisk / "USER7";
    // Both links lie in the player's folder by name but lead out of it, so comparing the text of
    // the path is not enough.
    fs::create_symlink(root_.Path() / "drive_c/install/models/stockA.car", own_folder / "link.car");
    fs::create_directory_symlink(root_.Path() / kUserDataOnDisk / "USER1", own_folder / "linked");
    const struct {
        std::string path;
        bool own;
    } cases[] = {
        {user + "USER7\\mine.car", true},
        {"c:\\windows\\PELLAM\\vardo speedline\\user7\\mine.car", true},
        {user + "USER7/mine.car", true},
        {user + "USER7\\new\\x.car", true},
        {user + "USER7\\..\\USER1\\red.car", false},
        {user + "USER7\\link.car", false},
        {user + "USER7\\linked\\red.car", false},
        {user + "USER1\\red.car", false},
        {user + "USER70\\x.car", false},
        {user + "USER7\\", false},
        {user + "USER7", false},
        {"C:\\install\\models\\stockA.car", false},
        {"", false},
    };
    // Letter case and the kind of slash make no difference, and a file that does not exist yet can
    // be the player's own. USER70 starts like USER7, so whole folder names must be compared.
    for (const auto& c : cases) EXPECT_EQ(files_.IsOwnCarFile(c.path), c.own) << c.path;
    files_.SetPlayerFolder("");
    EXPECT_FALSE(files_.IsOwnCarFile(user + "USER7\\mine.car")) << "nobody signed in";
}

TEST_F(PlayerFilesTest, TheTrackCatalogue) {
    // t3.dat adds no track: the .map files are what is counted, and TrackFilePath puts the wanted
    // extension on the listed name.
    for (const char* name : {"t1.map", "t2.map", "t3.map", "t3.dat"}) root_.Write(std::string("drive_c/install/models/") + name, "");
    WriteUserFile("USER3/1.map");
    WriteUserFile("USER3/2.map");
    files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(3));
    files_.ScanTracks();
    EXPECT_EQ(files_.StockTrackCount(), 3);
    EXPECT_EQ(files_.OwnTrackCount(), 2);
    EXPECT_EQ(files_.TrackCount(), 5);
    EXPECT_EQ(files_.TrackFilePath(2, ".dat"), "C:\\install\\models\\t3.dat");
    EXPECT_EQ(files_.TrackFilePath(4, ".map"), std::string(kUserData) + "USER3\\2.map");
    EXPECT_EQ(files_.TrackFilePath(5, ".map"), "");
    EXPECT_EQ(files_.TrackFilePath(-1, ".map"), "");

    // Numbers are taken per extension: 1.map and 2.map exist, so the next map is 3, while the
    // first .car is still 1.
    EXPECT_EQ(files_.NewUserFilePath(".map"), std::string(kUserData) + "USER3\\3.map");
    EXPECT_EQ(files_.NewUserFilePath(".car"), std::string(kUserData) + "USER3\\1.car");

    const struct {
        int given;
        int16_t kept;
    } indices[] = {{-3, 0}, {0, 0}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto& c : indices) {
        files_.SetTrackIndex(c.given);
        EXPECT_EQ(files_.TrackIndex(), c.kept) << c.given;
    }
}

TEST_F(PlayerFilesTest, NumberedNamesListFirstByTheirValue) {
    for (const char* name : {"10", "2", "b", "A"}) {
        WriteUserFile(std::string("USER3/") + name + ".map");
        WriteUserFile(std::string("USER3/") + name + ".car");
    }
    files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(3));
    files_.ScanTracks();
    files_.ScanCars();
    const std::string folder = std::string(kUserData) + "USER3\\";
    // Numbers come first, by value; plain text order would put 10 before 2.
    const char* listed[] = {"2", "10", "A", "b"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(files_.TrackFilePath(i, ".map"), folder + listed[i] + ".map") << i;
        // The player's own folder is listed with the other players' too.
        EXPECT_EQ(files_.CarFilePath(i, ".car"), folder + listed[i] + ".car") << i;
        // With no stock cars and no opponents, the four files fill indices 0 to 3 as a player
        // folder and 4 to 7 as own cars.
        EXPECT_EQ(files_.CarFilePath(files_.CarCount() - 4 + i, ".car"), folder + listed[i] + ".car") << i;
    }
}

TEST_F(PlayerFilesTest, ANewTrackTakesOneNumberForAllItsFiles) {
    for (const char* name : {"1.dat", "1.map", "1.ma2", "2.dat", "2.map", "2.ma2", "3.map"}) {
        WriteUserFile(std::string("USER3/") + name);
    }
    files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(3));
    // No scan is needed first. 1, 2 and 3 each have at least one file of the set, so 4 is the
    // first number free for all of it.
    EXPECT_EQ(files_.NewUserFileSetBase(PlayerFiles::kTrackFileSet), std::string(kUserData) + "USER3\\4")
        << "a lone picture of a failed save keeps its number";
    EXPECT_EQ(files_.NewUserFilePath(".dat"), std::string(kUserData) + "USER3\\3.dat") << "one extension alone";
    const std::string_view car_set[] = {".car", ".ugd"};
    EXPECT_EQ(files_.NewUserFileSetBase(car_set), std::string(kUserData) + "USER3\\1");
    files_.SetPlayerFolder("");
    EXPECT_EQ(files_.NewUserFileSetBase(PlayerFiles::kTrackFileSet), "");
}

TEST_F(PlayerFilesTest, HostNamesThatAreNoPlainNamesStayOutOfTheCatalogues) {
    // On this host a file may be named "..\..\x.car"; "...car" would name
    // the car "..", whose picture folder is the folder above.
    for (const char* name : {"..\\..\\..\\x.car", "C:evil.map", "...car", "...map", "good.car", "good.map"}) {
        // A backslash is an ordinary character in a host name but a separator in the title's
        // paths, so the first name would lead out of the folder once joined to it. A colon would
        // read as a drive.
        root_.Write(std::string("drive_c/install/models/") + name, "");
        WriteUserFile(std::string("USER2/") + name);
    }
    files_.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(2));
    files_.ScanCars();
    files_.ScanTracks();
    const std::string user(kUserData);
    EXPECT_EQ(files_.StockCarCount(), 1);
    EXPECT_EQ(files_.OwnCarCount(), 1);
    EXPECT_EQ(files_.StockTrackCount(), 1);
    EXPECT_EQ(files_.OwnTrackCount(), 1);
    EXPECT_EQ(files_.CarFilePath(0, ".car"), "C:\\install\\models\\good.car");
    // Own cars close the catalogue, so the last index is the player's car.
    EXPECT_EQ(files_.CarFilePath(files_.CarCount() - 1, ".car"), user + "USER2\\good.car");
    EXPECT_EQ(files_.TrackFilePath(0, ".map"), "C:\\install\\models\\good.map");
    EXPECT_EQ(files_.TrackFilePath(1, ".map"), user + "USER2\\good.map");
}

TEST_F(PlayerFilesTest, TheRotationCountsRound) {
    std::vector<int16_t> seen;
    // The first call gives 0, and the count wraps after 3.
    for (int i = 0; i < 5; ++i) seen.push_back(files_.NextRotation());
    EXPECT_EQ(seen, (std::vector<int16_t>{0, 1, 2, 3, 0}));
}

}  // namespace
}  // namespace vardo
