#pragma once
// Program groups as the desktop's own menu files: a group is a submenu (a
// directory file in $XDG_DATA_HOME/desktop-directories and a <Menu> in one
// merged menu file of $XDG_CONFIG_HOME/menus/applications-merged), an item
// a desktop entry in $XDG_DATA_HOME/applications that its group includes by
// file name. Every file is written whole.
//
// The groups this backend makes all live in its one menu file, which it
// reads back when it starts, so a later run (the uninstaller, a second
// install) sees what an earlier one made. Files it did not name itself are
// never touched.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_groups.h"
#include "platform/true_colour_picture.h"

namespace vardo::platform {

struct DesktopFolders {
    std::string data_home;    // $XDG_DATA_HOME
    std::string config_home;  // $XDG_CONFIG_HOME

    // An absolute $XDG_DATA_HOME and $XDG_CONFIG_HOME, else the folders
    // under an absolute $HOME; nothing when a folder cannot be known.
    static std::optional<DesktopFolders> FromEnvironment();

    std::string ApplicationsFolder() const { return data_home + "/applications"; }
    std::string DirectoriesFolder() const { return data_home + "/desktop-directories"; }
    std::string MergedMenusFolder() const { return config_home + "/menus/applications-merged"; }
    std::string IconFolder(int32_t size) const;
};

// "pellam-" and the name in small letters, every character but a letter, a
// digit or "-" written as "_": "Vardo Speedline" gives
// "pellam-vardo_speedline".
std::string DesktopFileId(std::string_view name);

// The Exec value of an argument vector: each argument quoted when it holds
// a reserved character, `"`, `` ` ``, `$` and `\` escaped inside the quotes,
// `%` doubled, then the file's own escapes. Nothing for an empty vector or
// an argument holding a control character other than tab, newline and
// carriage return.
std::optional<std::string> DesktopExecValue(const std::vector<std::string>& arguments);

// A string value with the file's escapes (`\\`, `\n`, `\t`, `\r`); other
// control characters are left out.
std::string DesktopStringValue(std::string_view text);

// The desktop entry of an item; nothing when it cannot be written (an
// empty name, or no Exec value).
std::optional<std::string> DesktopEntryText(const ProgramItem& item);

// The icon at `size` × `size` as `<name>.png` in the user's hicolor theme;
// `picture` must be of that size.
bool WriteThemeIcon(const DesktopFolders& folders, std::string_view name, const TrueColourPicture& picture);
// Removes the icon of that name at every size written.
void RemoveThemeIcons(const DesktopFolders& folders, std::string_view name);

// The icon sizes the title's icon is written at.
inline constexpr int32_t kThemeIconSizes[] = {48, 256};

class DesktopMenuGroups final : public ProgramGroups {
public:
    // `menu_id` names the merged menu file ("<menu_id>.menu"); what it
    // holds is read now. Files larger than a menu of ours could be are
    // refused as empty.
    DesktopMenuGroups(DesktopFolders folders, std::string menu_id);

    bool CreateGroup(const std::string& group) override;
    bool DeleteGroup(const std::string& group) override;
    bool ShowGroup(const std::string& group) override;
    bool GroupListsItem(const std::string& group, const std::string& item_key) override;
    bool ReplaceItem(const std::string& group, const std::string& item_key) override;
    bool AddItem(const std::string& group, const ProgramItem& item) override;
    bool NestGroup(const std::string& inner, const std::string& outer) override;

    std::string MenuFilePath() const;
    std::string EntryPath(std::string_view item_key) const;
    // A string value of an item's desktop entry, its escapes undone;
    // nothing without the entry, the key, or for a file no entry of ours
    // could be.
    std::optional<std::string> EntryString(std::string_view item_key, std::string_view key) const;
    std::string DirectoryPath(std::string_view group) const;

    struct Group {
        std::string name;
        std::vector<std::string> entries;  // desktop file names
        std::vector<Group> groups;
    };
    const std::vector<Group>& TopGroups() const { return top_; }

private:
    Group* FindTop(const std::string& name);
    bool WriteMenu() const;
    bool MakeFolders() const;
    bool Names(const std::vector<Group>& groups, std::string_view entry, bool directory) const;
    bool OtherMenuNamesDirectory(std::string_view directory_file) const;
    void RemoveUnnamedFiles(const Group& removed) const;

    DesktopFolders folders_;
    std::string menu_id_;
    std::vector<Group> top_;
};

// The merged menu text of these top-level groups.
std::string MergedMenuText(const std::vector<DesktopMenuGroups::Group>& groups);

// The groups of a merged menu text as MergedMenuText writes it; lines of
// any other form, and file names that are not entries of ours, are passed
// over, and nothing deeper than a few levels is taken.
std::vector<DesktopMenuGroups::Group> ReadMergedMenu(std::string_view text);

}  // namespace vardo::platform
