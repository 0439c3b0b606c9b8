#pragma once
// Where the player finds the title's data: the folder of the boot stream
// named on the command line; without one, the title's CD, then the program's
// own folder, then its "data" subfolder.
//
// The command line is used as given: a host path keeps its case (names are
// resolved without regard to case when the file is opened), and a Windows
// path on a mapped drive works as well.

#include <string>
#include <string_view>

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/shell/requirement_check.h"

namespace vardo {

// A command line cut into the folder of the boot stream and its name. The cut
// comes after the last "\" or "/", whichever is later, else after the last
// ":"; without any of them the folder is empty and the whole line is the name.
struct BootStreamPath {
    std::string folder;  // with its trailing separator (or ":"), or empty
    std::string name;    // may be empty: then "boot.stm" is meant

    friend bool operator==(const BootStreamPath&, const BootStreamPath&) = default;
};
BootStreamPath SplitCommandLine(std::string_view command_line);

// The folder of a program path, up to and including its last separator;
// empty when the path has none.
std::string ProgramFolder(std::string_view program_path);

// Finds the data folder and sets `data_folder` to it (emptied first). 0 when
// the boot stream opens there, 1 when it is found nowhere. Only the folder is
// taken from a command line: the engine always reads "boot.stm" from it.
// `program_path` is the running program's own path.
int LocateData(RequirementCheckBase& check, std::string_view command_line, std::string_view program_path,
               String& data_folder);

}  // namespace vardo
