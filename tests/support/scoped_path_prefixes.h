#pragma once
// Sets the engine's data-folder and install-folder prefixes for one test and
// clears both again afterwards: they are process-wide.

#include "engine/runtime/io/path_prefixes.h"

namespace vardo::test_support {

class ScopedPathPrefixes {
public:
    ScopedPathPrefixes(const char* data_folder, const char* install_folder) {
        SetDataPathPrefix(String(data_folder));
        SetInstallPathPrefix(String(install_folder));
    }
    ~ScopedPathPrefixes() {
        SetDataPathPrefix(String());
        SetInstallPathPrefix(String());
    }
    ScopedPathPrefixes(const ScopedPathPrefixes&) = delete;
    ScopedPathPrefixes& operator=(const ScopedPathPrefixes&) = delete;
};

}  // namespace vardo::test_support
