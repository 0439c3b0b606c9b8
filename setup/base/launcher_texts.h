#pragma once
// The launcher's texts in the language block chosen at start, and the small
// text services every part of the launcher uses on them.
//
// Texts are whole strings: nothing is cut to the sizes of the original's
// buffers.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/string_table.h"

namespace vardo::setup {

class LauncherTexts {
public:
    // `table` must outlive the texts.
    LauncherTexts(const platform::StringTable& table, uint32_t block_base) : table_(table), base_(block_base) {}

    // Block string `offset` of the chosen block; empty when the table lacks it.
    std::string Block(uint32_t offset) const;
    // A common string by its id; empty when the table lacks it.
    std::string Common(uint32_t id) const;

    // The title's name (block string 2), the caption of every box.
    std::string TitleName() const;
    // The text with its %T replaced by the title's name.
    std::string WithTitleName(std::string_view text) const;

    uint32_t BlockBase() const { return base_; }
    const platform::StringTable& Table() const { return table_; }

private:
    const platform::StringTable& table_;
    uint32_t base_;
};

// Replaces the first "%" followed by `letter` (the two characters) by the
// value; a text without that pair comes back unchanged. Only the first
// occurrence is replaced, wherever an earlier "%" stands: "a %d then %T"
// with T gives "a %d then <value>".
std::string ReplacePlaceholder(std::string_view text, std::string_view value, char letter);

// The text up to the last occurrence of the character (which goes too); the
// whole text when it has none. With a path separator it turns a file's path
// into its folder's.
std::string CutAtLast(std::string_view text, char c);

}  // namespace vardo::setup
