#pragma once
// A private folder for one test, with the process's path mapper pointed at
// it: drive C: is <folder>/drive_c, so "C:\WINDOWS\..." lands in
// <folder>/drive_c/WINDOWS. The folder and everything in it go when the
// object does. It is readable by everyone, so a test can hand parts of it to
// an unprivileged child process (tests/support/unprivileged.h).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace vardo::test_support {

class TempRoot {
public:
    TempRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardo-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        chmod(path_.c_str(), 0755);
        mapper_ = std::make_unique<platform::PathMapper>(path_.string());
        platform::InstallPaths(mapper_.get());
    }
    ~TempRoot() {
        platform::InstallPaths(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path DriveC() const { return path_ / "drive_c"; }
    platform::PathMapper& Mapper() { return *mapper_; }

    // Writes a file below the root, making its folders.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view contents) const {
        const std::filesystem::path full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc).write(contents.data(),
                                                                     static_cast<std::streamsize>(contents.size()));
        return full;
    }

    static std::string Read(const std::filesystem::path& file) {
        // Read whole, not a character at a time: the sample's files are large.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return std::move(bytes).str();
    }

private:
    std::filesystem::path path_;
    std::unique_ptr<platform::PathMapper> mapper_;
};

}  // namespace vardo::test_support
