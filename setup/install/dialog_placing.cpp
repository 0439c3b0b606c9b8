/*
 * Converts the dialog framework's rectangles for CentreWindow and moves the dialog to the answer.
 * Only the position is applied, so the contents must have their final size before the call.
 */
#include "setup/install/dialog_placing.h"

#include "setup/base/window_placement.h"

namespace vardo::setup {
namespace {

WindowRect ToWindowRect(const platform::PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

void CentreDialog(platform::ModalDialog& dialog, const platform::ModalDialog* owner) {
    const platform::DesktopGeometry desktop = dialog.Desktop();
    std::optional<WindowRect> over;
    // Left empty, this makes CentreWindow use the work area instead.
    if (owner != nullptr) over = ToWindowRect(owner->Frame());
    const platform::Dialog& contents = dialog.Contents();
    const WindowRect place = CentreWindow(WindowSize{contents.Width(), contents.Height()}, over,
                                          DesktopArea{ToWindowRect(desktop.screen), ToWindowRect(desktop.work_area)});
    dialog.MoveTo(place.x, place.y);
}

}  // namespace vardo::setup
