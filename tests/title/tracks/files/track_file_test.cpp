// The track's ".dat" file: the writer against the layout written field by
// field, the edge cases of the layout, every refusal of the reader, and
// files cut at every offset.

#include "title/tracks/files/track_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_root.h"
#include "tests/support/track_file_image.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::TempRoot;
using test_support::TrackFileImage;
using test_support::TrackFileLayout;
using K = EditorCellKind;

// The track as the title names it, and below it the same file relative to the temporary root. The
// tests write through one name and read through the other, so the two must agree.
constexpr const char* kTrackPath = "C:\\tracks\\loop.dat";
constexpr const char* kTrackOnDisk = "drive_c/tracks/loop.dat";

// The minimal loop: a curve turning D in cell 9, a straight U-D in cell 16,
// a curve turning L in cell 23; its path.
const std::vector<int32_t> kLoopPath = {0, 4, 4, 1, 4, 4, 0};
// Four landmarks of each kind, in cells 40 to 55.
constexpr int kFirstLandmarkCell = 40;

// The same track as LoopImage(), as a record; a change to one needs the same change in the other.
// Cells not set here keep the record's defaults, which include the fixed start cells.
TrackFileRecord LoopRecord() {
    TrackFileRecord record;
    record.name = "Loop";
    record.terrain = Terrain::kTundra;
    record.cells[9] = {K::kCurve, 0};
    record.cells[16] = {K::kStraight, 1};
    record.cells[23] = {K::kCurve, 1};
    // Four cells in a row share a kind: i / 4 runs from 0 to 3, so cells 40 to 43 get kind 8 and
    // cells 52 to 55 get kind 11.
    for (int i = 0; i < 16; ++i) record.cells[static_cast<size_t>(kFirstLandmarkCell + i)].kind = K(8 + i / 4);
    for (size_t i = 0; i < kLoopPath.size(); ++i) record.path[i] = TrackPathCode(kLoopPath[i]);
    // The order is hit x, hit y, draw x, draw y, kind.
    record.obstacles = {{120, 100, 100, 80, 0}, {300, 250, 280, 230, 7}};
    return record;
}

// The expected bytes come from the test's own image builder and not from the writer, so a mistake
// in the writer cannot hide in both sides of a comparison.
TrackFileImage LoopImage() {
    TrackFileImage image;
    image.Name("Loop").Terrain(2).Piece(9, 2, 0).Piece(16, 4, 1).Piece(23, 2, 1).Path(kLoopPath);
    for (int i = 0; i < 16; ++i) image.Landmark(static_cast<size_t>(kFirstLandmarkCell + i), 8 + i / 4);
    image.Obstacle(120, 100, 100, 80, 0).Obstacle(300, 250, 280, 230, 7);
    return image;
}

// Puts four bytes together, lowest first, whatever the byte order of the machine. The cast to
// uint8_t keeps a byte of 128 or more from spreading its sign into the higher bits. An offset past
// the end throws.
int32_t Int32At(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(offset + i))) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

class TrackFileTest : public ::testing::Test {
protected:
    // The folder has to be there first, because the writer fails when it does not exist.
    TrackFileTest() { fs::create_directories(root_.DriveC() / "tracks"); }

    void Given(const std::string& bytes) { root_.Write(kTrackOnDisk, bytes); }
    std::string OnDisk() const { return TempRoot::Read(root_.Path() / kTrackOnDisk); }
    std::optional<TrackFileRecord> Read(TrackReadDepth depth = TrackReadDepth::kWhole) const {
        return ReadTrackFile(kTrackPath, depth);
    }
    // Returns the bytes found on disk after the write, so the tests judge the file itself and not
    // only the writer's answer.
    std::string Written(const TrackFileRecord& record) {
        EXPECT_TRUE(WriteTrackFile(kTrackPath, record));
        return OnDisk();
    }

    TempRoot root_;
};

TEST_F(TrackFileTest, TheWriterWritesTheLayoutFieldByField) {
    const std::string bytes = Written(LoopRecord());
    EXPECT_EQ(bytes, LoopImage().AsString());
    // 100 bytes of name, 4 of terrain, 83 cells of 8, 158 path entries of 4, two obstacles of 19
    // and the end byte: 100 + 4 + 664 + 632 + 38 + 1 = 1439. The offsets below rest on this.
    ASSERT_EQ(bytes.size(), 1439u);
    EXPECT_EQ(Int32At(bytes, 100), 2) << "the terrain";
    // Cells 1, 8 and 15, at 104 + 8 * cell: 112, 168 and 224. LoopRecord() sets none of them, yet
    // the file must have their kinds, each with four flag bytes of zero.
    const struct {
        size_t offset;
        int32_t kind;
    } start_cells[] = {{112, 2}, {168, 7}, {224, 6}};
    for (const auto& cell : start_cells) {
        EXPECT_EQ(Int32At(bytes, cell.offset), cell.kind) << cell.offset;
        EXPECT_EQ(bytes.substr(cell.offset + 4, 4), std::string(4, '\0')) << cell.offset;
    }
    // The path begins after the last cell, at 104 + 83 * 8 = 768.
    EXPECT_EQ(Int32At(bytes, 768), 0) << "the path";
    EXPECT_EQ(Int32At(bytes, 772), 4);
    // The obstacles begin at 768 + 158 * 4 = 1400. Each is a lead byte of 1, four 32-bit positions
    // and a 16-bit kind, 19 bytes, so the second lead byte is at 1419 and the end byte at 1438.
    EXPECT_EQ(bytes[1400], 1) << "the first lead byte";
    EXPECT_EQ(Int32At(bytes, 1401), 120);
    EXPECT_EQ(bytes[1419], 1);
    EXPECT_EQ(bytes[1438], 0) << "the end byte";
    EXPECT_EQ(Read(), LoopRecord());
}

TEST_F(TrackFileTest, EdgeCasesOfTheLayout) {
    // Without obstacles every file of this table has the same length, 1400 bytes and the end byte,
    // which the loop below checks for each row.
    const auto record = [](const std::function<void(TrackFileRecord&)>& change) {
        TrackFileRecord r = LoopRecord();
        r.obstacles.clear();
        change(r);
        return r;
    };
    // Built up anew and not from LoopImage(), whose obstacles are already in it.
    const auto image = [](const std::function<void(TrackFileImage&)>& change) {
        TrackFileImage i;
        i.Name("Loop").Terrain(2).Piece(9, 2, 0).Piece(16, 4, 1).Piece(23, 2, 1).Path(kLoopPath);
        for (int n = 0; n < 16; ++n) i.Landmark(static_cast<size_t>(kFirstLandmarkCell + n), 8 + n / 4);
        change(i);
        return i.AsString();
    };
    const std::string name99(99, 'n');
    // Each row makes its change to the record and states what that does to the bytes; an unchanged
    // image means that the change must not reach the file. The landmark row makes a fifth landmark
    // of kind 10, which the writer stores although the reader would refuse such a file.
    const struct {
        std::string what;
        TrackFileRecord record;
        std::string bytes;
    } cases[] = {
        {"no obstacles: 1,401 bytes", record([](TrackFileRecord&) {}), image([](TrackFileImage&) {})},
        {"a 99-byte name", record([&](TrackFileRecord& r) { r.name = name99; }),
         image([&](TrackFileImage& i) { i.Name(name99); })},
        {"a longer name is cut to 99 bytes", record([&](TrackFileRecord& r) { r.name = name99 + "longer"; }),
         image([&](TrackFileImage& i) { i.Name(name99); })},
        {"corners and start cells store no flags, whatever they show",
         record([](TrackFileRecord& r) {
             // The four corners 0, 7, 75 and 82, and the start cells 1, 8 and 15.
             for (const int cell : {0, 1, 7, 8, 15, 75, 82}) r.cells[static_cast<size_t>(cell)].orientation = 3;
         }),
         image([](TrackFileImage&) {})},
        {"a landmark stores 1, 0, 0, 0", record([](TrackFileRecord& r) { r.cells[60] = {K::kLandmark3, 2}; }),
         image([](TrackFileImage& i) { i.Landmark(60, 10); })},
        {"a straight turned to its U-D look in orientation 3 stores 1",
         record([](TrackFileRecord& r) { r.cells[16].orientation = 3; }), image([](TrackFileImage&) {})},
        {"a crossing in orientation 2 stores 0; a curve and a jump keep 3",
         record([](TrackFileRecord& r) {
             // A crossing looks the same after half a turn, so orientation 2 is stored as 0, just
             // as the straight's 3 became 1 in the row above. A curve and a jump have four
             // distinct orientations and keep theirs.
             r.cells[30] = {K::kCrossing, 2};
             r.cells[31] = {K::kCurve, 3};
             r.cells[32] = {K::kJump, 3};
         }),
         image([](TrackFileImage& i) { i.Piece(30, 0, 0).Piece(31, 2, 3).Piece(32, 5, 3); })},
    };
    for (const auto& c : cases) {
        const std::string bytes = Written(c.record);
        EXPECT_EQ(bytes, c.bytes) << c.what;
        EXPECT_EQ(bytes.size(), 1401u) << c.what;
    }
    // The name field has 100 bytes, so a name of 99 still leaves room for its closing zero.
    EXPECT_EQ(Written(record([&](TrackFileRecord& r) { r.name = name99; }))[99], '\0');
}

TEST_F(TrackFileTest, WritingOverALongerFileLeavesExactlyTheNewFile) {
    // The old file is 1439 + 500 = 1939 bytes long. The new one, with a single obstacle, has 1420,
    // so any bytes left over would show in the size.
    Given(LoopImage().Tail(std::string(500, '\x7f')).AsString());
    TrackFileRecord fewer = LoopRecord();
    fewer.obstacles.resize(1);
    EXPECT_EQ(Written(fewer).size(), TrackFileBytes(1));
    EXPECT_EQ(Read(), fewer);
}

TEST_F(TrackFileTest, AFailedWriteLeavesTheOldFileWhole) {
    TrackFileRecord old = LoopRecord();
    old.obstacles.clear();
    const std::string before = Written(old);
    {
        // The limit is below the smallest track file, 1401 bytes, so the write has to break off
        // part way. The block lifts the limit again before the rest of the test.
        test_support::FileSizeLimit full_disk(1000);
        EXPECT_FALSE(WriteTrackFile(kTrackPath, LoopRecord()));
    }
    // The old track has no obstacles and the new one has two, so the comparison would notice new
    // bytes in the old file's place.
    EXPECT_EQ(OnDisk(), before);
    EXPECT_FALSE(WriteTrackFile("C:\\no such folder\\loop.dat", LoopRecord()));
}

TEST_F(TrackFileTest, FilesTheReaderTakes) {
    const auto loop = [](const std::function<void(TrackFileImage&)>& change) {
        TrackFileImage image = LoopImage();
        change(image);
        return image;
    };
    // Fills all 158 entries, so the path ends with the field itself and not at an unused entry.
    std::vector<int32_t> full_path(158, 1);
    // Every image here must read as a record, and `check` looks at the one point its row is about.
    // The obstacle row sits on the limits: 31 to 543 and 16 to 400 for the draw position, 0 to 639
    // and 0 to 479 for the hit position.
    const struct {
        std::string what;
        TrackFileImage image;
        std::function<void(const TrackFileRecord&)> check;
    } cases[] = {
        {"bytes after the end byte are never read", loop([](TrackFileImage& i) { i.Tail("\x01junk"); }),
         [](const TrackFileRecord& r) { EXPECT_EQ(r.obstacles.size(), 2u); }},
        {"the name ends at its first zero", loop([](TrackFileImage& i) { i.Name(std::string("Lo\0op", 5)); }),
         [](const TrackFileRecord& r) { EXPECT_EQ(r.name, "Lo"); }},
        {"a name field without a zero gives 99 bytes", loop([](TrackFileImage& i) { i.Name(std::string(100, 'z')); }),
         [](const TrackFileRecord& r) { EXPECT_EQ(r.name, std::string(99, 'z')); }},
        {"a two-way piece flagged in orientation 2 or 3 reads as 0 or 1",
         loop([](TrackFileImage& i) { i.Piece(16, 4, 3).Piece(30, 0, 2); }),
         [](const TrackFileRecord& r) {
             // Orientation 3 reads as 1 here and 2 as 0 in the next line: a two-way piece comes
             // back in the lower of its two equal orientations.
             EXPECT_EQ(r.cells[16], (TrackCell{K::kStraight, 1}));
             EXPECT_EQ(r.cells[30], (TrackCell{K::kCrossing, 0}));
         }},
        {"landmarks and fixed cells show no orientation", loop([](TrackFileImage&) {}),
         [](const TrackFileRecord& r) {
             // A landmark's flags are 1, 0, 0, 0 in the file, but they are not taken for
             // orientation 0.
             EXPECT_EQ(r.cells[40], (TrackCell{K::kLandmark1, kNoOrientation}));
             EXPECT_EQ(r.cells[1], (TrackCell{K::kCurve, kNoOrientation}));
         }},
        {"a path of 158 steps", loop([&](TrackFileImage& i) { i.Path(full_path); }),
         [](const TrackFileRecord& r) { EXPECT_EQ(r.path[157], TrackPathCode::kStraight); }},
        {"obstacles at the edges of the drop bounds and the stage",
         loop([](TrackFileImage& i) { i.Obstacle(0, 0, 31, 16, 1).Obstacle(639, 479, 543, 400, 6); }),
         [](const TrackFileRecord& r) { EXPECT_EQ(r.obstacles.back(), (TrackObstacleRecord{639, 479, 543, 400, 6})); }},
        {"75 obstacles of each kind",
         [] {
             // Eight kinds of 75 make 600, which meets both the limit for a kind and the one for
             // the track. The path is given because a file without any path code is refused.
             TrackFileImage image = TrackFileImage().Path(kLoopPath);
             for (int16_t kind = 0; kind < 8; ++kind) {
                 for (int n = 0; n < 75; ++n) image.Obstacle(200, 200, 190, 190, kind);
             }
             return image;
         }(),
         [](const TrackFileRecord& r) { EXPECT_EQ(r.obstacles.size(), 600u); }},
    };
    for (const auto& c : cases) {
        Given(c.image.AsString());
        const std::optional<TrackFileRecord> record = Read();
        // Ends the test before the empty record would be dereferenced.
        ASSERT_TRUE(record.has_value()) << c.what;
        c.check(*record);
    }
}

TEST_F(TrackFileTest, FilesTheReaderRefuses) {
    const auto loop = [](const std::function<void(TrackFileImage&)>& change) {
        TrackFileImage image = LoopImage();
        change(image);
        return image;
    };
    // Adds to the loop's own two obstacles, which are of kinds 0 and 7. With kind 5 the count
    // given is the count of that kind, so 76 is just one too many.
    const auto obstacles = [](int16_t kind, int count) {
        TrackFileImage image = LoopImage();
        for (int n = 0; n < count; ++n) image.Obstacle(200, 200, 190, 190, kind);
        return image;
    };
    // Each row spoils one thing in a file that otherwise reads. The positions lie one step outside
    // the limits that the accepted files reach: 30 and 544, 15 and 401, -1 and 640, -1 and 480.
    const struct {
        std::string what;
        TrackFileImage image;
    } cases[] = {
        {"terrain 4", loop([](TrackFileImage& i) { i.Terrain(4); })},
        {"terrain -1", loop([](TrackFileImage& i) { i.Terrain(-1); })},
        {"cell kind 12", loop([](TrackFileImage& i) { i.Cell(30, 12, {}); })},
        {"cell kind -2", loop([](TrackFileImage& i) { i.Cell(30, -2, {}); })},
        {"a piece in a corner", loop([](TrackFileImage& i) { i.Piece(0, 4, 0); })},
        {"a landmark in a corner", loop([](TrackFileImage& i) { i.Landmark(82, 8); })},
        {"no start curve in cell 1", loop([](TrackFileImage& i) { i.Cell(1, -1, {}); })},
        {"a straight for the start straight", loop([](TrackFileImage& i) { i.Cell(8, 4, {}); })},
        {"a curve for the finish curve", loop([](TrackFileImage& i) { i.Cell(15, 2, {}); })},
        {"a finish curve elsewhere", loop([](TrackFileImage& i) { i.Cell(30, 6, {}); })},
        {"a start straight elsewhere", loop([](TrackFileImage& i) { i.Cell(30, 7, {1, 0, 0, 0}); })},
        {"a flag byte of 2", loop([](TrackFileImage& i) { i.Cell(9, 2, {2, 0, 0, 0}); })},
        {"a flag byte of 255 in an empty cell", loop([](TrackFileImage& i) { i.Cell(30, -1, {0, 0, 0, 255}); })},
        {"two flags set", loop([](TrackFileImage& i) { i.Cell(9, 2, {1, 0, 1, 0}); })},
        {"a piece with no flag set", loop([](TrackFileImage& i) { i.Cell(9, 2, {}); })},
        {"a fifth landmark of one kind", loop([](TrackFileImage& i) { i.Landmark(60, 9); })},
        {"path code 9", loop([](TrackFileImage& i) { i.PathEntry(3, 9); })},
        {"path code -2", loop([](TrackFileImage& i) { i.PathEntry(3, -2); })},
        {"a path code after an unused entry", loop([](TrackFileImage& i) { i.PathEntry(9, 1); })},
        {"no path code at all", loop([](TrackFileImage& i) { i.Path({}); })},
        {"obstacle kind 8", loop([](TrackFileImage& i) { i.Obstacle(200, 200, 190, 190, 8); })},
        {"obstacle kind -1", loop([](TrackFileImage& i) { i.Obstacle(200, 200, 190, 190, -1); })},
        {"a 76th obstacle of one kind", obstacles(5, 76)},
        {"a draw position left of the drop bounds", loop([](TrackFileImage& i) { i.Obstacle(200, 200, 30, 190, 1); })},
        {"a draw position right of them", loop([](TrackFileImage& i) { i.Obstacle(600, 200, 544, 190, 1); })},
        {"a draw position above them", loop([](TrackFileImage& i) { i.Obstacle(200, 200, 190, 15, 1); })},
        {"a draw position below them", loop([](TrackFileImage& i) { i.Obstacle(200, 420, 190, 401, 1); })},
        {"a hit position left of the stage", loop([](TrackFileImage& i) { i.Obstacle(-1, 200, 190, 190, 1); })},
        {"a hit position right of the stage", loop([](TrackFileImage& i) { i.Obstacle(640, 200, 190, 190, 1); })},
        {"a hit position above the stage", loop([](TrackFileImage& i) { i.Obstacle(200, -1, 190, 190, 1); })},
        {"a hit position below the stage", loop([](TrackFileImage& i) { i.Obstacle(200, 480, 190, 190, 1); })},
        {"a lead byte of 2", loop([](TrackFileImage& i) { i.Obstacle(200, 200, 190, 190, 1, 2); })},
        {"an end byte of 255", loop([](TrackFileImage& i) { i.EndByte(255); })},
        {"no end byte", loop([](TrackFileImage& i) { i.WithoutEndByte(); })},
        {"a 601st obstacle",
         [] {
             // With all eight kinds full at 75, one more obstacle of whatever kind breaks the
             // limit of its kind as well as that of the track.
             TrackFileImage image = TrackFileImage().Path(kLoopPath);
             for (int16_t kind = 0; kind < 8; ++kind) {
                 for (int n = 0; n < 75; ++n) image.Obstacle(200, 200, 190, 190, kind);
             }
             return image.Obstacle(200, 200, 190, 190, 0);
         }()},
    };
    Given(LoopImage().AsString());
    // The unchanged loop must read first; otherwise a reader that refuses everything would pass
    // the whole table.
    ASSERT_TRUE(Read().has_value());
    for (const auto& c : cases) {
        Given(c.image.AsString());
        EXPECT_FALSE(Read().has_value()) << c.what;
        // Reading to the name stops before the spoiled part, so the same file still gives its
        // name.
        EXPECT_TRUE(Read(TrackReadDepth::kName).has_value()) << c.what;
    }
    // A bad terrain is refused as soon as the terrain is read, without going on to the cells.
    for (const int32_t terrain : {4, -1, 1000}) {
        Given(LoopImage().Terrain(terrain).AsString());
        EXPECT_FALSE(Read(TrackReadDepth::kNameAndTerrain).has_value()) << terrain;
    }
}

TEST_F(TrackFileTest, ACutFileIsReadOnlyToTheDepthItsBytesHold) {
    const TrackFileImage image = LoopImage();
    const size_t whole = image.Bytes().size();
    // Includes the whole size, so that the last round reads the uncut file.
    for (size_t size = 0; size <= whole; ++size) {
        Given(image.CutAt(size));
        const std::optional<TrackFileRecord> name = Read(TrackReadDepth::kName);
        const std::optional<TrackFileRecord> terrain = Read(TrackReadDepth::kNameAndTerrain);
        const std::optional<TrackFileRecord> record = Read(TrackReadDepth::kWhole);
        // The name needs its full field of 100 bytes and the terrain 4 more. The whole record
        // needs every byte: cut at 1438 the file has both obstacles complete but lacks the end
        // byte, and is refused.
        ASSERT_EQ(name.has_value(), size >= 100) << size;
        ASSERT_EQ(terrain.has_value(), size >= 104) << size;
        ASSERT_EQ(record.has_value(), size == whole) << size;
        if (name) {
            // All but the name keeps its default, so the comparison fails if the reader fills in
            // anything further.
            TrackFileRecord named;
            named.name = "Loop";
            EXPECT_EQ(*name, named) << "nothing beyond the name is read";
        }
        if (terrain) {
            EXPECT_EQ(terrain->terrain, Terrain::kTundra);
        }
        if (record) {
            EXPECT_EQ(*record, LoopRecord());
        }
    }
    // A file that does not exist gives no record even at the least depth.
    EXPECT_FALSE(ReadTrackFile("C:\\tracks\\missing.dat", TrackReadDepth::kName).has_value());
}

}  // namespace
}  // namespace vardo
