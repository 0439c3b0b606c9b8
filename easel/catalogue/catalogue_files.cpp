/*
 * Turns the text of the easel's index files into lists and back, and moves that text to and from
 * disk. Each parser walks the text once with an IndexScanner and appends an entry only after all
 * its fields were read, so a half-read entry never reaches the list. The Read functions hand the
 * text from ReadIndexFile to the matching parser and join the two damaged flags, so a file cut off
 * between two entries still counts as damaged although its text parses. The text functions must
 * write fields in the order the parsers read them.
 */
#include "easel/catalogue/catalogue_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "easel/catalogue/index_text.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/io/file_io.h"
#include "engine/runtime/io/file_system.h"
#include "platform/paths.h"

namespace vardo {
namespace {

constexpr int32_t kReadBlock = 4096;

// Something is at the path, whether or not it opens.
bool SomethingIsAt(std::string_view path) {
    const std::optional<std::string> host = platform::Paths().ToHost(path);
    struct stat status {};
    // lstat looks at a link itself, so a link whose target is missing still counts as present, and
    // ReadIndexFile calls it damaged rather than empty.
    return host.has_value() && lstat(host->c_str(), &status) == 0;
}

// A line of the file, then the line end of the format.
bool ReadLine(IndexScanner& in, std::string& line) {
    if (!in.Line(line)) return false;
    // Without this skip, white space after the last line would keep the callers' AtEnd loops going
    // and be taken for another entry.
    in.SkipWhiteSpace();
    return true;
}

}  // namespace

UserList ParseUserList(std::string_view text) {
    UserList list;
    IndexScanner in(text);
    in.SkipWhiteSpace();
    // Empty text is a valid list with no users and next number 0, which is how a missing file
    // comes out.
    if (in.AtEnd()) return list;
    if (!in.Number(list.next_number)) {
        list.damaged = true;
        return list;
    }
    in.SkipWhiteSpace();
    while (!in.AtEnd()) {
        EaselUser user;
        if (!ReadLine(in, user.name) || !ReadLine(in, user.folder)) {
            list.damaged = true;
            break;
        }
        list.users.push_back(std::move(user));
    }
    return list;
}

std::string UserListText(const UserList& list) {
    std::string text;
    AppendIndexNumber(text, list.next_number);
    for (const EaselUser& user : list.users) {
        AppendIndexLine(text, user.name);
        AppendIndexLine(text, user.folder);
    }
    AppendIndexEnd(text);
    return text;
}

UserIndex ParseUserIndex(std::string_view text) {
    UserIndex index;
    IndexScanner in(text);
    in.SkipWhiteSpace();
    if (in.AtEnd()) return index;
    if (!in.Number(index.next_number)) {
        index.damaged = true;
        return index;
    }
    in.SkipWhiteSpace();
    while (!in.AtEnd()) {
        int32_t easel_class = 0, easel_code = 0;
        SavedArt art;
        // The first line of a drawing must have the form "3,12"; the test stops at the first part
        // that does not fit.
        if (!in.Number(easel_class) || !in.Literal(',') || !in.Number(easel_code)) {
            index.damaged = true;
            break;
        }
        in.SkipWhiteSpace();
        if (!ReadLine(in, art.art_name) || !ReadLine(in, art.file_name)) {
            index.damaged = true;
            break;
        }
        // A number too large for 16 bits is brought to the nearest limit, 40000 to 32767, and does
        // not mark the index damaged.
        art.easel_class = SaturatingCast<int16_t>(easel_class);
        art.easel_code = SaturatingCast<int16_t>(easel_code);
        index.drawings.push_back(std::move(art));
    }
    return index;
}

std::string UserIndexText(const UserIndex& index) {
    std::string text;
    AppendIndexNumber(text, index.next_number);
    for (const SavedArt& art : index.drawings) {
        AppendIndexLine(text, std::to_string(art.easel_class) + "," + std::to_string(art.easel_code));
        AppendIndexLine(text, art.art_name);
        AppendIndexLine(text, art.file_name);
    }
    AppendIndexEnd(text);
    return text;
}

QuickStartIndex ParseQuickStartIndex(std::string_view text) {
    QuickStartIndex index;
    IndexScanner in(text);
    // This format has no leading number, so the entries start at once.
    in.SkipWhiteSpace();
    while (!in.AtEnd()) {
        QuickStartEntry entry;
        if (!ReadLine(in, entry.display_name) || !ReadLine(in, entry.file_name)) {
            index.damaged = true;
            break;
        }
        index.entries.push_back(std::move(entry));
    }
    return index;
}

std::string QuickStartIndexText(const QuickStartIndex& index) {
    std::string text;
    for (const QuickStartEntry& entry : index.entries) {
        AppendIndexLine(text, entry.display_name);
        AppendIndexLine(text, entry.file_name);
    }
    return text;
}

IndexFileText ReadIndexFile(std::string_view path) {
    IndexFileText file;
    FileIO in;
    if (path.empty() || in.Open(path, FileIO::kRead) != 0) {
        file.damaged = !path.empty() && SomethingIsAt(path);
        return file;
    }
    char block[kReadBlock];
    for (;;) {
        const int32_t got = in.Read(block, 1, kReadBlock);
        // The text never grows past kLargestIndexFile, which is 256 full blocks. After those, room
        // is 0: a file of exactly that size reads 0 bytes next and is whole, while a single byte
        // more marks it damaged.
        const size_t room = kLargestIndexFile - file.text.size();
        // A negative count is raised to 0 first, since as a size_t it would turn into a huge
        // length.
        file.text.append(block, std::min(static_cast<size_t>(std::max(got, 0)), room));
        if (static_cast<size_t>(std::max(got, 0)) > room) {
            file.damaged = true;
            break;
        }
        if (got < kReadBlock) {
            // A read that failed part way: what follows is unknown.
            file.damaged = !in.IsAtEnd();
            break;
        }
    }
    return file;
}

UserList ReadUserList(std::string_view path) {
    const IndexFileText file = ReadIndexFile(path);
    UserList list = ParseUserList(file.text);
    list.damaged = list.damaged || file.damaged;
    return list;
}

UserIndex ReadUserIndex(std::string_view path) {
    const IndexFileText file = ReadIndexFile(path);
    UserIndex index = ParseUserIndex(file.text);
    index.damaged = index.damaged || file.damaged;
    return index;
}

QuickStartIndex ReadQuickStartIndex(std::string_view path) {
    const IndexFileText file = ReadIndexFile(path);
    QuickStartIndex index = ParseQuickStartIndex(file.text);
    index.damaged = index.damaged || file.damaged;
    return index;
}

bool WriteIndexFile(std::string_view path, const std::string& text) {
    // An empty path, as UserIndexPath gives when there is no folder path, fails here before the
    // disk is touched.
    return !path.empty() && ReplaceFileContents(path, text.data(), text.size());
}

}  // namespace vardo
