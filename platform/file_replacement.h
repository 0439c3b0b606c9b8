#pragma once
// Replacing a file's contents so that it holds either all of its old
// contents or all of the new ones, never a part: the bytes go to a new file
// beside it (the host path followed by kReplacementSuffix, created afresh
// with O_EXCL, so a link left under that name is never written through),
// every write, the flush to the disk and the close are checked, and only then
// is the new file renamed over the old one and the folder synced. A link at
// the path is replaced, never written through. On any failure the new file is
// removed and the old one is left as it was.
//
// The new file keeps the old one's permissions; a file made for the first
// time is the user's alone (0600). A file its owner may not write (the user
// made it read-only) is kept: it is not replaced.

#include <cstddef>
#include <string>
#include <string_view>

namespace vardo::platform {

inline constexpr std::string_view kReplacementSuffix = ".~new";

class FileReplacement {
public:
    // Starts the new file beside the host path. IsOpen() tells whether it
    // could be made: not when the path is a folder, a device, a FIFO or a
    // read-only file, nor in a missing folder.
    explicit FileReplacement(std::string host_path);
    // Removes the new file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Appends bytes to the new file; false (and every later call false) when
    // they were not all written.
    bool Write(const void* data, size_t size);

    // Puts the new file on the disk and renames it over the old one; false
    // when any step failed (the old file then stays).
    bool Commit();

private:
    void Abandon();

    std::string path_;
    std::string replacement_path_;
    int fd_ = -1;
    bool failed_ = false;
};

// The whole replacement in one call.
bool ReplaceFile(const std::string& host_path, const void* data, size_t size);

}  // namespace vardo::platform
