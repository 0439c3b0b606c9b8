/*
 * Checks what a message box does when nobody is there to answer it, and how a test can answer in
 * the user's place. Both tests call SystemMessageBoxes(), which gives the headless boxes by
 * default and, while a ScopedMessageBoxes is alive, the boxes handed to that scope. Standard error
 * is captured around the headless calls, so the written text can be compared exactly.
 */
#include "platform/message_boxes.h"

#include <gtest/gtest.h>

#include <string>

namespace vardo::platform {
namespace {

struct HeadlessCase {
    MessageBoxKind kind;
    bool system_modal;
    MessageBoxAnswer answer;
};

class HeadlessBoxTest : public ::testing::TestWithParam<HeadlessCase> {};

// A run without a user writes each box as one line on standard error and goes
// on with the default button; Retry/Cancel takes Cancel so nothing asks again.
TEST_P(HeadlessBoxTest, WritesOneLineToStandardErrorAndTakesTheDefault) {
    const HeadlessCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    const MessageBoxAnswer answer =
        SystemMessageBoxes().Show(c.kind, c.system_modal, "Vardo Speedline", "first line\nsecond line");
    const std::string written = ::testing::internal::GetCapturedStderr();

    // The line feed inside the text becomes a space, which keeps the box to one line.
    EXPECT_EQ(written, "Vardo Speedline: first line second line\n");
    EXPECT_EQ(answer, c.answer);
}

// kError is listed with system_modal both off and on, since the flag must change neither the line
// nor the answer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HeadlessBoxTest,
    ::testing::Values(HeadlessCase{MessageBoxKind::kInformation, false, MessageBoxAnswer::kOk},
                      HeadlessCase{MessageBoxKind::kError, false, MessageBoxAnswer::kOk},
                      HeadlessCase{MessageBoxKind::kError, true, MessageBoxAnswer::kOk},
                      HeadlessCase{MessageBoxKind::kRetryCancel, false, MessageBoxAnswer::kCancel}));

class AlwaysRetry final : public MessageBoxes {
public:
    // Answers Retry for any kind. The headless boxes give Cancel for kRetryCancel, so the answer
    // tells which of the two was asked.
    MessageBoxAnswer Show(MessageBoxKind, bool, std::string_view, std::string_view) override {
        ++shown;
        return MessageBoxAnswer::kRetry;
    }
    int shown = 0;
};

TEST(MessageBoxesTest, InstalledBoxesReplaceTheHeadlessOnesForAScope) {
    // Declared outside the inner block so that it outlives the scope and its count can still be
    // read at the end.
    AlwaysRetry boxes;
    {
        ScopedMessageBoxes scope(boxes);
        EXPECT_EQ(SystemMessageBoxes().Show(MessageBoxKind::kRetryCancel, false, "c", "t"),
                  MessageBoxAnswer::kRetry);
    }
    ::testing::internal::CaptureStderr();
    // The caption's own colon is kept and the separator adds a second one; the double space in the
    // text stays as well.
    SystemMessageBoxes().Show(MessageBoxKind::kInformation, false, "Engine Info:", "Volume Label:  VARDO_SL");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Engine Info:: Volume Label:  VARDO_SL\n");
    // Still 1, because the call after the block went to the headless boxes again.
    EXPECT_EQ(boxes.shown, 1);
}

}  // namespace
}  // namespace vardo::platform
