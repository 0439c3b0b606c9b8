#pragma once
// The running program's own file, whose folder is one of the places the
// title's data are looked for.

#include <string>

namespace vardo::platform {

// The absolute path of the program's file; empty when the system does not tell.
std::string ProgramPath();

}  // namespace vardo::platform
