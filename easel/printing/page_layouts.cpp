/*
 * Builds printed pages from a drawing's faces. LayoutOfCode maps the easel code to a layout and an
 * orientation flag, PrintedPageCount derives the number of pages from it, and ComposeLayoutPage
 * runs a short-lived PageComposer. A layout method sets the margins, has NewPage replace the
 * surface's bitmap, then draws through page_, a view of that bitmap. The orientation is read from
 * the document's print state, so it must be stored there before composing. Fitting banner text
 * also writes the chosen font size back to the document.
 */
#include "easel/printing/page_layouts.h"

#include <array>
#include <limits>
#include <string_view>

#include "easel/document/easel_document.h"
#include "easel/printing/banner_text.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/pictures/pixel_views.h"
#include "engine/devices/print/print_surface.h"

namespace vardo {
namespace {

constexpr int32_t kDecorationClass = 7;

// The rows between ruling lines for rulings 0, 1 and 2.
using RulingSpacings = std::array<int32_t, 3>;
constexpr RulingSpacings kSinglePageRuling = {8, 12, 20};
constexpr RulingSpacings kTwoCopiesRuling = {11, 16, 22};
constexpr RulingSpacings kFourCopiesRuling = {14, 20, 30};

// Gaps between copies, and between panels (whose faces stand one pixel further on).
constexpr int32_t kCopyGap = 50;
constexpr int32_t kPanelGap = 30;
// Pages are sized with kPanelGap but panels placed with this, so each panel after the first moves
// one more pixel along: with faces 100 wide, the third of three starts at 262 on a page of 360,
// and its last two columns fall outside.
constexpr int32_t kPanelStep = 31;

// The banner's font is fitted in steps of this, and never below this.
constexpr int32_t kFontStep = 10;
constexpr int32_t kSmallestShrunkFont = 19;
constexpr int32_t kLargestFont = std::numeric_limits<int16_t>::max();

bool IsBannerCode(int32_t easel_code) { return easel_code == 7 || easel_code == 8; }
// The first and last pages carry faces, which leaves 1, 3, 5 or 7 pages of text.
bool IsBannerTextCount(int32_t count) { return count == 3 || count == 5 || count == 7 || count == 9; }

// A face turned by 180 degrees, its top-left corner at `at`.
void CopyTurned(const PixelTarget& page, Point at, const PictureSource& face) {
    const int32_t width = face.info.width;
    const int32_t rows = face.RowsInData();
    Rect area(at, Size(width, face.info.height));
    area.Intersect(page.Bounds());
    for (int32_t y = area.y; y < area.Bottom(); ++y) {
        const int32_t source_row = face.info.height - 1 - (y - at.y);
        // Source rows run backwards, so rows missing from the data come up first; the loop must go
        // on to reach those that exist.
        if (source_row >= rows) continue;
        const uint8_t* from = face.pixels + static_cast<ptrdiff_t>(source_row) * face.info.stride;
        uint8_t* to = page.Row(y);
        // The leftmost page column takes the face's last one: for width 100, offset 0 reads 99 and
        // offset 99 reads 0. Colour 0 is copied like the rest, not treated as transparent.
        for (int32_t x = area.x; x < area.Right(); ++x) to[x] = from[width - 1 - (x - at.x)];
    }
}

class PageComposer {
public:
    // The size of face 0 governs where the other faces go. The document, surface and current face
    // are only borrowed, so they must outlive the composer.
    PageComposer(EaselDocument& document, PrintSurface& surface, const Bitmap& current_face)
        : document_(document),
          surface_(surface),
          current_face_(current_face),
          face_(document.Face(0).Width(), document.Face(0).Height()),
          w_(face_.width),
          h_(face_.height) {}

    void Compose(PageLayout layout, int32_t page) {
        switch (layout) {
            case PageLayout::kNothing: return;
            case PageLayout::kSinglePage: SinglePage(page); return;
            case PageLayout::kPosterTiles2: PosterTiles2(page); return;
            case PageLayout::kPosterTiles3: PosterTiles3(page); return;
            case PageLayout::kTwoCopies: TwoCopies(page); return;
            case PageLayout::kFourCopies: FourCopies(page); return;
            case PageLayout::kCopyGrid: CopyGrid(page); return;
            case PageLayout::kCopyStrip: CopyStrip(page); return;
            case PageLayout::kPairAcross: PairAcross(page); return;
            case PageLayout::kPairStacked: PairStacked(page); return;
            case PageLayout::kFourPanels: FourPanels(page); return;
            case PageLayout::kThreePanels: ThreePanels(page); return;
            case PageLayout::kBanner: Banner(page); return;
        }
    }

private:
    bool Portrait() const { return document_.Printing().portrait_flag == 1; }

    void SetMargins(double left, double top, double right, double bottom) {
        surface_.SetMargin(PrintSurface::kLeftMargin, left);
        surface_.SetMargin(PrintSurface::kTopMargin, top);
        surface_.SetMargin(PrintSurface::kRightMargin, right);
        surface_.SetMargin(PrintSurface::kBottomMargin, bottom);
    }
    // The sides (left and right) and ends (top and bottom) of a portrait
    // page; a landscape page swaps them.
    void SetTurningMargins(double sides, double ends) {
        // With sides 1.62 and ends 1.09, portrait gets 1.62 left and right; landscape gets 1.09
        // there and 1.62 at top and bottom.
        if (Portrait()) {
            SetMargins(sides, ends, sides, ends);
        } else {
            SetMargins(ends, sides, ends, sides);
        }
    }

    // A new page in place of any page, filled when asked. A page that
    // cannot be made leaves nothing to draw on.
    void NewPage(Size size, bool fill) {
        // The old view is dropped before the surface replaces its bitmap, so a failure below
        // cannot leave page_ pointing at the earlier page.
        page_ = PixelTarget();
        if (surface_.CreatePageBitmap(size) != 0) return;
        Bitmap* page = surface_.GetPageBitmap();
        if (page == nullptr) return;
        page_ = PixelTarget::Of(*page);
        if (fill) FillImageRect(*page, page_.Bounds(), CurrentEaselSettings().background_colour);
    }

    // Nothing for a face the drawing does not have.
    void PlaceFace(int32_t face, Point at, bool turned = false) {
        if (face < 0 || face >= document_.FaceCount()) return;
        // The current face comes from the caller's copy, which has the pending work merged in; the
        // document's own version lacks it.
        const PictureSource source =
            PictureSource::Of(face == document_.GetFace() ? current_face_ : document_.Face(face));
        if (turned) {
            CopyTurned(page_, at, source);
        } else {
            CopyRaw(page_, at, source, page_.Bounds());
        }
    }

    void Rule(Rect copy, const RulingSpacings& spacings) {
        const auto ruling = static_cast<int32_t>(document_.GetRuling());
        // A ruling outside the table, negative ones included, means no lines.
        if (ruling < 0 || ruling >= static_cast<int32_t>(spacings.size())) return;
        const int32_t spacing = spacings[static_cast<size_t>(ruling)];
        const uint8_t colour = CurrentEaselSettings().foreground_colour;
        int32_t line = 0;
        // The first line lies one spacing below the copy's top, and none falls on the bottom edge:
        // spacing 8 in a height of 24 gives rows 8 and 16.
        for (int32_t row = spacing; row < copy.height; row += spacing, ++line) {
            const int32_t y = copy.y + row;
            // `continue` still runs the loop's step, so lines off the page are counted and the
            // dashed ones keep their places.
            if (y < 0 || y >= page_.height || page_.IsEmpty()) continue;
            // Every odd line of ruling 2 is dashed: four pixels on, four off.
            const bool dashed = ruling == 2 && line % 2 == 1;
            uint8_t* to = page_.Row(y);
            for (int32_t column = 0; column < copy.width; ++column) {
                const int32_t x = copy.x + column;
                // Columns 0 to 3 are drawn and 4 to 7 left out, counted from the copy's own left
                // edge so that copies look alike.
                if ((dashed && (column & 4) != 0) || x < 0 || x >= page_.width) continue;
                to[x] = colour;
            }
        }
    }

    // One face on its own page: page 0 shows face 0; page 1 is a banner's
    // last page, with face 1, or a decoration's second-page picture.
    void SinglePage(int32_t page) {
        const MemoryBitmap* second = document_.SecondPagePicture();
        Rect copy(Point(), face_);
        // Banner passes 1 here for its last page whatever that page's real number is, so `page`
        // also serves as the face index.
        if (page == 0 || (page == 1 && IsBannerCode(document_.EaselCode()))) {
            SetTurningMargins(1.62, 1.09);
            NewPage(face_, false);
            PlaceFace(page, Point());
        } else if (page == 1 && document_.EaselClass() == kDecorationClass && second != nullptr) {
            // This picture prints upright whichever flag the easel code gave, and PrintPage later
            // takes the orientation from here.
            document_.Printing().portrait_flag = 1;
            SetMargins(0.82, 0.92, 0.82, 0.92);
            copy = Rect(0, 0, second->Width(), second->Height());
            NewPage(copy.Extent(), false);
            CopyRaw(page_, Point(), PictureSource::Of(*second), page_.Bounds());
        } else {
            return;
        }
        // Colour 0 of the art is transparent, so the picture beneath shows through; the ruling
        // comes last and lies over both.
        for (const PlacedPicture& placed : document_.PlacedArt()) {
            CopyKeyed(page_, placed.at, PictureSource::Of(*placed.picture), page_.Bounds(), 0);
        }
        Rule(copy, kSinglePageRuling);
    }

    // Neighbouring tiles share a column or a row of the face.
    void PosterTiles2(int32_t page) {
        if (page < 0 || page > 3) return;
        SetTurningMargins(1.47, 0.78);
        NewPage(Size(w_ / 2, h_ / 2), false);
        // The remainder picks the tile's column and the quotient its row. With w_ 200 a tile is
        // 100 wide: the left one shows columns 0 to 99, and the right one starts at 99.
        PlaceFace(0, Point(page % 2 == 0 ? 0 : 1 - w_ / 2, page / 2 == 0 ? 0 : 1 - h_ / 2));
    }

    // A column and a row of the face fall between neighbouring tiles.
    void PosterTiles3(int32_t page) {
        if (page < 0 || page > 8) return;
        SetTurningMargins(1.64, 1.15);
        NewPage(Size(w_ / 3, h_ / 3), false);
        // With w_ 302 the tiles are 100 wide and start at columns 0, 101 and 202, so columns 100
        // and 201 are the ones left out.
        const std::array<int32_t, 3> x = {0, -(w_ / 3) - 1, -((2 * w_) / 3) - 1};
        const std::array<int32_t, 3> y = {0, -(h_ / 3) - 1, -((2 * h_) / 3) - 1};
        PlaceFace(0, Point(x[static_cast<size_t>(page % 3)], y[static_cast<size_t>(page / 3)]));
    }

    void PlaceRuledCopy(Point at, const RulingSpacings& spacings) {
        PlaceFace(0, at);
        Rule(Rect(at, face_), spacings);
    }

    void TwoCopies(int32_t page) {
        if (page != 0) return;
        SetTurningMargins(0.85, 0.98);
        const Point second = Portrait() ? Point(0, h_ + kCopyGap) : Point(w_ + kCopyGap, 0);
        NewPage(Portrait() ? Size(w_, 2 * h_ + kCopyGap) : Size(2 * w_ + kCopyGap, h_), true);
        PlaceRuledCopy(Point(), kTwoCopiesRuling);
        PlaceRuledCopy(second, kTwoCopiesRuling);
    }

    void FourCopies(int32_t page) {
        if (page != 0) return;
        SetTurningMargins(1.47, 1.11);
        NewPage(Size(2 * w_ + kCopyGap, 2 * h_ + kCopyGap), true);
        for (const Point at : {Point(0, 0), Point(w_ + kCopyGap, 0), Point(0, h_ + kCopyGap),
                               Point(w_ + kCopyGap, h_ + kCopyGap)}) {
            PlaceRuledCopy(at, kFourCopiesRuling);
        }
    }

    void CopyGrid(int32_t page) {
        if (page != 0) return;
        SetTurningMargins(0.78, 0.75);
        const int32_t columns = Portrait() ? 2 : 4;
        const int32_t rows = Portrait() ? 4 : 2;
        // One gap too many is counted in each direction and then taken off, as gaps stand only
        // between copies: four columns of 100 make 4 * 150 - 50 = 550.
        NewPage(Size((w_ + kCopyGap) * columns - kCopyGap, (h_ + kCopyGap) * rows - kCopyGap), true);
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                PlaceFace(0, Point(column * (w_ + kCopyGap), row * (h_ + kCopyGap)));
            }
        }
    }

    void CopyStrip(int32_t page) {
        if (page != 0) return;
        SetTurningMargins(1.91, 0.75);
        const int32_t strip_gaps = 3 * kCopyGap;
        NewPage(Portrait() ? Size(w_, 4 * h_ + strip_gaps) : Size(4 * w_ + strip_gaps, h_), true);
        for (int32_t i = 0; i < 4; ++i) {
            PlaceFace(0, Portrait() ? Point(0, i * (h_ + kCopyGap)) : Point(i * (w_ + kCopyGap), 0));
        }
    }

    // The right face's last column falls outside the page.
    void PairAcross(int32_t page) {
        if (page != 0 && page != 1) return;
        SetMargins(1.16, 0.85, 1.16, 0.85);
        NewPage(Size(2 * w_ + kPanelGap, h_), true);
        // Page 0 pairs faces 0 and 3, page 1 faces 1 and 2, so the two pages together use four
        // faces.
        PlaceFace(page == 0 ? 0 : 1, Point());
        PlaceFace(page == 0 ? 3 : 2, Point(w_ + kPanelStep, 0));
    }

    // The lower face's last row falls outside the page.
    void PairStacked(int32_t page) {
        if (page != 0 && page != 1) return;
        SetMargins(0.85, 1.16, 0.85, 1.16);
        NewPage(Size(w_, 2 * h_ + kPanelGap), true);
        // Only face 3, above face 0 on the first page, is turned; the second page has faces 1 and
        // 2 upright.
        PlaceFace(page == 0 ? 3 : 1, Point(), /*turned=*/page == 0);
        PlaceFace(page == 0 ? 0 : 2, Point(0, h_ + kPanelStep));
    }

    // Folded twice: the top row stands upside down.
    void FourPanels(int32_t page) {
        if (page != 0) return;
        SetMargins(0.75, 0.75, 0.75, 0.75);
        NewPage(Size(2 * w_ + kPanelGap, 2 * h_ + kPanelGap), true);
        PlaceFace(2, Point(0, 0), /*turned=*/true);
        PlaceFace(1, Point(w_ + kPanelStep, 0), /*turned=*/true);
        PlaceFace(3, Point(0, h_ + kPanelStep));
        PlaceFace(0, Point(w_ + kPanelStep, h_ + kPanelStep));
    }

    void ThreePanels(int32_t page) {
        if (page != 0) return;
        SetTurningMargins(0.85, 0.79);
        const int32_t panel_gaps = 2 * kPanelGap;
        NewPage(Portrait() ? Size(w_, 3 * h_ + panel_gaps) : Size(3 * w_ + panel_gaps, h_), true);
        for (int32_t i = 0; i < 3; ++i) {
            PlaceFace(i, Portrait() ? Point(0, i * (h_ + kPanelStep)) : Point(i * (w_ + kPanelStep), 0));
        }
    }

    // The first page shows face 0, the last face 1, and those between the
    // banner's text, a page's width (code 7) or height (code 8) of it each.
    void Banner(int32_t page) {
        const int32_t count = document_.BannerPageCount();
        if (page == 0) {
            SinglePage(0);
        } else if (page > 0 && page == count - 1) {
            SinglePage(1);
        } else if (page > 0 && page < count - 1 && IsBannerTextCount(count)) {
            BannerTextPage(page, count);
        }
    }

    void BannerTextPage(int32_t page, int32_t count) {
        const bool stacked = document_.EaselCode() == 8;
        if (stacked) {
            SetMargins(1.62, 1.09, 1.61, 1.09);
        } else {
            SetMargins(1.09, 1.62, 1.09, 1.62);
        }
        NewPage(face_, true);
        // The text pages laid end to end: a count of 5 with w_ 100 in code 7 gives a strip 300
        // wide and h_ high.
        const Size strip = stacked ? Size(w_, (count - 2) * h_) : Size((count - 2) * w_, h_);

        const BannerAttributes& attributes = document_.GetBannerAttribs();
        const std::string_view text = document_.BannerText().View();
        BannerFont font{attributes.font_name.ToStdString(), attributes.font_size, attributes.underline,
                        attributes.bold, attributes.italic};
        const auto render = [&](Bitmap* target, Point window, bool measure_only) {
            return stacked ? RenderBannerTextStacked(target, window, text, font, attributes.colour, measure_only)
                           : RenderBannerText(target, window, text, font, attributes.colour, measure_only);
        };
        const auto fits = [&](const Rect& image) { return image.width <= strip.width && image.height <= strip.height; };

        // The size grows while the text fits, but no further than its field
        // holds, since a font may stop growing; then it shrinks until the
        // text fits, down to no less than 19.
        Rect image = render(nullptr, Point(), true);
        // Growth stops at the first size that does not fit, and the next loop takes that step
        // back: from 40, where 60 fits and 70 does not, it tries 50, 60 and 70, then returns to
        // 60. An empty image, from an empty text or a font that cannot be opened, passes both
        // loops by and leaves the size as it was.
        while (!image.IsEmpty() && fits(image) && font.size <= kLargestFont - kFontStep) {
            font.size += kFontStep;
            image = render(nullptr, Point(), true);
        }
        // A size of 19 or less is left alone even if the text does not fit.
        while (font.size > kSmallestShrunkFont && !fits(image)) {
            font.size -= kFontStep;
            image = render(nullptr, Point(), true);
        }
        // Stored so that the next text page starts from the fitted size and settles on it again;
        // the pages of a strip need one common size to join up.
        document_.SetBannerAttribs(attributes.font_name, static_cast<int16_t>(font.size), attributes.bold,
                                   attributes.italic, attributes.underline, attributes.colour);

        // The text centred in the strip; the page shows its own part of it.
        Point offset;
        Point part;
        if (stacked) {
            // Text taller than the strip starts at 0 instead of a negative offset, so its
            // beginning is kept and its end is cut.
            offset = Point((w_ - image.width) / 2, image.height < strip.height ? (strip.height - image.height) / 2 : 0);
            part = Point(0, (page - 1) * h_);
        } else {
            offset = Point(image.width < strip.width ? (strip.width - image.width) / 2 : 0, (h_ - image.height) / 2);
            part = Point((page - 1) * w_, 0);
        }
        // The window is where the page's corner lies in the image. An image 192 wide in a strip of
        // 300 has offset 54, so with w_ 100 pages 1, 2 and 3 start at -54, 46 and 146.
        render(surface_.GetPageBitmap(), Point(part.x - offset.x, part.y - offset.y), false);
    }

    EaselDocument& document_;
    PrintSurface& surface_;
    const Bitmap& current_face_;
    // Must stay declared before w_ and h_, which are initialised from it.
    Size face_;
    int32_t w_;
    int32_t h_;
    PixelTarget page_;
};

}  // namespace

// The second value is the orientation flag, 1 for portrait. Codes 17 and 18, for example, share a
// layout and differ only in it.
CodeLayout LayoutOfCode(int32_t easel_code) {
    switch (easel_code) {
        case 1: return {PageLayout::kPairAcross, 0};
        case 2: return {PageLayout::kPairStacked, 1};
        case 3: return {PageLayout::kFourPanels, 1};
        case 4: return {PageLayout::kFourPanels, 0};
        case 5: return {PageLayout::kThreePanels, 0};
        case 6: return {PageLayout::kThreePanels, 1};
        case 7: return {PageLayout::kBanner, 0};
        case 8: return {PageLayout::kBanner, 1};
        case 9: case 15: case 21: case 31: return {PageLayout::kSinglePage, 1};
        case 10: case 16: case 22: case 32: return {PageLayout::kSinglePage, 0};
        case 11: case 23: return {PageLayout::kTwoCopies, 0};
        case 12: case 24: return {PageLayout::kTwoCopies, 1};
        case 13: case 25: return {PageLayout::kFourCopies, 1};
        case 14: case 26: return {PageLayout::kFourCopies, 0};
        case 17: return {PageLayout::kPosterTiles2, 1};
        case 18: return {PageLayout::kPosterTiles2, 0};
        case 19: return {PageLayout::kPosterTiles3, 1};
        case 20: return {PageLayout::kPosterTiles3, 0};
        case 27: return {PageLayout::kCopyGrid, 1};
        case 28: return {PageLayout::kCopyGrid, 0};
        case 29: return {PageLayout::kCopyStrip, 1};
        case 30: return {PageLayout::kCopyStrip, 0};
        default: return {PageLayout::kNothing, 0};
    }
}

int32_t PrintedPageCount(const EaselDocument& document) {
    const int32_t code = document.EaselCode();
    switch (LayoutOfCode(code).layout) {
        case PageLayout::kPairAcross:
        case PageLayout::kPairStacked: return 2;
        case PageLayout::kBanner: return document.BannerPageCount();
        case PageLayout::kPosterTiles2: return 4;
        case PageLayout::kPosterTiles3: return 9;
        default: break;
    }
    // Codes 31 and 32 map to the single-page layout, so their second page is counted from the
    // picture's presence; SinglePage draws it only for class 7.
    if ((code == 31 || code == 32) && document.SecondPagePicture() != nullptr) return 2;
    return 1;
}

void ComposeLayoutPage(EaselDocument& document, PrintSurface& surface, int32_t page, const Bitmap& current_face) {
    PageComposer(document, surface, current_face).Compose(LayoutOfCode(document.EaselCode()).layout, page);
}

}  // namespace vardo
