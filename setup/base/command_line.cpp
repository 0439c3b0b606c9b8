/*
 * Rebuilds one command line from the arguments and reads it as either the info switch or a folder.
 */
#include "setup/base/command_line.h"

#include <filesystem>
#include <system_error>

namespace vardo::setup {

// No quotes are added, so an unquoted folder such as "/mnt/my disc", split into two arguments,
// comes back whole.
std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ' ';
        line += arguments[i];
    }
    return line;
}

bool IsInfoSwitch(std::string_view command_line) {
    std::string upper(command_line);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper == "/INFO";
}

std::optional<std::string> NamedFolder(std::string_view command_line) {
    if (command_line.empty() || IsInfoSwitch(command_line)) return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(command_line), error);
    // When no absolute path can be formed, the text is passed on as given.
    if (error) return std::string(command_line);
    return absolute.string();
}

}  // namespace vardo::setup
