/*
 * Derives the page measurements of the virtual printer from paper and orientation, and picks the
 * paper from a media name.
 */
#include "platform/virtual_printer.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace vardo::platform {

PrinterMetrics VirtualPrinterMetrics(PaperSize paper, PrintOrientation orientation) {
    // A4 is 210 x 297 mm, Letter 8.5 x 11 inches, rounded to whole pixels.
    int32_t width = paper == PaperSize::kLetter ? 2550 : 2480;
    // At 300 pixels an inch Letter is 8.5 x 300 = 2550 by 11 x 300 = 3300, and A4 is 210 / 25.4 x
    // 300 = 2480.3 by 3507.9.
    int32_t height = paper == PaperSize::kLetter ? 3300 : 3508;
    if (orientation == PrintOrientation::kLandscape) std::swap(width, height);
    PrinterMetrics metrics;
    metrics.physical_width = width;
    metrics.physical_height = height;
    metrics.offset_x = kVirtualPrinterBorder;
    metrics.offset_y = kVirtualPrinterBorder;
    // The border comes off both sides, after any turn of the sheet: upright A4 leaves 2380 by
    // 3408.
    metrics.printable_width = width - 2 * kVirtualPrinterBorder;
    metrics.printable_height = height - 2 * kVirtualPrinterBorder;
    metrics.pixels_per_inch_x = kVirtualPrinterPixelsPerInch;
    metrics.pixels_per_inch_y = kVirtualPrinterPixelsPerInch;
    return metrics;
}

PaperSize PaperOfMediaName(std::string_view media) {
    std::string lower(media);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char above 127 may become.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("letter") != std::string::npos ? PaperSize::kLetter : PaperSize::kA4;
}

}  // namespace vardo::platform
