/*
 * Prints page bitmaps through a printer backend and keeps the 8-bit page bitmap they are made in.
 * A job runs from BeginDocument through PrintPage calls to EndDocument, with document_open_
 * telling each whether one is running; PrintPage without a job makes one of its own.
 * PageDestination turns printer metrics and margins in inches into the rectangle the image is
 * drawn to. Failures go to ShowError at once, while those the backend reports later come through
 * the message pump to the same box.
 */
#include "engine/devices/print/printer_device.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/devices/display/palette_manager.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/devices/display/wait_cursor.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/message_boxes.h"
#include "platform/stage_geometry.h"

namespace vardo {

namespace {

// Texts in the language block.
constexpr uint32_t kTitleNameText = 16;
constexpr uint32_t kPrintingErrorCaption = 193;

constexpr std::string_view kDefaultJobName = "YLM Printout";
// The job name's buffer holds 40 characters; a name of 32 or more is cut to 31.
constexpr size_t kLongestJobName = 31;

// A margin in the printer's pixels, truncated toward zero and kept to 16 bits.
uint16_t MarginPixels(int32_t pixels_per_inch, double inches) {
    return static_cast<uint16_t>(SaturatingToInt(pixels_per_inch * inches));
}

uint16_t Low16(int32_t value) { return static_cast<uint16_t>(value); }

}  // namespace

// One axis worked through: at 600 pixels per inch a half-inch left margin is 300 pixels, and with
// the printable area starting 100 pixels in, x0 is 200. On a sheet 5100 wide with 4900 printable
// the right strip is 100, so an equal right margin gives r = 200 and a width of 4900 - 200 - 200 =
// 4500.
platform::PrintArea PageDestination(const platform::PrinterMetrics& metrics, const std::array<double, 4>& margins) {
    const uint16_t offset_x = Low16(metrics.offset_x);
    const uint16_t offset_y = Low16(metrics.offset_y);
    const uint16_t printable_width = Low16(metrics.printable_width);
    const uint16_t printable_height = Low16(metrics.printable_height);

    const uint16_t left = MarginPixels(metrics.pixels_per_inch_x, margins[PrintSurface::kLeftMargin]);
    // A margin smaller than the printer's own border gives 0; the unsigned subtraction would
    // otherwise wrap to a huge position.
    const uint16_t x0 = left > offset_x ? static_cast<uint16_t>(left - offset_x) : 0;
    const uint16_t top = MarginPixels(metrics.pixels_per_inch_y, margins[PrintSurface::kTopMargin]);
    const uint16_t y0 = top > offset_y ? static_cast<uint16_t>(top - offset_y) : 0;

    // The sheet's strips right of and below the printable area; near 65536
    // for a printer that gives no sheet size, so those margins add nothing.
    const uint16_t right_strip = Low16(metrics.physical_width - offset_x - printable_width);
    const uint16_t right = MarginPixels(metrics.pixels_per_inch_x, margins[PrintSurface::kRightMargin]);
    const uint16_t r = right > right_strip ? static_cast<uint16_t>(right - right_strip) : 0;
    const uint16_t bottom_strip = Low16(metrics.physical_height - offset_y - printable_height);
    const uint16_t bottom = MarginPixels(metrics.pixels_per_inch_y, margins[PrintSurface::kBottomMargin]);
    const uint16_t b = bottom > bottom_strip ? static_cast<uint16_t>(bottom - bottom_strip) : 0;

    // Widened to signed 32 bits first, so margins that meet or cross give a zero or negative size,
    // which PrintPage tests before drawing.
    return platform::PrintArea{x0, y0, int32_t{printable_width} - r - x0, int32_t{printable_height} - b - y0};
}

std::string JobName() {
    const std::optional<std::string_view> name = BlockString(kTitleNameText);
    if (!name) return std::string(kDefaultJobName);
    return std::string(name->substr(0, std::min(name->size(), kLongestJobName)));
}

PrinterDevice::PrinterDevice(platform::PrintBackend& backend) : backend_(backend), pump_(MessagePump::Instance()) {
    if (pump_ != nullptr) pump_->AddMessageSource(this);
}

PrinterDevice::~PrinterDevice() {
    // The pump may have gone first, taking its sources with it.
    if (pump_ != nullptr && pump_ == MessagePump::Instance()) pump_->RemoveMessageSource(this);
    FreePageBitmap();
    backend_.ClosePrinter();
}

// Asking takes the failure out of the backend, so it is held in late_failure_ until DeliverMessage
// shows it, and the backend is not asked again meanwhile.
bool PrinterDevice::IsMessageWaiting() {
    if (!late_failure_) late_failure_ = backend_.TakeLateFailure();
    return late_failure_.has_value();
}

void PrinterDevice::DeliverMessage() {
    if (!IsMessageWaiting()) return;
    std::string text = std::move(*late_failure_);
    // Cleared before the box shows, so a poll made while the box is up does not find the same
    // failure again.
    late_failure_.reset();
    ShowError(Step::kEndDocument, std::move(text));
}

bool PrinterDevice::OpenPrinter() {
    return backend_.OpenPrinter(Orientation() == kPortrait ? platform::PrintOrientation::kPortrait
                                                           : platform::PrintOrientation::kLandscape);
}

bool PrinterDevice::IsPrinterAvailable() {
    // The printer of an open document is there.
    if (document_open_) return true;
    const bool opened = OpenPrinter();
    // Closed whether or not the open succeeded. The early return above keeps this close from
    // taking the printer away from a running document.
    backend_.ClosePrinter();
    return opened;
}

void PrinterDevice::ShowError(Step step) const { ShowError(step, backend_.FailureMessage()); }

void PrinterDevice::ShowError(Step step, std::string text) const {
    const std::optional<std::string_view> caption = BlockString(kPrintingErrorCaption);
    // Each Step value is itself a text number in the language block; if that text is absent too,
    // the box shows an empty one.
    if (text.empty()) text = std::string(BlockString(static_cast<uint32_t>(step)).value_or(""));
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kInformation, false, caption.value_or(""), text);
}

int PrinterDevice::BeginDocument() {
    if (document_open_) return 0;
    const std::string job_name = JobName();
    // StartDocument is not tried when the printer does not open. Either failure shows the box,
    // closes the printer and returns 1.
    document_open_ = OpenPrinter() && backend_.StartDocument(job_name);
    if (!document_open_) {
        ShowError(Step::kStartDocument);
        backend_.ClosePrinter();
        return 1;
    }
    return 0;
}

void PrinterDevice::EndDocument() {
    if (!document_open_) return;
    const bool ended = backend_.EndDocument();
    backend_.ClosePrinter();
    document_open_ = false;
    if (!ended) ShowError(Step::kEndDocument);
}

void PrinterDevice::PrintPage(Bitmap& bitmap) {
    const ScopedWaitCursor wait;
    bool opened_here = false;
    if (!document_open_) {
        if (BeginDocument() != 0) return;
        // Only a job opened here is ended here; a caller's job stays open for its next page.
        opened_here = true;
    }
    bool box_shown = false;
    const auto fail = [&](Step step) {
        if (box_shown) return;
        ShowError(step);
        box_shown = true;
    };
    if (!backend_.StartPage()) fail(Step::kStartPage);

    const platform::PrintArea area = PageDestination(backend_.Metrics(), Margins());
    // With no area or no pixels the drawing is skipped without counting as a failure, but the page
    // is still started and ended.
    if (area.width > 0 && area.height > 0 && bitmap.Width() > 0 && bitmap.Height() > 0) {
        const PixelTarget rows = PixelTarget::Of(bitmap);
        platform::IndexedImage image;
        image.top_row = rows.pixels;
        image.stride = rows.stride;
        image.width = rows.width;
        image.height = rows.height;
        if (const PaletteManager* palettes = PaletteManager::Instance()) {
            image.palette = platform::DevicePaletteFromBytes(palettes->ReadPalette());
        }
        if (rows.IsEmpty() || !backend_.DrawImage(image, area)) fail(Step::kDrawPage);
    }

    if (!backend_.EndPage()) fail(Step::kEndPage);
    if (opened_here) EndDocument();
}

int PrinterDevice::CreatePageBitmap(std::optional<Size> size) {
    const Size page_size = size.value_or(Size(platform::kStageWidth, platform::kStageHeight));
    // The old page goes before the new size is checked, so a refused size or a failed allocation
    // leaves no page at all.
    if (page_ != nullptr) FreePageBitmap();
    const int64_t bytes = int64_t{RowStride(page_size.width)} * page_size.height;
    if (page_size.width < 0 || page_size.height < 0 || page_size.width > kMaxBitmapWidth ||
        bytes > static_cast<int64_t>(kMaxRawCopyBytes)) {
        return 1;
    }
    page_memory_ = AllocateDib(8, page_size.width, page_size.height);
    if (page_memory_.block == nullptr) return 1;
    std::memset(page_memory_.block.get() + kDibHeaderBytes, 0, kDibPixelOffset - kDibHeaderBytes);
    std::memset(page_memory_.Pixels(), 255, page_memory_.PixelBytes());
    page_pixels_.Set(page_memory_.Pixels(), page_memory_.PixelBytes());
    BitmapInfo info;
    info.width = page_size.width;
    info.height = page_size.height;
    info.type = BitmapType::kRaw;
    // Top-down rows: the easel writes the page through its data, row 0 first.
    info.stride = static_cast<int16_t>(RowStride(page_size.width));
    page_ = std::make_unique<DibBitmap>();
    page_->SetTopDown(true);
    page_->Assign(info, &page_pixels_, false, 0, false);
    return 0;
}

void PrinterDevice::FreePageBitmap() {
    // The drawing context must let go of the page first, or it would keep a pointer to a deleted
    // bitmap. The bitmap and its view follow, and the memory they refer to goes last.
    if (Context().Target() == page_.get()) Context().SetTarget(nullptr);
    page_.reset();
    page_pixels_.Set(nullptr, 0);
    page_memory_ = DibMemory();
}

}  // namespace vardo
