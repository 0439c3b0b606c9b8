// The ready-made pictures over untrusted bytes: the input is the one file
// of the stamps folder, of a clip-art category and of a class's idea
// folder. Through the manager it is stamped at the corners and the middle
// of a drawing and into a browsing canvas, drawn for browsing at every
// factor, placed, dragged, halved and undone, drawn as an idea, and the
// drawing filled over it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "easel/manager/easel_manager.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/image_pixels.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"

using namespace vardo;

namespace {

constexpr Size kPage(64, 48);

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    static test_support::ScopedPathPrefixes prefixes(nullptr, (root.Path().string() + "/").c_str());
    return root;
}

void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path root = Root().Path();
    WriteInput(root / "clipart" / "stamps" / "s.pic", data, size);
    WriteInput(root / "clipart" / "animals" / "a.pic", data, size);
    WriteInput(root / "clipart" / "ideas" / "cards" / "i.pic", data, size);

    CurrentEaselSettings() = EaselSettings{};
    MemoryBitmap target;
    MemoryBitmap browse;
    EaselDocumentBase::AllocateImage(target, kPage);
    EaselDocumentBase::AllocateImage(browse, Size(30, 20));
    FillImage(target, 0);
    FillImage(browse, 0);
    EaselManager manager;
    manager.OpenNewDocument(255, 254, kPage, 0, 0, 1, Ruling::kNone);
    EaselDocument& drawing = *manager.Document();

    drawing.SelectTool(target, 15);
    manager.LoadStamps();
    for (const Point at : {Point(0, 0), Point(63, 47), Point(32, 24)}) drawing.MouseDown(target, at);
    manager.DrawStamp(0, browse, Point(29, 0));

    drawing.SelectTool(target, 12);
    manager.SetClipArtCache(0, 2);
    for (const int32_t factor : {-4, -2, 1, 2, 4}) {
        manager.DrawClipArt(0, browse, Point(-3, 2), factor);
        manager.DrawClipArt(0, browse, Point(20, 15), factor);
    }
    manager.SelectClipArt(0, drawing, target);
    drawing.MouseDown(target, Point(1, 1));
    drawing.MouseMoved(target, Point(40, 30));
    drawing.MouseUp(target, Point(40, 30));
    manager.ScaleSelection(drawing, target, -2);
    drawing.Undo(target);

    manager.DrawIdea(1, browse, Point(-5, 10));
    drawing.SelectTool(target, 10);
    drawing.MouseDown(target, Point(2, 2));
    CurrentEaselSettings() = EaselSettings{};
    return 0;
}
