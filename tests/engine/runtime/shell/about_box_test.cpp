/*
 * Checks how the about box builds its caption and text from numbered string resources, and when it
 * is offered at all. Scoped objects put a recording message box handler or a string table in place
 * for the length of a test. ShowAboutBox is judged by what the recorder caught, MakeAboutBox by
 * the value it returns.
 */
#include "engine/runtime/shell/about_box.h"

#include <gtest/gtest.h>

#include "engine/runtime/core/string_resources.h"
#include "tests/support/recording_message_boxes.h"

namespace vardo {
namespace {

using platform::MessageBoxKind;
using platform::StringTable;

TEST(AboutBoxTest, ShowsThePlayersTextsWithTheProductVersion) {
    test_support::RecordingMessageBoxes boxes;
    // The recorder is declared first so that it outlives the scope that uses it.
    platform::ScopedMessageBoxes scope(boxes);
    ASSERT_TRUE(AboutBoxOffered());

    ShowAboutBox();

    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].kind, MessageBoxKind::kInformation);
    EXPECT_EQ(boxes.Shown()[0].caption, "About");
    EXPECT_EQ(boxes.Shown()[0].text,
              "Vardo Speedline\n"
              "v1.0/US\n"
              "A racing game for children.\n"
              "Engine: the Vardo Speedline player project\n"
              "Player engine for Linux, playing the title's own streams.");
}

TEST(AboutBoxTest, CreditLinesRunToTheFirstMissingOrEmptyOne) {
    // Only the first %T is replaced. The empty string at 256 + 185 ends the credits, so 256 + 186
    // stays out.
    const StringTable table{
        {256 + 16, "Title"},     {256 + 177, "About it"}, {256 + 178, "Developer"}, {256 + 179, "Engine"},
        {256 + 180, "Version %T of %T"},                  {256 + 182, "Credit 1"},  {256 + 183, "Credit 2"},
        {256 + 184, "Credit 3"}, {256 + 185, ""},         {256 + 186, "never shown"},
    };
    ScopedStringResources strings(table);
    EXPECT_EQ(MakeAboutBox("v2"), (AboutBox{"About it",
                                            "Title\nVersion v2 of %T\nCredit 1\nCredit 2\nCredit 3\n"
                                            "Developer\nEngine"}));

    // The first credit line keeps its place even when it is missing.
    const StringTable bare{{256 + 16, "Title"}, {256 + 180, "no version"}, {256 + 183, "Credit 2"}};
    ScopedStringResources bare_strings(bare);
    // A missing caption, developer or engine string becomes empty text, but its line break
    // remains.
    EXPECT_EQ(MakeAboutBox("v2"), (AboutBox{"", "Title\nno version\n\nCredit 2\n\n"}));
}

TEST(AboutBoxTest, OfferedWhenString35BeginsWithY) {
    struct Case {
        std::optional<const char*> text;
        bool offered;
    };
    // Only the first letter counts, in either case; nullopt leaves string 35 out of the table.
    const Case cases[] = {{"yes", true}, {"Yes", true}, {"y", true}, {"no", false}, {"", false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        const StringTable table = c.text ? StringTable{{35, *c.text}} : StringTable{};
        ScopedStringResources strings(table);
        EXPECT_EQ(AboutBoxOffered(), c.offered) << c.text.value_or("(missing)");
    }
}

}  // namespace
}  // namespace vardo
