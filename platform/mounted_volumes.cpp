/*
 * Turns the kernel's mount table into a list of volumes and searches it for a disc that has a
 * given label and holds a given folder and file. FindFolderOnLabelledVolume drives the search: it
 * takes the volumes from a MountTable, asks VolumeLabels about the optical ones, then walks the
 * folder name down from the mount point one component at a time. A volume that fails a step is
 * passed over for the next. SystemMountTable reads its text anew at each call, so a search sees
 * the mounts as they are then.
 */
#include "platform/mounted_volumes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/iso9660_label.h"
#include "platform/paths.h"

namespace vardo::platform {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr shortens the count to what is there, so a text shorter than the prefix compares
    // unequal instead of being read past its end.
    return text.substr(0, prefix.size()) == prefix;
}

// The kernel writes a blank, tab, newline and backslash in a name as "\" and
// three octal digits.
std::string DecodeOctalEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // More than three characters must remain, counting the backslash, or the three digits
        // would lie past the end. An incomplete escape is copied as it stands.
        if (text[i] == '\\' && text.size() - i > 3) {
            const char a = text[i + 1], b = text[i + 2], c = text[i + 3];
            // The first digit stops at 3 so that the value fits a byte: "\377" is 3*64 + 7*8 + 7 =
            // 255, and "\040" is 4*8 = 32, a blank.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The views point into the text of `line` and must not outlive it. Runs of blanks give no empty
// fields.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // The index goes one past the last character so that the final field, which no blank follows,
    // is closed too.
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (i > start) fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> RealPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result itself, so it has to be released with
    // free.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

std::string Join(const std::string& folder, std::string_view name) {
    if (!folder.empty() && folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

// The entry of a folder named `name` without regard to case, the exact name
// first; nothing when there is none.
std::optional<std::string> FindEntry(const std::string& folder, std::string_view name) {
    const std::string exact = Join(folder, name);
    struct stat st {};
    // lstat does not follow links, so a link counts as an entry even when its target is missing.
    if (::lstat(exact.c_str(), &st) == 0) return exact;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return std::nullopt;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (NamesEqualIgnoringCase(entry->d_name, name)) return Join(folder, entry->d_name);
    }
    return std::nullopt;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A link on the disc could lead the data folder off it, and the stream
// names read under it with it: the folder's real path must lie within the
// volume's.
bool StaysOnVolume(const std::string& folder, const std::string& mount_point) {
    const std::optional<std::string> real_folder = RealPath(folder);
    const std::optional<std::string> real_mount = RealPath(mount_point);
    if (!real_folder || !real_mount) return false;
    // The root needs its own case: its path already ends in "/", so the separator test below would
    // look at "m" in "/media" and refuse it.
    if (*real_folder == *real_mount || *real_mount == "/") return true;
    // The separator after the shared prefix matters: with the volume at "/media/cd", the folder
    // "/media/cdrom" has the same first nine characters but lies elsewhere.
    return real_folder->size() > real_mount->size() && real_folder->compare(0, real_mount->size(), *real_mount) == 0 &&
           (*real_folder)[real_mount->size()] == '/';
}

bool OpensForReading(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer if the name turns out to be a FIFO; the
    // fstat below then refuses anything but a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    const bool ordinary = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ordinary;
}

}  // namespace

bool MountedVolume::IsOptical() const {
    return file_system == "iso9660" || file_system == "udf" ||
           (StartsWith(source, "/dev/sr") && source.size() > 7);
}

std::vector<MountedVolume> ParseMountInfo(std::string_view text) {
    std::vector<MountedVolume> volumes;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string_view> fields = SplitFields(text.substr(start, end - start));
        // Moved on before the field checks, so that skipping a bad line still advances the loop.
        start = end + 1;
        // id, parent, major:minor, root, mount point, options, optional
        // fields..., "-", file system, source, super options.
        size_t separator = 6;
        while (separator < fields.size() && fields[separator] != "-") ++separator;
        // Also catches a line without "-", where separator has run to the end. In "36 35 11:0 /
        // /media/cd ro - iso9660 /dev/sr0 ro" the separator is field 6, the file system field 7
        // and the source field 8.
        if (separator + 2 >= fields.size()) continue;
        volumes.push_back(MountedVolume{DecodeOctalEscapes(fields[4]), DecodeOctalEscapes(fields[separator + 2]),
                                        DecodeOctalEscapes(fields[separator + 1])});
    }
    return volumes;
}

std::vector<MountedVolume> SystemMountTable::Volumes() const {
    std::ifstream in(mountinfo_path_, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMountInfo(text.str());
}

std::string DecodeLabelName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Four characters are needed, the backslash included: "\x20" gives 2*16 + 0 = 32, a blank.
        // Anything that is not a full escape is copied unchanged.
        if (name[i] == '\\' && name.size() - i >= 4 && name[i + 1] == 'x') {
            const int high = HexValue(name[i + 2]);
            const int low = HexValue(name[i + 3]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

std::optional<std::string> SystemVolumeLabels::LabelOf(const MountedVolume& volume) const {
    if (!StartsWith(volume.source, "/")) return std::nullopt;  // "none", "tmpfs", a network share
    if (std::optional<std::string> label = Iso9660LabelOfFile(volume.source)) return label;
    return LabelFromSystemNames(volume.source);
}

std::optional<std::string> SystemVolumeLabels::LabelFromSystemNames(const std::string& device) const {
    // Both sides are compared as real paths, since the by-label entries are links and the source
    // may be one as well.
    const std::optional<std::string> device_path = RealPath(device);
    if (!device_path) return std::nullopt;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(by_label_folder_.c_str()), &::closedir);
    if (!dir) return std::nullopt;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // An entry that cannot be resolved gives nothing, which never equals device_path because
        // that is known to hold a value here.
        if (RealPath(Join(by_label_folder_, name)) == device_path) return DecodeLabelName(name);
    }
    return std::nullopt;
}

std::optional<std::string> FindFolderOnLabelledVolume(const MountTable& mounts, const VolumeLabels& labels,
                                                      std::string_view label, std::string_view folder,
                                                      std::string_view file_name) {
    for (const MountedVolume& volume : mounts.Volumes()) {
        if (!volume.IsOptical()) continue;
        const std::optional<std::string> volume_label = labels.LabelOf(volume);
        if (!volume_label || *volume_label != label) continue;

        std::optional<std::string> found = volume.mount_point;
        size_t start = 0;
        // An empty folder name still makes one pass, whose empty component is skipped, so the
        // mount point itself is the folder searched.
        while (found && start <= folder.size()) {
            size_t end = folder.find('/', start);
            if (end == std::string_view::npos) end = folder.size();
            const std::string_view component = folder.substr(start, end - start);
            start = end + 1;
            if (component.empty() || component == ".") continue;
            if (component == "..") {
                found.reset();  // the folder stays on the volume
                break;
            }
            found = FindEntry(*found, component);
            // IsFolder follows links, so a link to a folder passes here; where it really leads is
            // checked once the whole name is resolved.
            if (found && !IsFolder(*found)) found.reset();
        }
        if (!found || !StaysOnVolume(*found, volume.mount_point)) continue;
        const std::optional<std::string> file = FindEntry(*found, file_name);
        // Joining an empty name adds the trailing slash, without doubling one already there.
        if (file && OpensForReading(*file)) return Join(*found, "");
    }
    return std::nullopt;
}

}  // namespace vardo::platform
