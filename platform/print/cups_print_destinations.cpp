#include "platform/print/cups_print_destinations.h"

#include <cups/cups.h>

namespace vardo::platform {

std::optional<PrintDestination> CupsPrintDestinations::Default() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) return std::nullopt;
    PrintDestination destination;
    destination.name = dest->name != nullptr ? dest->name : "";
    const char* media = cupsGetOption("media", dest->num_options, dest->options);
    destination.paper = PaperOfMediaName(media != nullptr ? media : "");
    cupsFreeDests(1, dest);
    if (destination.name.empty()) return std::nullopt;
    return destination;
}

bool CupsPrintDestinations::Submit(const PrintDestination& destination, const std::string& pdf_path,
                                   std::string_view title, std::string& error) {
    const std::string job_title(title);
    const int job = cupsPrintFile(destination.name.c_str(), pdf_path.c_str(), job_title.c_str(), 0, nullptr);
    if (job > 0) return true;
    const char* message = cupsLastErrorString();
    error = message != nullptr && message[0] != '\0' ? message : "The print job could not be queued.";
    return false;
}

}  // namespace vardo::platform
