/*
 * Maps an exception to one of three kinds of message box. ClassifyFailure holds the whole decision
 * and returns a small value, which the other two functions switch on: DescribeFailure builds the
 * box as data, ReportFailure displays it. Since both go through the same classification, a new
 * failure class needs a change only there. Both switches leave the generic kind to the code after
 * them, which makes it the fallback.
 */
#include "engine/runtime/core/failure_report.h"

#include <new>

#include "engine/runtime/core/exceptions.h"

namespace vardo {
namespace {

// Message codes of the failure texts.
constexpr uint16_t kSoundCode = 64;
constexpr uint16_t kWrongDataCode = 81;
constexpr uint16_t kMemorySubsystemCode = 48;
constexpr uint16_t kInternalCode = 112;
constexpr uint16_t kBadDataCode = 96;
constexpr uint16_t kCdReadCode = 80;
constexpr uint16_t kInstallRequiredCode = 82;

// The wave player's code for "no buffer could be allocated".
constexpr uint16_t kWaveNoBuffer = 1;

// The unused code is 0 because equality compares both fields, so two out-of-memory boxes compare
// equal.
constexpr FailureBox OutOfMemory() { return FailureBox{FailureBox::Kind::kOutOfMemory, 0}; }
constexpr FailureBox CodeText(uint16_t code) { return FailureBox{FailureBox::Kind::kCodeText, code}; }
constexpr FailureBox Generic() { return FailureBox{FailureBox::Kind::kGeneric, 0}; }

}  // namespace

FailureBox ClassifyFailure(std::exception_ptr failure) noexcept {
    // Rethrowing a null exception pointer is undefined behaviour, so it has to be caught here
    // first.
    if (!failure) {
        return Generic();
    }
    // The order matters: the first clause that matches the class, or a base
    // of it, decides.
    try {
        // An exception_ptr does not reveal its type directly, so the failure is thrown again and
        // the catch clauses sort it. Each clause returns a box, so nothing leaves this noexcept
        // function.
        std::rethrow_exception(failure);
    } catch (const YL_WavePlayerExcp& e) {
        // The one clause that looks at the code carried by the exception: code 1 gives the
        // out-of-memory box, while code 5, for example, gives the text of kSoundCode.
        return e.GetCode() == kWaveNoBuffer ? OutOfMemory() : CodeText(kSoundCode);
    } catch (const EX_TitleDoesNotMatch&) {
        return CodeText(kWrongDataCode);
    } catch (const EX_VersionDoesNotMatch&) {
        return CodeText(kWrongDataCode);
    } catch (const EX_MemMngr_UnableToAlloc&) {
        return OutOfMemory();
    } catch (const EX_MemMngr_Error&) {
        return CodeText(kMemorySubsystemCode);
    } catch (const EX_EventLoopStateCantHappen&) {
        return CodeText(kInternalCode);
    } catch (const EX_StreamFeedStateCantHappen&) {
        return CodeText(kInternalCode);
    } catch (const EX_ChunkParserStateCantHappen&) {
        return CodeText(kInternalCode);
    } catch (const EX_Actor_BadDataInStream&) {
        return CodeText(kBadDataCode);
    } catch (const EX_ActorMapBadActorClassId&) {
        return CodeText(kBadDataCode);
    } catch (const EX_StreamHeaderInvalidHeader&) {
        return CodeText(kBadDataCode);
    } catch (const EX_CdRomStreamFailure&) {
        return CodeText(kCdReadCode);
    } catch (const EX_PreInstalledDataFailure&) {
        return CodeText(kInstallRequiredCode);
    } catch (const YL_Exception&) {
        // Must stay below the clauses for its derived classes. Placed higher, it would catch
        // EX_CdRomStreamFailure, for example, and show the generic text instead of kCdReadCode.
        return Generic();  // EX_FileIOFailure, EX_InternalSoundError, EX_GeneralFailure
    } catch (const std::bad_alloc&) {
        // Must come before std::exception, its base class, or exhausted memory would get the
        // generic box.
        return OutOfMemory();
    } catch (const std::exception&) {
        return Generic();  // EX_Script_BadScript and the library's own failures
    } catch (...) {
        return Generic();
    }
}

ErrorMessage DescribeFailure(std::exception_ptr failure) {
    const FailureBox box = ClassifyFailure(failure);
    switch (box.kind) {
        case FailureBox::Kind::kOutOfMemory:
            return ErrorReporter::OutOfMemoryMessage();
        case FailureBox::Kind::kCodeText:
            return ErrorReporter(box.code).Message();
        case FailureBox::Kind::kGeneric:
            break;
    }
    return ErrorReporter::GenericMessage();
}

void ReportFailure(std::exception_ptr failure) {
    // Displays through the Show functions rather than through DescribeFailure, whose message owns
    // string copies and may need memory just when it has run out.
    const FailureBox box = ClassifyFailure(failure);
    switch (box.kind) {
        case FailureBox::Kind::kOutOfMemory:
            ErrorReporter::ShowOutOfMemory();
            return;
        case FailureBox::Kind::kCodeText:
            ErrorReporter::ReportCode(box.code);
            return;
        case FailureBox::Kind::kGeneric:
            break;
    }
    ErrorReporter::ShowGeneric();
}

}  // namespace vardo
