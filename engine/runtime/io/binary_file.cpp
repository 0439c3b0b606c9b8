/*
 * Forwards each call to the one FileIO it owns, translating open modes and seek origins on the way
 * in and turning a result of 0 into true on the way out.
 */
#include "engine/runtime/io/binary_file.h"

namespace vardo {

BinaryFile::~BinaryFile() { file_.Close(); }

int32_t BinaryFile::EngineOpenMode(int32_t title_mode) {
    switch (title_mode) {
        case kOpenRead:
            return FileIO::kRead;
        case kOpenCreate:
            return FileIO::kWrite;
        case kOpenReadWrite:
            return FileIO::kReadWrite;
        default:
            return title_mode;
    }
}

int32_t BinaryFile::EngineSeekOrigin(int32_t title_origin) {
    switch (title_origin) {
        case kSeekStart:
            return FileIO::kFromStart;
        case kSeekCurrent:
            return FileIO::kFromCurrent;
        case kSeekEnd:
            return FileIO::kFromEnd;
        default:
            return title_origin;
    }
}

// FileIO::Open closes the current file first, so a failed open leaves no file open.
bool BinaryFile::Open(std::string_view path, int32_t mode) { return file_.Open(path, EngineOpenMode(mode)) == 0; }

bool BinaryFile::OpenTemporary() { return file_.OpenTemporary() == 0; }

bool BinaryFile::Seek(int64_t offset, int32_t origin) { return file_.Seek(offset, EngineSeekOrigin(origin)) == 0; }

// Also false when no file was open.
bool BinaryFile::Close() { return file_.Close() == 0; }

int32_t BinaryFile::Write(const void* buffer, int32_t size, int32_t count) { return file_.Write(buffer, size, count); }

int32_t BinaryFile::Read(void* buffer, int32_t size, int32_t count) { return file_.Read(buffer, size, count); }

int64_t BinaryFile::Tell() { return file_.Tell(); }

// Based on feof: turns true once a read has run into the end, not on merely reaching it; true with
// no file open.
bool BinaryFile::IsAtEnd() const { return file_.IsAtEnd(); }

bool BinaryFile::Flush() { return file_.Flush() == 0; }

bool BinaryFile::IsWritable() const {
    return file_.Mode() == FileIO::kReadWrite || file_.Mode() == FileIO::kWrite;
}

}  // namespace vardo
