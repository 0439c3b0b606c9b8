/*
 * Looks for an installed copy of one title file and redirects the title to it.
 * CreatePreInstalledDataCheck builds the check and runs Detect, which asks the virtual Check for a
 * path and passes it on to the file table and the install prefix. If Check throws, neither is
 * touched and the new check is destroyed.
 */
#include "engine/runtime/shell/install_check.h"

#include <string_view>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/file_io.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/profile.h"

namespace vardo {
namespace {

PreInstalledDataCheck* instance = nullptr;

// Any install mode but "InstallOptional" makes the data required; no mode at
// all leaves them optional.
bool InstallRequired(std::string_view mode) { return !mode.empty() && mode != "InstallOptional"; }

}  // namespace

PreInstalledDataCheck::PreInstalledDataCheck() { instance = this; }

PreInstalledDataCheck::~PreInstalledDataCheck() {
    // A check made later has taken over the pointer, so destroying an older one must leave it
    // alone.
    if (instance == this) instance = nullptr;
}

PreInstalledDataCheck* PreInstalledDataCheck::Instance() { return instance; }

void PreInstalledDataCheck::Detect(const ReplaceFile& replace_file) {
    std::string path;
    installed_ = Check(path) == 1 ? 1 : 0;
    if (installed_ == 0) return;
    if (replace_file) replace_file(kInstalledFileId, String(std::string_view(path)));
    // The folder keeps its trailing separator; a bare file name has no folder.
    const size_t cut = path.find_last_of("\\/");
    // With C:\GAME\A.DAT the last separator is at 7, so the first 8 characters, C:\GAME\, become
    // the prefix.
    SetInstallPathPrefix(String(std::string_view(path).substr(0, cut == std::string::npos ? 0 : cut + 1)));
}

int SettingsFileInstallCheck::Check(std::string& path) {
    const std::string_view file = BlockString(kSettingsFileCode).value_or(std::string_view());
    const std::string_view section = BlockString(kSettingsSectionCode).value_or(std::string_view());
    const std::string_view mode = FixedString(kInstallModeId).value_or(std::string_view());
    path.clear();
    // Answers before the mode is considered, so a table lacking either text never throws.
    if (file.empty() || section.empty()) return 0;

    path = platform::ReadProfileString(file, section, kInstallKey, "");
    if (!path.empty() && FileIO::FileOpensAs(path, FileIO::kRead) == 1) return 1;
    // A path that would not open must not reach the caller alongside the answer 0.
    path.clear();
    if (InstallRequired(mode)) throw EX_PreInstalledDataFailure();
    return 0;
}

std::unique_ptr<PreInstalledDataCheck> CreatePreInstalledDataCheck(
    const PreInstalledDataCheck::ReplaceFile& replace_file) {
    auto check = std::make_unique<SettingsFileInstallCheck>();
    check->Detect(replace_file);
    return check;
}

}  // namespace vardo
