#pragma once
// The print surface on a printer backend (platform/print_backend.h): each
// document opens the default printer afresh in the surface's orientation,
// and each page is stretched onto the rectangle its margins leave. A
// failing step shows the printing error box, at most once a page, and the
// remaining steps still run so the page and the document are closed.
//
// A backend that hands ended documents to the system later reports their
// failures afterwards; the device is a message source of the main loop's
// pump (of the one there when it is made) and shows each in the same box.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/print/print_surface.h"
#include "engine/runtime/events/event_loop.h"
#include "platform/print_backend.h"

namespace vardo {

// Where a page lands on the sheet, in the printer's pixels from its
// printable area's top-left: each margin counts from the sheet's edge, so
// the printer's own unprintable border is part of it. Worked out in 16-bit
// unsigned arithmetic as printers always were, except the width and the
// height, which are signed: a rectangle without area prints nothing.
platform::PrintArea PageDestination(const platform::PrinterMetrics& metrics, const std::array<double, 4>& margins);

// The job name: the title's name, cut to 31 characters; "YLM Printout"
// without one.
std::string JobName();

class PrinterDevice final : public PrintSurface, public MessageSource {
public:
    explicit PrinterDevice(platform::PrintBackend& backend);
    // The page goes and the printer is let go.
    ~PrinterDevice() override;

    // A late failure of the backend's.
    bool IsMessageWaiting() override;
    void DeliverMessage() override;

    Bitmap* GetPageBitmap() override { return page_.get(); }
    bool IsPrinterAvailable() override;
    void PrintPage(Bitmap& bitmap) override;
    int CreatePageBitmap(std::optional<Size> size) override;
    void FreePageBitmap() override;
    int BeginDocument() override;
    void EndDocument() override;

    bool IsDocumentOpen() const { return document_open_; }

private:
    // Text offsets, in the language block, of the failing step.
    enum class Step : uint32_t {
        kStartDocument = 194,
        kEndDocument = 195,
        kStartPage = 196,
        kEndPage = 197,
        kDrawPage = 198,
    };

    bool OpenPrinter();
    void ShowError(Step step) const;
    // The step's own text when the backend gives none.
    void ShowError(Step step, std::string text) const;

    platform::PrintBackend& backend_;
    MessagePump* pump_ = nullptr;
    std::optional<std::string> late_failure_;
    // Device-independent bitmap memory, top-down, and the page over it.
    DibMemory page_memory_;
    MemoryBlockView page_pixels_;
    std::unique_ptr<DibBitmap> page_;
    bool document_open_ = false;
};

}  // namespace vardo
