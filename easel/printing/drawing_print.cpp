/*
 * Carries a drawing from its layout to the printer through one page bitmap held by the print
 * surface. ComposePrintPage fills that bitmap and notes the page and orientation in the document;
 * the preview relies on both, and printing sets the page index back to -1. Without a surface,
 * composing, previewing and printing do nothing.
 */
#include "easel/printing/drawing_print.h"

#include "easel/document/easel_document.h"
#include "easel/printing/page_layouts.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/zoom_blit.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/devices/print/print_surface.h"
#include "engine/runtime/core/numeric.h"

namespace vardo {
namespace {

constexpr int32_t kPreviewShrink = 4;

}  // namespace

int32_t NumPrintedPages(const EaselDocument& document) { return PrintedPageCount(document); }

void ComposePrintPage(EaselDocument& document, int32_t page) {
    PrintSurface* surface = PrintSurface::Instance();
    if (surface == nullptr) return;
    // The page takes what is pending; the drawing keeps it pending.
    MemoryBitmap current_face;
    document.CopyCurrentFaceWithPending(current_face);
    // The index is kept in 16 bits; the layout reads the page as kept.
    const auto index = SaturatingCast<int16_t>(page);
    // The layouts of two orientations read the flag to choose their geometry.
    document.Printing() = EaselDocument::PrintState{index, LayoutOfCode(document.EaselCode()).portrait_flag};
    ComposeLayoutPage(document, *surface, index, current_face);
}

void PreviewPrintPage(const EaselDocument& document, Bitmap& canvas) {
    PrintSurface* surface = PrintSurface::Instance();
    if (surface == nullptr || document.Printing().composed_page == -1) return;
    const Bitmap* page = surface->GetPageBitmap();
    if (page == nullptr) return;
    // A page 1200 wide previews at 300, so on a canvas 640 wide it starts at 170.
    const Point at((canvas.Width() - page->Width() / kPreviewShrink) / 2,
                   (canvas.Height() - page->Height() / kPreviewShrink) / 2);
    ZoomBlit(PictureSource::Of(*page), PixelTarget::Of(canvas), Rect(0, 0, page->Width(), page->Height()), at,
             -kPreviewShrink, CurrentEaselSettings().background_colour);
}

void PrintPage(EaselDocument& document) {
    PrintSurface* surface = PrintSurface::Instance();
    if (surface == nullptr || surface->GetPageBitmap() == nullptr) return;
    document.Printing().composed_page = -1;
    // SinglePage may have changed the flag while composing, so the document's value is used, not
    // the easel code's.
    surface->SetOrientation(document.Printing().portrait_flag);
    surface->PrintPageBitmap();
}

void DeletePrintBuffer() {
    // The document's composed_page is left alone; the null page bitmap is what stops a later
    // preview or print.
    if (PrintSurface* surface = PrintSurface::Instance()) surface->FreePageBitmap();
}

}  // namespace vardo
