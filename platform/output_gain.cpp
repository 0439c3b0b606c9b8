#include "platform/output_gain.h"

namespace vardo::platform {
namespace {

OutputGain program_gain;

double Clamped(double value) {
    if (!(value > 0.0)) return 0.0;  // also a value that is not a number
    return value < 1.0 ? value : 1.0;
}

}  // namespace

OutputGain ProgramOutputGain() { return program_gain; }

void SetProgramOutputGain(OutputGain gain) { program_gain = OutputGain{Clamped(gain.left), Clamped(gain.right)}; }

}  // namespace vardo::platform
