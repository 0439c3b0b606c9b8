/*
 * Turns the player's blit setting into a method that the screen and libraries support.
 */
#include "engine/devices/display/blit_method.h"

#include "platform/profile.h"

namespace vardo {

int ChooseBlitMethod(int setting, bool palette_device, bool wing_loads) {
    int method = setting <= 0 ? 0 : (setting > 3 ? 4 : setting);
    if (!palette_device) {
        if (method == 2) method = 1;
        if (method == 4) method = 3;
    }
    // Checked last: 3 suits both kinds of screen. A setting of -5 becomes 0, then 3 without WinG.
    if (method == 0 && !wing_loads) method = 3;
    return method;
}

int ReadBlitMethodSetting() {
    return platform::ReadProfileInt(kBlitMethodFile, kBlitMethodSection, kBlitMethodKey, kDefaultBlitMethod);
}

}  // namespace vardo
