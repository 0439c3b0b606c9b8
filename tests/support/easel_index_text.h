#pragma once
// The texts of the easel's index files, written line by line from their
// formats, never through the program's writer: users.idx (the next user
// number, a name and a folder line a user, the closing line), a user's
// index (the next drawing number, "class,code", the art name and the file
// name a drawing, the closing line) and a quick-start index (a display
// name and a file name an entry). The lines end as the easel writes them
// (CR LF CR) unless told otherwise, and may be indented or followed by
// blank lines, as hand-made files are:
//
//   UsersIdxText(1, {{"Ann", "usr00000"}})                  // "1\r\n\rAnn\r\n\rusr00000\r\n\r\r\n\r"
//   UsersIdxText(1, {{"Ann", "usr00000"}}, {"\n", " \t", 1}) // LF alone, indented, a blank line after each

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vardo::test_support {

struct IndexLines {
    std::string line_end = "\r\n\r";
    // Before every line.
    std::string indent;
    // Blank lines (their line ends alone) after every line.
    int blank_lines = 0;
};

// A name and a folder, or a display name and a file name.
using IndexPair = std::pair<std::string, std::string>;

struct IndexedDrawing {
    int32_t easel_class = 0;
    int32_t easel_code = 0;
    std::string art_name;
    std::string file_name;
};

std::string UsersIdxText(int32_t next_number, const std::vector<IndexPair>& users, const IndexLines& lines = {});
std::string UserIdxText(int32_t next_number, const std::vector<IndexedDrawing>& drawings,
                              const IndexLines& lines = {});
// No number and no closing line.
std::string QuickStartIdxText(const std::vector<IndexPair>& entries, const IndexLines& lines = {});

}  // namespace vardo::test_support
