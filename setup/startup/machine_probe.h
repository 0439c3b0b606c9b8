#pragma once
// The machine described through SDL and the host: the mouse always counts
// (the system cannot tell, and the player does not ask either), the desktop
// mode gives the display's size and depth in one colour plane, the sound
// card is the one wave device SDL opens for 22.05 kHz mono 8-bit output,
// and the CD-ROM drive is asked of the disc search.

#include "setup/base/title_disc.h"
#include "setup/startup/machine_check.h"

namespace vardo::setup {

MachineDescription ProbeMachine(const TitleDiscSearch& discs);

}  // namespace vardo::setup
