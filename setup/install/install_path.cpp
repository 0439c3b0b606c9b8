/*
 * Judges and builds install paths as text in drive-letter form; the disk is asked only through the
 * DriveSpaces given to CheckInstallPath. That check covers the drive's root and the room, and does
 * not call the character search or the file-name parse, so a caller who wants those must run them
 * itself.
 */
#include "setup/install/install_path.h"

#include <cerrno>
#include <vector>

#include "setup/base/launcher_strings.h"

namespace vardo::setup {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path on drive C: of ours, from its root.
bool IsOnDriveC(std::string_view path) {
    return path.size() >= 3 && DriveKindOf(path) == DriveKind::kFixed && path[1] == ':' && IsSeparator(path[2]);
}

}  // namespace

std::optional<size_t> FirstInvalidPathCharacter(std::string_view path) {
    const size_t found = path.find_first_of(kInvalidPathCharacters);
    if (found == std::string_view::npos) return std::nullopt;
    return found;
}

std::optional<int> ParseFileNameError(std::string_view text) {
    std::string name(text);
    // The added characters count towards kLongestPath: 257 characters without an ending separator
    // still pass (257 + 2 = 259), as do 258 with one.
    if (name.empty() || !IsSeparator(name.back())) name += '\\';
    name += 'x';
    size_t component = 0;
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be taken
        // for control characters.
        if (static_cast<unsigned char>(c) < 0x20) return EINVAL;
        component = IsSeparator(c) ? 0 : component + 1;
        if (component > kLongestPathComponent) return ENAMETOOLONG;
    }
    if (name.size() > kLongestPath) return ENAMETOOLONG;
    return std::nullopt;
}

bool CheckInstallPath(std::string_view path, const InstallPathCheck& check) {
    const std::string caption = check.texts.Block(block_string::kDialogCaption);
    const auto refuse = [&](const std::string& text) {
        if (check.show_error) check.show_error(caption, text);
        return false;
    };
    // Only drive C: is a disk of ours; a path must start at its root, so a
    // relative one is refused as well.
    if (!IsOnDriveC(path)) {
        return refuse(ReplacePlaceholder(check.texts.Block(block_string::kPathNotValid), path, 's'));
    }
    const uint64_t wanted = check.needed_bytes + kInstallMarginBytes;
    const std::optional<DriveSpace> space = check.spaces.SpaceOf(path.substr(0, 3));
    if (space && space->free_bytes >= wanted) return true;
    // The subtraction cannot wrap, as enough room has returned above. With 5,000,000 bytes needed,
    // 6,000,000 are wanted; 4,976,000 free leaves 1,024,000 missing, shown as 1000.
    const uint64_t missing = space ? wanted - space->free_bytes : wanted;
    return refuse(ReplacePlaceholder(check.texts.Block(block_string::kNoDiskSpace), std::to_string(missing >> 10), 'D'));
}

std::string JoinListedFolder(std::string_view current, std::string_view name) {
    // The drive ("c:") and the folders below its root.
    const size_t colon = current.find(':');
    const std::string drive(current.substr(0, colon == std::string_view::npos ? 0 : colon + 1));
    std::vector<std::string> folders;
    std::string rest(current.substr(drive.size()));
    rest += '\\';
    rest += name;
    std::string part;
    // The extra backslash closes the last part, which would otherwise be lost. "c:\PELLAM\" with
    // ".." pushes PELLAM, takes it off again and gives "c:\". Doubled separators only make empty
    // parts, which are skipped.
    for (const char c : rest + "\\") {
        if (!IsSeparator(c)) {
            part += c;
            continue;
        }
        if (part == "..") {
            if (!folders.empty()) folders.pop_back();
        } else if (!part.empty() && part != ".") {
            folders.push_back(part);
        }
        part.clear();
    }
    std::string joined = drive + "\\";
    for (const std::string& folder : folders) joined += folder + "\\";
    return joined;
}

}  // namespace vardo::setup
