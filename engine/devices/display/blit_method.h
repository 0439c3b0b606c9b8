#pragma once
// How the display copies its frame to the screen, as the player's settings
// choose it ("BlitMethod" in section "Zot" of "ylmplay.ini"): 0 through the
// WinG library, 1 and 2 stretched at 1:1, 3 and 4 copied; 1 and 3 with RGB
// colours, 2 and 4 with palette indices. Here every method presents through
// the same path; the choice is kept as the setting defines it.

#include <string_view>

namespace vardo {

inline constexpr std::string_view kBlitMethodFile = "ylmplay.ini";
inline constexpr std::string_view kBlitMethodSection = "Zot";
inline constexpr std::string_view kBlitMethodKey = "BlitMethod";
inline constexpr int kDefaultBlitMethod = 4;

// The method the setting gives on a screen: 0 or less is 0, above 3 is 4; a
// screen that is not a palette device takes 1 for 2 and 3 for 4; 0 needs
// the WinG library, without which it is 3.
int ChooseBlitMethod(int setting, bool palette_device, bool wing_loads);

// The setting as the player's settings file holds it (4 when it does not).
int ReadBlitMethodSetting();

// Methods 2 and 4 hand the screen palette indices.
inline bool IsPaletteIndexMethod(int method) { return method == 2 || method == 4; }

}  // namespace vardo
