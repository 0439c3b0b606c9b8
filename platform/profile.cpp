#include "platform/profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/paths.h"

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

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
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
    const std::optional<std::string> text = ReadWholeFile(ProfileHostPath(file));
    if (!text) return std::nullopt;
    return ProfileText(*text).Get(section, key);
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
    const std::optional<std::string> old_text = ReadWholeFile(path);
    ProfileText profile(old_text ? *old_text : std::string());
    profile.Set(section, key, value);

    const std::string temp_path = path + ".new";
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, profile.Text()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp_path.c_str(), path.c_str()) != 0) {
        ::unlink(temp_path.c_str());
        return false;
    }
    return true;
}

}  // namespace vardo::platform
