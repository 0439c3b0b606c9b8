/*
 * Asks the system for the running executable through the /proc/self/exe link, doubling the buffer
 * until the answer fits.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <vector>

namespace vardo::platform {

std::string ProgramPath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::string();
        // readlink truncates silently, so a length that fills the buffer may be a cut path and is
        // retried.
        if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
        if (buffer.size() >= 65536) return std::string();  // no sane path is this long
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace vardo::platform
