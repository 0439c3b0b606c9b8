#pragma once
// The engine's one print surface: the settings scripts and the easel change
// (orientation and the four margins), the page being composed in memory,
// and the printing of a page, the display's frame or the composed page on
// the default printer, each as one sheet stretched between the margins.
// The bring-up makes it right after the display (CreatePrinterDevice) and
// the tear-down deletes it; it is reached through Instance(), which the
// constructor sets and the destructor clears.
//
// A page is composed by drawing actors into it, each as it draws on the
// stage, clipped to its bounds; actors drawn between two prints share the
// page. A document (a print job) holds any number of sheets; a page
// printed outside one is a document of its own.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/devices/pictures/draw_context.h"
#include "engine/runtime/core/geometry.h"

namespace vardo::platform {
class PrintBackend;
}

namespace vardo {

class Bitmap;
class BitmapDrawable;

class PrintSurface {
public:
    static constexpr int32_t kPortrait = 1;
    static constexpr int32_t kLandscape = 0;  // and every other value
    enum MarginSide { kLeftMargin, kTopMargin, kRightMargin, kBottomMargin };
    static constexpr double kDefaultMargin = 0.75;  // inches

    PrintSurface();
    virtual ~PrintSurface();
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;

    static PrintSurface* Instance();

    int32_t Orientation() const { return orientation_; }
    void SetOrientation(int32_t orientation) { orientation_ = orientation; }
    // In inches from the sheet's edge, by MarginSide.
    double Margin(int side) const { return margins_[static_cast<size_t>(side) % 4]; }
    void SetMargin(int side, double inches) { margins_[static_cast<size_t>(side) % 4] = inches; }
    const std::array<double, 4>& Margins() const { return margins_; }
    // Its target is the page only while an actor draws into it.
    DrawContext& Context() { return context_; }

    // The page, or none.
    virtual Bitmap* GetPageBitmap() = 0;
    // Whether the default printer can be opened.
    virtual bool IsPrinterAvailable() = 0;
    // Prints the bitmap as one sheet.
    virtual void PrintPage(Bitmap& bitmap) = 0;
    // A new page, all colour 255, of the size (the stage's without one),
    // in place of any page; 0 done, 1 when no memory could be had (no page).
    virtual int CreatePageBitmap(std::optional<Size> size) = 0;
    virtual void FreePageBitmap() = 0;
    // 0 when a document is open afterwards, 1 when it could not be started.
    virtual int BeginDocument() = 0;
    virtual void EndDocument() = 0;

    // A page of the size unless there is one.
    void EnsurePage(Size size);
    // Draws the actor into the page (made at the stage's size when there is
    // none), moved by `shift`; with print flag 1 the page is then printed
    // and freed.
    void DrawActor(BitmapDrawable& actor, int print_flag, Point shift = Point());
    // The display's frame as one sheet, unchanged.
    void PrintDisplay();
    // The page as one sheet, then freed; nothing without a page.
    void PrintPageBitmap();

private:
    DrawContext context_;
    int32_t orientation_ = kLandscape;
    std::array<double, 4> margins_ = {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
};

// The print surface on the backend, which must outlive it.
std::unique_ptr<PrintSurface> CreatePrinterDevice(platform::PrintBackend& backend);

}  // namespace vardo
