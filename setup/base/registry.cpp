/*
 * Reads a machine value by turning its key path into a section name and looking that up in the
 * settings file.
 */
#include "setup/base/registry.h"

#include "platform/profile.h"

namespace vardo::setup {

std::string MachineKeySection(std::string_view key_path) {
    return "HKEY_LOCAL_MACHINE\\" + std::string(key_path);
}

std::optional<std::string> ReadMachineValue(std::string_view key_path, std::string_view value_name) {
    return platform::ReadProfileString(kRegistryFile, MachineKeySection(key_path), value_name);
}

}  // namespace vardo::setup
