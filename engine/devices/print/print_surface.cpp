/*
 * Keeps the pointer to the current print surface and builds the page operations on the virtual
 * calls a device supplies. Drawing creates the page on demand, and printing it frees it, so the
 * next actor starts a new one.
 */
#include "engine/devices/print/print_surface.h"

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/bitmap_drawing.h"
#include "engine/devices/display/display.h"
#include "engine/devices/print/printer_device.h"

namespace vardo {

namespace {

PrintSurface* instance = nullptr;

}  // namespace

PrintSurface::PrintSurface() { instance = this; }

PrintSurface::~PrintSurface() {
    // A surface constructed later has taken over the pointer, and destroying the earlier one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

PrintSurface* PrintSurface::Instance() { return instance; }

void PrintSurface::EnsurePage(Size size) {
    // An existing page is kept even when its size differs from the one asked for.
    if (GetPageBitmap() == nullptr) CreatePageBitmap(size);
}

void PrintSurface::DrawActor(BitmapDrawable& actor, int print_flag, Point shift) {
    if (GetPageBitmap() == nullptr) CreatePageBitmap(std::nullopt);
    DrawIntoBitmap(context_, GetPageBitmap(), actor, shift);
    // With any other flag the page stays, so later actors add to it.
    if (print_flag == 1) PrintPageBitmap();
}

void PrintSurface::PrintDisplay() {
    Display* display = Display::Instance();
    Bitmap* frame = display != nullptr ? display->FrameBitmap() : nullptr;
    if (frame != nullptr) PrintPage(*frame);
}

void PrintSurface::PrintPageBitmap() {
    Bitmap* page = GetPageBitmap();
    if (page == nullptr) return;
    PrintPage(*page);
    FreePageBitmap();
}

std::unique_ptr<PrintSurface> CreatePrinterDevice(platform::PrintBackend& backend) {
    return std::make_unique<PrinterDevice>(backend);
}

}  // namespace vardo
