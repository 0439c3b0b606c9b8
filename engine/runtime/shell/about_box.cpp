/*
 * Assembles the About text from strings of the language block and hands it to the system message
 * box. AboutBoxOffered only answers whether the title wants the box; ShowAboutBox does not ask it,
 * so that check is the caller's.
 */
#include "engine/runtime/shell/about_box.h"

#include <optional>

#include "engine/runtime/core/string_resources.h"
#include "platform/message_boxes.h"

namespace vardo {
namespace {

constexpr uint32_t kTitleNameOffset = 16;

// A missing string becomes an empty one, so its line stays in the box as a blank line.
std::string Block(uint32_t offset) { return std::string(BlockString(offset).value_or(std::string_view())); }

}  // namespace

std::string_view ProductVersion() { return "v1.0/US"; }

bool AboutBoxOffered() {
    const std::optional<std::string_view> offered = FixedString(kAboutOfferedId);
    return offered && !offered->empty() && (offered->front() == 'Y' || offered->front() == 'y');
}

AboutBox MakeAboutBox(std::string_view product_version) {
    std::string version = Block(kAboutVersionOffset);
    // Only the first "%T" is replaced; a version line without it is shown unchanged.
    if (const size_t at = version.find("%T"); at != std::string::npos) version.replace(at, 2, product_version);

    std::string text = Block(kTitleNameOffset);
    text += '\n';
    text += version;
    text += '\n';
    text += Block(kAboutFirstCreditOffset);
    // The further credit lines stay inside the block.
    for (uint32_t offset = kAboutFirstCreditOffset + 1; offset < kStringBlockSize; ++offset) {
        const std::optional<std::string_view> line = BlockString(offset);
        // A gap ends the credits: with 183 filled and 184 empty, 185 is not read.
        if (!line || line->empty()) break;
        text += '\n';
        text += *line;
    }
    text += '\n';
    text += Block(kAboutDeveloperOffset);
    text += '\n';
    text += Block(kAboutEngineCreditOffset);
    return AboutBox{Block(kAboutCaptionOffset), text};
}

void ShowAboutBox() {
    const AboutBox box = MakeAboutBox(ProductVersion());
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kInformation, false, box.caption, box.text);
}

}  // namespace vardo
