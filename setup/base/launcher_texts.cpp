/*
 * Looks up texts by id and fills in or cuts them; block strings and the title's name all pass
 * through Common, which turns a missing id into empty text.
 */
#include "setup/base/launcher_texts.h"

#include "setup/base/launcher_strings.h"

namespace vardo::setup {

std::string LauncherTexts::Block(uint32_t offset) const { return Common(base_ + offset); }

std::string LauncherTexts::Common(uint32_t id) const { return std::string(table_.Find(id).value_or("")); }

std::string LauncherTexts::TitleName() const { return Block(block_string::kTitleName); }

std::string LauncherTexts::WithTitleName(std::string_view text) const {
    return ReplacePlaceholder(text, TitleName(), 'T');
}

std::string ReplacePlaceholder(std::string_view text, std::string_view value, char letter) {
    const char pair[] = {'%', letter};
    // The search covers the original text only, so a "%T" inside the inserted value stays as it
    // is.
    const size_t at = text.find(std::string_view(pair, 2));
    if (at == std::string_view::npos) return std::string(text);
    std::string replaced(text.substr(0, at));
    replaced += value;
    replaced += text.substr(at + 2);
    return replaced;
}

std::string CutAtLast(std::string_view text, char c) {
    // When rfind finds nothing it returns npos, and substr then keeps the whole text.
    return std::string(text.substr(0, text.rfind(c)));
}

}  // namespace vardo::setup
