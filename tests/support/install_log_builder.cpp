/*
 * Formats install log records into one string in memory, which WriteTo then puts on disk. The
 * record methods turn their arguments into text and pass it to Line, the one place that adds the
 * newline. Records stay in call order, and no argument is checked.
 */
#include "tests/support/install_log_builder.h"

#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace vardo::test_support {

InstallLogBuilder::InstallLogBuilder(std::string_view header) {
    if (!header.empty()) Line(header);
}

InstallLogBuilder& InstallLogBuilder::Parents(int levels) { return Line("P " + std::to_string(levels)); }

InstallLogBuilder& InstallLogBuilder::Folder(std::string_view path) { return Line("D " + std::string(path)); }

InstallLogBuilder& InstallLogBuilder::File(uint64_t bytes, int64_t modified_ns, std::string_view path) {
    return Line("F " + std::to_string(bytes) + " " + std::to_string(modified_ns) + " " + std::string(path));
}

// A path that cannot be examined throws instead of recording a made-up size. Seconds and
// nanoseconds join into one number: 2 s and 5 ns give 2000000005.
InstallLogBuilder& InstallLogBuilder::FileAsOnDisk(const std::filesystem::path& on_disk, std::string_view recorded) {
    struct stat info {};
    if (::stat(on_disk.c_str(), &info) != 0) throw std::runtime_error("no file " + on_disk.string());
    return File(static_cast<uint64_t>(info.st_size), info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
                recorded.empty() ? std::string_view(on_disk.native()) : recorded);
}

InstallLogBuilder& InstallLogBuilder::Line(std::string_view line) {
    text_.append(line).push_back('\n');
    return *this;
}

// Binary mode keeps each newline a single byte, so the file holds exactly what Text answers.
void InstallLogBuilder::WriteTo(const std::filesystem::path& file) const {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

}  // namespace vardo::test_support
