#pragma once
// The selection tool as the current tool of a canvas, a patch of pixels to
// select, and scripted steps: each runs an event or an operation and checks
// the rectangle it answers, the tool's state, selection and source area, and
// pixels of the overlay and of the target.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "easel/selection/selection_tool.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/easel/picture_files/picture_fixtures.h"
#include "tests/support/geometry_printers.h"

namespace vardo {

inline void PrintTo(SelectionState state, std::ostream* os) { *os << "state " << static_cast<int32_t>(state); }

namespace test_support {

constexpr uint8_t kBackground = 255;
constexpr uint8_t kForeground = 254;

struct Probe {
    Point at;
    uint8_t colour;
};

struct Step {
    std::string_view what;
    std::function<Rect()> act;
    Rect answer;
    SelectionState state;
    Rect selection;
    Rect source;
    std::vector<Probe> overlay = {};
    std::vector<Probe> shown = {};
};

class SelectionFixture : public CanvasFixture {
protected:
    explicit SelectionFixture(int32_t width = 64, int32_t height = 48) : CanvasFixture(width, height) {
        tools.Use(selection);
    }

    // The patch: colour 3 with a marker in each of two corners and one
    // background pixel.
    static constexpr Rect kPatch{10, 10, 8, 6};
    void PaintPatch() {
        FillImageRect(working, kPatch, 3);
        Paint(Point(10, 10), 40);
        Paint(Point(17, 15), 90);
        Paint(Point(13, 12), kBackground);
        document.Refresh(target);
    }
    void Paint(Point at, uint8_t colour) { FillImageRect(working, Rect(at, Size(1, 1)), colour); }

    Rect Down(Point p) { return document.MouseDown(target, p); }
    Rect Move(Point p) { return document.MouseMoved(target, p); }
    Rect Up(Point p) { return document.MouseUp(target, p); }
    Rect Marquee(Point from, Point to) {
        Down(from);
        Move(to);
        return Up(to);
    }
    // The canvas's undo (the overlay thrown away, then the tool finished),
    // answering what the tool answers.
    Rect Undo() {
        document.DiscardOverlay(target);
        return selection.Finish(Context(), FinishReason::kUndo);
    }

    // The target's pixels in the foreground colour: the marquee's.
    std::vector<Point> Marked() const {
        std::vector<Point> points;
        for (int32_t y = 0; y < target.Height(); ++y) {
            for (int32_t x = 0; x < target.Width(); ++x) {
                if (PixelAt(target, x, y) == kForeground) points.push_back(Point(x, y));
            }
        }
        return points;
    }

    // What the target should show at zoom 1: the working image, the
    // overlay's non-zero pixels over it, and the marquee's edges (both ends
    // included, column 0 never).
    PixelGrid Expected() const {
        PixelGrid shown = GridOf(working);
        const PixelGrid above = GridOf(overlay);
        for (size_t i = 0; i < shown.pixels.size(); ++i) {
            if (above.pixels[i] != 0) shown.pixels[i] = above.pixels[i];
        }
        const Rect s = selection.Selection();
        if (s.IsEmpty()) return shown;
        for (int32_t y = 0; y < shown.height; ++y) {
            for (int32_t x = 1; x < shown.width; ++x) {
                const bool on_row = (y == s.y || y == s.Bottom()) && x >= s.x && x <= s.Right();
                const bool on_column = (x == s.x || x == s.Right()) && y >= s.y && y <= s.Bottom();
                if (on_row || on_column) shown.At(x, y) = kForeground;
            }
        }
        return shown;
    }
    // The target's pixels that differ from `before` outside the rectangle.
    std::vector<Point> ChangedOutside(const PixelGrid& before, const Rect& area) const {
        std::vector<Point> points;
        const PixelGrid after = GridOf(target);
        for (int32_t y = 0; y < after.height; ++y) {
            for (int32_t x = 0; x < after.width; ++x) {
                if (after.At(x, y) != before.At(x, y) && !area.Contains(Point(x, y))) points.push_back(Point(x, y));
            }
        }
        return points;
    }

    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            EXPECT_EQ(step.act(), step.answer);
            EXPECT_EQ(selection.State(), step.state);
            EXPECT_EQ(selection.Selection(), step.selection);
            EXPECT_EQ(selection.SourceArea(), step.source);
            for (const Probe& probe : step.overlay) {
                EXPECT_EQ(PixelAt(overlay, probe.at.x, probe.at.y), probe.colour)
                    << "overlay at " << probe.at.x << "," << probe.at.y;
            }
            for (const Probe& probe : step.shown) {
                EXPECT_EQ(PixelAt(target, probe.at.x, probe.at.y), probe.colour)
                    << "target at " << probe.at.x << "," << probe.at.y;
            }
        }
    }

    SelectionTool selection;
};

// A raw bitmap of the size in one colour.
inline std::unique_ptr<MemoryBitmap> PlainBitmap(Size size, uint8_t colour) {
    auto bitmap = std::make_unique<MemoryBitmap>();
    EaselDocumentBase::AllocateImage(*bitmap, size);
    FillImage(*bitmap, colour);
    return bitmap;
}

inline std::shared_ptr<const Bitmap> PictureOf(const PixelGrid& grid) {
    return BitmapOf(grid, RowStride(grid.width));
}

}  // namespace test_support
}  // namespace vardo
