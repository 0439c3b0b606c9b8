#pragma once
// Every model a car part can be, by row: a part's model index is its row.
// Rows 0 to 74 and 75 to 149 are two sets of the same models with other
// statistics. In each set the front tyres are rows 44 to 58 and the back
// tyres rows 59 to 73, in threes: a body part's link names the first of the
// three tyre models that fit it, and the car's tyre variant picks one.
// Rows 41 to 43 hold the statistics of the three tyre variants.

#include <array>
#include <cstdint>

namespace vardo {

// A part's or a car's five statistics.
enum CarStat : int { kDurability = 0, kAcceleration, kTopSpeed, kHandling, kFifthStat, kCarStatCount };
using CarStats = std::array<int16_t, kCarStatCount>;

struct CarPartRow {
    const char* model_name;  // the ".x" file in the model folder
    int32_t tyre_link;       // first of the three tyre rows that fit, −1 for none
    CarStats stats;
};

inline constexpr int kCarPartRowCount = 150;
extern const std::array<CarPartRow, kCarPartRowCount> kCarPartTable;

// The first tyre row of each set, and the variant rows.
inline constexpr int kFirstFrontTyreRow = 44;
inline constexpr int kFirstTyreVariantRow = 41;  // 41, 42, 43: variants 0, 1, 2

// The row of a model index, or none outside the table.
const CarPartRow* CarPartRowAt(int32_t model_index);

}  // namespace vardo
