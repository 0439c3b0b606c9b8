/*
 * Checks the way from a failure, held as an exception pointer, to the box the user sees.
 * ClassifyFailure picks the kind of box and its text code, DescribeFailure gives the complete
 * message, and ReportFailure shows it. One table of failures runs through the last two, and
 * separate tests cover the classification and the output when no recorder is installed. The
 * caption and fixed texts come from ErrorReporter's shared cache, so they are loaded before a
 * report and freed afterwards.
 */
#include "engine/runtime/core/failure_report.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "engine/runtime/core/exceptions.h"
#include "tests/support/recording_message_boxes.h"

namespace vardo {
namespace {

using platform::MessageBoxKind;

// The ladder compares whole texts, so these must match the string resources to the character,
// punctuation included.
constexpr const char* kOutOfMemory = "Insufficient memory to continue.";
constexpr const char* kGeneric = "An error has occurred in the application. Unable to continue.";
constexpr const char* kWrongData = "Data has wrong version and/or name.";
constexpr const char* kInternal = "An internal error has occurred.";
constexpr const char* kBadData = "An error occurred interpreting the data read from the CD.";

// A failure class of the engine's family that the run step has no clause for
// of its own: its base's clause answers.
class CdRomSeekFailure : public EX_CdRomStreamFailure {};

struct LadderCase {
    const char* failure_name;
    // An exception pointer lets one table hold unrelated classes, a plain int and, when null, no
    // failure at all.
    std::exception_ptr failure;
    const char* text;
    bool system_modal;
};

// GoogleTest prints a parameter through this operator; without it a failing case would show up as
// raw bytes. It has to stay in the namespace of LadderCase to be found.
std::ostream& operator<<(std::ostream& out, const LadderCase& c) { return out << c.failure_name; }

class FailureLadderTest : public ::testing::TestWithParam<LadderCase> {
protected:
    void SetUp() override {
        ErrorReporter::LoadTexts(ErrorReporter::kCaptionCode, ErrorReporter::kOutOfMemoryCode,
                                 ErrorReporter::kGenericCode);
    }
    void TearDown() override { ErrorReporter::FreeTexts(); }
};

TEST_P(FailureLadderTest, EachFailureClassSelectsItsBox) {
    const LadderCase& c = GetParam();
    const ErrorMessage expected{MessageBoxKind::kError, c.system_modal, "Vardo Speedline", c.text};
    EXPECT_EQ(DescribeFailure(c.failure), expected);

    // The run step's call shows exactly that box.
    test_support::RecordingMessageBoxes boxes;
    // Declared after the recorder, so it is destroyed first and the recorder outlives its use as
    // the box display.
    platform::ScopedMessageBoxes scope(boxes);
    ReportFailure(c.failure);
    // This has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const auto& shown = boxes.Shown().front();
    EXPECT_EQ(shown.kind, MessageBoxKind::kError);
    EXPECT_EQ(shown.system_modal, c.system_modal);
    EXPECT_EQ(shown.caption, "Vardo Speedline");
    EXPECT_EQ(shown.text, c.text);
}

template <typename Failure>
std::exception_ptr Thrown(Failure failure) {
    // The template deduces the concrete class, so the exception pointer holds that very type.
    // Passing the failure as a base class would slice it, and the CdRomSeekFailure row would no
    // longer test a derived class.
    return std::make_exception_ptr(failure);
}

// The class of the failure selects the box: YL_Exception(64) gets the generic text although 64 is
// the code of the sound text. The wave player is the case where the value matters too, as 1 means
// out of memory while 0 and 2 give the sound text. std::bad_array_new_length derives from
// std::bad_alloc and so shares its box. A new failure class needs a row here with its text and
// whether its box is system modal.
INSTANTIATE_TEST_SUITE_P(
    RunStepClauses, FailureLadderTest,
    ::testing::Values(
        LadderCase{"wave player, no buffer", Thrown(YL_WavePlayerExcp(1)), kOutOfMemory, true},
        LadderCase{"wave player, device result 2", Thrown(YL_WavePlayerExcp(2)),
                   "An error has occurred while playing sound.", false},
        LadderCase{"wave player, code 0", Thrown(YL_WavePlayerExcp(0)), "An error has occurred while playing sound.",
                   false},
        LadderCase{"title does not match", Thrown(EX_TitleDoesNotMatch()), kWrongData, false},
        LadderCase{"version does not match", Thrown(EX_VersionDoesNotMatch()), kWrongData, false},
        LadderCase{"memory manager cannot allocate", Thrown(EX_MemMngr_UnableToAlloc()), kOutOfMemory, true},
        LadderCase{"memory manager error", Thrown(EX_MemMngr_Error()), "An error has occurred in the memory subsystem",
                   false},
        LadderCase{"event loop state", Thrown(EX_EventLoopStateCantHappen()), kInternal, false},
        LadderCase{"stream feed state", Thrown(EX_StreamFeedStateCantHappen()), kInternal, false},
        LadderCase{"chunk parser state", Thrown(EX_ChunkParserStateCantHappen()), kInternal, false},
        LadderCase{"actor bad data", Thrown(EX_Actor_BadDataInStream()), kBadData, false},
        LadderCase{"actor class id", Thrown(EX_ActorMapBadActorClassId()), kBadData, false},
        LadderCase{"stream header", Thrown(EX_StreamHeaderInvalidHeader()), kBadData, false},
        LadderCase{"CD-ROM stream", Thrown(EX_CdRomStreamFailure()), "An error occurred attempting to read the CD.",
                   false},
        LadderCase{"derived from CD-ROM stream", Thrown(CdRomSeekFailure()),
                   "An error occurred attempting to read the CD.", false},
        LadderCase{"installed data missing", Thrown(EX_PreInstalledDataFailure()), "Install is required.", false},
        LadderCase{"file I/O", Thrown(EX_FileIOFailure()), kGeneric, false},
        LadderCase{"internal sound", Thrown(EX_InternalSoundError()), kGeneric, false},
        LadderCase{"general failure", Thrown(EX_GeneralFailure()), kGeneric, false},
        LadderCase{"plain engine failure with a code", Thrown(YL_Exception(64)), kGeneric, false},
        LadderCase{"library out of memory", Thrown(std::bad_alloc()), kOutOfMemory, true},
        LadderCase{"library array length", Thrown(std::bad_array_new_length()), kOutOfMemory, true},
        LadderCase{"bad script", Thrown(EX_Script_BadScript()), kGeneric, false},
        LadderCase{"library failure", Thrown(std::runtime_error("x")), kGeneric, false},
        LadderCase{"not an exception object", Thrown(7), kGeneric, false},
        LadderCase{"no failure at all", std::exception_ptr(), kGeneric, false}));

TEST(FailureClassifyTest, NamesTheCodeOfTheTextBoxes) {
    // The 2 carried by the failure is not the text code: the classification maps it to text 64.
    // Kinds with a fixed text carry code 0.
    EXPECT_EQ(ClassifyFailure(std::make_exception_ptr(YL_WavePlayerExcp(2))),
              (FailureBox{FailureBox::Kind::kCodeText, 64}));
    EXPECT_EQ(ClassifyFailure(std::make_exception_ptr(EX_PreInstalledDataFailure())),
              (FailureBox{FailureBox::Kind::kCodeText, 82}));
    EXPECT_EQ(ClassifyFailure(std::make_exception_ptr(std::bad_alloc())),
              (FailureBox{FailureBox::Kind::kOutOfMemory, 0}));
    EXPECT_EQ(ClassifyFailure(std::make_exception_ptr(EX_Script_BadScript())),
              (FailureBox{FailureBox::Kind::kGeneric, 0}));
}

// Without a user the failure box still reaches standard error.
TEST(FailureReportTest, HeadlessRunWritesTheBoxToStandardError) {
    // The caption before the colon comes from the cache, which an earlier FreeTexts may have left
    // empty.
    ErrorReporter::LoadTexts(16, 33, 34);
    ::testing::internal::CaptureStderr();
    ReportFailure(std::make_exception_ptr(EX_TitleDoesNotMatch()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Vardo Speedline: Data has wrong version and/or name.\n");
    // A plain TEST has no TearDown, so the shared texts are freed by hand. The check above is an
    // EXPECT, so a mismatch still reaches this line.
    ErrorReporter::FreeTexts();
}

}  // namespace
}  // namespace vardo
