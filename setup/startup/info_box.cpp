/*
 * Takes the label from the launcher's texts, not from a disc, so the box needs no disc in the
 * drive.
 */
#include "setup/startup/info_box.h"

#include "platform/message_boxes.h"
#include "setup/base/launcher_strings.h"

namespace vardo::setup {

void ShowInfoBox(const LauncherTexts& texts) {
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kInformation, false, kInfoCaption,
                                        "Volume label:  " + texts.Block(block_string::kVolumeLabel));
}

}  // namespace vardo::setup
