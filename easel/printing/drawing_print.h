#pragma once
// A drawing on paper, in three steps: a page of the drawing's layout is
// composed into the print surface's page, shown shrunk on a canvas any
// number of times, then printed (which frees the page and forgets it) or
// thrown away. Composing again replaces the page. Without a print surface
// nothing is composed, shown or printed.

#include <cstdint>

#include "engine/devices/pictures/bitmap.h"

namespace vardo {

class EaselDocument;

// The pages the drawing prints: 2 for the pairs, the banner's page count,
// 4 and 9 for the posters, 2 for a decoration with a second page, else 1.
int32_t NumPrintedPages(const EaselDocument& document);

// Notes the page and its orientation and composes it (page_layouts.h), the
// current face with what is pending merged in, so that it is printed. The
// drawing keeps its pending work, so that the tool at work (a text being
// typed, a floating selection) and undo go on as before.
void ComposePrintPage(EaselDocument& document, int32_t page);

// The composed page shrunk by 4 (each 4 x 4 block its majority colour, the
// background colour not counted), centred on the canvas, over what the
// canvas shows. Nothing while no page is composed or the page is gone.
void PreviewPrintPage(const EaselDocument& document, Bitmap& canvas);

// Prints the page in the orientation of its layout and frees it; the
// drawing then has no composed page. Nothing without a page.
void PrintPage(EaselDocument& document);

// Frees the page without printing it.
void DeletePrintBuffer();

}  // namespace vardo
