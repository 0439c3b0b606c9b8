#pragma once
// The sample title's cars: the stock cars in "models" and the opponents'
// cars in "models\opponent" of the title's folder (its install folder),
// each a car file and its picture (".msp"), and each car's frame set in
// "cars\<name>\" of the title's folder, which the player counts as the
// title's disc when the folder is named on its command line. A stock car
// and the opponents of even roster index are red, the others gold; each
// car's frames are the race's car (tests/support/race_builder.h) in its
// colour, its frames linked to the first such car's files where the file
// system can.

#include <cstdint>
#include <filesystem>

namespace vardo::sample {

inline constexpr const char* kStockCarNames[] = {"dasher", "rambler"};
inline constexpr const char* kCarFrameFolder = "cars";
// The car pictures' size, as the garage saves them.
inline constexpr int32_t kCarPictureWidth = 356;
inline constexpr int32_t kCarPictureHeight = 260;

// Writes the cars' files into the title's folder, making the folders when
// missing. Throws std::runtime_error when a file cannot be written.
void WriteSampleCars(const std::filesystem::path& title_folder);

}  // namespace vardo::sample
