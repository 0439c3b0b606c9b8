#pragma once
// The launcher's command line: its arguments joined by single blanks, as the
// system handed the original one line. It is "/INFO" (in any case) or the
// folder of the title's disc, when the disc is not mounted as a disc.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::setup {

std::string JoinArguments(const std::vector<std::string>& arguments);

// Whether the line, upper-cased, is exactly "/INFO".
bool IsInfoSwitch(std::string_view command_line);

// The folder the line names, as an absolute path (a relative one is taken
// from the current folder now, so a later change of folder does not move
// it); nothing for an empty line or the switch. Whether it exists is asked
// where it is used.
std::optional<std::string> NamedFolder(std::string_view command_line);

}  // namespace vardo::setup
