#pragma once
// What the player shows when a failure ends the run. Every failure that
// unwinds out of the engine or the title reaches the run step, which hands it
// here: the failure's class picks one box, the box is shown, and the program
// ends with exit code 255.

#include <cstdint>
#include <exception>

#include "engine/runtime/core/error_reporter.h"

namespace vardo {

// The box a failure selects: the cached out-of-memory box, the text of a
// message code, or the cached generic box.
struct FailureBox {
    enum class Kind { kOutOfMemory, kCodeText, kGeneric };
    Kind kind = Kind::kGeneric;
    uint16_t code = 0;  // for kCodeText

    friend bool operator==(const FailureBox&, const FailureBox&) = default;
};

// Tells the failure classes apart, most particular first. Anything that is
// not one of the engine's failures or exhausted memory, including a null
// failure and objects that are no std::exception, gets the generic box.
FailureBox ClassifyFailure(std::exception_ptr failure) noexcept;

// The box the failure selects, as it would be shown.
ErrorMessage DescribeFailure(std::exception_ptr failure);

// Shows the box the failure selects through the ErrorReporter. The run step
// calls it from its catch-all: ReportFailure(std::current_exception()).
void ReportFailure(std::exception_ptr failure);

}  // namespace vardo
