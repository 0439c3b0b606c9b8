#pragma once
// The sample title's stock tracks, in the "models" folder of the title's
// folder (its install folder), each a layout file with its two pictures:
// three loops on the jungle, the terrain whose race art the sample holds.
// The first carries one obstacle of each jungle kind and is the track the
// race's end-to-end tests race on; the other two, a figure eight through a
// crossing and a snaking loop, fill the pages of the track lists.

#include <filesystem>
#include <string>
#include <vector>

namespace vardo::sample {

inline constexpr const char* kStockTrackFolder = "models";
// The base names, in the order the track catalogue lists them.
inline constexpr const char* kStockTrackNames[] = {"jungle1", "jungle2", "jungle3"};
// The names the tracks carry inside their layout files.
inline constexpr const char* kStockTrackTitles[] = {"Temple Loop", "Vine Eight", "Snake Path"};

// The layout file of stock track 0 to 2, as written.
std::vector<uint8_t> StockTrackLayout(int track);

// Writes the stock tracks' files into the title's folder, making "models"
// when missing. Throws std::runtime_error when a file cannot be written.
void WriteStockTracks(const std::filesystem::path& title_folder);

}  // namespace vardo::sample
