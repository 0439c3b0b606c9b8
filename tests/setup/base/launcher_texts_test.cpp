/*
 * Checks the text helpers behind the launcher's messages: putting a value in place of a percent
 * sign and letter, cutting a path at its last separator, and reading strings of a chosen block
 * from a table. The cases centre on the edges, such as a lone percent sign, a missing character
 * and a missing string.
 */
#include "setup/base/launcher_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/base/launcher_strings.h"

namespace vardo::setup {
namespace {

TEST(LauncherTextsTest, OnlyTheFirstPairOfThePlaceholderIsReplaced) {
    struct Case {
        const char* text;
        const char* value;
        char letter;
        const char* expected;
    };
    // The letter's case counts. In "%%T" the first percent sign is followed by another, not by T,
    // so it stays and the second one starts the pair: the result is "%x".
    const Case cases[] = {
        {"a %d then %T", "Vardo Speedline", 'T', "a %d then Vardo Speedline"},
        {"%T and %T", "x", 'T', "x and %T"},
        {"no pair here", "x", 'T', "no pair here"},
        {"%t is not %T's letter", "x", 'T', "%t is not x's letter"},
        {"ends in %", "x", 'T', "ends in %"},
        {"%", "x", 'T', "%"},
        {"%%T", "x", 'T', "%x"},
        {"Insufficient disk space, %DKB are required.", "1234567", 'D',
         "Insufficient disk space, 1234567KB are required."},
        {"%T", "a value much longer than the text it goes into", 'T',
         "a value much longer than the text it goes into"},
        {"", "x", 'T', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplacePlaceholder(c.text, c.value, c.letter), c.expected) << c.text;
    }
    // No text is cut to the original's 260 characters.
    const std::string long_path(300, 'x');
    EXPECT_EQ(ReplacePlaceholder("Path %s is not valid.", long_path, 's'), "Path " + long_path + " is not valid.");
}

TEST(LauncherTextsTest, CutAtLastEndsTheTextBeforeTheLastOccurrence) {
    EXPECT_EQ(CutAtLast("C:\\PELLAM\\VARDO\\setup", '\\'), "C:\\PELLAM\\VARDO");
    EXPECT_EQ(CutAtLast("/opt/vardo/setup", '/'), "/opt/vardo");
    EXPECT_EQ(CutAtLast("setup", '/'), "setup") << "nothing happens without the character";
    // A separator at the very start leaves nothing, not the root "/".
    EXPECT_EQ(CutAtLast("/setup", '/'), "");
}

TEST(LauncherTextsTest, BlockAndCommonStringsOfTheChosenBlock) {
    // With base 320, block string 6 is entry 326; 166 is the same string of another block and must
    // not be picked. The title name is block string 2, entry 322, and itself holds a "%T".
    const platform::StringTable table{{6, "common six"}, {326, "block six at 320"}, {166, "block six at 160"},
                                      {322, "The %T here"}, {327, ""}};
    const LauncherTexts texts(table, 320);
    EXPECT_EQ(texts.Common(6), "common six");
    EXPECT_EQ(texts.Block(6), "block six at 320");
    EXPECT_EQ(texts.Block(7), "") << "present and empty";
    EXPECT_EQ(texts.Block(8), "") << "missing reads as empty";
    EXPECT_EQ(texts.WithTitleName("\"%T\""), "\"The %T here\"") << "the name is put in once, not read again";
}

}  // namespace
}  // namespace vardo::setup
