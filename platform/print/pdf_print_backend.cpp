/*
 * Draws each document with cairo into a newly created PDF file, then leaves it in the print folder
 * or queues it for the default destination. The caller goes through OpenPrinter, StartDocument,
 * the pages with their DrawImage calls, and EndDocument, whose HandOver passes copies of the
 * details to the thread running SubmitHandovers. The queue, its flags and the late failures are
 * shared under handover_mutex_. An immediate failure is kept in failure_, while a refused job
 * waits for TakeLateFailure.
 */
#include "platform/print/pdf_print_backend.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/user_folders.h"
#include "platform/windows_1252.h"

namespace vardo::platform {

namespace {

// Points of a page a pixel of the virtual printer takes.
constexpr double kPointsPerPixel = 72.0 / kVirtualPrinterPixelsPerInch;
// Files of one name tried before the folder counts as full.
constexpr int kMostFilesOfOneName = 10000;

// A job name as a file name: letters, digits, blanks, '-' and '_' kept,
// anything else (path separators included) as '_'.
std::string FileNameOf(std::string_view job_name) {
    // With dots and slashes replaced, the name cannot lead out of the folder: "Score 3/4.x"
    // becomes "Score 3_4_x". Each byte is judged alone, so one outside ASCII turns into '_' too.
    std::string name;
    for (char c : job_name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                          c == '-' || c == '_';
        name.push_back(kept ? c : '_');
    }
    return name.empty() ? std::string("Printout") : name;
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* file = static_cast<std::FILE*>(closure);
    return std::fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

PdfPrintBackend::PdfPrintBackend(PrintDestinations& destinations, PdfPrinterSettings settings)
    : destinations_(destinations), settings_(std::move(settings)) {
    DeleteLeftoverDocuments();
}

PdfPrintBackend::~PdfPrintBackend() {
    ClosePrinter();
    if (!submitter_.joinable()) return;
    {
        // closing_ changes under the mutex, or the thread could check it, miss the notification
        // and sleep on while join waits forever.
        std::lock_guard lock(handover_mutex_);
        closing_ = true;
    }
    destinations_.StopWaiting();
    handover_changed_.notify_all();
    submitter_.join();
}

void PdfPrintBackend::DeleteLeftoverDocuments() const {
    // One player runs per user: every document there was left by a run that
    // ended before handing it over.
    if (settings_.prints_folder.empty()) return;
    std::error_code error;
    std::filesystem::directory_iterator entries(settings_.prints_folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        const std::filesystem::file_type type = entries->symlink_status(error).type();
        // The next increment resets error, so an entry that cannot be examined is passed over
        // without ending the loop.
        if (error || path.extension() != ".pdf") continue;
        if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink) {
            ::unlink(path.c_str());
        }
    }
}

bool PdfPrintBackend::Fail(std::string message) {
    failure_ = std::move(message);
    return false;
}

bool PdfPrintBackend::OpenPrinter(PrintOrientation orientation) {
    ClosePrinter();
    // A print folder asks nothing of the system's destinations: its documents are on A4.
    destination_ = PrintsIntoFolder() ? std::nullopt : destinations_.Default();
    if (!destination_ && !PrintsIntoFolder()) return Fail("There is no default printer.");
    const PaperSize paper = destination_ ? destination_->paper : PaperSize::kA4;
    metrics_ = VirtualPrinterMetrics(paper, orientation);
    open_ = true;
    return true;
}

void PdfPrintBackend::ClosePrinter() {
    // A document not ended is abandoned with its file.
    if (file_ != nullptr) CloseDocument(false);
    open_ = false;
}

bool PdfPrintBackend::StartDocument(std::string_view job_name) {
    if (!open_) return Fail("The printer is not open.");
    if (file_ != nullptr) return Fail("A document is already being printed.");
    const std::string folder = PrintsIntoFolder() ? settings_.print_folder : settings_.prints_folder;
    // Print-outs are the user's own: folders 0700, documents 0600.
    MakeFolders(folder);
    const std::string base = (std::filesystem::path(folder) / FileNameOf(job_name)).string();
    int descriptor = -1;
    // O_EXCL makes open fail with EEXIST on a name in use, so nothing is overwritten: with
    // Score-1.pdf and Score-2.pdf there, n reaches 3. Another error, such as a folder that cannot
    // be written, would repeat for each number and ends the search.
    for (int n = 1; n <= kMostFilesOfOneName && descriptor < 0; ++n) {
        document_path_ = base + "-" + std::to_string(n) + ".pdf";
        descriptor = ::open(document_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) return Fail("The document could not be created in " + folder + ": " + std::strerror(errno));
    file_ = ::fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        ::close(descriptor);
        ::unlink(document_path_.c_str());
        return Fail("The document could not be written.");
    }
    // The title's names are Windows-1252; the document's title and the
    // scheduler's job name are UTF-8.
    job_name_ = Windows1252ToUtf8(job_name);
    // The page is the whole sheet in points, margins included; DrawImage adds the offset of the
    // printable area.
    surface_ = cairo_pdf_surface_create_for_stream(WriteToFile, file_, metrics_.physical_width * kPointsPerPixel,
                                                   metrics_.physical_height * kPointsPerPixel);
    cairo_ = cairo_create(surface_);
    if (cairo_status(cairo_) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_status(cairo_));
        CloseDocument(false);
        return Fail("The document could not be started: " + why);
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, job_name_.c_str());
    return true;
}

// The order matters: finishing the surface sends the rest of the PDF through WriteToFile, so file_
// must still be open, and the surface's status must be read before it is destroyed. fclose flushes
// buffered bytes, so a full disk may first show there.
void PdfPrintBackend::CloseDocument(bool keep_file) {
    if (cairo_ != nullptr) cairo_destroy(cairo_);
    if (surface_ != nullptr) {
        cairo_surface_finish(surface_);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) write_failed_ = true;
        cairo_surface_destroy(surface_);
    }
    cairo_ = nullptr;
    surface_ = nullptr;
    if (file_ != nullptr && std::fclose(file_) != 0) write_failed_ = true;
    file_ = nullptr;
    if (!keep_file) ::unlink(document_path_.c_str());
}

bool PdfPrintBackend::EndDocument() {
    if (file_ == nullptr) return Fail("No document is being printed.");
    // An abandoned document may have left this set; an error while drawing this one is still held
    // in the surface's status.
    write_failed_ = false;
    CloseDocument(true);
    if (write_failed_) {
        ::unlink(document_path_.c_str());
        return Fail("The document could not be written to " + document_path_ + ".");
    }
    if (PrintsIntoFolder()) return true;
    if (!destination_) {
        ::unlink(document_path_.c_str());
        return Fail("There is no default printer.");
    }
    HandOver(Handover{*destination_, document_path_, job_name_});
    return true;
}

void PdfPrintBackend::HandOver(Handover handover) {
    {
        std::lock_guard lock(handover_mutex_);
        handovers_.push_back(std::move(handover));
    }
    handover_changed_.notify_all();
    // The thread stays joinable until the destructor joins it, so one is started only once. Its
    // wait checks the queue first, so the earlier notification is not missed.
    if (!submitter_.joinable()) submitter_ = std::thread([this] { SubmitHandovers(); });
}

void PdfPrintBackend::SubmitHandovers() {
    std::unique_lock lock(handover_mutex_);
    for (;;) {
        handover_changed_.wait(lock, [this] { return closing_ || !handovers_.empty(); });
        // Awake with an empty queue means closing_ is set; with jobs left, closing still submits
        // them first.
        if (handovers_.empty()) return;
        const Handover handover = std::move(handovers_.front());
        handovers_.pop_front();
        // Set in the same hold of the lock as the pop, so WaitForHandovers cannot find the queue
        // empty and overlook the job in hand.
        submitting_ = true;
        // Submit can take as long as the server does, and HandOver and TakeLateFailure must not
        // wait for it.
        lock.unlock();
        std::string error;
        const bool queued = destinations_.Submit(handover.destination, handover.pdf_path, handover.title, error);
        // Queued, the destination has its own copy; refused, nothing else would take it.
        ::unlink(handover.pdf_path.c_str());
        lock.lock();
        submitting_ = false;
        if (!queued) late_failures_.push_back(error.empty() ? "The print job could not be queued." : error);
        handover_changed_.notify_all();
    }
}

void PdfPrintBackend::WaitForHandovers() {
    std::unique_lock lock(handover_mutex_);
    handover_changed_.wait(lock, [this] { return handovers_.empty() && !submitting_; });
}

std::optional<std::string> PdfPrintBackend::TakeLateFailure() {
    std::lock_guard lock(handover_mutex_);
    if (late_failures_.empty()) return std::nullopt;
    std::string failure = std::move(late_failures_.front());
    late_failures_.pop_front();
    return failure;
}

bool PdfPrintBackend::StartPage() {
    // A cairo surface begins with a page in place and cairo_show_page moves on to the next, so
    // there is nothing to set up.
    if (cairo_ == nullptr) return Fail("No document is being printed.");
    return true;
}

bool PdfPrintBackend::EndPage() {
    if (cairo_ == nullptr) return Fail("No document is being printed.");
    cairo_show_page(cairo_);
    if (cairo_status(cairo_) != CAIRO_STATUS_SUCCESS) return Fail(cairo_status_to_string(cairo_status(cairo_)));
    return true;
}

bool PdfPrintBackend::DrawImage(const IndexedImage& image, const PrintArea& area) {
    if (cairo_ == nullptr) return Fail("No document is being printed.");
    // A zero size would divide by zero in the scaling below or give cairo a matrix it cannot
    // invert, an error that would stay with the whole document.
    if (image.top_row == nullptr || image.width <= 0 || image.height <= 0 || area.width <= 0 || area.height <= 0) {
        return Fail("There is no picture to print.");
    }
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        return Fail("The picture is too large to print.");
    }
    uint8_t* const pixels = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int32_t y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = 0; x < image.width; ++x) {
            const DeviceColour& colour = image.palette[image.At(x, y)];
            // RGB24 holds a pixel as 0x00RRGGBB in a native 32-bit word: red 255, green 128 and
            // blue 0 give 0x00FF8000.
            row[x] = uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue;
        }
    }
    cairo_surface_mark_dirty(picture);

    cairo_save(cairo_);
    // Moved first, so the scale does not stretch the offset. With offset_x 50 and area.x 100 the
    // left edge lies 150 printer pixels in; a picture 640 wide on an area 3200 wide gets 5 printer
    // pixels for each of its own.
    cairo_translate(cairo_, (metrics_.offset_x + area.x) * kPointsPerPixel, (metrics_.offset_y + area.y) * kPointsPerPixel);
    cairo_scale(cairo_, area.width * kPointsPerPixel / image.width, area.height * kPointsPerPixel / image.height);
    cairo_set_source_surface(cairo_, picture, 0, 0);
    // cairo's default filter would smooth the enlarged pixels.
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_NEAREST);
    cairo_paint(cairo_);
    // Takes back the transformation and the source, so the next picture starts from the plain
    // page.
    cairo_restore(cairo_);
    cairo_surface_destroy(picture);
    if (cairo_status(cairo_) != CAIRO_STATUS_SUCCESS) return Fail(cairo_status_to_string(cairo_status(cairo_)));
    return true;
}

}  // namespace vardo::platform
