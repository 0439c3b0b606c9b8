#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/file_replacement.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace vardo::platform {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The section name of a "[name]" line, or nothing for other lines.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line, or nothing for other lines.
std::optional<std::string_view> KeyOf(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(0, eq));
}

std::string ValueOf(std::string_view line) {
    std::string_view v = Trim(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\''))) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

// What reading a settings file found.
struct SettingsRead {
    enum class Outcome { kRead, kMissing, kUnreadable };
    Outcome outcome = Outcome::kUnreadable;
    std::string text;
};

// A file as it was when its text was read: a file renamed into its place or
// written since is another.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The texts of the settings files already read, so the several settings
// read at start cost one read of each file. A file that changed since is
// read again.
class SettingsCache {
public:
    std::optional<std::string> Find(const std::string& path, const FileIdentity& identity) {
        std::lock_guard<std::mutex> hold(mutex_);
        for (const Entry& entry : entries_) {
            if (entry.path == path && entry.identity == identity) return entry.text;
        }
        return std::nullopt;
    }
    void Keep(const std::string& path, const FileIdentity& identity, const std::string& text) {
        std::lock_guard<std::mutex> hold(mutex_);
        Forget(path);
        if (entries_.size() >= kMostFiles) entries_.erase(entries_.begin());
        entries_.push_back({path, identity, text});
    }
    void Drop(const std::string& path) {
        std::lock_guard<std::mutex> hold(mutex_);
        Forget(path);
    }

private:
    static constexpr size_t kMostFiles = 8;
    struct Entry {
        std::string path;
        FileIdentity identity;
        std::string text;
    };
    void Forget(const std::string& path) {
        std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;
};

SettingsCache& Cache() {
    static SettingsCache cache;
    return cache;
}

// Reads a settings file whole: an ordinary file of at most kMaxSettingsBytes
// (a FIFO, a device or a giant is unreadable, never waited for or held).
SettingsRead ReadSettingsFile(const std::string& path) {
    SettingsRead result;
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) result.outcome = SettingsRead::Outcome::kMissing;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < 0 || info.st_size > static_cast<off_t>(kMaxSettingsBytes)) {
        ::close(fd);
        return result;
    }
    const FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    if (std::optional<std::string> known = Cache().Find(path, identity)) {
        ::close(fd);
        result.outcome = SettingsRead::Outcome::kRead;
        result.text = std::move(*known);
        return result;
    }
    // One byte more than the bound, to see a file that grew past it.
    std::string text(kMaxSettingsBytes + 1, '\0');
    size_t got = 0;
    bool failed = false;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Short of the size the file had is not the whole file.
    if (failed || got > kMaxSettingsBytes || got < static_cast<size_t>(info.st_size)) return result;
    text.resize(got);
    Cache().Keep(path, identity, text);
    result.outcome = SettingsRead::Outcome::kRead;
    result.text = std::move(text);
    return result;
}

}  // namespace

ProfileText::ProfileText(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        start = end + 1;
    }
}

std::optional<std::string> ProfileText::Get(std::string_view section, std::string_view key) const {
    bool in_section = false;
    for (const std::string& line : lines_) {
        if (std::optional<std::string_view> s = SectionOf(line)) {
            in_section = NamesEqualIgnoringCase(*s, section);
            continue;
        }
        if (!in_section) continue;
        std::optional<std::string_view> k = KeyOf(line);
        if (k && NamesEqualIgnoringCase(*k, key)) return ValueOf(line);
    }
    return std::nullopt;
}

void ProfileText::Set(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    const std::string new_line = value ? std::string(key) + "=" + std::string(*value) : std::string();
    bool in_section = false;
    size_t section_end = lines_.size();  // where a new key of the section goes
    bool found_section = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (std::optional<std::string_view> s = SectionOf(lines_[i])) {
            if (in_section) break;
            in_section = NamesEqualIgnoringCase(*s, section);
            if (in_section) {
                found_section = true;
                section_end = i + 1;
            }
            continue;
        }
        if (!in_section) continue;
        std::optional<std::string_view> k = KeyOf(lines_[i]);
        if (k && NamesEqualIgnoringCase(*k, key)) {
            if (value) {
                lines_[i] = std::string(*k) + "=" + std::string(*value);  // keeps the key's spelling
            } else {
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
        if (!Trim(lines_[i]).empty()) section_end = i + 1;
    }
    if (!value) return;
    if (!found_section) {
        if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
        std::string header(1, '[');
        header.append(section).append("]");
        lines_.push_back(std::move(header));
        lines_.push_back(new_line);
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(section_end), new_line);
}

std::string ProfileText::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string ProfileHostPath(std::string_view file) {
    if (file.find_first_of("\\/:") == std::string_view::npos) {
        return Paths().ToHostOrInvalid(JoinPath(PathMapper::kWindowsFolder, file));
    }
    return Paths().ToHostOrInvalid(file);
}

std::optional<std::string> ReadProfileString(std::string_view file, std::string_view section,
                                             std::string_view key) {
    const SettingsRead read = ReadSettingsFile(ProfileHostPath(file));
    if (read.outcome != SettingsRead::Outcome::kRead) return std::nullopt;
    return ProfileText(read.text).Get(section, key);
}

std::string ReadProfileString(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view default_value) {
    std::optional<std::string> value = ReadProfileString(file, section, key);
    return value ? *value : std::string(default_value);
}

int ReadProfileInt(std::string_view file, std::string_view section, std::string_view key, int default_value) {
    const std::optional<std::string> value = ReadProfileString(file, section, key);
    if (!value) return default_value;
    const char* text = value->c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (end == text) return default_value;
    // Out of range either way: the nearest bound, as strtol gives its own.
    if (number > INT32_MAX || (errno == ERANGE && number > 0)) return INT32_MAX;
    if (number < INT32_MIN || errno == ERANGE) return INT32_MIN;
    return static_cast<int>(number);
}

bool WriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value) {
    const std::string path = ProfileHostPath(file);
    if (path.empty()) return false;
    // Only a file read whole, or no file at all, is rewritten: an unreadable
    // one would otherwise come back holding the new key alone.
    const SettingsRead old = ReadSettingsFile(path);
    if (old.outcome == SettingsRead::Outcome::kUnreadable) return false;
    ProfileText profile(old.text);
    profile.Set(section, key, value);
    const std::string text = profile.Text();
    Cache().Drop(path);
    return ReplaceFile(path, text.data(), text.size());
}

}  // namespace vardo::platform
