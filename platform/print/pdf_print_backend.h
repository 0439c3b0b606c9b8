#pragma once
// The printer of this system: each document becomes one PDF drawn with
// cairo, one page a sheet at the paper's size, each picture placed where the
// virtual printer (platform/virtual_printer.h) would print it. With a print
// folder set, documents (on A4) are left in that folder and nothing is
// printed; the system's destinations are not asked.
// Otherwise the printer exists while the system has a default print
// destination: the PDF is written into the prints folder and handed to that
// destination with the job name as its title on the printer's own thread,
// so a slow print server holds up no one; it is deleted once queued or
// refused, and a refusal comes back as a late failure. The prints folder is
// the player's own: the documents earlier runs left in it go when the
// printer is made.

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/print/print_destinations.h"
#include "platform/print_backend.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace vardo::platform {

struct PdfPrinterSettings {
    // Where documents are left instead of printed; empty for none.
    std::string print_folder;
    // Where documents wait to be handed to the destination.
    std::string prints_folder;
};

class PdfPrintBackend final : public PrintBackend {
public:
    // The destinations must outlive the backend.
    PdfPrintBackend(PrintDestinations& destinations, PdfPrinterSettings settings);
    // Documents handed over still go to the destination; a silent server is
    // not waited for.
    ~PdfPrintBackend() override;
    PdfPrintBackend(const PdfPrintBackend&) = delete;
    PdfPrintBackend& operator=(const PdfPrintBackend&) = delete;

    bool OpenPrinter(PrintOrientation orientation) override;
    void ClosePrinter() override;
    bool StartDocument(std::string_view job_name) override;
    bool EndDocument() override;
    bool StartPage() override;
    bool EndPage() override;
    PrinterMetrics Metrics() const override { return metrics_; }
    bool DrawImage(const IndexedImage& image, const PrintArea& area) override;
    std::string FailureMessage() const override { return failure_; }
    std::optional<std::string> TakeLateFailure() override;

    // The file of the document open or last finished.
    const std::string& DocumentPath() const { return document_path_; }
    // Returns once every document handed over has been queued or refused.
    void WaitForHandovers();

private:
    struct Handover {
        PrintDestination destination;
        std::string pdf_path;
        std::string title;
    };

    bool Fail(std::string message);
    bool PrintsIntoFolder() const { return !settings_.print_folder.empty(); }
    // Destroys the drawing and closes the file; the file is removed unless kept.
    void CloseDocument(bool keep_file);
    void DeleteLeftoverDocuments() const;
    void HandOver(Handover handover);
    // The printer's thread: submits what is handed over, in order.
    void SubmitHandovers();

    PrintDestinations& destinations_;
    PdfPrinterSettings settings_;
    std::optional<PrintDestination> destination_;
    PrinterMetrics metrics_;
    bool open_ = false;
    std::string job_name_;
    std::string document_path_;
    std::FILE* file_ = nullptr;
    bool write_failed_ = false;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cairo_ = nullptr;
    std::string failure_;

    // Shared with the printer's thread, which starts with the first handover.
    std::mutex handover_mutex_;
    std::condition_variable handover_changed_;
    std::deque<Handover> handovers_;
    bool submitting_ = false;
    bool closing_ = false;
    std::deque<std::string> late_failures_;
    std::thread submitter_;
};

}  // namespace vardo::platform
