// The index texts: the bytes the easel writes, and what the readers take
// from texts the builders made, with other line ends, blank lines and
// leading white space, and with damage, where reading stops.
#include "easel/catalogue/catalogue_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "easel/catalogue/index_text.h"
#include "tests/support/easel_index_text.h"

namespace vardo {
namespace {

using test_support::IndexedDrawing;
using test_support::IndexLines;

// Checks the index texts in both directions: what the writers make is compared byte for byte with
// literals and with the builders' texts, and the readers are given texts with varied line ends and
// white space, or with damage. These tables hold the same records that the three text helpers
// below spell out again, so a record changed here must be changed there too. A helper called
// without lines gives the easel's own layout, which the first test relies on.
const std::vector<EaselUser> kUsers = {{"Ann", "usr00000"}, {"Bo Peep", "usr00001"}};
const std::vector<SavedArt> kDrawings = {{1, 5, "My card", "00000000.esl"}, {0, 0, "Sky", "00000001.esl"}};
const std::vector<QuickStartEntry> kEntries = {{"Birthday", "bday.esl"}, {"Get well", "well.esl"}};

// The leading 2 is the next free number, one past usr00001, and not a count of users. The tests
// expect it back as next_number.
std::string UsersText(const IndexLines& lines = {}) {
    return test_support::UsersIdxText(2, {{"Ann", "usr00000"}, {"Bo Peep", "usr00001"}}, lines);
}
std::string DrawingsText(const IndexLines& lines = {}) {
    return test_support::UserIdxText(2, {{1, 5, "My card", "00000000.esl"}, {0, 0, "Sky", "00000001.esl"}},
                                           lines);
}
std::string EntriesText(const IndexLines& lines = {}) {
    return test_support::QuickStartIdxText({{"Birthday", "bday.esl"}, {"Get well", "well.esl"}}, lines);
}

TEST(CatalogueFilesTest, TheEaselEndsEveryLineWithCrLfCrAndClosesWithThatEndingAlone) {
    // Written out by hand, so that a mistake shared by the writer and the builder would still
    // show. Number, name and folder each take the ending, and one more ending closes the text.
    EXPECT_EQ(UserListText(UserList{1, {{"name", "usr00000"}}}), "1\r\n\rname\r\n\rusr00000\r\n\r\r\n\r");
    EXPECT_EQ(UserIndexText(UserIndex{3, {{2, 7, "Flag", "00000002.esl"}}}),
              "3\r\n\r2,7\r\n\rFlag\r\n\r00000002.esl\r\n\r\r\n\r");
    // The number is signed, and a list without users still gets its closing ending.
    EXPECT_EQ(UserListText(UserList{-5, {}}), "-5\r\n\r\r\n\r");
    EXPECT_EQ(UserListText(UserList{2, kUsers}), UsersText());
    EXPECT_EQ(UserIndexText(UserIndex{2, kDrawings}), DrawingsText());
    EXPECT_EQ(QuickStartIndexText(QuickStartIndex{kEntries}), EntriesText());
}

TEST(CatalogueFilesTest, IndexesReadWithAnyLineEndsBlankLinesAndLeadingWhiteSpace) {
    const IndexLines variants[] = {
        {}, {"\n", "", 0}, {"\r\n", "", 0}, {"\r", "", 0}, {"\r\n\r", " \t ", 0}, {"\n", "", 2}, {"\r\n", "  ", 3},
    };
    for (const IndexLines& lines : variants) {
        SCOPED_TRACE(testing::PrintToString(lines.line_end) + " indent " + testing::PrintToString(lines.indent));
        const UserList users = ParseUserList(UsersText(lines));
        EXPECT_FALSE(users.damaged);
        EXPECT_EQ(users.next_number, 2);
        EXPECT_EQ(users.users, kUsers);
        const UserIndex drawings = ParseUserIndex(DrawingsText(lines));
        EXPECT_FALSE(drawings.damaged);
        EXPECT_EQ(drawings.next_number, 2);
        EXPECT_EQ(drawings.drawings, kDrawings);
        // A quick-start index has no number line, so the added line end puts a blank line ahead of
        // the first name. The reader must skip it and not take it for an entry.
        const QuickStartIndex entries = ParseQuickStartIndex(std::string(lines.line_end) + EntriesText(lines));
        EXPECT_FALSE(entries.damaged);
        EXPECT_EQ(entries.entries, kEntries);
    }
}

TEST(CatalogueFilesTest, ReadingStopsAtTheFirstDamageAndKeepsWhatCameBefore) {
    const std::string long_line(300, 'x');
    const std::string line_of_79(79, 'y');
    // 79 bytes is the longest name IndexCanHoldName accepts, so the reader has to take it whole.
    const struct {
        const char* what;
        std::string text;
        size_t users;
        bool damaged;
    } users[] = {
        {"an empty file", "", 0, false},
        {"white space alone", " \r\n\r\n", 0, false},
        {"a name of 79 bytes", test_support::UsersIdxText(1, {{line_of_79, "usr00000"}}), 1, false},
        {"a line of 300 bytes", test_support::UsersIdxText(3, {{"Ann", "usr00000"}, {long_line, "usr00001"},
                                                                {"Cy", "usr00002"}}), 1, true},
        {"a name without its folder", "2\r\n\rAnn\r\n\rusr00000\r\n\rBo\r\n\r", 1, true},
        {"no number", "Ann\r\n\rusr00000\r\n\r\r\n\r", 0, true},
        {"a number past 32 bits", "2147483648\r\n\r\r\n\r", 0, true},
        {"the lowest number", "-2147483648\r\n\r\r\n\r", 0, false},
    };
    for (const auto& c : users) {
        SCOPED_TRACE(c.what);
        const UserList list = ParseUserList(c.text);
        // The count covers whole records before the damage. With the 300-byte name Ann is kept,
        // and Cy is lost although its own lines are sound.
        EXPECT_EQ(list.users.size(), c.users);
        EXPECT_EQ(list.damaged, c.damaged);
    }

    // The two numbers are read unevenly: "1, 5" is accepted, while "1 ,5" ends the reading because
    // the comma must follow the first number at once.
    const struct {
        const char* what;
        std::string text;
        size_t drawings;
        bool damaged;
    } drawings[] = {
        {"white space before the comma", "2\r\n\r1,5\r\n\ra\r\n\rb\r\n\r1 ,5\r\n\rc\r\n\rd\r\n\r", 1, true},
        {"a class that is no number", "2\r\n\rx,5\r\n\ra\r\n\rb\r\n\r", 0, true},
        {"an art name of 300 bytes",
         test_support::UserIdxText(2, {{1, 5, "a", "b"}, {1, 5, long_line, "c"}, {1, 5, "d", "e"}}), 1, true},
        {"a drawing without its file", "1\r\n\r1,5\r\n\ra\r\n\r", 0, true},
        {"white space after the comma", "1\r\n\r1, 5\r\n\ra\r\n\rb\r\n\r", 1, false},
    };
    for (const auto& c : drawings) {
        SCOPED_TRACE(c.what);
        const UserIndex index = ParseUserIndex(c.text);
        EXPECT_EQ(index.drawings.size(), c.drawings);
        EXPECT_EQ(index.damaged, c.damaged);
    }

    const QuickStartIndex entries =
        ParseQuickStartIndex(test_support::QuickStartIdxText({{"A", "a.esl"}, {long_line, "b.esl"}, {"C", "c.esl"}}));
    EXPECT_EQ(entries.entries, (std::vector<QuickStartEntry>{{"A", "a.esl"}}));
    EXPECT_TRUE(entries.damaged);
    // A name at the end of the text without its file is damage here as well.
    EXPECT_TRUE(ParseQuickStartIndex("A\r\n").damaged);
}

TEST(CatalogueFilesTest, OnlyNamesAnIndexLineGivesBackCanBeWritten) {
    // A name must come back from its line unchanged. Leading white space would be skipped, an
    // empty name would look like a blank line and a line break would split it, while the trailing
    // space of "a b " survives. Bytes above 0x7F are allowed, but 0x7F itself is not.
    const struct {
        std::string name;
        bool held;
    } cases[] = {
        {"Ann", true},        {"a b ", true},        {std::string(79, 'n'), true}, {"", false},
        {" Ann", false},      {"\tAnn", false},      {"An\nn", false},             {"An\rn", false},
        {"An\x7Fn", false},   {std::string(80, 'n'), false}, {"\xE9t\xE9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(IndexCanHoldName(c.name), c.held);
    }
}

}  // namespace
}  // namespace vardo
