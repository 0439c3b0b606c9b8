#pragma once
// Stream id to (file id, byte offset of the stream's first byte in that
// file). Read from the title header's stream directory and extended at run
// time (the boot streams, the cache's copies). Searched from the first
// entry, so an earlier entry with a repeated id hides a later one.

#include <cstdint>
#include <string>
#include <vector>

namespace vardo {

class FileNameTable;
class TypedStream;

class StreamDirectory {
public:
    explicit StreamDirectory(const FileNameTable& files);
    StreamDirectory(const StreamDirectory&) = delete;
    StreamDirectory& operator=(const StreamDirectory&) = delete;

    // The directory of the stream registry, or null when none exists.
    static StreamDirectory* Instance();

    // Appends one entry per record and raises the highest stream id:
    //   repeated: int16 marker (0 ends the directory), int16 skipped, int16 stream id,
    //             int16 skipped, int16 file id, int16 skipped, int32 offset
    // A record that is damaged or truncated ends the directory.
    void ReadStreamDirectory(TypedStream& reader);

    void AddStream(uint16_t stream_id, uint16_t file_id, uint32_t offset);
    // 0 when removed, 1 when absent.
    int RemoveStream(uint16_t stream_id);
    // The highest stream id seen + 1, which becomes the highest; so dynamic
    // ids continue after the declared ones.
    uint16_t NextStreamId();
    uint16_t HighestStreamId() const { return highest_stream_id_; }

    // 0 with the offset, the file id and the full file name; 1 when the
    // stream id or its file is missing.
    int Lookup(uint16_t stream_id, uint32_t& offset, uint16_t& file_id, std::string& file_name) const;

    size_t Count() const { return entries_.size(); }

private:
    friend class StreamRegistry;  // sets the instance
    static void SetInstance(StreamDirectory* directory);

    struct Entry {
        uint16_t stream_id;
        uint16_t file_id;
        uint32_t offset;
    };

    const FileNameTable& files_;
    std::vector<Entry> entries_;
    uint16_t highest_stream_id_ = 0;
};

}  // namespace vardo
