/*
 * Turns an install log into text and back, and decides which of its paths may be used.
 * ReadInstallLog loads the file under a size limit, ParseInstallLog checks the first line, and
 * ParseRecord takes each line after it. FormatInstallLog writes the same record forms the parser
 * accepts. IsLoggablePath judges a path by its text alone, while ReachedWithoutLinks also looks at
 * the folders on the disk.
 */
#include "setup/install_run/install_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/paths.h"
#include "platform/regular_file.h"

namespace vardo::setup {
namespace {

// The cast keeps bytes of 0x80 and above, as in UTF-8 names, from counting as negative and so as
// below 0x20.
bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Reads a decimal number and the blank after it from the front of `text`.
template <typename Number>
bool TakeNumber(std::string_view& text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // From "12 34 a" this takes 12 and leaves "34 a"; "12" with nothing after it fails, and `text`
    // is then unchanged.
    if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != ' ') return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return true;
}

void ParseRecord(std::string_view line, InstallLog& log) {
    if (line.size() < 2 || line[1] != ' ') return;
    std::string_view rest = line.substr(2);
    switch (line[0]) {
        case 'P': {
            int levels = 0;
            const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), levels);
            // The number has to fill the rest of the line and lie in 0 to kMostParentLevels;
            // otherwise the count keeps its earlier value, 0 at first.
            if (error == std::errc() && end == rest.data() + rest.size() && levels >= 0 && levels <= kMostParentLevels) {
                log.parents_made = levels;
            }
            return;
        }
        case 'D':
            if (IsLoggablePath(rest)) log.folders.emplace_back(rest);
            return;
        case 'F': {
            LoggedFile file;
            // In "F 12 34 a b.txt" the two numbers come off in turn, and what is left, "a b.txt",
            // is the path with its blank.
            if (!TakeNumber(rest, file.bytes) || !TakeNumber(rest, file.modified_ns)) return;
            if (rest == "." || !IsLoggablePath(rest)) return;
            file.path = std::string(rest);
            log.files.push_back(std::move(file));
            return;
        }
        default: return;
    }
}

}  // namespace

bool IsLoggablePath(std::string_view path) {
    if (path == ".") return true;
    if (path.empty() || path.size() > 4096 || HasControlCharacter(path)) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // For "Models/a.bin" the names are "Models" and "a.bin"; at the last one `slash` is npos,
        // which as a length means the rest of the path.
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!platform::IsPlainFileName(name)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool ReachedWithoutLinks(const std::string& host_folder, std::string_view relative) {
    if (relative == ".") return true;
    if (!IsLoggablePath(relative)) return false;
    size_t slash = relative.find('/');
    // For "a/b/c" this checks "a" and "a/b" but not "c", which the caller has to judge. A folder
    // that is missing also gives false.
    while (slash != std::string_view::npos) {
        const std::string folder = host_folder + "/" + std::string(relative.substr(0, slash));
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
        slash = relative.find('/', slash + 1);
    }
    return true;
}

std::string FormatInstallLog(const InstallLog& log) {
    std::string text(kInstallLogHeader);
    text += "\nP " + std::to_string(log.parents_made) + "\n";
    for (const std::string& folder : log.folders) text += "D " + folder + "\n";
    for (const LoggedFile& file : log.files) {
        text += "F " + std::to_string(file.bytes) + " " + std::to_string(file.modified_ns) + " " + file.path + "\n";
    }
    return text;
}

std::optional<InstallLog> ParseInstallLog(std::string_view text) {
    const size_t first_end = text.find('\n');
    if (first_end == std::string_view::npos || text.substr(0, first_end) != kInstallLogHeader) return std::nullopt;
    InstallLog log;
    size_t start = first_end + 1;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without its line end is still parsed.
        if (end == std::string_view::npos) end = text.size();
        ParseRecord(text.substr(start, end - start), log);
        start = end + 1;
    }
    return log;
}

std::optional<InstallLog> ReadInstallLog(const std::string& host_path) {
    const int fd = platform::OpenRegularFile(host_path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string text;
    char block[65536];
    bool refused = false;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        // A read error refuses the whole file, since the part already read could pass for a
        // shorter log.
        if (n < 0) refused = true;
        if (n <= 0) break;
        // Checked before the append, so `text` does not grow past the limit; a file of exactly
        // that size is still accepted.
        if (text.size() + static_cast<size_t>(n) > kLargestInstallLog) {
            refused = true;
            break;
        }
        text.append(block, static_cast<size_t>(n));
    }
    ::close(fd);
    if (refused) return std::nullopt;
    return ParseInstallLog(text);
}

}  // namespace vardo::setup
