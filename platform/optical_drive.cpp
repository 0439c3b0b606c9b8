/*
 * Picks the lowest-numbered "sr<n>" entry of a folder by going through all its names, judging them
 * by name alone without opening the devices.
 */
#include "platform/optical_drive.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace vardo::platform {
namespace {

// The number n of a name "sr<n>", or nothing for any other name.
std::optional<unsigned> OpticalDriveNumber(std::string_view name) {
    if (name.size() < 3 || name.substr(0, 2) != "sr") return std::nullopt;
    const std::string_view digits = name.substr(2);
    unsigned number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The digits must run to the end of the name and fit an unsigned: "sr10" gives 10, while
    // "sr0p1" and "sr" give nothing.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

}  // namespace

std::optional<std::string> FirstOpticalDrive(std::string_view device_folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(std::filesystem::path(device_folder), error);
    std::optional<unsigned> lowest;
    std::string found;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const std::optional<unsigned> number = OpticalDriveNumber(name);
        // Compared as numbers, so "sr2" comes before "sr10" whatever order the folder lists them
        // in.
        if (!number || (lowest && *lowest <= *number)) continue;
        lowest = number;
        found = entries->path().string();
    }
    if (!lowest) return std::nullopt;
    return found;
}

}  // namespace vardo::platform
