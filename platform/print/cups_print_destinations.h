#pragma once
// The system's print destinations through libcups: the default destination
// (the user's lpoptions, then the scheduler's default), its default media,
// and jobs queued with the job's title passed to the scheduler as it is.

#include "platform/print/print_destinations.h"

namespace vardo::platform {

class CupsPrintDestinations final : public PrintDestinations {
public:
    std::optional<PrintDestination> Default() override;
    bool Submit(const PrintDestination& destination, const std::string& pdf_path, std::string_view title,
                std::string& error) override;
};

}  // namespace vardo::platform
