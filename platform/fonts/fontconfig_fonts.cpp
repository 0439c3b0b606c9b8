/*
 * Finds a font file for each request through fontconfig and opens it with FreeType. Open brings
 * the request into range and looks among the recent fonts; failing that, OpenNearest tries the
 * file remembered for the name, weight and slant, and only then has fontconfig sort the
 * candidates. Faces lists what is installed and uses neither cache, but shares the configuration,
 * which is loaded on first use.
 */
#include "platform/fonts/fontconfig_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/windows_1252.h"

namespace vardo::platform {
namespace {

// Fonts kept for requests asked again: enough for the sizes of a list and
// the fonts of a screen.
constexpr size_t kFontsKept = 16;

// A face record holds 32 characters with its terminator.
constexpr size_t kLongestFaceName = 31;

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

bool IsScalable(FcPattern* font) {
    FcBool scalable = FcFalse;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcTrue;
}

// The lightest weight of a face, on the OpenType scale (400 regular, 700 bold).
int32_t LightestWeight(FcPattern* font) {
    // The weight may be stored as an integer, a double or, for a variable font, a range. Only the
    // low end of a range counts, so one from regular to bold gives 400.
    FcValue value;
    if (FcPatternGet(font, FC_WEIGHT, 0, &value) != FcResultMatch) return kNormalWeight;
    double weight = kNormalWeight;
    double end = 0;
    switch (value.type) {
        case FcTypeInteger: weight = value.u.i; break;
        case FcTypeDouble: weight = value.u.d; break;
        case FcTypeRange: FcRangeGetDouble(value.u.r, &weight, &end); break;
        default: return kNormalWeight;
    }
    return static_cast<int32_t>(FcWeightToOpenTypeDouble(weight));
}

// The synthesis fontconfig's rules ask of a face for the request.
FontSynthesis SynthesisOf(FcPattern* font) {
    FontSynthesis synthesis;
    FcBool embolden = FcFalse;
    synthesis.embolden = FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden == FcTrue;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr) {
        // Converts to 16.16 fixed point: 1.0 becomes 65536 and 0.5 becomes 32768. The clamp keeps
        // the product within 32 bits.
        const auto fixed = [](double value) { return static_cast<int64_t>(std::clamp(value, -64.0, 64.0) * 0x10000); };
        synthesis.matrix = {fixed(matrix->xx), fixed(matrix->xy), fixed(matrix->yx), fixed(matrix->yy)};
    }
    return synthesis;
}

}  // namespace

FontconfigFonts::~FontconfigFonts() {
    recent_.clear();
    if (config_ != nullptr) FcConfigDestroy(config_);
}

FcConfig* FontconfigFonts::Config() {
    // The flag records the attempt, not its success, so a failed load is not repeated at every
    // request.
    if (!config_tried_) {
        config_tried_ = true;
        config_ = FcInitLoadConfigAndFonts();
    }
    return config_;
}

std::shared_ptr<const Font> FontconfigFonts::Open(const FontRequest& request) {
    FontRequest wanted = request;
    // Done before the lookup, so that requests leading to the same font share an entry: sizes 0
    // and 1 do, as do 1200 and 1000.
    wanted.pixel_size = std::clamp(request.pixel_size, 1, kLargestPixelSize);
    if (wanted.face_name.size() > kLongestFaceName) wanted.face_name.resize(kLongestFaceName);
    const auto kept = std::find_if(recent_.begin(), recent_.end(), [&](const auto& entry) { return entry.first == wanted; });
    if (kept != recent_.end()) {
        // Moves the font found to the back and keeps the order of the rest: with A B C D, asking
        // for B leaves A C D B.
        std::rotate(kept, kept + 1, recent_.end());
        return recent_.back().second;
    }
    std::shared_ptr<const Font> font = OpenNearest(wanted);
    if (font == nullptr) return nullptr;
    // The front is the font unused for longest. A caller still holding it keeps it alive through
    // its shared pointer.
    if (recent_.size() == kFontsKept) recent_.erase(recent_.begin());
    recent_.emplace_back(wanted, font);
    return font;
}

std::unique_ptr<FreeTypeFont> FontconfigFonts::OpenNearest(const FontRequest& request) {
    // Size and underline are left out of the key, since a remembered file serves them all; the
    // full request still goes to FreeTypeFont::Open.
    const MatchKey key{request.face_name, request.weight, request.italic};
    if (const auto known = matches_.find(key); known != matches_.end()) {
        if (auto font = FreeTypeFont::Open(known->second.path, known->second.index, request, known->second.synthesis)) {
            return font;
        }
        // The remembered file no longer opens, so it is forgotten and the match made afresh.
        matches_.erase(known);
    }
    FcConfig* config = Config();
    if (config == nullptr) return nullptr;
    const Pattern pattern(FcPatternCreate());
    const std::string family = Windows1252ToUtf8(request.face_name);
    if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig is asked for one of two weights only: 600 asks for 400, and 900 for 700.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(request.weight >= kBoldWeight ? kBoldWeight
                                                                                                        : kNormalWeight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, request.pixel_size);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Fontconfig needs both substitutions before sorting: the configured rules first, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts adding no new characters stay in the list as fallbacks.
    const FontSet sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (sorted == nullptr) return nullptr;
    for (int i = 0; i < sorted->nfont; ++i) {
        if (!IsScalable(sorted->fonts[i])) continue;
        // Merges the request and the rules into the candidate; the embolden flag and matrix that
        // SynthesisOf reads come from this result.
        const Pattern font(FcFontRenderPrepare(config, pattern.get(), sorted->fonts[i]));
        FcChar8* path = nullptr;
        int index = 0;
        if (font == nullptr || FcPatternGetString(font.get(), FC_FILE, 0, &path) != FcResultMatch) continue;
        FcPatternGetInteger(font.get(), FC_INDEX, 0, &index);
        // The path belongs to the prepared pattern, which goes at the end of this round, so Match
        // takes a copy.
        Match match{reinterpret_cast<const char*>(path), index, SynthesisOf(font.get())};
        if (auto opened = FreeTypeFont::Open(match.path, match.index, request, match.synthesis)) {
            matches_[key] = std::move(match);
            return opened;
        }
    }
    return nullptr;
}

std::vector<FontFace> FontconfigFonts::Faces() {
    std::vector<FontFace> faces;
    FcConfig* config = Config();
    if (config == nullptr) return faces;
    const Pattern pattern(FcPatternCreate());
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SCALABLE, nullptr);
    // The empty pattern matches every font. The set owns its patterns, so those read below are not
    // freed one by one.
    const FontSet list(FcFontList(config, pattern.get(), objects));
    FcObjectSetDestroy(objects);
    if (list == nullptr) return faces;
    for (int i = 0; i < list->nfont; ++i) {
        FcPattern* font = list->fonts[i];
        FcChar8* family = nullptr;
        if (!IsScalable(font) || FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) continue;
        faces.push_back(FontFace{Utf8ToWindows1252(reinterpret_cast<const char*>(family)), LightestWeight(font)});
    }
    return faces;
}

}  // namespace vardo::platform
