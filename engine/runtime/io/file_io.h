#pragma once
// The engine's file object: one buffered file of the standard library, opened
// by a Windows or host path (mapped through platform::Paths()). The file
// streams, the stream file cache and the title's BinaryFile sit on it.
//
// Answers follow the engine's habit: 0 for success and 1 for failure where a
// call reports at all. Calls that are misused (an unknown open mode or seek
// origin, a negative transfer size, a position that cannot be read) throw
// EX_FileIOFailure.

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace vardo {

class FileIO {
public:
    // Open modes.
    static constexpr int32_t kClosed = 0;
    static constexpr int32_t kRead = 1;       // "rb"
    static constexpr int32_t kReadWrite = 2;  // "rb+", created with "wb+" when missing
    static constexpr int32_t kWrite = 3;      // "wb+": created or emptied

    // Seek origins.
    static constexpr int32_t kFromStart = 1;
    static constexpr int32_t kFromCurrent = 2;
    static constexpr int32_t kFromEnd = 3;

    FileIO() = default;
    ~FileIO();
    FileIO(const FileIO&) = delete;
    FileIO& operator=(const FileIO&) = delete;

    // Closes any open file, then opens the path in the mode: 0 on success, 1
    // when the file does not open (also for a path that maps nowhere, names
    // a folder, a FIFO or a device, or names a file its owner made read-only
    // in a mode that writes). The open never waits. A file it creates is the
    // user's alone (mode 0600). Any mode other than 1 to 3 throws
    // EX_FileIOFailure.
    int Open(std::string_view path, int32_t mode);
    // Closes any open file and opens an anonymous temporary file in mode 2;
    // 0 or 1. The file vanishes when it is closed.
    int OpenTemporary();
    // 0 on success; 1 when no file was open or closing failed. The object is
    // closed afterwards either way.
    int Close();

    // Moves the file position; origin 1 start, 2 present position, 3 end. Any
    // other origin throws EX_FileIOFailure. Answers 0 whatever the seek did:
    // a seek that failed (or a seek with no file open) sets SeekFailed(),
    // which stays set until the next Open, OpenTemporary, Close or
    // ClearSeekFailure.
    int Seek(int64_t offset, int32_t origin);
    bool SeekFailed() const { return seek_failed_; }
    void ClearSeekFailure() { seek_failed_ = false; }

    // Whole items moved; 0 when no file is open. A negative size * count
    // throws EX_FileIOFailure.
    int32_t Write(const void* buffer, int32_t size, int32_t count);
    int32_t Read(void* buffer, int32_t size, int32_t count);

    // The file position; throws EX_FileIOFailure when it cannot be read (also
    // when no file is open).
    int64_t Tell();

    // The end-of-file indicator (true when no file is open).
    bool IsAtEnd() const;
    // Flushes the buffers: 0 on success, 1 on failure or with no file open.
    int Flush();
    // Flushes the buffers and has the system put the file's data on the
    // disk: 0 on success, 1 on failure or with no file open.
    int Sync();
    // Cuts the file (or extends it with zeros) to `length` bytes; the
    // position is left where it was. 0 on success, 1 on failure.
    int Truncate(int64_t length);

    int32_t Mode() const { return mode_; }
    bool IsOpen() const { return file_ != nullptr; }

    // 1 when the path opens as a file: mode 1 for reading, modes 2 and 3 for
    // reading and writing (the file must exist); any other mode answers 0.
    // The file is closed again.
    static int FileOpensAs(std::string_view path, int32_t mode);
    // 1 when the file was deleted. Folders are not files and stay.
    static int RemoveFile(std::string_view path);

private:
    // The C library needs a seek or flush between reading and writing.
    enum class LastTransfer { kNone, kRead, kWrite };
    void SwitchTransfer(LastTransfer next);

    int32_t mode_ = kClosed;
    std::FILE* file_ = nullptr;
    bool seek_failed_ = false;
    LastTransfer last_ = LastTransfer::kNone;
};

}  // namespace vardo
