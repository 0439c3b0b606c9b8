/*
 * Holds the process's choice of fonts, installed or the host's, and lists the families that have a
 * face lighter than bold.
 */
#include "platform/fonts/font.h"

#include <algorithm>

#include "platform/fonts/fontconfig_fonts.h"

namespace vardo::platform {
namespace {
FontSystem* installed_fonts = nullptr;
}

std::vector<std::string> FamiliesLighterThanBold(FontSystem& fonts) {
    std::vector<std::string> families;
    for (const FontFace& face : fonts.Faces()) {
        if (face.weight < kBoldWeight && !face.family.empty()) families.push_back(face.family);
    }
    // Sorting comes first because unique only drops equal neighbours.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

FontSystem& SystemFonts() {
    // Built on the first call and kept, so its caches outlast any installed fonts.
    static FontconfigFonts host;
    return installed_fonts != nullptr ? *installed_fonts : host;
}

void InstallFonts(FontSystem* fonts) { installed_fonts = fonts; }

}  // namespace vardo::platform
