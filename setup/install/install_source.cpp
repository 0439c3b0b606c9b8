/*
 * Locates the install's source and adds up its bytes. SourceStreamPath chooses the folder, and
 * MeasureInstallSource works from the host path it gives, deriving the models folder from that
 * same path so that both parts are measured in one place.
 */
#include "setup/install/install_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/regular_file.h"
#include "setup/autorun/setup_state.h"
#include "setup/base/folder_size.h"
#include "setup/base/launcher_strings.h"

namespace vardo::setup {

std::string SourceStreamPath(const AutorunContext& context) {
    const std::string name = WithoutDriveSlot(context.texts.Common(common_string::kInstallStream));
    const std::optional<std::string> disc = FindTitleDisc(context);
    const std::string folder = disc ? *disc : InstallFolderOf(context.own_program);
    return platform::Paths().ToHostOrInvalid(platform::JoinPath(folder.empty() ? "/" : folder, name));
}

std::string SourceModelsPath(std::string_view source_stream) {
    const std::string folder = InstallFolderOf(source_stream);
    return platform::Paths().ToHostOrInvalid(platform::JoinPath(folder.empty() ? "/" : folder, "models"));
}

uint64_t MeasureInstallSource(std::string_view source_stream) {
    // The size is read from the open descriptor, so it belongs to the very file that passed the
    // regular-file check, even if the name is replaced meanwhile.
    const int fd = platform::OpenRegularFile(std::string(source_stream), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return 0;
    struct stat info {};
    const bool measured = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!measured) return 0;
    const int64_t models = FolderSize(SourceModelsPath(source_stream));
    // A negative result must not reach the cast, where it would become an enormous size.
    return static_cast<uint64_t>(info.st_size) + static_cast<uint64_t>(models > 0 ? models : 0);
}

}  // namespace vardo::setup
