/*
 * Stands in for a printer by storing what each call passes in and logging the call's name. Calls
 * build on one another: opening sets the orientation that the next job copies, a job collects
 * sheets, and a drawing fills the last sheet of the last job. Steps chosen through FailAt return
 * false before they change the recorded jobs. Closing the printer keeps the jobs, so they can be
 * examined afterwards.
 */
#include "platform/recording_print_backend.h"

#include "platform/virtual_printer.h"

namespace vardo::platform {

RecordingPrintBackend::RecordingPrintBackend()
    : metrics_(VirtualPrinterMetrics(PaperSize::kA4, PrintOrientation::kPortrait)) {}

void RecordingPrintBackend::FailAt(Step step, bool fail) {
    if (fail) {
        failing_.insert(step);
    } else {
        failing_.erase(step);
    }
}

std::optional<std::string> RecordingPrintBackend::TakeLateFailure() {
    // Failures come out oldest first, each handed over once.
    if (late_failures_.empty()) return std::nullopt;
    std::string why = std::move(late_failures_.front());
    late_failures_.pop_front();
    return why;
}

// Logs before testing for failure, so the log also shows steps that failed. A later success leaves
// the failure text as it was.
bool RecordingPrintBackend::Run(Step step, const char* name) {
    log_.emplace_back(name);
    if (!failing_.contains(step)) return true;
    failure_ = std::string("The recording printer failed to ") + name + ".";
    return false;
}

bool RecordingPrintBackend::OpenPrinter(PrintOrientation orientation) {
    if (!Run(Step::kOpenPrinter, "open")) return false;
    if (!has_printer_) {
        failure_ = "There is no default printer.";
        return false;
    }
    open_ = true;
    ++opens_;
    orientation_ = orientation;
    return true;
}

void RecordingPrintBackend::ClosePrinter() {
    log_.emplace_back("close");
    open_ = false;
    page_open_ = false;
}

bool RecordingPrintBackend::StartDocument(std::string_view job_name) {
    // Run comes first in the condition, so the attempt is logged even when no printer is open.
    if (!Run(Step::kStartDocument, "start document") || !open_) return false;
    jobs_.push_back(Job{std::string(job_name), orientation_, {}, false});
    return true;
}

bool RecordingPrintBackend::EndDocument() {
    if (!Run(Step::kEndDocument, "end document") || jobs_.empty()) return false;
    jobs_.back().ended = true;
    return true;
}

bool RecordingPrintBackend::StartPage() {
    if (!Run(Step::kStartPage, "start page") || jobs_.empty()) return false;
    jobs_.back().sheets.emplace_back();
    page_open_ = true;
    return true;
}

bool RecordingPrintBackend::EndPage() {
    // The page counts as closed even when the step is made to fail, so the old state is saved
    // first for the answer.
    const bool was_open = page_open_;
    page_open_ = false;
    return Run(Step::kEndPage, "end page") && was_open;
}

bool RecordingPrintBackend::DrawImage(const IndexedImage& image, const PrintArea& area) {
    if (!Run(Step::kDrawImage, "draw image")) return false;
    // Drawing outside a page still lands on a sheet of its own, as a
    // printer would put it on the next one.
    if (jobs_.empty()) return false;
    // page_open_ stays false here, so two drawings outside a page make two sheets. Within a page,
    // a second drawing replaces the first on the same sheet.
    if (!page_open_) jobs_.back().sheets.emplace_back();
    Sheet& sheet = jobs_.back().sheets.back();
    sheet.drawn = true;
    sheet.width = image.width;
    sheet.height = image.height;
    sheet.palette = image.palette;
    sheet.area = area;
    sheet.pixels.clear();
    for (int32_t y = 0; y < image.height; ++y) {
        // Pixels are appended row by row without gaps, which Sheet::At needs for its y * width + x
        // index.
        for (int32_t x = 0; x < image.width; ++x) sheet.pixels.push_back(image.At(x, y));
    }
    return true;
}

std::vector<RecordingPrintBackend::Sheet> RecordingPrintBackend::Sheets() const {
    std::vector<Sheet> sheets;
    for (const Job& job : jobs_) sheets.insert(sheets.end(), job.sheets.begin(), job.sheets.end());
    return sheets;
}

}  // namespace vardo::platform
