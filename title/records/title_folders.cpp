/*
 * Turns the engine's two folder prefixes into the install folder and an ordered list of folders to
 * search for models, so that a data folder equal to the install folder is searched once.
 */
#include "title/records/title_folders.h"

#include "engine/runtime/io/path_prefixes.h"

namespace vardo {

std::string InstallFolder() {
    const std::string install = InstallPathPrefix().ToStdString();
    return install.empty() ? DataPathPrefix().ToStdString() : install;
}

std::vector<std::string> ModelFolders() {
    std::vector<std::string> folders;
    const std::string install = InstallFolder();
    const std::string data = DataPathPrefix().ToStdString();
    if (!install.empty()) folders.push_back(install);
    if (!data.empty() && data != install) folders.push_back(data);
    return folders;
}

}  // namespace vardo
