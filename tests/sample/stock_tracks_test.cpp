// The sample title's stock tracks: each reads back whole as a closed loop on
// the jungle whose stored path is the one the track check writes.
#include "sample/stock_tracks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/temp_root.h"
#include "title/tracks/files/track_file.h"
#include "title/tracks/files/track_walk.h"

namespace vardo::sample {
namespace {

TEST(StockTracksTest, EachIsAClosedLoopOnTheJungle) {
    test_support::TempRoot root;
    WriteStockTracks(root.DriveC() / "title");
    for (int track = 0; track < 3; ++track) {
        const std::string name = kStockTrackNames[track];
        const std::optional<TrackFileRecord> record =
            ReadTrackFile("C:\\title\\models\\" + name + ".dat", TrackReadDepth::kWhole);
        ASSERT_TRUE(record.has_value()) << name;
        EXPECT_EQ(record->name, kStockTrackTitles[track]);
        EXPECT_EQ(record->terrain, Terrain::kJungle) << name;
        const TrackWalk walk = WalkTrack(record->cells);
        EXPECT_TRUE(walk.closed) << name << " stops at " << walk.stop_cell;
        EXPECT_EQ(walk.path, record->path) << name;
        int landmarks = 0;
        for (const TrackCell& cell : record->cells) landmarks += IsLandmark(cell.kind) ? 1 : 0;
        EXPECT_EQ(landmarks, 16) << name;
    }
    const std::optional<TrackFileRecord> raced = ReadTrackFile("C:\\title\\models\\jungle1.dat", TrackReadDepth::kWhole);
    ASSERT_TRUE(raced.has_value());
    ASSERT_EQ(raced->obstacles.size(), 8u);
    for (int16_t kind = 0; kind < 8; ++kind) EXPECT_EQ(raced->obstacles[static_cast<size_t>(kind)].kind, kind);
}

}  // namespace
}  // namespace vardo::sample
