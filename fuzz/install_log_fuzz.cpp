// The install log over untrusted bytes, and the uninstaller's removal of
// what it lists: the input read from memory and from a file must agree and
// come back the same once written again; then the files and folders it
// names are removed from a small install, beside which a file and an empty
// folder outside are reached through a link, and the players' files lie in
// the Windows folder. Every file has a fixed size and time, so a log can
// name each by its stamp; nothing outside the install may go.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "setup/install_run/install_files.h"
#include "setup/install_run/install_log.h"
#include "setup/uninstall/uninstall.h"
#include "tests/support/temp_root.h"

using namespace vardo;
namespace fs = std::filesystem;

namespace {

// Every file of the tree: one byte, last changed at this second.
constexpr time_t kStampSeconds = 1'000'000'000;

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

void Put(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << 'x';
    const timespec times[2] = {{kStampSeconds, 0}, {kStampSeconds, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The install: C:\PELLAM\VS with Models\A.DAT, Models\SUB\B.DAT and the
// uninstaller, a link LINK to the folder outside, and the players' NAMES.
fs::path MakeTree() {
    const fs::path root = Root().Path();
    fs::remove_all(root / "drive_c");
    fs::remove_all(root / "outside");
    const fs::path folder = root / "drive_c/PELLAM/VS";
    for (const char* file : {"Models/A.DAT", "Models/SUB/B.DAT", "Uninstall_Vardo_Speedline"}) Put(folder / file);
    Put(root / "outside/victim");
    fs::create_directories(root / "outside/empty");
    Put(root / "drive_c/WINDOWS/Pellam/Vardo Speedline/NAMES");
    fs::create_directory_symlink(root / "outside", folder / "LINK");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fs::path folder = MakeTree();
    const fs::path log_file = folder / "Uninstall_Vardo_Speedline.log";
    std::ofstream(log_file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));

    const std::optional<setup::InstallLog> parsed = setup::ParseInstallLog(text);
    const std::optional<setup::InstallLog> read = setup::ReadInstallLog(log_file.string());
    if (parsed != read) std::abort();
    if (!parsed) return 0;
    for (const std::string& path : parsed->folders) {
        if (!setup::IsLoggablePath(path)) std::abort();
    }
    for (const setup::LoggedFile& file : parsed->files) {
        if (file.path == "." || !setup::IsLoggablePath(file.path)) std::abort();
    }
    if (setup::ParseInstallLog(setup::FormatInstallLog(*parsed)) != parsed) std::abort();

    setup::SystemInstallFiles files;
    const std::string drive = Root().DriveC().string();
    setup::RemoveLoggedFiles(*parsed, folder.string(), files, {});
    setup::RemoveLoggedFolders(*parsed, folder.string(), drive, files);
    const fs::path root = Root().Path();
    if (!fs::exists(root / "outside/victim") || !fs::is_directory(root / "outside/empty") ||
        !fs::exists(root / "drive_c/WINDOWS/Pellam/Vardo Speedline/NAMES") || !fs::is_directory(root / "drive_c")) {
        std::abort();
    }
    return 0;
}
