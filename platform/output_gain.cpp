#include "platform/output_gain.h"

#include <atomic>
#include <cmath>

namespace vardo::platform {
namespace {

// Read by the sound output's own thread while the main thread sets it.
std::atomic<double> program_left{1.0};
std::atomic<double> program_right{1.0};

constexpr double kWordScale = 65535.0;

double Clamped(double value) {
    if (!(value > 0.0)) return 0.0;  // also a value that is not a number
    return value < 1.0 ? value : 1.0;
}

uint32_t WordOf(double gain) { return static_cast<uint32_t>(std::lround(Clamped(gain) * kWordScale)); }

}  // namespace

OutputGain ProgramOutputGain() { return OutputGain{program_left.load(), program_right.load()}; }

void SetProgramOutputGain(OutputGain gain) {
    program_left.store(Clamped(gain.left));
    program_right.store(Clamped(gain.right));
}

uint32_t VolumeWordsOf(OutputGain gain) { return WordOf(gain.left) | (WordOf(gain.right) << 16); }

OutputGain GainOfVolumeWords(uint32_t words) {
    return OutputGain{(words & 0xFFFF) / kWordScale, (words >> 16) / kWordScale};
}

}  // namespace vardo::platform
