#pragma once
// The printer the PDF backend stands for: 300 pixels an inch on the
// destination's paper, with a border of 1/6 inch all round that it does not
// print on, so the engine's margins count from the sheet's edge as on any
// printer. Landscape turns the sheet.

#include <cstdint>
#include <string_view>

#include "platform/print_backend.h"

namespace vardo::platform {

enum class PaperSize { kA4, kLetter };

inline constexpr int32_t kVirtualPrinterPixelsPerInch = 300;
inline constexpr int32_t kVirtualPrinterBorder = 50;

PrinterMetrics VirtualPrinterMetrics(PaperSize paper, PrintOrientation orientation);

// The paper of a print destination's media name ("iso_a4_210x297mm",
// "na_letter_8.5x11in", "Letter", "A4", ...): Letter for a name that says
// so, A4 for any other.
PaperSize PaperOfMediaName(std::string_view media);

}  // namespace vardo::platform
