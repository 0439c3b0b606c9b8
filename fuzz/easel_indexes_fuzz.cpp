// The easel's index files over untrusted bytes: the first byte picks
// users.idx, a user's index or a quick-start index, and the rest is read
// from a file and from memory, which must agree. Every line taken is a
// line an index holds (not empty, no line end, within the longest line);
// an index that read to its end is written again and must read back the
// same, so rewriting it loses nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "easel/catalogue/catalogue_files.h"
#include "easel/catalogue/index_text.h"
#include "platform/paths.h"
#include "tests/support/temp_root.h"
#include "fuzz/fuzz_input.h"

using namespace vardo;

namespace {

constexpr const char* kInput = "C:\\fuzz\\input.idx";

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

void CheckLine(const std::string& line) {
    if (line.empty() || line.size() > kLongestIndexLine || line.find_first_of("\r\n") != std::string::npos) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    fuzz::FuzzInput input(data, size);
    const uint8_t kind = input.TakeByte() % 3;
    const std::string_view text(reinterpret_cast<const char*>(input.Rest()), input.RestSize());
    const std::filesystem::path file = *platform::Paths().ToHost(kInput);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));

    if (kind == 0) {
        const UserList list = ParseUserList(text);
        const UserList read = ReadUserList(kInput);
        if (read.users != list.users || read.next_number != list.next_number || read.damaged != list.damaged) std::abort();
        for (const EaselUser& user : list.users) {
            CheckLine(user.name);
            CheckLine(user.folder);
        }
        if (list.damaged) return 0;
        const UserList again = ParseUserList(UserListText(list));
        if (again.damaged || again.users != list.users || again.next_number != list.next_number) std::abort();
    } else if (kind == 1) {
        const UserIndex index = ParseUserIndex(text);
        const UserIndex read = ReadUserIndex(kInput);
        if (read.drawings != index.drawings || read.next_number != index.next_number || read.damaged != index.damaged) {
            std::abort();
        }
        for (const SavedArt& art : index.drawings) {
            CheckLine(art.art_name);
            CheckLine(art.file_name);
        }
        if (index.damaged) return 0;
        const UserIndex again = ParseUserIndex(UserIndexText(index));
        if (again.damaged || again.drawings != index.drawings || again.next_number != index.next_number) std::abort();
    } else {
        const QuickStartIndex index = ParseQuickStartIndex(text);
        const QuickStartIndex read = ReadQuickStartIndex(kInput);
        if (read.entries != index.entries || read.damaged != index.damaged) std::abort();
        for (const QuickStartEntry& entry : index.entries) {
            CheckLine(entry.display_name);
            CheckLine(entry.file_name);
        }
        if (index.damaged) return 0;
        const QuickStartIndex again = ParseQuickStartIndex(QuickStartIndexText(index));
        if (again.damaged || again.entries != index.entries) std::abort();
    }
    return 0;
}
