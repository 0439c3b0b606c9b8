/*
 * Finds the files that Play and Help need and starts the programs for them. PlayEntry tries the
 * registered program first and falls back to PlayTitle, which looks for the player itself. Nothing
 * found is kept between calls, so a disc put in while the question is on screen is seen at the
 * next try. PlayTitle and ShowHelp share that pattern: look, ask, and look again as long as the
 * answer is retry.
 */
#include "setup/autorun/autorun_play.h"

#include <sys/stat.h>

#include <vector>

#include "platform/paths.h"
#include "setup/autorun/setup_state.h"
#include "setup/base/launcher_strings.h"
#include "setup/base/registered_program.h"

namespace vardo::setup {
namespace {

// The host path of a regular file at a path of the table ("DATA\BOOT.STM")
// under a host folder, its names matched without regard to case.
std::optional<std::string> RegularFileIn(const std::string& host_folder, std::string_view name) {
    if (host_folder.empty()) return std::nullopt;
    const std::optional<std::string> host = platform::Paths().ToHost(platform::JoinPath(host_folder, name));
    struct stat info {};
    // stat follows links, so a link to a regular file counts and a folder does not.
    if (!host || ::stat(host->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return host;
}

std::string LauncherFolder(const AutorunContext& context) { return InstallFolderOf(context.own_program); }

// The launcher folder's parent; the root's parent is the root.
std::string LauncherParent(const AutorunContext& context) {
    const std::string folder = LauncherFolder(context);
    if (folder.empty()) return "/";
    const std::string parent = InstallFolderOf(folder);
    return parent.empty() ? "/" : parent;
}

platform::MessageBoxAnswer Ask(const AskForCdFunction& ask_for_cd) {
    // Without a function to ask with, the answer is cancel, which ends the retry loops after one
    // failed look.
    return ask_for_cd ? ask_for_cd() : platform::MessageBoxAnswer::kCancel;
}

}  // namespace

std::optional<std::string> FindTitleDisc(const AutorunContext& context) {
    return context.discs.FindTitleCd(context.texts.Block(block_string::kVolumeLabel));
}

std::string TitleRoot(const AutorunContext& context) {
    // A title disc that is found wins over the launcher's parent folder, even when both hold the
    // file.
    if (const std::optional<std::string> disc = FindTitleDisc(context)) return *disc;
    return LauncherParent(context);
}

// What "..\<name>" names from the launcher's current folder.
std::optional<std::string> FindTitleFile(const AutorunContext& context, uint32_t common_id) {
    return RegularFileIn(TitleRoot(context), WithoutDriveSlot(context.texts.Common(common_id)));
}

std::optional<std::string> FindBootStream(const AutorunContext& context) {
    return FindTitleFile(context, common_string::kBootStream);
}

std::optional<std::string> FindPlayer(const AutorunContext& context) {
    const std::string player_name = WithoutDriveSlot(context.texts.Common(common_string::kPlayerProgram));
    const std::string install_folder =
        InstallFolderOf(ReadInstalledStreamPath(context.texts, block_string::kTitleKeyWord));
    // The launcher's folder is used only when no install folder is recorded. If one is recorded
    // but holds no player, the result is empty.
    const std::string folder = install_folder.empty() ? LauncherFolder(context) : install_folder;
    if (folder.empty()) return std::nullopt;
    return ExecutableProgramFile(platform::JoinPath(folder, player_name));
}

bool PlayTitle(const AutorunContext& context, const AskForCdFunction& ask_for_cd) {
    for (;;) {
        if (const std::optional<std::string> player = FindPlayer(context)) {
            std::vector<std::string> arguments{*player};
            // The boot stream is optional: without it the player starts with no argument but its
            // own path.
            if (const std::optional<std::string> boot = FindBootStream(context)) arguments.push_back(*boot);
            // A failed start returns false at once; only a missing player leads to the question
            // about the disc.
            return context.starter.Start(arguments).has_value();
        }
        if (Ask(ask_for_cd) != platform::MessageBoxAnswer::kRetry) return false;
    }
}

bool PlayEntry(const AutorunContext& context, const AskForCdFunction& ask_for_cd) {
    if (StartRegisteredProgram(context.texts, context.texts.Common(common_string::kPlayProgramValue), context.starter,
                               context.own_program)) {
        return true;
    }
    // Reached whenever no registered program was started, so a disc that was never installed can
    // still be played.
    return PlayTitle(context, ask_for_cd);
}

std::optional<std::string> FindHelpFile(const AutorunContext& context) {
    return FindTitleFile(context, common_string::kHelpFile);
}

bool ShowHelp(const AutorunContext& context, const AskForCdFunction& ask_for_cd) {
    for (;;) {
        if (const std::optional<std::string> help = FindHelpFile(context)) {
            // No viewer is as no program associated with the file: nothing happens.
            const std::optional<std::string> viewer = FindProgramOnPath(kHelpViewer);
            // Ends the loop without asking, since another disc would not bring a viewer.
            if (!viewer) return false;
            return context.starter.Start({*viewer, *help}).has_value();
        }
        if (Ask(ask_for_cd) != platform::MessageBoxAnswer::kRetry) return false;
    }
}

std::string InsertDiscText(const LauncherTexts& texts) {
    return texts.WithTitleName(texts.Block(block_string::kInsertDisc));
}

}  // namespace vardo::setup
