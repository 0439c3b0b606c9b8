/*
 * Keeps a program's groups in the desktop's application menu as files: one merged menu file, a
 * .directory file for each group and a .desktop file for each item. The constructor reads the menu
 * file back into top_, the tree that the methods look up and change. Additions first write the
 * files the menu will name; a change is then made in top_, written to the menu file, and undone in
 * top_ if that write fails. Deletion unlinks a group's files only after the menu has stopped
 * naming them. The free functions build file names, escape text and parse both formats.
 */
#include "platform/desktop_menu.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/file_replacement.h"
#include "platform/png_writer.h"
#include "platform/regular_file.h"
#include "platform/user_folders.h"

namespace vardo::platform {
namespace {

constexpr std::string_view kMenuSuffix = ".menu";
constexpr std::string_view kEntrySuffix = ".desktop";
constexpr std::string_view kDirectorySuffix = ".directory";
constexpr std::string_view kFileIdPrefix = "pellam-";
// Far above any menu or entry of ours; a larger file is not one.
constexpr size_t kMenuFileLimit = 1 << 20;
constexpr size_t kEntryFileLimit = 1 << 16;
// The applications menu counts as one of the eight, so groups are read back up to seven levels
// deep.
constexpr size_t kMenuDepthLimit = 8;

// An empty or relative value counts as unset, so the folders built from it are absolute paths.
std::optional<std::string> AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

// A regular file's bytes, up to the limit; nothing when it cannot be read or
// is larger.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t limit) {
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 || bytes.size() + static_cast<size_t>(got) > limit) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool WriteWhole(const std::string& path, std::string_view text) {
    return ReplaceFile(path, text.data(), text.size());
}

bool IsReserved(char c) {
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    return kReserved.find(c) != std::string_view::npos;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// One pass from left to right, so an ampersand it has produced is not read again: "&amp;lt;"
// becomes "&lt;" and not a bare less-than sign. An entity other than the three is copied
// unchanged.
std::string XmlUnescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("&amp;")) {
            out += '&';
            i += 4;
        } else if (rest.starts_with("&lt;")) {
            out += '<';
            i += 3;
        } else if (rest.starts_with("&gt;")) {
            out += '>';
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Whether a file name read back from a menu is one that EntryFileName
// makes: the uninstaller removes what the menu names, so nothing else (a
// path, another vendor's entry) may be taken from it.
bool IsOwnEntryFileName(std::string_view file) {
    if (!file.starts_with(kFileIdPrefix) || !file.ends_with(kEntrySuffix)) return false;
    // The prefix ends in a hyphen and the suffix has none, so the two cannot overlap and this
    // length cannot wrap below zero.
    const std::string_view id = file.substr(kFileIdPrefix.size(), file.size() - kFileIdPrefix.size() - kEntrySuffix.size());
    // The id may hold no slash or dot, so the name cannot lead out of the applications folder. An
    // empty id passes, as DesktopFileId gives one for an empty name.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Names that differ only in case or punctuation can share a file: "A/B" and "A B" both give
// pellam-a_b.directory. Removal therefore asks whether the file is still named, not the group.
std::string DirectoryFileName(std::string_view group) { return DesktopFileId(group) + std::string(kDirectorySuffix); }
std::string EntryFileName(std::string_view item_key) { return DesktopFileId(item_key) + std::string(kEntrySuffix); }

// Each tag or text element stands on a line of its own, because ReadMergedMenu recognises whole
// lines only. Inner groups are written by recursion, two spaces deeper.
void AppendMenu(std::string& text, const DesktopMenuGroups::Group& group, const std::string& indent) {
    text += indent + "<Menu>\n";
    text += indent + "  <Name>" + XmlEscaped(group.name) + "</Name>\n";
    text += indent + "  <Directory>" + XmlEscaped(DirectoryFileName(group.name)) + "</Directory>\n";
    if (!group.entries.empty()) {
        text += indent + "  <Include>\n";
        for (const std::string& entry : group.entries) {
            text += indent + "    <Filename>" + XmlEscaped(entry) + "</Filename>\n";
        }
        text += indent + "  </Include>\n";
    }
    for (const DesktopMenuGroups::Group& inner : group.groups) AppendMenu(text, inner, indent + "  ");
    text += indent + "</Menu>\n";
}

// The element's text when the line is exactly <tag>text</tag>.
std::optional<std::string> ElementText(std::string_view line, std::string_view tag) {
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    // The length test keeps the two tags from sharing characters and the count below from
    // wrapping. For Name the tags take 6 and 7, so 13 characters hold an empty text.
    if (line.size() < open.size() + close.size() || !line.starts_with(open) || !line.ends_with(close)) {
        return std::nullopt;
    }
    return XmlUnescaped(line.substr(open.size(), line.size() - open.size() - close.size()));
}

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

void CollectFiles(const DesktopMenuGroups::Group& group, std::vector<std::string>& entries,
                  std::vector<std::string>& directories) {
    entries.insert(entries.end(), group.entries.begin(), group.entries.end());
    directories.push_back(DirectoryFileName(group.name));
    for (const DesktopMenuGroups::Group& inner : group.groups) CollectFiles(inner, entries, directories);
}

bool GroupNames(const DesktopMenuGroups::Group& group, std::string_view file, bool directory) {
    if (directory ? DirectoryFileName(group.name) == file
                  : std::find(group.entries.begin(), group.entries.end(), file) != group.entries.end()) {
        return true;
    }
    return std::any_of(group.groups.begin(), group.groups.end(),
                       [&](const DesktopMenuGroups::Group& inner) { return GroupNames(inner, file, directory); });
}

}  // namespace

std::optional<DesktopFolders> DesktopFolders::FromEnvironment() {
    const std::optional<std::string> home = AbsoluteVariable("HOME");
    std::optional<std::string> data = AbsoluteVariable("XDG_DATA_HOME");
    std::optional<std::string> config = AbsoluteVariable("XDG_CONFIG_HOME");
    // HOME matters only for a folder whose own variable is unset: with both XDG variables set it
    // may be missing.
    if (!data && home) data = *home + "/.local/share";
    if (!config && home) config = *home + "/.config";
    if (!data || !config) return std::nullopt;
    return DesktopFolders{*data, *config};
}

std::string DesktopFolders::IconFolder(int32_t size) const {
    const std::string side = std::to_string(size);
    return data_home + "/icons/hicolor/" + side + "x" + side + "/apps";
}

// Keeps a to z, digits and hyphens, lowers A to Z without regard to locale, and turns each other
// character into one underscore. "Café 2" gives pellam-caf__2: the first byte of é and the space
// each become an underscore, the second byte of é is skipped. IsOwnEntryFileName must accept
// whatever this produces.
std::string DesktopFileId(std::string_view name) {
    std::string id(kFileIdPrefix);
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && (byte & 0xC0) == 0x80) continue;  // one "_" a character
        if (byte >= 'A' && byte <= 'Z') {
            id += static_cast<char>(byte - 'A' + 'a');
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-') {
            id += c;
        } else {
            id += '_';
        }
    }
    return id;
}

// Quotes each argument for the command line first and then escapes the whole line as a string
// value, so backslashes are doubled twice: one in an argument is written as four.
std::optional<std::string> DesktopExecValue(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    std::string line;
    for (const std::string& argument : arguments) {
        for (const char c : argument) {
            // DesktopStringValue would drop other control characters and so change the command,
            // while these three have an escape.
            if (IsControl(static_cast<unsigned char>(c)) && c != '\t' && c != '\n' && c != '\r') return std::nullopt;
        }
        // An empty argument has already added its pair of quotes, so line is empty only before the
        // first argument.
        if (!line.empty()) line += ' ';
        const bool quoted = argument.empty() || std::any_of(argument.begin(), argument.end(), IsReserved);
        if (quoted) line += '"';
        for (const char c : argument) {
            if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) line += '\\';
            line += c;
            // A single percent sign would start a field code in Exec, so 50% is written as 50%%.
            if (c == '%') line += '%';
        }
        if (quoted) line += '"';
    }
    return DesktopStringValue(line);
}

// Keeps the value on one line, so a name with a line break cannot begin a key of its own.
// EntryString reverses the four escapes; the control characters dropped here do not come back.
std::string DesktopStringValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (!IsControl(static_cast<unsigned char>(c))) out += c;
        }
    }
    return out;
}

std::optional<std::string> DesktopEntryText(const ProgramItem& item) {
    const std::string name = DesktopStringValue(item.name);
    const std::optional<std::string> exec = DesktopExecValue(item.arguments);
    if (name.empty() || !exec) return std::nullopt;
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + name + "\nExec=" + *exec + "\n";
    if (!item.try_exec.empty()) text += "TryExec=" + DesktopStringValue(item.try_exec) + "\n";
    if (!item.icon.empty()) text += "Icon=" + DesktopStringValue(item.icon) + "\n";
    text += "Terminal=false\n";
    return text;
}

// The folder is named after one side, so only square pictures fit. RemoveThemeIcons looks through
// kThemeIconSizes alone, so it does not remove an icon of a size outside that list.
bool WriteThemeIcon(const DesktopFolders& folders, std::string_view name, const TrueColourPicture& picture) {
    if (picture.Width() != picture.Height()) return false;
    const std::string folder = folders.IconFolder(picture.Width());
    const std::vector<uint8_t> png = EncodePng(picture);
    if (png.empty() || !platform::MakeFolders(folder)) return false;
    return ReplaceFile(folder + "/" + std::string(name) + ".png", png.data(), png.size());
}

void RemoveThemeIcons(const DesktopFolders& folders, std::string_view name) {
    for (const int32_t size : kThemeIconSizes) {
        ::unlink((folders.IconFolder(size) + "/" + std::string(name) + ".png").c_str());
    }
}

std::string MergedMenuText(const std::vector<DesktopMenuGroups::Group>& groups) {
    std::string text =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n";
    for (const DesktopMenuGroups::Group& group : groups) AppendMenu(text, group, "  ");
    text += "</Menu>\n";
    return text;
}

// Reads the line form that MergedMenuText writes, not XML in general: elements that share a line
// are passed over. The stack in open mirrors the nesting, and a menu is handed to its parent when
// it closes.
std::vector<DesktopMenuGroups::Group> ReadMergedMenu(std::string_view text) {
    DesktopMenuGroups::Group root;
    // The open menus, outermost first; the first is the applications menu.
    std::vector<DesktopMenuGroups::Group> open;
    size_t skipped_depth = 0;  // menus opened beyond the limit
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line == "<Menu>") {
            if (open.size() >= kMenuDepthLimit) {
                ++skipped_depth;
            } else {
                open.emplace_back();
            }
        } else if (line == "</Menu>") {
            // Closing tags pair with the skipped menus first, so the menus still open are not
            // closed too early.
            if (skipped_depth > 0) {
                --skipped_depth;
            } else if (open.size() > 1) {
                DesktopMenuGroups::Group done = std::move(open.back());
                open.pop_back();
                // A menu without a name is dropped together with the groups inside it.
                if (!done.name.empty()) open.back().groups.push_back(std::move(done));
            } else if (open.size() == 1) {
                // Only the closing tag of the outermost menu hands over the groups, so a text cut
                // off before it yields none.
                root.groups = std::move(open.back().groups);
                open.pop_back();
            }
        } else if (skipped_depth > 0 || open.size() < 2) {
            // The applications menu's own Name is ignored here, since a group needs two open
            // menus. Directory elements are not read back: their file name follows from the
            // group's name.
            continue;
        } else if (std::optional<std::string> name = ElementText(line, "Name")) {
            open.back().name = std::move(*name);
        } else if (std::optional<std::string> file = ElementText(line, "Filename");
                   file && IsOwnEntryFileName(*file)) {
            std::vector<std::string>& entries = open.back().entries;
            if (std::find(entries.begin(), entries.end(), *file) == entries.end()) entries.push_back(std::move(*file));
        }
    }
    return std::move(root.groups);
}

// The members must be set before the body runs, as MenuFilePath uses both. A missing, unreadable
// or too large file leaves top_ empty.
DesktopMenuGroups::DesktopMenuGroups(DesktopFolders folders, std::string menu_id)
    : folders_(std::move(folders)), menu_id_(std::move(menu_id)) {
    if (const std::optional<std::string> text = ReadSmallFile(MenuFilePath(), kMenuFileLimit)) {
        top_ = ReadMergedMenu(*text);
    }
}

std::string DesktopMenuGroups::MenuFilePath() const {
    return folders_.MergedMenusFolder() + "/" + menu_id_ + std::string(kMenuSuffix);
}
std::string DesktopMenuGroups::EntryPath(std::string_view item_key) const {
    return folders_.ApplicationsFolder() + "/" + EntryFileName(item_key);
}
// Gives the first line with this key, whichever section it stands in, with its escapes undone.
std::optional<std::string> DesktopMenuGroups::EntryString(std::string_view item_key, std::string_view key) const {
    const std::optional<std::string> text = ReadSmallFile(EntryPath(item_key), kEntryFileLimit);
    if (!text) return std::nullopt;
    std::string_view rest(*text);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // The key must be followed directly by the equals sign, so Name does not match a line
        // starting Name[de]=.
        if (line.size() <= key.size() || !line.starts_with(key) || line[key.size()] != '=') continue;
        const std::string_view value = line.substr(key.size() + 1);
        std::string out;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '\\' || i + 1 == value.size()) {
                out += value[i];
                continue;
            }
            switch (value[++i]) {
                case 's': out += ' '; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                default: out += value[i];
            }
        }
        return out;
    }
    return std::nullopt;
}

std::string DesktopMenuGroups::DirectoryPath(std::string_view group) const {
    return folders_.DirectoriesFolder() + "/" + DirectoryFileName(group);
}

// Looks at top groups only. The pointer can go stale once top_ grows or shrinks.
DesktopMenuGroups::Group* DesktopMenuGroups::FindTop(const std::string& name) {
    for (Group& group : top_) {
        if (group.name == name) return &group;
    }
    return nullptr;
}

bool DesktopMenuGroups::MakeFolders() const {
    // The menu folder first: without it nothing else is made.
    return platform::MakeFolders(folders_.MergedMenusFolder()) && platform::MakeFolders(folders_.DirectoriesFolder()) &&
           platform::MakeFolders(folders_.ApplicationsFolder());
}

bool DesktopMenuGroups::WriteMenu() const {
    // Without groups the menu file is removed, and one already absent counts as success.
    if (top_.empty()) return ::unlink(MenuFilePath().c_str()) == 0 || errno == ENOENT;
    return WriteWhole(MenuFilePath(), MergedMenuText(top_));
}

// For a group that exists this only rewrites its .directory file. A new one gets that file before
// the menu names it.
bool DesktopMenuGroups::CreateGroup(const std::string& group) {
    if (group.empty() || !MakeFolders()) return false;
    const std::string directory = "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" + DesktopStringValue(group) + "\n";
    if (!WriteWhole(DirectoryPath(group), directory)) return false;
    if (FindTop(group) != nullptr) return true;
    top_.push_back(Group{group, {}, {}});
    if (WriteMenu()) return true;
    top_.pop_back();
    return false;
}

bool DesktopMenuGroups::Names(const std::vector<Group>& groups, std::string_view file, bool directory) const {
    return std::any_of(groups.begin(), groups.end(),
                       [&](const Group& group) { return GroupNames(group, file, directory); });
}

// Groups of the same name in two menu files share one .directory file, so the other menus are
// searched for it. The search string must match what AppendMenu writes, escaping included.
bool DesktopMenuGroups::OtherMenuNamesDirectory(std::string_view directory_file) const {
    DIR* folder = ::opendir(folders_.MergedMenusFolder().c_str());
    if (folder == nullptr) return false;
    const std::string own = menu_id_ + std::string(kMenuSuffix);
    const std::string element = "<Directory>" + XmlEscaped(directory_file) + "</Directory>";
    bool named = false;
    while (!named) {
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) break;
        const std::string_view file = entry->d_name;
        // The object's own menu is left out because Names answers for it from top_.
        if (file == own || !file.ends_with(kMenuSuffix)) continue;
        const std::optional<std::string> text =
            ReadSmallFile(folders_.MergedMenusFolder() + "/" + std::string(file), kMenuFileLimit);
        named = text && text->find(element) != std::string::npos;
    }
    ::closedir(folder);
    return named;
}

// Expects the group to be gone from top_ already, or every file would still count as named. A copy
// nested by NestGroup keeps the files it names in place.
void DesktopMenuGroups::RemoveUnnamedFiles(const Group& removed) const {
    std::vector<std::string> entries;
    std::vector<std::string> directories;
    CollectFiles(removed, entries, directories);
    for (const std::string& entry : entries) {
        if (!Names(top_, entry, false)) ::unlink((folders_.ApplicationsFolder() + "/" + entry).c_str());
    }
    for (const std::string& directory : directories) {
        if (!Names(top_, directory, true) && !OtherMenuNamesDirectory(directory)) {
            ::unlink((folders_.DirectoriesFolder() + "/" + directory).c_str());
        }
    }
}

bool DesktopMenuGroups::DeleteGroup(const std::string& group) {
    const auto found = std::find_if(top_.begin(), top_.end(), [&](const Group& g) { return g.name == group; });
    if (found == top_.end()) return false;
    const Group removed = std::move(*found);
    top_.erase(found);
    if (!WriteMenu()) {
        // The group comes back at the end, so a failed deletion can change the order in memory.
        top_.push_back(removed);
        return false;
    }
    RemoveUnnamedFiles(removed);
    return true;
}

bool DesktopMenuGroups::ShowGroup(const std::string& group) { return FindTop(group) != nullptr; }

// Compares file names, so keys that map to the same id count as one item. Nested groups are not
// searched.
bool DesktopMenuGroups::GroupListsItem(const std::string& group, const std::string& item_key) {
    const Group* found = FindTop(group);
    if (found == nullptr) return false;
    const std::string entry = EntryFileName(item_key);
    return std::find(found->entries.begin(), found->entries.end(), entry) != found->entries.end();
}

// The AddItem of the same key writes the same file in the same place.
bool DesktopMenuGroups::ReplaceItem(const std::string& group, const std::string&) {
    return FindTop(group) != nullptr;
}

bool DesktopMenuGroups::AddItem(const std::string& group, const ProgramItem& item) {
    Group* found = FindTop(group);
    const std::optional<std::string> text = DesktopEntryText(item);
    if (found == nullptr || !text || !MakeFolders()) return false;
    const std::string key = ItemKey(item.name);
    if (!WriteWhole(EntryPath(key), *text)) return false;
    const std::string entry = EntryFileName(key);
    // An item already listed has had its file replaced above, and the menu needs no change.
    if (std::find(found->entries.begin(), found->entries.end(), entry) != found->entries.end()) return true;
    found->entries.push_back(entry);
    if (WriteMenu()) return true;
    found->entries.pop_back();
    return false;
}

// Puts a copy of inner into outer and leaves the original at the top. The copy does not follow
// later additions to inner; nesting again replaces it.
bool DesktopMenuGroups::NestGroup(const std::string& inner, const std::string& outer) {
    const Group* nested = FindTop(inner);
    Group* holder = FindTop(outer);
    if (nested == nullptr || holder == nullptr || inner == outer) return false;
    const Group copy = *nested;
    // The whole list is saved, so one assignment undoes both a replacement and an addition.
    const std::vector<Group> before = holder->groups;
    const auto same = std::find_if(holder->groups.begin(), holder->groups.end(),
                                   [&](const Group& g) { return g.name == inner; });
    if (same != holder->groups.end()) {
        *same = copy;
    } else {
        holder->groups.push_back(copy);
    }
    if (WriteMenu()) return true;
    holder->groups = before;
    return false;
}

}  // namespace vardo::platform
