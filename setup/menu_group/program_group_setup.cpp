/*
 * Builds, removes and reads back the title's menu in two layers: CreateProgramGroups and
 * RemoveProgramGroups work on whatever groups they are given, and the desktop functions work on
 * the user's menu files. Creation fills a top-level title group, nests it in the publisher's, then
 * deletes the top-level one. Group names, item keys and the icon's id are worked out from the
 * launcher texts on each call, so removal and lookup find what an install made only while the
 * texts stay the same.
 */
#include "setup/menu_group/program_group_setup.h"

#include <optional>
#include <vector>

#include "platform/desktop_menu.h"
#include "platform/paths.h"
#include "setup/autorun/autorun_pictures.h"
#include "setup/autorun/setup_state.h"
#include "setup/base/launcher_strings.h"

namespace vardo::setup {
namespace {

// A host path for a Windows path or a host one, without a trailing "/".
std::string HostFolder(std::string_view folder) {
    // A path ToHost gives no answer for is kept as it stands. "/opt/game//" becomes "/opt/game",
    // while "/" keeps its only character.
    std::string host = platform::Paths().ToHost(folder).value_or(std::string(folder));
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

// Expects the folder as HostFolder leaves it, without a trailing "/": `DATA\BOOT.STM` in "/cd"
// gives "/cd/DATA/BOOT.STM".
std::string HostFileIn(const std::string& host_folder, std::string_view table_name) {
    std::string name = WithoutDriveSlot(table_name);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    return host_folder == "/" ? "/" + name : host_folder + "/" + name;
}

}  // namespace

// Creation, removal and the icon's id all take the names from here, so they agree on the cut form:
// a title of 45 characters loses its last 6 everywhere.
ProgramGroupNames ReadProgramGroupNames(const LauncherTexts& texts) {
    return ProgramGroupNames{platform::FirstCharacters(texts.Block(block_string::kPublisherGroup), kGroupNameLength),
                             platform::FirstCharacters(texts.Block(block_string::kTitleGroup), kGroupNameLength)};
}

std::string TitleIconName(const LauncherTexts& texts) {
    return platform::DesktopFileId(ReadProgramGroupNames(texts).title);
}

platform::TrueColourPicture TitleIcon(int32_t size) {
    const platform::TrueColourPicture icon = DrawWindowIcon();
    if (size == icon.Width()) return icon;
    // Each pixel of the larger icon takes the one it falls on.
    platform::TrueColourPicture scaled(size, size);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // Integer division keeps the source inside the icon: from 32 pixels to 48, x = 47
            // reads column 31, and x = 1 and x = 0 both read column 0.
            scaled.Set(x, y, icon.At(x * icon.Width() / size, y * icon.Height() / size));
        }
    }
    return scaled;
}

bool AddProgramItem(platform::ProgramGroups& groups, const std::string& group, const platform::ProgramItem& item) {
    if (item.name.empty()) return false;
    const std::string key = platform::ItemKey(item.name);
    groups.ShowGroup(group);
    // A second install finds its key listed already; AddItem follows either way, and its answer is
    // the result.
    if (groups.GroupListsItem(group, key)) groups.ReplaceItem(group, key);
    return groups.AddItem(group, item);
}

bool CreateProgramGroups(const AutorunContext& context, platform::ProgramGroups& groups,
                         std::string_view install_folder) {
    const LauncherTexts& texts = context.texts;
    const ProgramGroupNames names = ReadProgramGroupNames(texts);
    if (!groups.CreateGroup(names.publisher) || !groups.CreateGroup(names.title)) return false;

    const std::string root = TitleRoot(context);
    const std::string icon = TitleIconName(texts);
    const std::string installed = HostFolder(install_folder);
    const std::string player = HostFileIn(installed, texts.Common(common_string::kPlayerProgram));
    // When no boot stream is found, the item still gets the path below the root, without a check
    // that a file is there.
    const std::string boot = FindBootStream(context).value_or(
        HostFileIn(HostFolder(root), texts.Common(common_string::kBootStream)));
    // The answers of this and the later AddProgramItem calls are ignored, so an item that fails
    // does not stop the nesting. Only the player's item fills the last field.
    AddProgramItem(groups, names.title,
                   platform::ProgramItem{texts.Block(block_string::kPlayerItem), {player, boot}, icon, player});
    // Looked up while the menu is made: a help file absent now gets no item.
    if (const std::optional<std::string> help = FindTitleFile(context, common_string::kHelpFile)) {
        AddProgramItem(groups, names.title,
                       platform::ProgramItem{texts.Block(block_string::kHelpItem), {kHelpViewer, *help}, kHelpIconName, {}});
    }
    if (const std::optional<std::string> extra = FindTitleFile(context, common_string::kExtraFile)) {
        AddProgramItem(groups, names.title,
                       platform::ProgramItem{texts.Block(block_string::kExtraItem), {kHelpViewer, *extra}, icon, {}});
    }
    // Listed without looking for the file; the install run has copied the uninstaller before it
    // makes the menu.
    const std::string uninstaller = HostFileIn(installed, texts.Common(common_string::kUninstaller));
    AddProgramItem(groups, names.title,
                   platform::ProgramItem{texts.Block(block_string::kUninstallItem), {uninstaller}, icon, {}});

    // A nesting that was not made keeps the items where they are.
    if (!groups.NestGroup(names.title, names.publisher)) return false;
    // The nested group is already in place here, so a false answer does not mean that no menu was
    // made.
    return groups.DeleteGroup(names.title);
}

void RemoveProgramGroups(const LauncherTexts& texts, platform::ProgramGroups& groups) {
    const ProgramGroupNames names = ReadProgramGroupNames(texts);
    // The title's group goes first because it can stand inside the publisher's. A failure here
    // does not keep the publisher's from being tried.
    groups.DeleteGroup(names.title);
    groups.DeleteGroup(names.publisher);
}

bool CreateDesktopMenu(const AutorunContext& context, std::string_view install_folder) {
    const std::optional<platform::DesktopFolders> folders = platform::DesktopFolders::FromEnvironment();
    if (!folders) return false;
    const std::string icon = TitleIconName(context.texts);
    platform::DesktopMenuGroups groups(*folders, icon);
    // Held back instead of returned at once: even after a false, groups can be standing whose
    // items name the icon written below.
    const bool nested = CreateProgramGroups(context, groups, install_folder);
    // The icons go with the menu, and only where one was made.
    if (!groups.TopGroups().empty()) {
        for (const int32_t size : platform::kThemeIconSizes) platform::WriteThemeIcon(*folders, icon, TitleIcon(size));
    }
    return nested;
}

bool RemoveDesktopMenu(const LauncherTexts& texts) {
    const std::optional<platform::DesktopFolders> folders = platform::DesktopFolders::FromEnvironment();
    if (!folders) return false;
    const std::string icon = TitleIconName(texts);
    platform::DesktopMenuGroups groups(*folders, icon);
    RemoveProgramGroups(texts, groups);
    platform::RemoveThemeIcons(*folders, icon);
    // Says only that the user's folders were known, not that a menu was there to remove.
    return true;
}

// Looks the entry up by the key AddProgramItem derives from the same block string.
std::optional<std::string> DesktopMenuPlayer(const LauncherTexts& texts) {
    const std::optional<platform::DesktopFolders> folders = platform::DesktopFolders::FromEnvironment();
    if (!folders) return std::nullopt;
    const platform::DesktopMenuGroups groups(*folders, TitleIconName(texts));
    // The entry shows only while its player exists, so it names it.
    return groups.EntryString(platform::ItemKey(texts.Block(block_string::kPlayerItem)), "TryExec");
}

}  // namespace vardo::setup
