#pragma once
// The printer the engine prints on: the default printer, opened afresh for
// each document in the orientation asked for, printing one sheet per page,
// each sheet an 8-bit picture stretched onto a rectangle in the printer's
// own pixels. The engine's print surface drives it step by step, as it
// would drive a printer device; each step answers whether it worked and the
// backend says why the last one did not.
//
// Backends: the PDF printer of platform/print (each document a PDF, handed
// to the system's default print destination or written into a folder) and
// the recording printer, which keeps what it was asked to print.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/stage_screen.h"

namespace vardo::platform {

enum class PrintOrientation { kPortrait, kLandscape };

// What the open printer's page measures, in its pixels.
struct PrinterMetrics {
    // The printable area.
    int32_t printable_width = 0;
    int32_t printable_height = 0;
    int32_t pixels_per_inch_x = 0;
    int32_t pixels_per_inch_y = 0;
    // The sheet, and where the printable area starts on it; 0 when the
    // printer does not tell.
    int32_t physical_width = 0;
    int32_t physical_height = 0;
    int32_t offset_x = 0;
    int32_t offset_y = 0;

    bool operator==(const PrinterMetrics&) const = default;
};

// A rectangle in the printer's pixels, from the printable area's top-left.
struct PrintArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const PrintArea&) const = default;
};

// An 8-bit picture and the colours of its indices. Row y starts at
// top_row + y * stride; the stride is negative for rows that lie bottom-up.
struct IndexedImage {
    const uint8_t* top_row = nullptr;
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    DevicePalette palette{};

    uint8_t At(int32_t x, int32_t y) const { return top_row[static_cast<ptrdiff_t>(y) * stride + x]; }
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;

    // Opens the default printer for one document; false when there is none.
    virtual bool OpenPrinter(PrintOrientation orientation) = 0;
    // Lets the printer go (a document still open is abandoned).
    virtual void ClosePrinter() = 0;

    virtual bool StartDocument(std::string_view job_name) = 0;
    virtual bool EndDocument() = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;

    // The open printer's page.
    virtual PrinterMetrics Metrics() const = 0;
    // The whole picture stretched onto the area (nearest neighbour, its
    // aspect ratio not kept).
    virtual bool DrawImage(const IndexedImage& image, const PrintArea& area) = 0;

    // Why the last step that failed did, in the backend's own words.
    virtual std::string FailureMessage() const = 0;

    // A backend may hand an ended document to the system later, off the
    // main loop: then a failure there comes back here, why in the backend's
    // words, oldest first and once each. None while no failure waits.
    virtual std::optional<std::string> TakeLateFailure() { return std::nullopt; }
};

}  // namespace vardo::platform
