#pragma once
// The system's print destinations, as the PDF printer uses them: whether
// there is a default destination (and on which paper it prints), and
// handing a finished PDF to it as a job of the given title. The CUPS
// destinations are the real ones; tests put their own in their place.
//
// Default is asked on the main thread; Submit runs on the printer's own
// thread, so a slow server holds up no one.

#include <optional>
#include <string>
#include <string_view>

#include "platform/virtual_printer.h"

namespace vardo::platform {

struct PrintDestination {
    std::string name;
    PaperSize paper = PaperSize::kA4;
};

class PrintDestinations {
public:
    virtual ~PrintDestinations() = default;

    virtual std::optional<PrintDestination> Default() = 0;
    // Queues the file as one job; false (and why in `error`) when it was not queued.
    virtual bool Submit(const PrintDestination& destination, const std::string& pdf_path, std::string_view title,
                        std::string& error) = 0;
    // The program is ending: a Submit in progress, or still to come, gives
    // up as soon as the server falls silent. Safe from any thread.
    virtual void StopWaiting() {}
};

}  // namespace vardo::platform
