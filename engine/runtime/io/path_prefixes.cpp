#include "engine/runtime/io/path_prefixes.h"

namespace vardo {
namespace {

// Built on first use, so no other static object sees them half made.
String& DataPrefix() {
    static String prefix;
    return prefix;
}

String& InstallPrefix() {
    static String prefix;
    return prefix;
}

}  // namespace

void SetDataPathPrefix(const String& text) { DataPrefix() = text; }
void SetInstallPathPrefix(const String& text) { InstallPrefix() = text; }

const String& DataPathPrefix() { return DataPrefix(); }
const String& InstallPathPrefix() { return InstallPrefix(); }

}  // namespace vardo
