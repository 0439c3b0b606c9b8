#pragma once
// The seed of the engine's random numbers, made from the local time once per
// process, so each run of the title plays differently.

#include <cstdint>

namespace vardo {

// The fields of a local time the seed is made from.
struct LocalTimeFields {
    int second = 0;        // 0..60
    int minute = 0;        // 0..59
    int hour = 0;          // 0..23
    int day_of_month = 1;  // 1..31
    int month = 0;         // 0..11
    int day_of_year = 0;   // 0..365
};

// The 32-bit seed of a local time: the bits of its fields scattered over the
// value, each result bit taken from one bit of one field.
uint32_t SeedFromTime(const LocalTimeFields& time);

// The host's local time now.
LocalTimeFields LocalTimeNow();

// Seeds RandomGenerator with SeedFromTime(LocalTimeNow()); only the first
// call of the process does anything.
void SeedRandomFromTime();
// The same for the process's ChanceGenerator.
void SeedChanceFromTime();

}  // namespace vardo
