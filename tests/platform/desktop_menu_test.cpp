/*
 * Checks the text produced for a desktop's program menu: Exec values, file ids, entries and the
 * merged menu. The Exec test goes round trip: DesktopExecValue writes an argument vector and the
 * strict ParseExec here turns it back, so a missing quote or escape shows up as a failed read. The
 * id and entry tests compare exact text. The menu test feeds the writer's output to its reader,
 * then hands that reader broken input.
 */
#include "platform/desktop_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vardo::platform {
namespace {

// Reads an Exec value back as a desktop does: the file's escapes first,
// then the quoting, then the doubled "%".
std::optional<std::vector<std::string>> ParseExec(const std::string& value) {
    std::string line;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            line += value[i];
            continue;
        }
        if (++i == value.size()) return std::nullopt;
        switch (value[i]) {
            case '\\': line += '\\'; break;
            case 'n': line += '\n'; break;
            case 't': line += '\t'; break;
            case 'r': line += '\r'; break;
            case 's': line += ' '; break;
            default: return std::nullopt;
        }
    }
    std::vector<std::string> arguments;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string argument;
        if (line[i] == '"') {
            for (++i;; ++i) {
                if (i == line.size()) return std::nullopt;
                if (line[i] == '"') break;
                if (line[i] == '\\') {
                    if (++i == line.size()) return std::nullopt;
                    // Inside quotes a backslash may stand before these four characters alone; any
                    // other pair makes the value unreadable.
                    if (std::string_view("\"`$\\").find(line[i]) == std::string_view::npos) return std::nullopt;
                }
                argument += line[i];
            }
            ++i;
            // A closing quote must also end the argument, so "a"b is refused rather than joined
            // into one word.
            if (i < line.size() && line[i] != ' ') return std::nullopt;
        } else {
            for (; i < line.size() && line[i] != ' '; ++i) {
                // These characters need quotes. Refusing them bare makes the round trip fail when
                // quoting was left out, which a plain split on spaces would hide.
                if (std::string_view("\t\n\"'\\><~|&;$*?#()`").find(line[i]) != std::string_view::npos) {
                    return std::nullopt;
                }
                argument += line[i];
            }
        }
        // Percent signs are undone last, argument by argument: /x/100%%/run gives /x/100%/run,
        // while a lone % refuses the whole value.
        std::string unpercented;
        for (size_t k = 0; k < argument.size(); ++k) {
            if (argument[k] == '%') {
                if (k + 1 == argument.size() || argument[k + 1] != '%') return std::nullopt;  // a field code
                ++k;
            }
            unpercented += argument[k];
        }
        arguments.push_back(unpercented);
    }
    return arguments;
}

TEST(DesktopExecTest, EveryArgumentVectorReadsBackTheSame) {
    const std::vector<std::vector<std::string>> cases = {
        {"/opt/vardo/Vardo_Speedline", "/media/disc/DATA/BOOT.STM"},
        {"/home/a b/Vardo_Speedline", "/media/my disc/data/boot.stm"},
        {"/x/100%/run", "%f", "%%"},
        {"/x/$HOME/run", "a\"b", "back\\slash", "tick`tock"},
        {"/c/X)][DeleteGroup(Accessories)]/Uninstall_Vardo_Speedline"},
        {"/x/semi;colon&amp|pipe", "it's", "~user", "*?#<>"},
        {"/x/run", "", "tab\there", "line\nbreak"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments[0]);
        const std::optional<std::string> value = DesktopExecValue(arguments);
        ASSERT_TRUE(value.has_value());
        // A raw line break would end the key's line in the file, so the one in the last case has
        // to come out as an escape.
        EXPECT_EQ(value->find('\n'), std::string::npos);
        EXPECT_EQ(ParseExec(*value), arguments) << *value;
    }
}

TEST(DesktopExecTest, PlainArgumentsStayUnquotedAndControlCharactersAreRefused) {
    EXPECT_EQ(DesktopExecValue({"/opt/Vardo_Speedline", "/d/DATA/BOOT.STM"}),
              "/opt/Vardo_Speedline /d/DATA/BOOT.STM");
    EXPECT_EQ(DesktopExecValue({"/a b/x"}), "\"/a b/x\"");
    // One backslash becomes four: quoting doubles it, then the file's own escaping doubles both.
    // ParseExec undoes the two layers in reverse order.
    EXPECT_EQ(DesktopExecValue({"/a\\b"}), "\"/a\\\\\\\\b\"");
    EXPECT_FALSE(DesktopExecValue({}).has_value());
    EXPECT_FALSE(DesktopExecValue({"/x", std::string("a\x01")}).has_value());
}

TEST(DesktopFileIdTest, NamesBecomeSmallLettersDigitsDashesAndUnderscores) {
    EXPECT_EQ(DesktopFileId("Vardo Speedline Help File"), "pellam-vardo_speedline_help_file");
    EXPECT_EQ(DesktopFileId("Pellam Interactive"), "pellam-pellam_interactive");
    EXPECT_EQ(DesktopFileId("A-1/../x.desktop"), "pellam-a-1____x_desktop");
    // The last letter is two bytes in UTF-8 but gives one underscore, whereas /../ above gives
    // four: replacement goes by character, and runs are not merged.
    EXPECT_EQ(DesktopFileId("Caf\xC3\xA9"), "pellam-caf_");
}

TEST(DesktopEntryTest, NoEntryWithoutANameAndNamesAreEscaped) {
    EXPECT_FALSE(DesktopEntryText(ProgramItem{"", {"/x"}, {}, {}}).has_value());
    const std::optional<std::string> text = DesktopEntryText(ProgramItem{"Two\nLines\\", {"/x"}, {}, {}});
    ASSERT_TRUE(text.has_value());
    // The line breaks at both ends of the searched text pin Name to a whole line, so an unescaped
    // break inside the name would fail the search.
    EXPECT_NE(text->find("\nName=Two\\nLines\\\\\n"), std::string::npos) << *text;
}

TEST(MergedMenuTest, ReadsBackWhatItWritesAndPassesOverOtherText) {
    using Group = DesktopMenuGroups::Group;
    const std::vector<Group> groups = {
        Group{"Pellam <&> Interactive",
              {},
              {Group{"Vardo Speedline", {"pellam-vardo_speedline.desktop", "pellam-b.desktop"}, {}}}},
        Group{"Other", {"pellam-c.desktop"}, {}}};
    const std::vector<Group> read = ReadMergedMenu(MergedMenuText(groups));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Pellam <&> Interactive");
    ASSERT_EQ(read[0].groups.size(), 1u);
    EXPECT_EQ(read[0].groups[0].entries, groups[0].groups[0].entries);
    // Comparing the rewritten text covers what the checks above skip, such as the second group and
    // the nested group's name.
    EXPECT_EQ(MergedMenuText(read), MergedMenuText(groups));

    // Damaged or foreign text: unbalanced, very deep, nameless menus.
    std::string deep = "<Menu>\n<Name>Applications</Name>\n";
    // Ten thousand menus are opened and left open, so a reader that recursed once per level could
    // run out of stack. Coming back from the call is part of the test.
    for (int i = 0; i < 10000; ++i) deep += "<Menu>\n<Name>x</Name>\n";
    for (const std::string& text :
         {std::string("</Menu>\n</Menu>\n<Menu>"), deep, std::string("<Menu>\n<Menu>\n<Filename>a</Filename>\n</Menu>\n"),
          std::string("<Menu><Name>x</Name></Menu>"), std::string()}) {
        const std::vector<Group> damaged = ReadMergedMenu(text);
        for (const Group& group : damaged) EXPECT_FALSE(group.name.empty());
    }
}

}  // namespace
}  // namespace vardo::platform
