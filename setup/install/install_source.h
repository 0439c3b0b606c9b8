#pragma once
// What an install copies, and how much room it needs: the source stream
// (DATA\INSTALL.CXT on the title's disc, else under the launcher's folder)
// and the models tree in the stream's folder. Names are found without
// regard to case: the models tree is one folder, whether it is spelt
// "models" or "Models".

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/autorun/autorun_play.h"

namespace vardo::setup {

// The host path of the source stream: on the title's disc when it is found,
// else in the launcher's folder (whether the file is there or not).
std::string SourceStreamPath(const AutorunContext& context);

// The host path of the models tree beside a source stream.
std::string SourceModelsPath(std::string_view source_stream);

// The size of the source stream plus the bytes of its models tree
// (FolderSize); 0 when the stream is not a regular file (missing, a folder,
// a link).
uint64_t MeasureInstallSource(std::string_view source_stream);

}  // namespace vardo::setup
