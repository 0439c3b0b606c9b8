// The sample title's stock tracks: each reads back whole as a closed loop on
// the jungle whose stored path is the one the track check writes, with its
// two pictures, and the track catalogue lists them from the install folder.
#include "sample/stock_tracks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "easel/picture_files/picture_file.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "title/records/player_files.h"
#include "title/tracks/files/track_file.h"
#include "title/tracks/files/track_walk.h"

namespace vardo::sample {
namespace {

TEST(StockTracksTest, EachIsAClosedLoopOnTheJungle) {
    test_support::TempRoot root;
    WriteStockTracks(root.DriveC() / "title");
    for (int track = 0; track < 3; ++track) {
        const std::string name = kStockTrackNames[track];
        // Written through the host folder under the temporary drive C, but read back by its title
        // path, C:\title\models. The assert below ends the whole test on a failed read, since the
        // record is dereferenced from there on.
        const std::optional<TrackFileRecord> record =
            ReadTrackFile("C:\\title\\models\\" + name + ".dat", TrackReadDepth::kWhole);
        ASSERT_TRUE(record.has_value()) << name;
        EXPECT_EQ(record->name, kStockTrackTitles[track]);
        EXPECT_EQ(record->terrain, Terrain::kJungle) << name;
        // The walk is worked out afresh from the cells, so a stored path that no longer fits them
        // fails below even when the loop closes.
        const TrackWalk walk = WalkTrack(record->cells);
        EXPECT_TRUE(walk.closed) << name << " stops at " << walk.stop_cell;
        EXPECT_EQ(walk.path, record->path) << name;
        int landmarks = 0;
        // This counts cells, not distinct landmarks: a landmark kind standing in two cells adds
        // two.
        for (const TrackCell& cell : record->cells) landmarks += IsLandmark(cell.kind) ? 1 : 0;
        EXPECT_EQ(landmarks, 16) << name;

        const std::unique_ptr<MemoryBitmap> small = ReadPictureFile("C:\\title\\models\\" + name + ".map");
        const std::unique_ptr<MemoryBitmap> large = ReadPictureFile("C:\\title\\models\\" + name + ".ma2");
        ASSERT_TRUE(small && large) << name;
        EXPECT_EQ(small->Width(), 128) << name;
        EXPECT_EQ(small->Height(), 96) << name;
        // Twice the small picture each way: 2 x 128 = 256 and 2 x 96 = 192.
        EXPECT_EQ(large->Width(), 256) << name;
        EXPECT_EQ(large->Height(), 192) << name;
    }
    const std::optional<TrackFileRecord> raced =
        ReadTrackFile("C:\\title\\models\\jungle1.dat", TrackReadDepth::kWhole);
    ASSERT_TRUE(raced.has_value());
    // An assert, because the loop below indexes all eight entries.
    ASSERT_EQ(raced->obstacles.size(), 8u);
    // Order matters here: obstacle 0 must be of kind 0, and so on up to 7, so each kind stands
    // exactly once.
    for (int16_t kind = 0; kind < 8; ++kind) EXPECT_EQ(raced->obstacles[static_cast<size_t>(kind)].kind, kind);
}

TEST(StockTracksTest, TheCatalogueListsThemFromTheTitlesFolder) {
    test_support::TempRoot root;
    WriteStockTracks(root.DriveC() / "title");
    test_support::ScopedPathPrefixes prefixes("C:\\title\\", "C:\\title\\");
    PlayerFiles files(nullptr, "C:\\title\\");
    // The scan comes after the tracks are written and the prefixes set, and before the count and
    // paths are asked for.
    files.ScanTracks();
    ASSERT_EQ(files.StockTrackCount(), 3);
    for (int track = 0; track < 3; ++track) {
        // The catalogue's order must be that of kStockTrackNames; the same three files listed in
        // another order would fail.
        EXPECT_EQ(files.TrackFilePath(track, ".dat"),
                  std::string("C:\\title\\models\\") + kStockTrackNames[track] + ".dat");
    }
}

}  // namespace
}  // namespace vardo::sample
