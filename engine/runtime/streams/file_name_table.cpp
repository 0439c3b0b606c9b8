/*
 * Maps file ids to names in a plain vector searched from the front. Records read from a stream and
 * files added at run time land in the same vector, and a lookup can join a relative name to the
 * data folder. The folder check happens at that lookup, not when a name is added, so an entry may
 * hold a name that a full lookup refuses. The shared instance is a bare pointer that this code
 * does not own.
 */
#include "engine/runtime/streams/file_name_table.h"

#include <algorithm>

#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/io/typed_stream.h"
#include "platform/paths.h"

namespace vardo {

namespace {

FileNameTable* the_table = nullptr;

}  // namespace

FileNameTable* FileNameTable::Instance() { return the_table; }

void FileNameTable::SetInstance(FileNameTable* table) { the_table = table; }

// Counts folder depth component by component, with either slash as separator, and fails as soon as
// it drops below zero. "a/../b" goes 1, 0, 1 and passes; "a/../../b" goes 1, 0, -1 and fails,
// although a later component would climb back.
bool StaysInsideFolder(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.find(':') != std::string_view::npos) return false;  // a drive, or worse
    int depth = 0;
    size_t start = 0;
    // Runs one step past the last character so that the final component, which no separator
    // follows, is counted too.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') continue;
        const std::string_view component = name.substr(start, i - start);
        start = i + 1;
        // Doubled or trailing slashes and "." leave the depth unchanged.
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (--depth < 0) return false;
        } else {
            ++depth;
        }
    }
    return true;
}

void FileNameTable::ReadFileTable(TypedStream& reader) {
    // Every way the reading can end is a plain return, which is why the hook below also follows a
    // damaged table.
    ReadEntries(reader);
    if (table_read_hook_) table_read_hook_();
}

void FileNameTable::ReadEntries(TypedStream& reader) {
    for (;;) {
        int16_t marker = 0;
        reader.ReadInt16(marker);
        if (reader.HasError() || marker == 0) return;
        int16_t skipped = 0;
        int16_t file_id = 0;
        int16_t length = 0;
        reader.ReadInt16(skipped).ReadInt16(file_id).ReadInt16(skipped).ReadInt16(length);
        // A negative length must stop here, before the cast to size_t turns it into a huge
        // allocation.
        if (reader.HasError() || length < 0) return;
        // The text may hold at most L bytes and its terminator.
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        reader.ReadCString(text.data(), text.size());
        if (reader.HasError()) return;
        // The name ends at its first zero byte, not at the stated length. Ids above 32767 arrive
        // negative and the cast restores them: -1 becomes 65535.
        AddFile(static_cast<uint16_t>(file_id), std::string_view(text.data()), true);
    }
}

void FileNameTable::AddFile(uint16_t file_id, std::string_view name, bool relative) {
    entries_.push_back(Entry{file_id, std::string(name), relative});
}

void FileNameTable::ReplaceFile(uint16_t file_id, std::string_view name, bool relative) {
    if (RemoveFile(file_id) == 0) AddFile(file_id, name, relative);
}

int FileNameTable::RemoveFile(uint16_t file_id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [file_id](const Entry& e) { return e.file_id == file_id; });
    if (it == entries_.end()) return 1;
    entries_.erase(it);
    return 0;
}

uint16_t FileNameTable::NextDynamicFileId() { return next_dynamic_id_++; }

// The pointer is good only until entries are next added or removed, since the vector may then move
// them.
const FileNameTable::Entry* FileNameTable::Find(uint16_t file_id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [file_id](const Entry& e) { return e.file_id == file_id; });
    return it != entries_.end() ? &*it : nullptr;
}

int FileNameTable::GetFileName(uint16_t file_id, std::string& name, bool full) const {
    name.clear();
    const Entry* entry = Find(file_id);
    if (entry == nullptr) return 1;
    // Without `full` a relative name comes back as stored, not checked against the folder.
    if (!entry->relative || !full) {
        name = entry->name;
        return 0;
    }
    if (!StaysInsideFolder(entry->name)) return 1;
    name = platform::JoinPath(DataPathPrefix().View(), entry->name);
    return 0;
}

}  // namespace vardo
