#pragma once
// How each easel code lays a drawing out on paper: the layout, whether its
// pages print in portrait, and how many pages it prints; and the layouts
// themselves, each of which sets the print surface's margins, makes its
// page and draws into it.
//
// Faces are copied opaquely at their top-left corner and clipped to the
// page; a turned face is turned by 180 degrees in the same place; a page
// that is filled is filled with the drawing settings' background colour,
// and ruling lines are drawn in the foreground colour. A face the drawing
// does not have is left out, so its place keeps what was there.

#include <cstdint>

namespace vardo {

class Bitmap;
class EaselDocument;
class PrintSurface;

enum class PageLayout {
    kNothing,
    kSinglePage,
    kPosterTiles2,
    kPosterTiles3,
    kTwoCopies,
    kFourCopies,
    kCopyGrid,
    kCopyStrip,
    kPairAcross,
    kPairStacked,
    kFourPanels,
    kThreePanels,
    kBanner,
};

struct CodeLayout {
    PageLayout layout = PageLayout::kNothing;
    int32_t portrait_flag = 0;  // 1 portrait, 0 landscape
};

// Codes 0 and 33, and any code outside 0..33, lay out nothing.
CodeLayout LayoutOfCode(int32_t easel_code);

// The pages the drawing prints.
int32_t PrintedPageCount(const EaselDocument& document);

// Composes the page of the drawing's layout into the surface's page, with
// the document's portrait flag as it stands (the second page of a
// decoration turns it to portrait), and `current_face` (of the faces' size)
// in place of the current face. A page the layout does not have composes
// nothing, and the surface keeps any page it had.
void ComposeLayoutPage(EaselDocument& document, PrintSurface& surface, int32_t page, const Bitmap& current_face);

}  // namespace vardo
