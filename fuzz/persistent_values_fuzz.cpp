// Persistent value files over untrusted bytes: the input is the file "fuzz"
// of the title folder, loaded as a script's first fetch would load it, then
// saved and loaded again.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/runtime/io/file_system.h"
#include "engine/runtime/script/persistent_values.h"
#include "platform/paths.h"
#include "tests/support/temp_root.h"

using namespace vardo;

namespace {

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    static const std::filesystem::path file = *platform::Paths().ToHost(TitleFolderPath("fuzz").View());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    PersistentValueFile loaded("fuzz");
    if (loaded.Load() == 0 && loaded.Save() == 0) {
        PersistentValueFile again("fuzz");
        (void)again.Load();
    }
    return 0;
}
