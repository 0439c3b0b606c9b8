#pragma once
// Drawing files for the easel's tests, made by the drawing-file builder:
// a valid drawing of every field (a card of code 5 with a run-length face
// and a raw one, a kept image, a placed picture and a second page), and a
// table of damaged ones, each of which a reader must refuse whole.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/drawing_file_image.h"
#include "tests/support/picture_builder.h"
#include "tests/support/picture_file_builder.h"

namespace vardo::test_support {

inline constexpr int32_t kSampleWidth = 32;
inline constexpr int32_t kSampleHeight = 24;

// Bands of four colours, 255 among them: run-length coded.
inline PixelGrid BandedFace() {
    PixelGrid grid(kSampleWidth, kSampleHeight);
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) grid.At(x, y) = static_cast<uint8_t>(y < 6 ? 255 : 10 + y / 6);
    }
    return grid;
}

// Every pixel differs from the next, 255 among them: runs would take more
// bytes than the rows, so it is stored raw.
inline PixelGrid SpeckledFace() {
    PixelGrid grid(kSampleWidth, kSampleHeight);
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) grid.At(x, y) = static_cast<uint8_t>((x + y) % 2 == 0 ? 255 : 1 + x);
    }
    return grid;
}

inline DrawingFileImage SampleDrawingFile() {
    DrawingFileImage drawing;
    drawing.easel_class = 1;
    drawing.easel_code = 5;
    drawing.ruling = 1;
    drawing.banner_text = "Happy day";
    drawing.font_name = "Serif";
    drawing.font_size = 20;
    drawing.bold = 0;
    drawing.italic = 1;
    drawing.text_colour = 17;
    drawing.banner_page_count = 2;
    drawing.faces = {RunLengthImageRecordOf(BandedFace()), RawImageRecord(SpeckledFace())};
    drawing.kept_images = {RawImageRecord(PixelGrid::FromRows({{1, 2, 3}, {4, 5, 6}}))};
    drawing.placed_art = {{RunLengthImageRecordOf(PixelGrid(5, 4, 9)), 7, 3}};
    drawing.second_page_flag = 1;
    drawing.second_page = RawImageRecord(PixelGrid(6, 2, 40));
    return drawing;
}

struct DamagedDrawing {
    std::string what;
    std::vector<uint8_t> bytes;
};

inline std::vector<DamagedDrawing> DamagedDrawings() {
    std::vector<DamagedDrawing> damaged;
    const auto record = [](uint16_t width, uint16_t height, uint16_t stride, uint16_t type, std::vector<uint8_t> data) {
        return PictureFileBuilder().Record(PictureWords::Plain(width, height, stride, type)).Data(data).Build();
    };
    const auto add = [&](std::string what, auto&& damage) {
        DrawingFileImage drawing = SampleDrawingFile();
        damage(drawing);
        damaged.push_back({std::move(what), drawing.Bytes()});
    };
    add("face count 0", [](DrawingFileImage& d) {
        d.face_count = 0;
        d.faces.clear();
    });
    add("a face count with its top bit set", [](DrawingFileImage& d) { d.face_count = 0x8001; });
    add("two face sizes", [](DrawingFileImage& d) { d.faces[1] = RawImageRecord(PixelGrid(kSampleWidth, 20, 3)); });
    add("a run-length face of another full size", [](DrawingFileImage& d) {
        PictureWords words = PictureWords::Plain(kSampleWidth, kSampleHeight, kSampleWidth, 1);
        words.full_width = kSampleWidth + 8;
        d.faces[0] = RunLengthImageRecord(words, EncodeRunLength(BandedFace()));
    });
    add("a count past the data", [](DrawingFileImage& d) { d.kept_count = 1000; });
    add("more placed pictures than the file holds", [](DrawingFileImage& d) { d.placed_count = 2; });
    add("codes past their count", [](DrawingFileImage& d) {
        // Two bytes short: the end of the codes is read as the next count.
        std::vector<uint8_t> codes = EncodeRunLength(BandedFace());
        d.faces[0] = PictureFileBuilder()
                         .Record(PictureWords::Plain(kSampleWidth, kSampleHeight, kSampleWidth, 1))
                         .Count(static_cast<uint32_t>(codes.size() - 2))
                         .Data(codes)
                         .Build();
    });
    add("a code count past the file", [](DrawingFileImage& d) {
        d.faces[0] = PictureFileBuilder()
                         .Record(PictureWords::Plain(kSampleWidth, kSampleHeight, kSampleWidth, 1))
                         .Count(0xFFFFFFF0u)
                         .Build();
        d.faces.pop_back();
        d.face_count = 1;
    });
    add("width 5000", [&](DrawingFileImage& d) {
        d.kept_images = {record(5000, 1, 5000, 0, std::vector<uint8_t>(5000))};
    });
    add("raw rows of another stride", [&](DrawingFileImage& d) {
        // Rows of 3 bytes where a reader takes 4: the pixels would slide.
        d.kept_images = {record(3, 2, 3, 0, {1, 2, 3, 0, 4, 5, 6, 0})};
    });
    add("a face of keyed rows", [](DrawingFileImage& d) {
        d.faces[1] = RawPictureFile(SpeckledFace(), kSampleWidth, 7);
    });
    add("a kept image of blocks", [&](DrawingFileImage& d) {
        d.kept_images = {record(4, 4, 4, 5, std::vector<uint8_t>(16))};
    });
    add("faces past the drawing's bytes", [](DrawingFileImage& d) {
        // A few bytes each, each decoded into 4096 x 4096 pixels.
        PictureWords words = PictureWords::Plain(1, 1, 4, 1);
        words.full_width = 4096;
        words.full_height = 4096;
        const std::vector<uint8_t> huge = RunLengthImageRecord(words, RunLengthWriter().Run(1, 3).End().Bytes());
        d.faces = {huge, huge, huge};
    });
    add("a second page that is not there", [](DrawingFileImage& d) { d.second_page.clear(); });
    return damaged;
}

}  // namespace vardo::test_support
