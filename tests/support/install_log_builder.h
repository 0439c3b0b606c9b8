#pragma once
// Install logs written from their format, for the uninstaller's tests and
// the fuzz seeds: a text file whose first line is the header, then one
// record a line, each ended by "\n":
//   "P <levels>"                       folders made above the install folder
//   "D <folder>"                       a folder made; "." the install folder
//   "F <bytes> <mtime ns> <file>"      a file written, its size and last
//                                      modification in nanoseconds since 1970
// with paths relative to the install folder, names joined by "/". The
// builder writes what it is told, hostile records included.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vardo::test_support {

class InstallLogBuilder {
public:
    static constexpr std::string_view kHeader = "Vardo Speedline install log 1";

    // A log with the header; `header` replaces it (empty: none).
    explicit InstallLogBuilder(std::string_view header = kHeader);

    InstallLogBuilder& Parents(int levels);
    InstallLogBuilder& Folder(std::string_view path);
    InstallLogBuilder& File(uint64_t bytes, int64_t modified_ns, std::string_view path);
    // A file as a path names it on disk now (through links): its size and
    // modification time, recorded under `recorded` (the path when empty).
    InstallLogBuilder& FileAsOnDisk(const std::filesystem::path& on_disk, std::string_view recorded);
    // Any line, as it is.
    InstallLogBuilder& Line(std::string_view line);

    const std::string& Text() const { return text_; }
    // Writes the log to a file, replacing it.
    void WriteTo(const std::filesystem::path& file) const;

private:
    std::string text_;
};

}  // namespace vardo::test_support
