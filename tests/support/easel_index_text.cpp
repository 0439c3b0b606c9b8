/*
 * Forms the text of the three index files through one small Writer, which adds the indent, line
 * end and blank lines to each line. The two user indexes start with a number and finish with
 * Closed; the quick-start index takes Text and so has neither.
 */
#include "tests/support/easel_index_text.h"

namespace vardo::test_support {
namespace {

class Writer {
public:
    // Keeps a reference, so the IndexLines must outlive the Writer; a default argument lives until
    // the caller's full expression ends.
    explicit Writer(const IndexLines& lines) : lines_(lines) {}
    Writer& Line(const std::string& text) {
        text_ += lines_.indent + text + lines_.line_end;
        // Blank lines carry no indent: "Ann" with line end "\n" and one blank line gives
        // "Ann\n\n".
        for (int i = 0; i < lines_.blank_lines; ++i) text_ += lines_.line_end;
        return *this;
    }
    // The closing line is a bare line end, added to a copy, so text_ itself stays unclosed.
    std::string Closed() { return text_ + lines_.line_end; }
    const std::string& Text() const { return text_; }

private:
    const IndexLines& lines_;
    std::string text_;
};

}  // namespace

std::string UsersIdxText(int32_t next_number, const std::vector<IndexPair>& users, const IndexLines& lines) {
    Writer out(lines);
    out.Line(std::to_string(next_number));
    for (const auto& [name, folder] : users) out.Line(name).Line(folder);
    return out.Closed();
}

std::string UserIdxText(int32_t next_number, const std::vector<IndexedDrawing>& drawings,
                              const IndexLines& lines) {
    Writer out(lines);
    out.Line(std::to_string(next_number));
    for (const IndexedDrawing& drawing : drawings) {
        out.Line(std::to_string(drawing.easel_class) + "," + std::to_string(drawing.easel_code));
        out.Line(drawing.art_name).Line(drawing.file_name);
    }
    return out.Closed();
}

std::string QuickStartIdxText(const std::vector<IndexPair>& entries, const IndexLines& lines) {
    Writer out(lines);
    for (const auto& [display_name, file_name] : entries) out.Line(display_name).Line(file_name);
    return out.Text();
}

}  // namespace vardo::test_support
