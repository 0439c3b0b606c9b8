#pragma once
// The host's fonts: a request is matched by fontconfig (whose rules give
// Liberation Sans for "Arial", and the nearest font for a name with no font
// of its own) and read with FreeType. Only outline fonts are taken, since
// every size must be drawn; a match that FreeType cannot read gives way to
// the next nearest. Fonts are kept for requests asked again.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/fonts/font.h"
#include "platform/fonts/freetype_font.h"

struct _FcConfig;

namespace vardo::platform {

class FontconfigFonts final : public FontSystem {
public:
    // Fontconfig reads its configuration at the first request.
    FontconfigFonts() = default;
    ~FontconfigFonts() override;
    FontconfigFonts(const FontconfigFonts&) = delete;
    FontconfigFonts& operator=(const FontconfigFonts&) = delete;

    std::shared_ptr<const Font> Open(const FontRequest& request) override;
    std::vector<FontFace> Faces() override;

private:
    // Where a face name, weight and slant lead.
    struct Match {
        std::string path;
        int32_t index = 0;
        FontSynthesis synthesis;
    };
    using MatchKey = std::tuple<std::string, int32_t, bool>;

    _FcConfig* Config();
    std::unique_ptr<FreeTypeFont> OpenNearest(const FontRequest& request);

    _FcConfig* config_ = nullptr;
    bool config_tried_ = false;
    std::map<MatchKey, Match> matches_;
    // The fonts asked for last, the latest at the back.
    std::vector<std::pair<FontRequest, std::shared_ptr<const Font>>> recent_;
};

}  // namespace vardo::platform
