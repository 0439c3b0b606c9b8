#pragma once
// The program's own output gain: how loud the program plays its sounds, per
// channel, from 0 (silent) to 1 (as recorded). The title reads and changes it
// (its volume built-ins, the volume kept while the program is away); the
// sound output applies it to every sample it plays. It is never the system's
// mixer: the user's own volume setting is left alone.
//
// Safe to read from the sound output's own thread.

#include <cstdint>

namespace vardo::platform {

struct OutputGain {
    double left = 1.0;
    double right = 1.0;

    constexpr bool operator==(const OutputGain&) const = default;
};

// The gain in force; full on both channels until set.
OutputGain ProgramOutputGain();

// Sets the gain, each channel clamped to [0, 1] (a value that is not a number
// counts as 0).
void SetProgramOutputGain(OutputGain gain);

// The gain as the two volume words of a wave device: the left channel in the
// low word, the right in the high word, 0 (silent) to 0xFFFF (full) each.
uint32_t VolumeWordsOf(OutputGain gain);
OutputGain GainOfVolumeWords(uint32_t words);

}  // namespace vardo::platform
