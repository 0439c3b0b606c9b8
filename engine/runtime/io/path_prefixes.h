#pragma once
// The two folders the engine joins relative names onto: the data folder,
// where the title's boot stream was found (the title's CD, the folder named
// on the command line, or the program's folder), and the install folder,
// where the launcher put the part of the title that lives on the hard disk.
// Both have no text until set, and live until the program ends.

#include "engine/runtime/core/engine_string.h"

namespace vardo {

// Replaces the prefix with a copy of the text; a String without text clears it.
void SetDataPathPrefix(const String& text);
void SetInstallPathPrefix(const String& text);

// The prefix as set; no text when it was never set or was cleared.
const String& DataPathPrefix();
const String& InstallPathPrefix();

}  // namespace vardo
