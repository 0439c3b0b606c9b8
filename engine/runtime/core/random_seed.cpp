/*
 * Turns the host's local time into a 32-bit seed and hands it to the two random generators. Both
 * seeding functions take the same path: LocalTimeNow reads the fields, SeedFromTime packs them
 * into one number, and the generator's Seed receives it. A flag per generator makes later calls
 * return at once.
 */
#include "engine/runtime/core/random_seed.h"

#include <ctime>

#include "engine/runtime/core/chance_generator.h"
#include "engine/runtime/core/random_generator.h"

namespace vardo {
namespace {

enum class Field { kSecond, kMinute, kHour, kDayOfMonth, kMonth, kDayOfYear };

// Bit 0 is the field's lowest. The table takes hour bits 0 to 3 and day-of-year bits 0 to 6, so
// hour 16 seeds like hour 0.
struct SeedBit {
    Field field;
    int bit;
};

// The source of each seed bit, from bit 31 down to bit 0.
constexpr SeedBit kSeedBits[32] = {
    {Field::kSecond, 1},     {Field::kMinute, 1},     {Field::kDayOfYear, 1},  {Field::kHour, 1},
    {Field::kMinute, 3},     {Field::kMonth, 1},      {Field::kDayOfMonth, 0}, {Field::kSecond, 3},
    {Field::kDayOfYear, 3},  {Field::kHour, 2},       {Field::kMinute, 2},     {Field::kMonth, 2},
    {Field::kDayOfMonth, 2}, {Field::kSecond, 4},     {Field::kDayOfYear, 6},  {Field::kDayOfYear, 2},
    {Field::kMinute, 4},     {Field::kMonth, 3},      {Field::kDayOfMonth, 3}, {Field::kSecond, 2},
    {Field::kDayOfYear, 4},  {Field::kHour, 3},       {Field::kMinute, 0},     {Field::kDayOfYear, 0},
    {Field::kDayOfMonth, 1}, {Field::kSecond, 5},     {Field::kHour, 0},       {Field::kMonth, 0},
    {Field::kMinute, 5},     {Field::kDayOfYear, 5},  {Field::kDayOfMonth, 4}, {Field::kSecond, 0},
};

int FieldValue(const LocalTimeFields& time, Field field) {
    switch (field) {
        case Field::kSecond: return time.second;
        case Field::kMinute: return time.minute;
        case Field::kHour: return time.hour;
        case Field::kDayOfMonth: return time.day_of_month;
        case Field::kMonth: return time.month;
        case Field::kDayOfYear: return time.day_of_year;
    }
    return 0;
}

bool seeded = false;

}  // namespace

uint32_t SeedFromTime(const LocalTimeFields& time) {
    uint32_t seed = 0;
    for (const SeedBit& source : kSeedBits) {
        const auto value = static_cast<uint32_t>(FieldValue(time, source.field));
        // After 32 shifts the first table entry sits in bit 31 and the last in bit 0: a second of
        // 3 sets both.
        seed = (seed << 1) | ((value >> source.bit) & 1u);
    }
    return seed;
}

LocalTimeFields LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // On failure the default fields serve; only their day 1 has a bit set, giving the seed
    // 0x02000000.
    if (localtime_r(&now, &local) == nullptr) return LocalTimeFields{};
    return LocalTimeFields{local.tm_sec, local.tm_min, local.tm_hour, local.tm_mday, local.tm_mon, local.tm_yday};
}

void SeedRandomFromTime() {
    if (seeded) return;
    seeded = true;
    RandomGenerator::Seed(SeedFromTime(LocalTimeNow()));
}

void SeedChanceFromTime() {
    // Separate from the other flag, so the generators can be seeded in either order.
    static bool chance_seeded = false;
    if (chance_seeded) return;
    chance_seeded = true;
    ChanceGenerator::Process().Seed(SeedFromTime(LocalTimeNow()));
}

}  // namespace vardo
