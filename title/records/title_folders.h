#pragma once
// The folders the title's files are found in, besides the player's own.

#include <string>
#include <vector>

namespace vardo {

// The install folder (models, opponents, stock tracks): the install-folder
// prefix the install check set, or the data-folder prefix when none was set.
// Empty when neither is set: nothing is then looked for in the process's
// working folder.
std::string InstallFolder();

// Where a model file is looked for, in turn: the install folder, then the
// data folder when it is another one. Empty folders are left out.
std::vector<std::string> ModelFolders();

}  // namespace vardo
