#include "engine/runtime/shell/requirement_check.h"

#include <optional>

#include "engine/runtime/io/file_io.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/message_boxes.h"
#include "platform/paths.h"

namespace vardo {
namespace {

// A text of the block in use; a missing one is empty.
std::string Block(uint32_t code) { return std::string(BlockString(code).value_or(std::string_view())); }
std::string Fixed(uint32_t id) { return std::string(FixedString(id).value_or(std::string_view())); }

// A block text with its %T replaced by the title's name.
std::string BlockWithTitle(uint32_t code) {
    std::string text = Block(code);
    ReplaceTitlePlaceholder(text, Block(RequirementCheck::kTitleNameCode));
    return text;
}

// The CD's data folder of fixed string 19 ("0:/data/") without its drive
// placeholder: the folder part after the ":".
std::string_view CdFolderPart(std::string_view cd_folder) {
    const size_t colon = cd_folder.find(':');
    return colon == std::string_view::npos ? cd_folder : cd_folder.substr(colon + 1);
}

}  // namespace

void ReplaceTitlePlaceholder(std::string& text, std::string_view replacement) {
    const size_t percent = text.find('%');
    if (percent == std::string::npos || percent + 1 >= text.size() || text[percent + 1] != 'T') {
        return;
    }
    text.replace(percent, 2, replacement);
}

int BootFileExists(std::string_view folder) {
    const std::string path = std::string(folder) + Fixed(RequirementCheck::kBootFileId);
    return FileIO::FileOpensAs(path, FileIO::kRead) == 1 ? 0 : 1;
}

int RequirementCheck::CheckMachine() {
    std::string text = BlockWithTitle(kMissingHeadingCode);
    const std::string caption = Block(kTitleNameCode);
    bool missing = false;
    const auto append = [&](uint32_t code) {
        text += Block(code);
        missing = true;
    };

    const int major = system_.WindowsMajorVersion();
    if (major < 3 || (major == 3 && system_.WindowsMinorVersion() < 10)) append(kWindowsTooOldCode);
    if (!system_.HasMouse()) append(kMouseCode);
    if (system_.ScreenWidth() < 640 || system_.ScreenHeight() < 480) append(kDisplayCode);
    // The display line comes a second time when the colours fail as well as
    // the size, as the title has always shown it.
    if (system_.ColourCount() < 256) append(kDisplayCode);
    if ((system_.WaveFormats() & kWaveFormat22kMono8) == 0) append(kSoundCode);

    if (!missing) return 0;
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kError, false, caption, text);
    return 1;
}

int RequirementCheck::FindDataOnCd(String& folder) {
    const std::string label = Block(kVolumeLabelCode);
    const std::string cd_folder = Fixed(kCdDataFolderId);
    const std::optional<std::string> found = platform::FindFolderOnLabelledVolume(
        system_.Mounts(), system_.Labels(), label, CdFolderPart(cd_folder), Fixed(kBootFileId));
    // The engine opens the boot stream through the path mapper: make sure it
    // finds the file that the disc search saw.
    if (found && BootFileExists(*found) == 0) {
        folder = String(std::string_view(*found));
        return 0;
    }
    folder = String(std::string_view());
    return 1;
}

int RequirementCheck::LocateTitleData(String& folder, bool retry) {
    // A label equal to the marker means the title has no CD to look for.
    if (FixedString(kNoSearchMarkerId) == BlockString(kVolumeLabelCode).value_or(std::string_view())) {
        return 1;
    }
    for (;;) {
        if (FindDataOnCd(folder) == 0) return 0;
        if (!retry) return 1;
        const platform::MessageBoxAnswer answer = platform::SystemMessageBoxes().Show(
            platform::MessageBoxKind::kRetryCancel, false, Block(kTitleNameCode), BlockWithTitle(kCdNotFoundCode));
        if (answer != platform::MessageBoxAnswer::kRetry) return 1;
    }
}

}  // namespace vardo
