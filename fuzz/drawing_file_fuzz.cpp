// Drawing files over untrusted bytes: the input is read as a drawing file,
// which is taken whole or refused. A drawing taken is a document of faces
// of one size; its file written again must read back, at the faces' size,
// with the same faces, pictures and points (255 may come back as 254 where
// an image is stored run-length coded).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "easel/drawing_file/drawing_file.h"
#include "easel/manager/easel_manager.h"
#include "platform/paths.h"
#include "tests/support/temp_root.h"

using namespace vardo;

namespace {

constexpr const char* kInput = "C:\\fuzz\\input.esl";
constexpr const char* kAgain = "C:\\fuzz\\again.esl";

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

void WriteHost(const char* path, const uint8_t* data, size_t size) {
    const std::filesystem::path file = *platform::Paths().ToHost(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The same pixels, or 254 where 255 was.
void CheckSamePicture(const Bitmap& was, const Bitmap& is) {
    if (was.Width() != is.Width() || was.Height() != is.Height()) std::abort();
    for (int32_t y = 0; y < was.Height(); ++y) {
        for (int32_t x = 0; x < was.Width(); ++x) {
            const uint8_t a = was.Pixels()[y * was.Info().stride + x];
            const uint8_t b = is.Pixels()[y * is.Info().stride + x];
            if (a != b && !(a == 255 && b == 254)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    WriteHost(kInput, data, size);
    std::optional<DrawingContents> contents = ReadDrawingFile(kInput);
    if (!contents) return 0;
    if (contents->faces.empty()) std::abort();
    const Size page(contents->faces[0]->Width(), contents->faces[0]->Height());
    for (const auto& face : contents->faces) {
        if (Size(face->Width(), face->Height()) != page || face->Type() != BitmapType::kRaw) std::abort();
    }

    EaselManager tools;
    EaselDocument drawing(tools, std::move(*contents));
    if (drawing.PageSize() != page || drawing.OverlayImage()->Width() != page.width) std::abort();
    // Whatever was read can be written.
    const std::optional<std::vector<uint8_t>> again = DrawingFileBytes(drawing);
    if (!again) std::abort();
    WriteHost(kAgain, again->data(), again->size());
    const std::optional<DrawingContents> back = ReadDrawingFile(kAgain, page);
    if (!back || back->easel_code != drawing.EaselCode() || back->faces.size() != static_cast<size_t>(drawing.FaceCount()) ||
        back->kept_images.size() != drawing.KeptImages().size() ||
        back->placed_art.size() != drawing.PlacedArt().size() ||
        (back->second_page == nullptr) != (drawing.SecondPagePicture() == nullptr)) {
        std::abort();
    }
    for (int32_t face = 0; face < drawing.FaceCount(); ++face) CheckSamePicture(drawing.Face(face), *back->faces[face]);
    for (size_t i = 0; i < back->kept_images.size(); ++i) CheckSamePicture(*drawing.KeptImages()[i], *back->kept_images[i]);
    for (size_t i = 0; i < back->placed_art.size(); ++i) {
        CheckSamePicture(*drawing.PlacedArt()[i].picture, *back->placed_art[i].picture);
        if (back->placed_art[i].at != drawing.PlacedArt()[i].at) std::abort();
    }
    if (back->second_page != nullptr) CheckSamePicture(*drawing.SecondPagePicture(), *back->second_page);
    return 0;
}
