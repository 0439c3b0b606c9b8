#pragma once
// A printer for tests and runs without one: it keeps every document it is
// asked to print (its job name, orientation and sheets, each sheet with the
// picture, the colours and the area it was stretched onto) and answers the
// metrics it is given, the virtual printer's on A4 by default. Any step can
// be made to fail, to see what the engine does then, and a failure can come
// late, as from a document handed to the system.

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/print_backend.h"

namespace vardo::platform {

class RecordingPrintBackend final : public PrintBackend {
public:
    enum class Step { kOpenPrinter, kStartDocument, kStartPage, kDrawImage, kEndPage, kEndDocument };

    struct Sheet {
        bool drawn = false;
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> pixels;  // width x height, top row first, packed
        DevicePalette palette{};
        PrintArea area;

        uint8_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    struct Job {
        std::string name;
        PrintOrientation orientation = PrintOrientation::kPortrait;
        std::vector<Sheet> sheets;
        bool ended = false;
    };

    RecordingPrintBackend();

    // Without a printer every open fails, as when no default printer exists.
    void SetHasPrinter(bool has_printer) { has_printer_ = has_printer; }
    void SetMetrics(const PrinterMetrics& metrics) { metrics_ = metrics; }
    // The step fails every time it runs until it is allowed again.
    void FailAt(Step step, bool fail = true);
    // A late failure, as of a document handed to the system and refused there.
    void FailLater(std::string why) { late_failures_.push_back(std::move(why)); }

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

    const std::vector<Job>& Jobs() const { return jobs_; }
    // Every sheet of every job, in order.
    std::vector<Sheet> Sheets() const;
    bool IsOpen() const { return open_; }
    int OpenCount() const { return opens_; }
    // The steps in the order they ran, by name ("open", "start document", ...).
    const std::vector<std::string>& Log() const { return log_; }

private:
    bool Run(Step step, const char* name);

    bool has_printer_ = true;
    PrinterMetrics metrics_;
    std::set<Step> failing_;
    std::string failure_;
    std::deque<std::string> late_failures_;
    PrintOrientation orientation_ = PrintOrientation::kPortrait;
    std::vector<Job> jobs_;
    std::vector<std::string> log_;
    bool open_ = false;
    bool page_open_ = false;
    int opens_ = 0;
};

}  // namespace vardo::platform
