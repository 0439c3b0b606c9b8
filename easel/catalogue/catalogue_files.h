#pragma once
// The easel's index files, read and written whole.
//
//   users.idx      the next user number; then for each user its name and
//                  its folder; then the closing line.
//   a user index   "<folder>\<folder>.idx": the next drawing number; then
//                  for each drawing "class,code", its art name and its file
//                  name; then the closing line.
//   a quick-start  any "*.idx" of a quick-start folder: pairs of a display
//   index          name and the name of a drawing file beside it.
//
// Reading stops at the first entry that does not parse (an entry cut short,
// a number that is none, a line over kLongestIndexLine bytes) and marks the
// index damaged; what was read before stays. A damaged index is kept as it
// is on disk: whatever would write it again must not, or the entries after
// the damage would be lost. A file that is there but cannot be read counts
// as damaged too; a missing file reads as empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vardo {

// The most of an index file that is read; a longer file is damaged.
inline constexpr size_t kLargestIndexFile = size_t{1} << 20;

struct EaselUser {
    std::string name;
    std::string folder;
    bool operator==(const EaselUser&) const = default;
};

struct UserList {
    int32_t next_number = 0;
    std::vector<EaselUser> users;
    bool damaged = false;
};

struct SavedArt {
    int16_t easel_class = 0;
    int16_t easel_code = 0;
    std::string art_name;
    std::string file_name;
    bool operator==(const SavedArt&) const = default;
};

struct UserIndex {
    int32_t next_number = 0;
    std::vector<SavedArt> drawings;
    bool damaged = false;
};

struct QuickStartEntry {
    std::string display_name;
    std::string file_name;
    bool operator==(const QuickStartEntry&) const = default;
};

struct QuickStartIndex {
    std::vector<QuickStartEntry> entries;
    bool damaged = false;
};

UserList ParseUserList(std::string_view text);
std::string UserListText(const UserList& list);
UserIndex ParseUserIndex(std::string_view text);
std::string UserIndexText(const UserIndex& index);
QuickStartIndex ParseQuickStartIndex(std::string_view text);
// The title's own files, which the easel never writes; for making them.
std::string QuickStartIndexText(const QuickStartIndex& index);

// The file at the path, as a damaged index sees it: `damaged` when it is
// there but does not open, a read fails, or it is longer than
// kLargestIndexFile (the text then holds the first kLargestIndexFile bytes).
struct IndexFileText {
    std::string text;
    bool damaged = false;
};
IndexFileText ReadIndexFile(std::string_view path);

UserList ReadUserList(std::string_view path);
UserIndex ReadUserIndex(std::string_view path);
QuickStartIndex ReadQuickStartIndex(std::string_view path);

// Replaces the file whole, or leaves it as it was and answers false.
bool WriteIndexFile(std::string_view path, const std::string& text);

}  // namespace vardo
