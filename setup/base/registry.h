#pragma once
// The launcher's stand-in for the system registry: a settings file of our
// own, registry.ini in the Windows folder of drive C:. A key is a section
// named by its full path ("HKEY_LOCAL_MACHINE\Software\..."), its values are
// the section's keys, and every value is a string. Being a settings file, a
// value that begins and ends with a double quote is read without that pair
// (write such a value inside one more pair of quotes).

#include <optional>
#include <string>
#include <string_view>

namespace vardo::setup {

inline constexpr std::string_view kRegistryFile = "registry.ini";

// The section of a key under HKEY_LOCAL_MACHINE ("Software\Pellam\...").
std::string MachineKeySection(std::string_view key_path);

// A value of a key under HKEY_LOCAL_MACHINE; nothing when the file, the key
// or the value is missing.
std::optional<std::string> ReadMachineValue(std::string_view key_path, std::string_view value_name);

}  // namespace vardo::setup
