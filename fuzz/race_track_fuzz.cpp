// The race's reading of a track over untrusted bytes: the layout file read
// whole, then on into the race's pieces, their count, the terrain and the
// obstacles. A track taken has a run of pieces from position 0, no more than
// 600 obstacles, a terrain inside the tables and obstacle kinds of that
// terrain's eight; the course and the obstacle field are made from it and
// their tables looked up.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/paths.h"
#include "tests/support/temp_root.h"
#include "title/race/course/obstacle_field.h"
#include "title/race/screen/race_track.h"

using namespace vardo;

namespace {

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    const char* input = "C:\\fuzz\\race.dat";
    const std::filesystem::path file = *platform::Paths().ToHost(input);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::optional<RaceTrack> track = ReadRaceTrack(input);
    if (!track) return 0;
    if (track->piece_count < 1 || track->piece_count > static_cast<int16_t>(kTrackPathLength)) std::abort();
    for (const PieceKind piece : track->Course()) {
        if (static_cast<int32_t>(piece) < 0 || static_cast<int32_t>(piece) > 8) std::abort();
    }
    if (track->obstacles.size() > 600) std::abort();
    const auto terrain = static_cast<int32_t>(track->terrain);
    if (terrain < 0 || terrain >= kTerrainCount) std::abort();
    // The terrain's eight kinds: the jungle's from 24, rural's from 0,
    // tundra's from 16, desert's from 8.
    constexpr RaceObjectKind kFirst[kTerrainCount] = {24, 0, 16, 8};
    for (const PlacedObstacle& obstacle : track->obstacles) {
        if (obstacle.kind < kFirst[terrain] || obstacle.kind >= kFirst[terrain] + 8) std::abort();
        if (kRaceObstacleKinds[static_cast<size_t>(obstacle.kind)].picture == nullptr) std::abort();
    }
    // The field's map of the course is built over the pieces it is given.
    const ObstacleField field(track->Course(), track->obstacles, kTimeTrial);
    if (!track->obstacles.empty() && field.Grid() == nullptr) std::abort();
    return 0;
}
