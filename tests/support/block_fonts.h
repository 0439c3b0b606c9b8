#pragma once
// Fonts of block glyphs for the tests of what draws text, so that results do
// not depend on the machine's fonts. At pixel size s a character is s rows
// above the baseline and (s + 3) / 4 below it; each character but the space
// and character 10 is a solid block on the baseline, one column narrower and
// one row lower than its cell's part above the baseline; its advance is
// (s + 1) / 2, one more in bold. The underline is the row just below the
// blocks.
//
// A family can be offered in a few sizes only, as a font of fixed sizes is:
// a request then gets the largest of them not above it (else the smallest).

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/font.h"

namespace vardo::test_support {

class BlockFont final : public platform::Font {
public:
    BlockFont(std::string family, int32_t size, bool bold, bool underline)
        : family_(std::move(family)), underline_(underline), advance_((size + 1) / 2 + (bold ? 1 : 0)) {
        metrics_.ascent = size;
        metrics_.descent = (size + 3) / 4;
        metrics_.widest_character = advance_;
        metrics_.underline_offset = 0;
        metrics_.underline_thickness = 1;
        block_.width = std::max(advance_ - 1, 1);
        block_.height = std::max(size - 1, 1);
        block_.top = block_.height;
        block_.advance = advance_;
        block_.bits.assign(static_cast<size_t>(block_.width) * block_.height, 1);
        blank_.advance = advance_;
    }

    const platform::FontMetrics& Metrics() const override { return metrics_; }
    int32_t Advance(uint8_t character) const override { return Glyph(character).advance; }
    const platform::GlyphBits& Glyph(uint8_t character) const override {
        if (character == '\n') return none_;
        return character == ' ' ? blank_ : block_;
    }
    bool Underlined() const override { return underline_; }
    std::string FamilyName() const override { return family_; }

private:
    std::string family_;
    bool underline_;
    int32_t advance_;
    platform::FontMetrics metrics_;
    platform::GlyphBits block_;
    platform::GlyphBits blank_;
    platform::GlyphBits none_;
};

class BlockFonts final : public platform::FontSystem {
public:
    struct Family {
        std::string name;
        std::vector<int32_t> weights = {platform::kNormalWeight, platform::kBoldWeight};
        std::vector<int32_t> sizes;  // every size when empty
    };

    // "Arial" in every size, regular and bold.
    BlockFonts() : families_{Family{"Arial"}} {}
    explicit BlockFonts(std::vector<Family> families) : families_(std::move(families)) {}

    std::shared_ptr<const platform::Font> Open(const platform::FontRequest& request) override {
        ++opened;
        last_request = request;
        const Family& family = Find(request.face_name);
        const bool bold = request.weight >= platform::kBoldWeight &&
                          std::find(family.weights.begin(), family.weights.end(), platform::kBoldWeight) !=
                              family.weights.end();
        return std::make_shared<BlockFont>(family.name, SizeOf(family, request.pixel_size), bold, request.underline);
    }

    std::vector<platform::FontFace> Faces() override {
        std::vector<platform::FontFace> faces;
        for (const Family& family : families_) {
            for (const int32_t weight : family.weights) faces.push_back(platform::FontFace{family.name, weight});
        }
        return faces;
    }

    int opened = 0;
    platform::FontRequest last_request;

private:
    // By name without regard to case; the first family for any other name.
    const Family& Find(const std::string& name) const {
        const auto same = [&](const Family& family) {
            return std::equal(family.name.begin(), family.name.end(), name.begin(), name.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            });
        };
        const auto found = std::find_if(families_.begin(), families_.end(), same);
        return found != families_.end() ? *found : families_.front();
    }

    static int32_t SizeOf(const Family& family, int32_t asked) {
        const int32_t size = std::clamp(asked, 1, platform::kLargestPixelSize);
        if (family.sizes.empty()) return size;
        int32_t best = *std::min_element(family.sizes.begin(), family.sizes.end());
        for (const int32_t offered : family.sizes) {
            if (offered <= size && offered > best) best = offered;
        }
        return best;
    }

    std::vector<Family> families_;
};

}  // namespace vardo::test_support
