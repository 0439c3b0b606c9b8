// The players' NAMES file over untrusted bytes: the input is read as NAMES
// from a file and from memory, which must agree; the names read are written
// and read again, which must give them back as they are stored, each within
// the longest name and on its own line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "tests/support/temp_root.h"
#include "title/screens/signin/names_file.h"

using namespace vardo;

namespace {

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

constexpr const char* kInput = "C:\\fuzz\\NAMES";
constexpr const char* kAgain = "C:\\fuzz\\again\\NAMES";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    const std::filesystem::path input = *platform::Paths().ToHost(kInput);
    std::filesystem::create_directories(input.parent_path());
    std::filesystem::create_directories(std::filesystem::path(*platform::Paths().ToHost(kAgain)).parent_path());
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const NamesFile read = NamesFile::Read(kInput);
    const NamesFile from_memory =
        NamesFile::FromContents(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read.IsUnreadable() || read.AllNames() != from_memory.AllNames()) std::abort();
    for (const std::string& name : read.AllNames()) {
        if (name.size() > NamesFile::kLongestName || name.find('\n') != std::string::npos) std::abort();
    }

    if (!NamesFile::Write(kAgain, read.AllNames())) std::abort();
    const NamesFile again = NamesFile::Read(kAgain);
    for (int slot = 0; slot < NamesFile::kSlots; ++slot) {
        if (again.Name(slot) != NamesFile::StorableName(read.Name(slot))) std::abort();
    }
    return 0;
}
