// Texture image records over untrusted bytes: a record that reads is written,
// read and written again, which must give the same bytes, and made into a
// texture, which is sampled at its corners.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/devices/view3d/texture_image.h"
#include "engine/runtime/io/binary_file.h"
#include "platform/paths.h"
#include "platform/scene/texture.h"
#include "tests/support/temp_root.h"

using namespace vardo;

namespace {

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

bool ReadRecord(const char* path, const uint8_t* data, size_t size, TextureImage& image) {
    const std::filesystem::path file = *platform::Paths().ToHost(path);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    BinaryFile in;
    if (!in.Open(path, BinaryFile::kOpenRead)) return false;
    RecordReader reader(in);
    return image.Read(reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::create_directories(Root().DriveC());
    TextureImage image;
    if (!ReadRecord("C:\\input.rec", data, size, image)) return 0;
    RecordWriter first;
    image.Write(first);
    TextureImage again;
    if (!ReadRecord("C:\\again.rec", first.Data().data(), first.Data().size(), again)) std::abort();
    RecordWriter second;
    again.Write(second);
    if (first.Data() != second.Data()) std::abort();

    const platform::scene::Ref<platform::scene::Texture> texture = platform::scene::Texture::FromIndexed(
        {image.header.width, image.header.height, image.header.bytes_per_line, image.pixels, image.palette,
         image.header.palette_size});
    if (!texture) std::abort();  // a record that reads makes a texture
    for (const float u : {0.0f, 0.999f, -0.5f}) (void)texture->Sample(u, u);
    return 0;
}
