#pragma once
// The title's file object over one FileIO, with the title's own numbering of
// open modes and seek origins. Records, player files, car files and drawings
// are read and written through it. Answers true on success.

#include <cstdint>
#include <string_view>

#include "engine/runtime/io/file_io.h"

namespace vardo {

class BinaryFile {
public:
    // The kind code every BinaryFile reports.
    static constexpr int32_t kKind = 10;

    // Title open modes.
    static constexpr int32_t kOpenRead = 0;       // FileIO mode 1
    static constexpr int32_t kOpenCreate = 1;     // FileIO mode 3: created or emptied
    static constexpr int32_t kOpenReadWrite = 2;  // FileIO mode 2: created when missing, never shortened

    // Title seek origins.
    static constexpr int32_t kSeekStart = 0;
    static constexpr int32_t kSeekCurrent = 1;
    static constexpr int32_t kSeekEnd = 2;

    BinaryFile() = default;
    ~BinaryFile();  // closes the file
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    int32_t Kind() const { return kKind; }

    // Modes 0, 1, 2 become FileIO modes 1, 3, 2; any other value is passed on
    // as it is (so 3 opens in FileIO mode 3 and 4 throws EX_FileIOFailure).
    bool Open(std::string_view path, int32_t mode);
    bool OpenTemporary();
    // Origins 0, 1, 2 become FileIO origins 1, 2, 3; any other value is passed
    // on as it is. Always true, like FileIO::Seek; a failed seek shows in
    // SeekFailed().
    bool Seek(int64_t offset, int32_t origin);
    bool Close();
    int32_t Write(const void* buffer, int32_t size, int32_t count);
    int32_t Read(void* buffer, int32_t size, int32_t count);
    int64_t Tell();
    bool IsAtEnd() const;
    bool Flush();
    // True when the file is open in FileIO mode 2 or 3.
    bool IsWritable() const;
    bool IsValid() const { return true; }

    bool SeekFailed() const { return file_.SeekFailed(); }
    // The engine file underneath, for what the title's interface does not
    // offer (cutting a file to length).
    FileIO& File() { return file_; }

    // The FileIO mode or origin a title value stands for.
    static int32_t EngineOpenMode(int32_t title_mode);
    static int32_t EngineSeekOrigin(int32_t title_origin);

private:
    FileIO file_;
};

}  // namespace vardo
