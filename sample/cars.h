#pragma once
// The sample title's cars: the stock cars in "models" and the opponents'
// cars in "models\opponent" of the title's folder (its install folder),
// each a car file and its picture (".msp"), and each car's frame set in
// "cars\<name>\" of the title's folder, which the player counts as the
// title's disc when the folder is named on its command line. A stock car
// and the opponents of even roster index are red, the others gold; each
// car's frames are the race's car (tests/support/race_builder.h) in its
// colour, its frames linked to the first such car's files where the file
// system can. Every car is built of the same five part models, which lie in
// "models" of the title's folder as ".x" files; a car's part colours are
// its body colour.

#include <cstdint>
#include <filesystem>

#include "title/records/car.h"

namespace vardo::sample {

inline constexpr const char* kStockCarNames[] = {"dasher", "rambler"};
inline constexpr const char* kCarFrameFolder = "cars";
// The car pictures' size, as the garage saves them.
inline constexpr int32_t kCarPictureWidth = 356;
inline constexpr int32_t kCarPictureHeight = 260;

// Writes the cars' files and their part models into the title's folder,
// making the folders when missing. Throws std::runtime_error when a file
// cannot be written.
void WriteSampleCars(const std::filesystem::path& title_folder);
// The part models alone, into "models" of the folder.
void WriteCarPartModels(const std::filesystem::path& folder);

// A player's own car, blue, of the same parts, which has not raced yet: it
// has no frame set. A test writes it into a player's folder.
Car PlayerCar();

}  // namespace vardo::sample
