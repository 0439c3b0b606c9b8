#pragma once
// The buffered reader under every stream feed and copier. It opens a stream
// by id (the stream directory gives its file and offset), keeps its file
// open when the next stream lies in the same file, and delivers bytes from
// its own buffer, which it refills from the file at the current position.
//
// Every failure throws EX_CdRomStreamFailure: a stream id the directory does
// not know, a file that does not open, a read past the end of the file, any
// operation that needs an open file without one.

#include <cstdint>
#include <string>
#include <vector>

namespace vardo {

class StreamDirectory;

class CdRomStreamBase {
public:
    // Seek origins.
    static constexpr int32_t kFromStart = 2;
    static constexpr int32_t kFromEnd = 3;
    static constexpr int32_t kFromCurrent = 0;  // and any other value

    explicit CdRomStreamBase(const StreamDirectory& directory) : directory_(directory) {}
    virtual ~CdRomStreamBase() = default;
    CdRomStreamBase(const CdRomStreamBase&) = delete;
    CdRomStreamBase& operator=(const CdRomStreamBase&) = delete;

    // Positions the reader on the stream's first byte, opening its file
    // unless that file is the one already open.
    void OpenStream(uint16_t stream_id);
    // Closes the file when one is open.
    void CloseStream();
    void SeekRelative(int64_t count);

    // Copies `count` bytes to buffer + offset; a null buffer consumes them.
    // `limit` counts from the position where the read starts: the refills of
    // one read fetch nothing beyond it (nor beyond `count`, when that is more),
    // so a file still being written is never read past what it holds.
    virtual void Read(uint8_t* buffer, uint32_t offset, uint32_t count, uint32_t limit) = 0;
    void Skip(uint32_t count, uint32_t limit) { Read(nullptr, 0, count, limit); }
    // The position inside the stream: 0 at its first byte.
    virtual uint32_t Position() const = 0;
    virtual void OpenFile(const std::string& name) = 0;
    virtual void Seek(int64_t offset, int32_t origin) = 0;
    virtual void CloseFile() = 0;

    bool IsFileOpen() const { return file_open_; }
    uint16_t OpenFileId() const { return file_id_; }
    uint32_t StreamOffset() const { return stream_offset_; }

protected:
    void SetFileOpen(bool open) { file_open_ = open; }

private:
    const StreamDirectory& directory_;
    uint16_t file_id_ = 0;
    bool file_open_ = false;
    uint32_t stream_offset_ = 0;
};

class CdRomStream : public CdRomStreamBase {
public:
    // The buffer is as large as the reader's block, so one block is one file
    // read (at least one byte).
    CdRomStream(const StreamDirectory& directory, uint32_t buffer_size);
    ~CdRomStream() override;

    void Read(uint8_t* buffer, uint32_t offset, uint32_t count, uint32_t limit) override;
    uint32_t Position() const override;
    // Opens a Windows or host name read-only (mapped through platform paths,
    // so it resolves case-insensitively); the position becomes 0.
    void OpenFile(const std::string& name) override;
    // To an absolute offset from the start (2), the end (3) or the present
    // position (anything else); a position before the file's start throws.
    void Seek(int64_t offset, int32_t origin) override;
    void CloseFile() override;

    // The absolute position in the file.
    uint64_t FilePosition() const { return position_; }
    // The bytes of the open file from the stream's first byte to the file's
    // end as it is now (0 without an open file).
    uint64_t BytesInFile() const;
    uint32_t BufferSize() const { return static_cast<uint32_t>(buffer_.size()); }

private:
    void Refill(uint32_t limit);

    int fd_ = -1;
    std::vector<uint8_t> buffer_;
    uint32_t buffered_ = 0;  // bytes in the buffer
    uint32_t taken_ = 0;     // of which delivered
    uint64_t position_ = 0;  // absolute file position of the next byte delivered
};

}  // namespace vardo
