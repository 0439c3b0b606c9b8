/*
 * Checks how an error code becomes a text and then a message box. The text is looked up under the
 * language base plus the code, while LoadTexts caches the caption and two fixed texts that later
 * boxes use. The tests swap in their own string tables and record the boxes instead of showing
 * them.
 */
#include "engine/runtime/core/error_reporter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/runtime/core/string_resources.h"
#include "tests/support/recording_message_boxes.h"

namespace vardo {
namespace {

using platform::MessageBoxKind;
using platform::StringTable;

class ErrorReporterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The cached texts and the language base are static state that outlives the fixture, so
        // both are put back here or the next test would start with this one's language and texts.
        ErrorReporter::FreeTexts();
        SetLanguageStringBase(kEnglishStringBase);
    }

    test_support::RecordingMessageBoxes boxes_;
    platform::ScopedMessageBoxes boxes_scope_{boxes_};
};

TEST_F(ErrorReporterTest, TextAnswersOneForAMissingTextOrABufferTooSmall) {
    // Keys are the language base plus the code: code 64 is found under 256 + 64 = 320.
    const StringTable table{{256 + 64, "sound"}, {256 + 65, ""}};
    ScopedStringResources strings(table);

    struct Case {
        uint16_t code;
        size_t size;
        int answer;
        const char* text;
    };
    const Case cases[] = {
        {64, 32, 0, "sound"},
        {64, 6, 0, "sound"},  // the size must exceed the length: room for the zero
        {64, 5, 1, ""},
        {64, 1, 1, ""},
        {65, 1, 0, ""},  // an empty text exists
        {66, 32, 1, ""},
        {0, 32, 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // The filler proves that a refused call still writes a terminating zero; without that
        // write the buffer would begin with 'x'.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(ErrorReporter(c.code).Text(buffer, c.size), c.answer) << c.code << " into " << c.size;
        EXPECT_STREQ(buffer, c.text) << c.code << " into " << c.size;
    }
    // With size 0 there is no room even for the zero, so the byte must stay as it was.
    char untouched = 'x';
    EXPECT_EQ(ErrorReporter(64).Text(&untouched, 0), 1);
    EXPECT_EQ(untouched, 'x');
}

TEST_F(ErrorReporterTest, TextsComeFromTheLanguageBlockInUse) {
    const StringTable table{{256 + 16, "English title"}, {256 + 64, "English sound"},
                            {512 + 16, "Deutscher Titel"}, {512 + 64, "Tonfehler"}};
    ScopedStringResources strings(table);

    SetLanguageStringBase(512);
    // The base must be set before this call, because the caption is read from the block in use and
    // cached now.
    ErrorReporter::LoadTexts(16, 33, 34);
    ErrorReporter::ReportCode(64);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Deutscher Titel");
    EXPECT_EQ(boxes_.Shown()[0].text, "Tonfehler");
}

TEST_F(ErrorReporterTest, BoxesUseTheCachedTextsAndShowEmptyForMissingOnes) {
    const std::string long_caption(300, 'c');
    const StringTable table{{256 + 16, long_caption}, {256 + 33, "no memory"}, {256 + 50, std::string(300, 't')}};
    ScopedStringResources strings(table);
    ErrorReporter::LoadTexts(16, 33, 34);  // 34 is missing: cached as empty

    ErrorReporter(40).Show();  // no such text
    ErrorReporter(50).Show();  // too long for the box's buffer
    ErrorReporter::ShowOutOfMemory();
    ErrorReporter::ShowGeneric();

    // The two long texts fare differently: the 300-character caption is cut to 255, while the
    // 300-character text of code 50 is dropped whole.
    const std::string caption(255, 'c');
    ASSERT_EQ(boxes_.Shown().size(), 4u);
    for (const auto& box : boxes_.Shown()) {
        EXPECT_EQ(box.kind, MessageBoxKind::kError);
        EXPECT_EQ(box.caption, caption);
    }
    EXPECT_EQ(boxes_.Shown()[0].text, "");
    EXPECT_EQ(boxes_.Shown()[1].text, "");
    EXPECT_EQ(boxes_.Shown()[2].text, "no memory");
    EXPECT_TRUE(boxes_.Shown()[2].system_modal);
    EXPECT_EQ(boxes_.Shown()[3].text, "");
    EXPECT_FALSE(boxes_.Shown()[3].system_modal);
}

TEST_F(ErrorReporterTest, FreedTextsLeaveTheBoxesEmptyButShown) {
    // Loading first gives FreeTexts something to clear; otherwise the empty box would prove
    // nothing.
    ErrorReporter::LoadTexts(16, 33, 34);
    ErrorReporter::FreeTexts();
    ErrorReporter::ShowOutOfMemory();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "");
    EXPECT_EQ(boxes_.Shown()[0].text, "");
}

TEST_F(ErrorReporterTest, MainWindowFailureHasAText) {
    ErrorReporter::LoadTexts(16, 33, 34);
    ErrorReporter::ReportCode(ErrorReporter::kMainWindowCode);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].caption, "Vardo Speedline");
    EXPECT_EQ(boxes_.Shown()[0].text, "The main window could not be created.");
    EXPECT_FALSE(boxes_.Shown()[0].system_modal);
}

}  // namespace
}  // namespace vardo
