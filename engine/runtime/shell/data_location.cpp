/*
 * Tries candidate folders in turn and accepts the first one in which the boot stream really opens
 * for reading. The helpers return folders with their trailing separator, or empty, so folder and
 * name are joined by plain concatenation.
 */
#include "engine/runtime/shell/data_location.h"

#include "engine/runtime/io/file_io.h"
#include "engine/runtime/core/string_resources.h"

namespace vardo {
namespace {

std::string Fixed(uint32_t id) { return std::string(FixedString(id).value_or(std::string_view())); }

// 0 when folder + name opens for reading, 1 otherwise; an empty name is the
// boot stream's.
int OpensForReading(const String& folder, std::string_view name) {
    const std::string file = name.empty() ? Fixed(RequirementCheck::kBootFileId) : std::string(name);
    // Turns the file check's 1 for success into the 0 that LocateData returns for found.
    return FileIO::FileOpensAs(folder.ToStdString() + file, FileIO::kRead) == 1 ? 0 : 1;
}

// The CD's data folder of fixed string 19 ("0:/data/") as a subfolder: the
// part after the ":" and the separator behind it ("data/").
std::string DataSubfolder() {
    const std::string cd_folder = Fixed(RequirementCheck::kCdDataFolderId);
    const size_t colon = cd_folder.find(':');
    std::string_view rest = colon == std::string::npos ? std::string_view(cd_folder)
                                                       : std::string_view(cd_folder).substr(colon + 1);
    // Without this the join to the program folder would double the separator; a string with no ":"
    // is used whole.
    if (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
    return std::string(rest);
}

}  // namespace

BootStreamPath SplitCommandLine(std::string_view command_line) {
    // "d:\title\boot.stm" gives "d:\title\" and "boot.stm"; "d:boot.stm" has no slash and gives
    // "d:" and "boot.stm".
    size_t cut = command_line.find_last_of("\\/");
    if (cut == std::string_view::npos) cut = command_line.rfind(':');
    if (cut == std::string_view::npos) return {std::string(), std::string(command_line)};
    return {std::string(command_line.substr(0, cut + 1)), std::string(command_line.substr(cut + 1))};
}

std::string ProgramFolder(std::string_view program_path) {
    const size_t cut = program_path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string() : std::string(program_path.substr(0, cut + 1));
}

int LocateData(RequirementCheckBase& check, std::string_view command_line, std::string_view program_path,
               String& data_folder) {
    data_folder = String(std::string_view());

    if (!command_line.empty()) {
        const BootStreamPath boot = SplitCommandLine(command_line);
        data_folder = String(std::string_view(boot.folder));
        // A command line decides alone: if its stream does not open, the CD and the program's
        // folder are not tried.
        return OpensForReading(data_folder, boot.name);
    }

    const std::string boot_name = Fixed(RequirementCheck::kBootFileId);
    // The CD check's 0 is not enough; the boot stream must also open in the folder it set.
    if (check.LocateTitleData(data_folder, true) == 0 && OpensForReading(data_folder, boot_name) == 0) {
        return 0;
    }
    const std::string program_folder = ProgramFolder(program_path);
    // Replaces whatever folder the CD attempt left behind.
    data_folder = String(std::string_view(program_folder));
    if (OpensForReading(data_folder, boot_name) == 0) return 0;
    data_folder = String(std::string_view(program_folder + DataSubfolder()));
    // On failure data_folder still holds this last candidate, so callers must go by the result.
    return OpensForReading(data_folder, boot_name);
}

}  // namespace vardo
