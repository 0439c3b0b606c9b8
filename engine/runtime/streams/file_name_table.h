#pragma once
// File id to file name. Read from the title header's file table and extended
// at run time (the boot files, the cache's temporary files, the installed
// data file). Searched from the first entry, so an earlier entry with a
// repeated id hides a later one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo {

class TypedStream;

class FileNameTable {
public:
    static constexpr uint16_t kFirstDynamicFileId = 10000;

    FileNameTable() = default;
    FileNameTable(const FileNameTable&) = delete;
    FileNameTable& operator=(const FileNameTable&) = delete;

    // The table of the stream registry, or null when none exists.
    static FileNameTable* Instance();

    // Appends one relative entry per record:
    //   repeated: int16 marker (0 ends the table), int16 skipped, int16 file id,
    //             int16 skipped, int16 name length L, text field of at most L bytes
    // A record that is damaged or truncated ends the table.
    // The table-read hook runs after each table, complete or cut short.
    void ReadFileTable(TypedStream& reader);

    // What runs when the title header's file table has been read: the
    // player's install check, which may point file 3 at the installed copy.
    // An empty function removes it.
    void SetTableReadHook(std::function<void()> hook) { table_read_hook_ = std::move(hook); }

    // `relative`: the name is relative to the title's data folder.
    void AddFile(uint16_t file_id, std::string_view name, bool relative);
    // Replaces the entry of the id (the new one goes last); nothing when there is none.
    void ReplaceFile(uint16_t file_id, std::string_view name, bool relative);
    // 0 when removed, 1 when absent.
    int RemoveFile(uint16_t file_id);
    // 10000, 10001, ...
    uint16_t NextDynamicFileId();

    // 0 and the name; for a relative entry with `full`, the name joined to the
    // data folder. 1 and an empty text when the id is missing, or when a
    // relative name would leave the data folder (rooted, with a drive, or
    // climbing above it with "..").
    int GetFileName(uint16_t file_id, std::string& name, bool full) const;

    size_t Count() const { return entries_.size(); }

private:
    friend class StreamRegistry;  // sets the instance
    static void SetInstance(FileNameTable* table);

    struct Entry {
        uint16_t file_id;
        std::string name;
        bool relative;
    };

    const Entry* Find(uint16_t file_id) const;
    void ReadEntries(TypedStream& reader);

    std::vector<Entry> entries_;
    uint16_t next_dynamic_id_ = kFirstDynamicFileId;
    std::function<void()> table_read_hook_;
};

// True when a relative name stays inside the folder it is joined to.
bool StaysInsideFolder(std::string_view relative_name);

}  // namespace vardo
