#pragma once
// Drawings to print, over the print surface on the recording printer: the
// drawing settings' background and foreground in colours of their own, and
// faces each of a colour of its own with a mark in its top-left corner, so
// that a face turned upside down shows. The fixture reads the composed page
// back, and its margins.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "easel/document/easel_codes.h"
#include "easel/document/easel_document.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "engine/devices/print/print_surface.h"
#include "platform/recording_print_backend.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/easel/recording_tool.h"
#include "tests/easel/shapes/shape_golden_fixture.h"
#include "tests/support/frame_png.h"

namespace vardo::test_support {

inline constexpr uint8_t kPageBackground = 200;
inline constexpr uint8_t kPageForeground = 201;
inline constexpr uint8_t kFaceMark = 9;
inline constexpr int32_t kMarkSide = 3;
inline constexpr uint8_t kNewPageWhite = 255;

// Face i's colour.
inline uint8_t FaceColour(int32_t face) { return static_cast<uint8_t>(20 + 10 * face); }

// A face in its colour, its top-left kMarkSide square in the mark's.
inline std::unique_ptr<MemoryBitmap> MarkedFace(Size size, uint8_t colour) {
    auto face = std::make_unique<MemoryBitmap>();
    EaselDocumentBase::AllocateImage(*face, size);
    FillImage(*face, colour);
    FillImageRect(*face, Rect(0, 0, kMarkSide, kMarkSide), kFaceMark);
    return face;
}

// A face whose every pixel tells where it is, for the tiles of a poster.
inline uint8_t PatternAt(int32_t x, int32_t y) { return static_cast<uint8_t>(1 + (x * 7 + y * 13) % 250); }
inline std::unique_ptr<MemoryBitmap> PatternFace(Size size) {
    auto face = std::make_unique<MemoryBitmap>();
    EaselDocumentBase::AllocateImage(*face, size);
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x) face->Pixels()[y * face->Info().stride + x] = PatternAt(x, y);
    }
    return face;
}

class PrintFixture : public ::testing::Test {
protected:
    PrintFixture() {
        CurrentEaselSettings() = EaselSettings{};
        CurrentEaselSettings().background_colour = kPageBackground;
        CurrentEaselSettings().foreground_colour = kPageForeground;
    }
    ~PrintFixture() override { CurrentEaselSettings() = EaselSettings{}; }

    // A drawing of the code with `faces` marked faces of the size.
    std::unique_ptr<EaselDocument> Drawing(int32_t easel_code, Size size, int32_t faces,
                                           Ruling ruling = Ruling::kNone) {
        DrawingContents contents;
        contents.easel_class = EaselClassOf(easel_code);
        contents.easel_code = easel_code;
        contents.ruling = ruling;
        for (int32_t face = 0; face < faces; ++face) contents.faces.push_back(MarkedFace(size, FaceColour(face)));
        return FromContents(std::move(contents));
    }
    std::unique_ptr<EaselDocument> FromContents(DrawingContents contents) {
        return std::make_unique<EaselDocument>(tools, std::move(contents));
    }

    Bitmap* Page() { return surface->GetPageBitmap(); }
    Size PageSize() { return Page() != nullptr ? Size(Page()->Width(), Page()->Height()) : Size(-1, -1); }
    uint8_t PageAt(int32_t x, int32_t y) { return PixelAt(*Page(), x, y); }
    std::array<double, 4> Margins() const { return surface->Margins(); }
    // Margins that no layout sets, to see which it sets.
    void UnsetMargins() {
        for (int side = 0; side < 4; ++side) surface->SetMargin(side, 9.99);
    }

    // The page as a golden picture, in the easel tests' palette.
    IndexedPicture PagePicture() {
        IndexedPicture picture;
        picture.width = Page()->Width();
        picture.height = Page()->Height();
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) picture.indices.push_back(PageAt(x, y));
        }
        picture.palette = EaselTestPalette();
        return picture;
    }

    // Whether the page's rectangle is all of the colour.
    bool AllOf(Rect rect, uint8_t colour) {
        for (int32_t y = rect.y; y < rect.Bottom(); ++y) {
            for (int32_t x = rect.x; x < rect.Right(); ++x) {
                if (PageAt(x, y) != colour) return false;
            }
        }
        return true;
    }
    // A face of the colour copied at `at`, upright (its mark top-left) or
    // turned (its mark bottom-right), `size` of it on the page.
    bool ShowsFace(Point at, Size size, uint8_t colour, bool turned) {
        const Rect mark = turned ? Rect(at.x + size.width - kMarkSide, at.y + size.height - kMarkSide, kMarkSide,
                                        kMarkSide)
                                 : Rect(at, Size(kMarkSide, kMarkSide));
        const Rect body = turned ? Rect(at, Size(size.width - kMarkSide, size.height))
                                 : Rect(at.x + kMarkSide, at.y, size.width - kMarkSide, size.height);
        return AllOf(mark, kFaceMark) && AllOf(body, colour);
    }

    std::vector<std::string> log;
    RecordingTool tool{ToolCode::kSquare, log};
    ToolTable tools{tool};
    platform::RecordingPrintBackend backend;
    std::unique_ptr<PrintSurface> surface = CreatePrinterDevice(backend);
};

}  // namespace vardo::test_support
