/*
 * Decides whether the title still needs setup, from the string table, the settings file and the
 * files on disk. GetSetupState reads the mode first and stops there when it is neither required
 * nor optional. Otherwise it fetches the recorded stream path, and only a non-empty path leads on
 * to the disk probes of IsInstallComplete. Nothing is kept between calls, so each call sees the
 * disk and settings as they are then.
 */
#include "setup/autorun/setup_state.h"

#include "platform/paths.h"
#include "platform/profile.h"
#include "setup/base/folder_size.h"
#include "setup/base/launcher_strings.h"
#include "setup/base/title_disc.h"

namespace vardo::setup {
namespace {

constexpr std::string_view kModelsFolder = "models";

}  // namespace

SetupMode ReadSetupMode(const LauncherTexts& texts) {
    const std::string mode = texts.Common(common_string::kSetupMode);
    if (mode == "Setup:Required") return SetupMode::kRequired;
    if (mode == "Setup:Optional") return SetupMode::kOptional;
    // The match is exact, case included, so a missing or reworded string means no setup.
    return SetupMode::kNone;
}

std::string ReadInstalledStreamPath(const LauncherTexts& texts, uint32_t section_block_string) {
    return platform::ReadProfileString(texts.Block(block_string::kSettingsFile), texts.Block(section_block_string),
                                       kInstallKey, "");
}

std::string InstallFolderOf(std::string_view stream_path) {
    // Both separators count because the path may be of either kind: "C:\GAMES\A.CXT" gives
    // "C:\GAMES", and "C:\A.CXT" gives just "C:".
    const size_t separator = stream_path.find_last_of("\\/");
    if (separator == std::string_view::npos) return {};
    return std::string(stream_path.substr(0, separator));
}

std::string WithoutDriveSlot(std::string_view path) {
    if (path.size() >= 3 && path.substr(0, 3) == "0:\\") return std::string(path.substr(3));
    return std::string(path);
}

bool IsInstallComplete(const LauncherTexts& texts, std::string_view stream_path) {
    const std::string folder = InstallFolderOf(stream_path);
    if (!ProbeFile(stream_path)) return false;
    if (!ProbeFile(platform::JoinPath(folder, texts.Common(common_string::kUninstaller)))) return false;
    if (!ProbeFile(platform::JoinPath(folder, WithoutDriveSlot(texts.Common(common_string::kPlayerProgram))))) {
        return false;
    }
    const std::optional<std::string> models = platform::Paths().ToHost(platform::JoinPath(folder, kModelsFolder));
    // Greater than 0 rejects both an empty or missing tree (0) and an empty path (-1).
    return models && FolderSize(*models) > 0;
}

SetupStateAnswer GetSetupState(const LauncherTexts& texts) {
    const SetupMode mode = ReadSetupMode(texts);
    if (mode == SetupMode::kNone) return {};
    SetupStateAnswer answer;
    answer.installed_stream_path = ReadInstalledStreamPath(texts, block_string::kTitleName);
    if (answer.installed_stream_path.empty()) {
        // The cast relies on modes 1 and 2 having the same numbers as the two "not done" states,
        // so renumber both enums together.
        answer.state = static_cast<SetupState>(mode);
    } else {
        answer.state = IsInstallComplete(texts, answer.installed_stream_path) ? SetupState::kInstalled
                                                                             : SetupState::kIncomplete;
    }
    return answer;
}

}  // namespace vardo::setup
