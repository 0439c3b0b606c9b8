// Track layout files over untrusted bytes: the input is read at each of the
// three depths; a whole record that is taken is walked, written, and read
// back, which must give the same record, and written again, which must give
// the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "tests/support/temp_root.h"
#include "title/tracks/files/track_file.h"
#include "title/tracks/files/track_walk.h"

using namespace vardo;

namespace {

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

void WriteInput(const char* path, const uint8_t* data, size_t size) {
    const std::filesystem::path file = *platform::Paths().ToHost(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadAll(const char* path) {
    std::ifstream in(*platform::Paths().ToHost(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    const char* input = "C:\\fuzz\\input.dat";
    WriteInput(input, data, size);
    const std::optional<TrackFileRecord> name = ReadTrackFile(input, TrackReadDepth::kName);
    const std::optional<TrackFileRecord> terrain = ReadTrackFile(input, TrackReadDepth::kNameAndTerrain);
    const std::optional<TrackFileRecord> record = ReadTrackFile(input, TrackReadDepth::kWhole);
    // Each depth reads the one before it.
    if ((record && !terrain) || (terrain && !name)) std::abort();
    if (!record) return 0;
    if (record->name != name->name || record->terrain != terrain->terrain) std::abort();

    const TrackWalk walk = WalkTrack(record->cells);
    if (!IsGridCell(walk.stop_cell)) std::abort();

    if (!WriteTrackFile("C:\\fuzz\\again.dat", *record)) std::abort();
    const std::optional<TrackFileRecord> again = ReadTrackFile("C:\\fuzz\\again.dat", TrackReadDepth::kWhole);
    if (!again || *again != *record) std::abort();
    if (!WriteTrackFile("C:\\fuzz\\third.dat", *again)) std::abort();
    if (ReadAll("C:\\fuzz\\again.dat") != ReadAll("C:\\fuzz\\third.dat")) std::abort();
    if (ReadAll("C:\\fuzz\\again.dat").size() != TrackFileBytes(record->obstacles.size())) std::abort();
    return 0;
}
