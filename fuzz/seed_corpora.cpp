// Writes a small seed corpus for each harness, made with the test builders,
// so that no binary seed files need to be kept:
//
//   fuzz_seed_corpora <folder>     makes <folder>/<harness>/seed-N
//
// Each seed starts with the control bytes its harness takes first.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/easel/drawing_fixtures.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/drawing_file_image.h"
#include "tests/support/easel_index_text.h"
#include "tests/support/field_writer.h"
#include "tests/support/hit_mask_file_builder.h"
#include "tests/support/install_log_builder.h"
#include "tests/support/iso9660_image_builder.h"
#include "tests/support/movie_builder.h"
#include "tests/support/picture_builder.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/record_image.h"
#include "tests/support/sound_builder.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/title_records.h"
#include "tests/support/track_file_image.h"
#include "tests/support/x_file_builder.h"

using namespace vardo;
namespace bc = vardo::bytecode;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

class Corpus {
public:
    Corpus(const fs::path& folder, const char* harness) : folder_(folder / harness) {
        fs::create_directories(folder_);
    }
    void Add(const Bytes& control, const Bytes& data) {
        Bytes seed = control;
        seed.insert(seed.end(), data.begin(), data.end());
        const fs::path file = folder_ / ("seed-" + std::to_string(count_++));
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
    void AddText(const std::string& text) { Add({}, Bytes(text.begin(), text.end())); }

private:
    fs::path folder_;
    int count_ = 0;
};

const bc::Block kScript{
    bc::Assign(bc::Global(2), bc::Sum(bc::Global(1), bc::Float(2))),
    bc::If(bc::Less(bc::Global(1), bc::Float(5)), bc::Block{bc::CallFunction(40, {bc::Float(1)})}),
    bc::While(bc::Bool(0), bc::Block{bc::Nothing()}),
    bc::CallMethod(1, bc::Aid(5), {bc::Str("ab")}),
    bc::ReturnValue(bc::Value(bc::ValueForm::List({bc::ValueForm::Float(1), bc::ValueForm::Str("x")}))),
};

void TypedFields(Corpus corpus) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        FieldWriter fields(order);
        fields.Int16(-2).String("abc").Rect(Rect(1, 2, 3, 4));
        corpus.Add({code, 3, 1, 12, 10}, fields.Bytes());
        corpus.Add({code, 0}, bc::ValueForm::List({bc::ValueForm::Float(1), bc::ValueForm::Str("ab"),
                                                    bc::ValueForm::Time(2), bc::ValueForm::ActorId(3)})
                                  .Encode(order));
    }
}

void TitleDictionary(Corpus corpus) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        FieldWriter header(order);
        BeginTitleHeader(header);
        WriteTitleRecord(header, "Vardo Speedline", 3, 7, 0);
        const std::vector<ContextDeclarationEntry> contexts = {{5, 105, "scr", {}}, {7, 107, "shared", {5}}};
        WriteContextDeclarations(header, contexts);
        WriteActorTableSize(header, 50);
        WriteFunctionTableSize(header, 40);
        WriteGlobalCount(header, 10);
        const std::vector<std::pair<int16_t, int16_t>> screens = {{60, 5}};
        WriteScreenContextPairs(header, screens);
        WriteNamedNumber(header, "laps", "3");
        EndRecords(header);
        corpus.Add({code}, header.Bytes());

        FieldWriter list(order);
        BeginDeclarationList(list);
        WriteLoadContext(list, 5);
        WriteCreateActor(list, 5, 13, 40);
        WriteNameParameter(list, "button");
        WriteHandlerParameter(list, 1, bc::ValueForm::None(), kScript);
        WriteEndOfParameters(list);
        WriteActivateActor(list, 40);
        WriteGlobalValue(list, 2, 5, bc::ValueForm::Float(4));
        WriteFunctionDeclaration(list, 5, 12, kScript);
        WriteContextName(list, 5, "first");
        WriteDestroyActor(list, 40);
        WriteUnloadContext(list, 5);
        EndRecords(list);
        corpus.Add({static_cast<uint8_t>(code | 2)}, list.Bytes());
    }
}

void Script(Corpus corpus) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        corpus.Add({code}, bc::Code(kScript).Encode(order));
        corpus.Add({static_cast<uint8_t>(code | 2)}, bc::Code::LengthPrefixed(kScript).Encode(order));
        corpus.Add({static_cast<uint8_t>(code | 4)},
                   bc::HandlerRecord(1, bc::ValueForm::Float(1), kScript).Encode(order));
    }
}

void StreamFile(Corpus corpus) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        FieldWriter list(order);
        BeginDeclarationList(list);
        WriteLoadContext(list, 5);
        EndRecords(list);
        StreamFileBuilder stream(order);
        stream.Rate(1 << 20).Chunk("DATA", {1, 2, 3}).Chunk("igod", list).Chunk("SKIP", {}).Chunk("DATA", {4});
        corpus.Add({}, stream.Build());
    }
}

void SettingsText(Corpus corpus) {
    corpus.AddText("Zot\nWindowed\n[Zot]\nWindowed=1\n\n; note\n[Vardo Speedline]\r\nINSTALL=C:\\VARDO\r\n");
    corpus.AddText("A\nb\n[A]\nb = two words \n[A]\nb=again\nnot a pair\n[broken\n=empty key\n");
}

void Volumes(Corpus corpus) {
    const Iso9660ImageBuilder image_builder = Iso9660ImageBuilder().Label("VARDO_CD");
    const Bytes image = image_builder.Build();
    const auto descriptor = image.begin() + static_cast<std::ptrdiff_t>(image_builder.PrimaryDescriptorOffset());
    corpus.Add({0}, Bytes(descriptor, descriptor + 2048));
    corpus.Add({1}, Bytes(image.begin() + 16 * 2048, image.end()));
    corpus.AddText(std::string("\x02") +
                   "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
                   "40 36 11:0 / /media/cdrom ro,relatime shared:2 - iso9660 /dev/sr0 ro\n"
                   "41 36 7:3 / /mnt/with\\040space ro - udf /dev/loop3 ro\n");
}

void PersistentValues(Corpus corpus) {
    FieldWriter file(ByteOrder::LittleEndian);
    file.String("fuzz").Int32(2);
    Bytes bytes = file.Bytes();
    for (const bc::ValueForm& value : {bc::ValueForm::Str("best"), bc::ValueForm::Float(12),
                                       bc::ValueForm::Float(1),
                                       bc::ValueForm::List({bc::ValueForm::Str("a"), bc::ValueForm::Bool(1)})}) {
        const Bytes encoded = value.Encode(ByteOrder::LittleEndian);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    corpus.Add({}, bytes);
}


// A picture with stretches of nothing, runs and differing pixels, two
// colours to a 4 x 4 block.
PixelGrid SeedPicture(int32_t width, int32_t height) {
    PixelGrid grid(width, height, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if ((x / 4 + y / 4) % 3 == 0) continue;
            grid.At(x, y) = static_cast<uint8_t>((x + y) % 3 == 0 ? 40 : 41 + (x / 4) % 2);
        }
    }
    return grid;
}

void PictureCodings(Corpus corpus) {
    const PixelGrid grid = SeedPicture(20, 12);
    RunLengthOptions down;
    down.skip_down = true;
    down.skip_code = 3;
    // Control bytes: mode (coding, remap, merge), width, height, stride
    // change, position, opacity, clip count and clips; then the data.
    const struct {
        uint8_t mode;
        Bytes data;
    } pictures[] = {
        {0, EncodeRawRows(grid, 20)},
        {1, EncodeRunLength(grid)},
        {2, EncodeBlocks(grid)},
        {3, EncodeSparseBlocks(grid, 41)},
        {4 | 0x40, EncodeRawRows(grid, 20)},
        {5, EncodeRawRows(grid, 20)},
        {6, EncodeRunLength(grid, down)},
        {1 | 0x40, EncodeRunLength(grid, down)},
    };
    for (const auto& picture : pictures) {
        corpus.Add({picture.mode, 20, 12, 4, 0xFA, 10, 200, 0, 0, 0, 64, 48}, picture.data);
        corpus.Add({picture.mode, 20, 12, 4, 20, 0xFE, 100, 1, 2, 3, 30, 20, 10, 0, 40, 48}, picture.data);
    }
    // Merges (mode bit 0x80; mode % 3 picks a raw, keyed or run-length base):
    // the base, then the overlay, split where a control byte says.
    const Bytes base = EncodeRawRows(grid, 20);
    Bytes merged = base;
    const Bytes overlay = EncodeRunLength(SeedPicture(12, 20), down);
    merged.insert(merged.end(), overlay.begin(), overlay.end());
    corpus.Add({0x81, 20, 12, 4, 4, 4, 200, 0, 0, 0, 64, 48, static_cast<uint8_t>(base.size()), 4, 0xFC}, merged);
    const Bytes stream_base = EncodeRunLength(grid);
    Bytes stream_merged = stream_base;
    stream_merged.insert(stream_merged.end(), overlay.begin(), overlay.end());
    corpus.Add({0x80, 20, 12, 4, 4, 4, 200, 0, 0, 0, 64, 48, static_cast<uint8_t>(stream_base.size()), 0, 0},
               stream_merged);
}

void PictureChunks(Corpus corpus) {
    const PixelGrid grid = SeedPicture(20, 12);
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        // Control bytes: byte order, decompress flag, position, opacity.
        const Bytes control = {code, 1, 4, 0xFC, 200};
        corpus.Add(control, PictureChunkBuilder(order).Picture(0, 20, 12, 20, EncodeRawRows(grid, 20)).Build());
        corpus.Add(control, PictureChunkBuilder(order).Picture(1, 20, 12, 20, EncodeRunLength(grid)).Build());
        corpus.Add(control, PictureChunkBuilder(order).Picture(5, 20, 12, 0, EncodeBlocks(grid)).Padding(2).Build());
        corpus.Add(control, PictureChunkBuilder(order).Picture(6, 20, 12, 0, EncodeSparseBlocks(grid)).Build());
        corpus.Add(control,
                   PictureChunkBuilder(order).Picture(7, 20, 12, 24, EncodeRawRows(grid, 24, 0, false)).Build());
    }
}

// Control bytes: byte order, four cursor ids; then a declaration list.
void CursorDeclarations(Corpus corpus) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        FieldWriter list(order);
        BeginDeclarationList(list);
        WriteCursorRange(list, 1, 6);
        WriteSystemCursor(list, 1, 32512);
        WriteSystemCursor(list, 2, 32649);
        WriteProgramCursor(list, 3, "QP_HANDOPEN_INA");
        WriteProgramCursor(list, 4, "NOCURSOR and more", 8);
        WriteOtherCursor(list, 2, 5);
        WriteDeleteCursor(list, 2);
        WriteCursorRange(list, 0, 3);
        WriteProgramCursor(list, 0, "QP_HANDPOINT_INA");
        EndRecords(list);
        corpus.Add({code, 1, 2, 3, 0}, list.Bytes());
    }
}

// Control bytes: byte order, decompress flag, offsets, opacity; then the chunk body.
void ImageChunks(Corpus corpus) {
    const PixelGrid grid = SeedPicture(20, 12);
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        corpus.Add({code, 0, 3, 2, 200}, PictureChunkBuilder(order).Picture(0, 20, 12, 20, EncodeRawRows(grid, 20)).Build());
        corpus.Add({code, 1, 0, 0, 100}, PictureChunkBuilder(order).Picture(1, 20, 12, 20, EncodeRunLength(grid)).Build());
        corpus.Add({code, 0, 0xFE, 1, 200},
                   PictureChunkBuilder(order).Picture(7, 20, 12, 24, EncodeRawRows(grid, 24, 0, false)).Build());
        corpus.Add({code, 0, 0, 0, 200},
                   PictureChunkBuilder(order).Picture(0, 20, 12, 20, EncodeRawRows(grid, 20)).HeaderLength(900).Build());
    }
}

// A car file of six parts, one with a decal picture; and an ini file with a
// superseded copy.
void TitleRecords(Corpus corpus) {
    test_support::RecordImage car;
    car.U32(0);
    for (int part = 0; part < 6; ++part) {
        car.I32(7).Text("f201all").I32(5);
        for (int component = 0; component < 48; ++component) car.F32(0.3f);
        for (int slot = 0; slot < 6; ++slot) {
            const bool picture = part == 3 && slot == 1;
            car.I16(picture ? 1 : 0);
            if (picture) {
                car.U32(4).U32(0x04030201).Zeros(1024);
                car.I32(2).I32(2).I32(1).I32(1).I32(8).I32(0).I32(2).Zeros(24).I32(256).U32(0);
            }
        }
        for (int stat = 0; stat < 5; ++stat) car.I16(static_cast<int16_t>(stat));
    }
    for (int stat = 0; stat < 5; ++stat) car.I16(static_cast<int16_t>(stat));
    corpus.Add({}, car.Bytes());
    corpus.AddText("[S]\na=1\nb=2\n\n[T\x01\nx=1\n\n[S\x01\na=0\n  key = value \r\n");
    // Awards as the title writes them, and as a hand may leave them: long
    // texts, user numbers that are no slot's plain number, a superseded copy.
    corpus.AddText("[Top10]\n0T=50\n0N=VARDO JOE\n0U=-1\n9T=5\n9N=POPS\n9U=2\n[FAS]\nT=60\nN=Ana\nU=0\n"
                   "[FF]\nT=600\nN=POPS\nU=02\n[LR]\nT=3000\nN=THADD\nU=2x\n[MC]\nC=10\nN=KNOCKS\nU=\n"
                   "[PW]\nN=GRAMMY\nU=-1\n");
    corpus.AddText("[Top10]\n0T=" + std::string(300, '7') + "\n0N=" + std::string(40, 'N') + "\n[FAS\x01\nU=0\n"
                   "[FAS]\nN=" + std::string(30, 'A') + "\nU=x\n");
}

// The small car in text and binary, with 32- and 64-bit floats; a textured
// square; a bitmap and a pixmap of two pixels.
void ModelFiles(Corpus corpus) {
    using namespace vardo::test_support;
    for (const bool doubles : {false, true}) {
        corpus.AddText(XFileText(XSampleCar(), {"0303", doubles, true}));
        corpus.AddText(XFileBinary(XSampleCar(), {"0302", doubles, true}));
    }
    XObject square = XMesh("DF1", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 1, 2, 3}});
    square.Add(XTextureCoords({{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
    square.Add(XMaterialList(1, {0}));
    square.children.back().object->Add(XMaterial("M", {1, 1, 1, 0.5f}, 0, {}, {}, "decal.bmp"));
    corpus.AddText(XFileText({XFrame("F", {std::move(square)})}));

    RecordImage bmp;
    bmp.Text("BM").U32(62).U32(0).U32(54).U32(40).I32(2).I32(-1).I16(1).I16(24).U32(0).U32(8).Zeros(16);
    bmp.U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).Zeros(2);
    corpus.Add({}, bmp.Bytes());
    corpus.AddText(std::string("P6\n# two\n2 1\n255\n") + "\x01\x02\x03\x04\x05\x06");
}

// A record of a 2 x 3 picture, and one with rows wider than the picture.
void TextureImages(Corpus corpus) {
    for (const int32_t bytes_per_line : {2, 3}) {
        test_support::RecordImage record;
        record.U32(static_cast<uint32_t>(3 * bytes_per_line));
        for (int i = 0; i < 3 * bytes_per_line; ++i) record.U8(static_cast<uint8_t>(i));
        for (int i = 0; i < 1024; ++i) record.U8(static_cast<uint8_t>(i * 5));
        record.I32(2).I32(3).I32(1).I32(1).I32(8).I32(0).I32(bytes_per_line).Zeros(24).I32(256).U32(0);
        corpus.Add({}, record.Bytes());
    }
}

}  // namespace

void Adpcm(Corpus corpus) {
    corpus.Add({}, test_support::EncodeAdpcm(test_support::SineWave(440.0, 0.5, 0.05)));
    corpus.Add({}, Bytes(200, 0x77));
}

// Control: order, choices; then the format record; then steps: 0 and a
// length byte (times 37) before a block, 3 start, 4 pause, 5 resume, 7 play on.
void SoundChunks(Corpus corpus) {
    for (const int16_t bits : {int16_t{16}, test_support::kAdpcmBits}) {
        FieldWriter format(ByteOrder::LittleEndian);
        test_support::WriteSoundFormat(format, 2, 22050, 1, bits);
        Bytes data = format.Bytes();
        for (int block = 0; block < 2; ++block) {
            data.insert(data.end(), {0, 60});
            const Bytes samples = test_support::Pcm16Bytes(test_support::SineWave(300.0, 0.3, 0.06),
                                                           ByteOrder::LittleEndian);
            data.insert(data.end(), samples.begin(), samples.begin() + 60 * 37);
        }
        data.push_back(3);
        for (int i = 0; i < 10; ++i) data.push_back(7);
        data.insert(data.end(), {4, 5});
        for (int i = 0; i < 20; ++i) data.push_back(7);
        corpus.Add({0, 2}, data);
    }
}

// Two glyphs of a font, each a 16-bit length and the chunk body, in either
// byte order; and one cut short inside its picture.
void GlyphChunks(Corpus corpus) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        Bytes data;
        for (const int16_t code : {int16_t{'a'}, int16_t{260}}) {
            const Bytes body = GlyphChunkBody(order, code, 1, 8, 7, SeedPicture(6, 10));
            data.push_back(static_cast<uint8_t>(body.size() >> 8));
            data.push_back(static_cast<uint8_t>(body.size()));
            data.insert(data.end(), body.begin(), body.end());
        }
        corpus.Add({static_cast<uint8_t>(order == ByteOrder::BigEndian ? 1 : 0)}, data);
        data.resize(data.size() - 7);
        corpus.Add({static_cast<uint8_t>(order == ByteOrder::BigEndian ? 1 : 0)}, data);
    }
}

// A 100 x 100 box, a font of a few glyphs with one wide and one of width 0,
// an escape, and texts with spaces, line breaks and the escape.
void TextLayouts(Corpus corpus) {
    const Bytes box = {0, 10, 0, 20, 0, 100, 0, 100};
    // Code, width choice, height, spacing, baseline: 'a' 6 wide, 'b' the widest, 'c' 0 wide, ' ' 6 wide.
    const Bytes glyphs = {4, 'a', 51, 14, 1, 10, 'b', 1, 14, 1, 10, 'c', 0, 14, 1, 0, ' ', 51, 14, 1, 10, 1};
    const Bytes other_font = {1, 'a', 19, 14, 0, 10, 0};
    for (const uint8_t alignment : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
        Bytes control = box;
        control.insert(control.end(), {alignment, static_cast<uint8_t>(alignment + 2), 0, 1});
        control.insert(control.end(), glyphs.begin(), glyphs.end());
        control.insert(control.end(), other_font.begin(), other_font.end());
        control.push_back('q');
        const std::string text = "aaaa aaaa\\qaaaa aaaa aaaa\nbbb\rccc aaaaaaaaaaaaaaaaaaaa";
        corpus.Add(control, Bytes(text.begin(), text.end()));
    }
}

// Size (two bytes), box width (two bytes), choices (bit 0 the host's fonts,
// bold, underline, italic), the drawing's offset, then the text.
void WrappedTexts(Corpus corpus) {
    const std::string text = "Hello there, my friend\n\n  leading spaces stay   \nverylongwordthatstandsalone ab\xE9";
    corpus.Add({0, 10, 0, 60, 0, 0, 0}, Bytes(text.begin(), text.end()));
    corpus.Add({0, 10, 0xFF, 0xF0, 6, 3, 250}, Bytes(text.begin(), text.end()));
    corpus.Add({0, 14, 0, 90, 1, 2, 2}, Bytes(text.begin(), text.end()));
    corpus.Add({3, 0xE8, 0, 200, 5, 0, 0}, Bytes(text.begin(), text.begin() + 12));
    corpus.Add({0, 0, 0, 0, 0, 0, 0}, Bytes(text.begin(), text.end()));
}

// Steps of the movie harness: a record for the movie (0) or its frame track
// (2), with its length; time and an idle pass (4); a draw (5); a stop (6)
// or a play (14).
void MovieRecords(Corpus corpus) {
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        Bytes data;
        const auto record = [&data](uint8_t step, const Bytes& body) {
            data.insert(data.end(), {step, static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())});
            data.insert(data.end(), body.begin(), body.end());
        };
        const std::vector<int32_t> sizes = {400, 300, 200};
        record(0, test_support::FrameTableRecord(order, 0.1, sizes));
        const PixelGrid grid = SeedPicture(12, 8);
        record(2, test_support::FrameImageRecord(order, {1, 0, 0, 12, 8, 12, EncodeRawRows(grid, 12)}));
        record(2, test_support::FrameImageRecord(order, {2, 150, 1, 12, 8, 12, EncodeRunLength(grid)}));
        const std::vector<test_support::FrameItemSpec> items = {
            {.start = 0, .end = 200, .x = 3, .y = 2, .z = 1, .image = 1},
            {.layer = 7, .kind = 2, .start = 50, .end = 250, .x = 20, .mask_x = 2, .mask_y = 1, .image = 2, .mask = 2},
            {.kind = 3, .start = 100, .end = 300, .x = 30, .y = 20, .mask_x = 1, .image = 2, .mask = 1, .held = 1}};
        record(2, test_support::FrameItemsRecord(order, items));
        for (int i = 0; i < 3; ++i) record(0, test_support::FrameArrivedRecord(order));
        data.insert(data.end(), {4, 60, 5, 4, 90, 5, 4, 120, 5, 6, 14, 4, 10, 5, 23});
        corpus.Add({static_cast<uint8_t>(order == ByteOrder::BigEndian ? 1 : 0)}, data);
    }
}

// Control bytes: byte order, then decompress (1), a table (2) and its
// size (high nibble); then chunks, each after its length.
void CelChunks(Corpus corpus) {
    const PixelGrid grid = SeedPicture(10, 6);
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        Bytes data;
        int32_t index = 0;
        for (const auto& [type, stride, pixels] :
             {std::tuple{0, 12, EncodeRawRows(grid, 12)}, std::tuple{1, 10, EncodeRunLength(grid)},
              std::tuple{7, 10, EncodeRawRows(grid, 10, 0, false)}}) {
            const Bytes body = test_support::CelChunk(order, index++, Point(index, -index), static_cast<int16_t>(type),
                                                      10, 6, static_cast<int16_t>(stride), pixels);
            data.insert(data.end(), {static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())});
            data.insert(data.end(), body.begin(), body.end());
        }
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        corpus.Add({code, 0x33}, data);
        corpus.Add({code, 0x42}, data);
    }
}

// Control bytes: byte order; decompress (1), left to right (2), the cell
// count (bits 2 to 4), a later cell count of 1 (0x20) and the slot count
// (top bits); the pitch; the length of the records. Then three cell
// records and their chunks, each after its length.
void DiskImageCells(Corpus corpus) {
    const PixelGrid grid = SeedPicture(20, 20);
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        FieldWriter records(order);
        for (int16_t cell = 0; cell < 3; ++cell) records.Int16(cell).Int16(static_cast<int16_t>(100 + cell)).Int32(420);
        const Bytes record_bytes = records.Bytes();
        Bytes data = record_bytes;
        for (const auto& [cell, type, stride, pixels] :
             {std::tuple{0, 0, 20, EncodeRawRows(grid, 20)}, std::tuple{1, 1, 20, EncodeRunLength(grid)},
              std::tuple{2, 7, 24, EncodeRawRows(grid, 24, 0, false)}}) {
            FieldWriter index(order);
            index.Int16(static_cast<int16_t>(cell));
            const Bytes body = PictureChunkBuilder(order)
                                   .Leading(index)
                                   .Picture(static_cast<int16_t>(type), 20, 20, static_cast<int16_t>(stride), pixels)
                                   .Build();
            data.insert(data.end(), {static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())});
            data.insert(data.end(), body.begin(), body.end());
        }
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        const auto length = static_cast<uint8_t>(record_bytes.size());
        corpus.Add({code, 0x8E, 20, length}, data);
        corpus.Add({code, 0x8F, 21, length}, data);
        corpus.Add({code, 0x6C, 20, length}, data);
    }
}

// Control bytes: byte order, camera width and height, picture offset, view
// origin; then the chunk body.
void CameraPictureChunks(Corpus corpus) {
    const PixelGrid grid = SeedPicture(20, 12);
    RunLengthOptions keeping;
    keeping.skip_code = 3;
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const uint8_t code = order == ByteOrder::BigEndian ? 1 : 0;
        corpus.Add({code, 20, 12, 0, 0, 10, 4}, PictureChunkBuilder(order).Picture(1, 20, 12, 20, EncodeRunLength(grid)).Build());
        corpus.Add({code, 12, 8, 3, 0xFE, 0xF0, 2},
                   PictureChunkBuilder(order).Picture(1, 20, 12, 20, EncodeRunLength(grid, keeping)).Build());
        corpus.Add({code, 30, 20, 2, 2, 0, 0}, PictureChunkBuilder(order).Picture(0, 20, 12, 20, EncodeRawRows(grid, 20)).Build());
        corpus.Add({code, 20, 12, 0, 0, 0, 0},
                   PictureChunkBuilder(order).Picture(1, 20, 12, 20, EncodeRunLength(grid)).HeaderLength(900).Build());
    }
}

// Picture files of each form and coding: raw rows with padding, keyed rows,
// the old form, run-length data placed inside a larger picture, and one
// whose codes have no end.
void PictureFiles(Corpus corpus) {
    const PixelGrid grid = SeedPicture(20, 12);
    corpus.Add({}, RawPictureFile(grid, 24));
    corpus.Add({}, RawPictureFile(grid, 20, 7));
    corpus.Add({}, PictureFileBuilder().OldRecord(20, 20, 12, 0).Data(EncodeRawRows(grid, 20)).Build());
    PictureWords placed = PictureWords::Plain(20, 12, 20, 1);
    placed.full_width = 33;
    placed.full_height = 20;
    placed.x = 5;
    placed.y = 2;
    corpus.Add({}, PictureFileBuilder().Record(placed).Data(EncodeRunLength(grid)).Build());
    Bytes endless = EncodeRunLength(grid);
    endless.resize(endless.size() - 2);
    corpus.Add({}, PictureFileBuilder().Record(PictureWords::Plain(20, 12, 20, 1)).Data(endless).Build());
}

// Clip art, stamps and ideas: a raw picture with zero and 254 pixels, a
// stamp 30 wide whose padding is drawn, a run-length picture placed inside
// a larger one, and a picture larger than the drawing.
void ArtPictures(Corpus corpus) {
    PixelGrid grid = SeedPicture(20, 12);
    grid.At(0, 0) = 0;
    grid.At(3, 4) = 254;
    corpus.Add({}, RawPictureFile(grid, 20));
    corpus.Add({}, PictureFileBuilder()
                       .Record(PictureWords::Plain(30, 3, 32, 0))
                       .Data(EncodeRawRows(PixelGrid(30, 3, 254), 32, 9))
                       .Build());
    PictureWords placed = PictureWords::Plain(20, 12, 20, 1);
    placed.full_width = 33;
    placed.full_height = 20;
    placed.x = 5;
    placed.y = 2;
    corpus.Add({}, PictureFileBuilder().Record(placed).Data(EncodeRunLength(grid)).Build());
    corpus.Add({}, RawPictureFile(SeedPicture(90, 70), 92));
}

// Runs of image records as a drawing holds them: run-length records (one
// placed inside a larger picture) and raw ones, in turn.
void ImageRecords(Corpus corpus) {
    const PixelGrid grid = SeedPicture(20, 12);
    PictureWords placed = PictureWords::Plain(20, 12, 20, 1);
    placed.full_width = 30;
    placed.full_height = 16;
    placed.x = 3;
    placed.y = 4;
    Bytes run = RunLengthImageRecord(PictureWords::Plain(20, 12, 20, 1), EncodeRunLength(grid));
    const Bytes raw = PictureFileBuilder().Record(PictureWords::Plain(20, 12, 20, 0)).Data(EncodeRawRows(grid, 20)).Build();
    const Bytes inside = RunLengthImageRecord(placed, EncodeRunLength(grid));
    run.insert(run.end(), raw.begin(), raw.end());
    run.insert(run.end(), inside.begin(), inside.end());
    corpus.Add({}, run);
    corpus.Add({}, PictureFileBuilder().OldRecord(20, 20, 12, 7).Data(EncodeRawRows(grid, 20)).Build());
}

// Registered command lines: plain, quoted, grouped inside a word, and a
// quote left open.
void CommandLineWords(Corpus corpus) {
    corpus.AddText("/usr/games/vardo --from-setup");
    corpus.AddText("\"C:\\My Programs\\Vardo Speedline\\setup\" \"an argument\" x");
    corpus.AddText("a\"b c\"d \t \"\" e");
    corpus.AddText("/bin/prog \"open to the end");
}

// NAMES as the sign-in writes it, with LF-only lines and an empty one, a
// line longer than a name with a zero byte in it, and more than ten lines.
void NamesFiles(Corpus corpus) {
    corpus.AddText("Ana\r\n\r\nBo\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    corpus.AddText("Ana\n\nCy");
    corpus.Add({}, Bytes(150, 'x'));
    corpus.Add({}, {'A', 'n', 0, 'a', '\r', '\n', 'B', 'o'});
    corpus.AddText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n");
}

// Install logs over the harness's install, whose files each hold one byte
// changed at second 1,000,000,000: the install's own records, each name by
// its stamp; records reaching outside through "..", an absolute path and
// the link; mangled records; another header.
void InstallLogs(Corpus corpus) {
    using test_support::InstallLogBuilder;
    constexpr int64_t kStamp = 1'000'000'000'000'000'000;
    InstallLogBuilder own;
    own.Parents(2).Folder(".").Folder("Models").Folder("Models/SUB");
    for (const char* file : {"Models/A.DAT", "Models/SUB/B.DAT", "Uninstall_Vardo_Speedline"}) own.File(1, kStamp, file);
    corpus.AddText(own.Text());
    InstallLogBuilder hostile;
    hostile.Parents(64).File(1, kStamp, "../../../outside/victim").File(1, kStamp, "/etc/passwd");
    hostile.File(1, kStamp, "LINK/victim").Folder("LINK/empty").Folder("LINK").Folder("../../../outside/empty");
    corpus.AddText(hostile.Text());
    InstallLogBuilder mangled;
    mangled.Line("F 1").Line("F x 1 a").Line("F -1 0 b").Line("D ").Line("D a//b").Line("P -3").Line("Q").Line("F 1 1 ");
    corpus.AddText(mangled.Text());
    corpus.AddText(InstallLogBuilder("Vardo Speedline install log 2").Folder(".").Text());
    corpus.AddText(std::string(InstallLogBuilder::kHeader));
}

// A small closed loop with landmarks and obstacles, whole, cut inside its
// cells and without its end byte; a figure eight through a crossing; the
// most obstacles a track holds.
void TrackFiles(Corpus corpus) {
    using test_support::TrackFileImage;
    TrackFileImage loop;
    loop.Name("Loop").Terrain(1).Piece(9, 2, 0).Piece(16, 4, 1).Piece(23, 2, 1).Path({0, 4, 4, 1, 4, 4, 0});
    for (int i = 0; i < 16; ++i) loop.Landmark(static_cast<size_t>(40 + i), 8 + i / 4);
    loop.Obstacle(120, 100, 100, 80, 0).Obstacle(300, 250, 280, 230, 7);
    corpus.Add({}, loop.Bytes());
    corpus.AddText(loop.CutAt(300));
    corpus.Add({}, TrackFileImage(loop).WithoutEndByte().Bytes());

    TrackFileImage eight;
    eight.Name("Eight").Terrain(3).Piece(9, 4, 0).Piece(17, 0, 1).Piece(25, 2, 1).Piece(18, 2, 0).Piece(10, 2, 3);
    eight.Piece(24, 4, 1).Piece(31, 2, 1).Piece(23, 4, 0).Path({0, 4, 1, 6, 5, 5, 5, 7, 1, 4, 1, 4, 0});
    corpus.Add({}, eight.Bytes());

    TrackFileImage full = TrackFileImage().Path({0, 4});
    for (int16_t kind = 0; kind < 8; ++kind) {
        for (int n = 0; n < 75; ++n) full.Obstacle(40 + n * 6, 30 + kind * 40, 31 + n * 6, 16 + kind * 40, kind);
    }
    corpus.Add({}, full.Bytes());
}

// The race's tracks: a loop with obstacles on each terrain, a track whose
// path ends in unused entries, and a few the reader refuses.
void RaceTracks(Corpus corpus) {
    using test_support::TrackFileImage;
    for (int32_t terrain = 0; terrain < 4; ++terrain) {
        TrackFileImage loop;
        loop.Name("Loop").Terrain(terrain).Path({0, 1, 4, 5, 2, 3, 6, 7, 8, 0});
        for (int16_t kind = 0; kind < 8; ++kind) loop.Obstacle(100 + kind * 20, 90, 80 + kind * 20, 70, kind);
        corpus.Add({}, loop.Bytes());
    }
    TrackFileImage gap = TrackFileImage().Path({0, 1, 1, 1, 0});
    gap.PathEntry(6, 1);
    corpus.Add({}, gap.Bytes());
    corpus.Add({}, TrackFileImage().Path({0, 0}).Obstacle(100, 90, 80, 70, 8).Bytes());
    corpus.AddText(TrackFileImage().Path({0, 1, 0}).Obstacle(100, 90, 80, 70, 1).CutAt(1410));
}

// Drawing files: the sample of every field, one with no optional lists, one
// cut inside its faces, and a few damaged ones.
void DrawingFiles(Corpus corpus) {
    const test_support::DrawingFileImage sample = test_support::SampleDrawingFile();
    corpus.Add({}, sample.Bytes());
    test_support::DrawingFileImage plain;
    plain.faces = {test_support::RawImageRecord(PixelGrid(6, 3, 255))};
    corpus.Add({}, plain.Bytes());
    Bytes cut = sample.Bytes();
    cut.resize(cut.size() / 2);
    corpus.Add({}, cut);
    for (const test_support::DamagedDrawing& damaged : test_support::DamagedDrawings()) {
        if (damaged.bytes.size() < 4096) corpus.Add({}, damaged.bytes);
    }
}

// The easel's indexes, each after the byte that picks its reader: as the
// easel writes them, hand-made with other line ends, blank lines and
// indents, and damaged by an overlong line or an entry cut short.
void EaselIndexes(Corpus corpus) {
    const test_support::IndexLines hand_made{"\n", " \t", 1};
    const std::vector<test_support::IndexPair> users = {{"Ann", "usr00000"}, {"Bo Peep", "usr00001"}};
    const std::vector<test_support::IndexedDrawing> drawings = {{1, 5, "My card", "00000000.esl"},
                                                                 {0, 0, "Sky", "00000001.esl"}};
    const std::vector<test_support::IndexPair> entries = {{"Birthday", "bday.esl"}, {"Thanks", "thanks.esl"}};
    const auto add = [&](uint8_t kind, const std::string& text) { corpus.Add({kind}, Bytes(text.begin(), text.end())); };
    add(0, test_support::UsersIdxText(2, users));
    add(0, test_support::UsersIdxText(2, users, hand_made));
    add(0, test_support::UsersIdxText(2, {{std::string(100, 'x'), "usr00000"}}));
    add(0, "3\r\n\rAnn\r\n\r");
    add(1, test_support::UserIdxText(2, drawings));
    add(1, test_support::UserIdxText(2, drawings, hand_made));
    add(1, "2\r\n\r1 ,5\r\n\ra\r\n\rb\r\n\r");
    add(2, test_support::QuickStartIdxText(entries));
    add(2, test_support::QuickStartIdxText(entries, hand_made));
    add(2, "Up\r\n..\\x.esl\r\nAlone");
}

// Masks with line feeds, returns and end-of-file bytes in their fields and
// words, one cut inside its words, one with too many words a row, and one
// of no width.
void HitMaskFiles(Corpus corpus) {
    using test_support::HitMaskFileBuilder;
    const HitMaskFileBuilder car =
        HitMaskFileBuilder().Header(10, 20, 3, 40, 2, 1).Words({0x0A0D0A1A, 0x80000000, 0x0000000A, 0x0D000000, 0, 1});
    corpus.Add({}, car.Build());
    corpus.Add({}, car.BuildCut(30));
    corpus.Add({}, HitMaskFileBuilder().Header(0, 0, 1, 33, 3, 0).Words({1, 2, 3}).Build());
    corpus.Add({}, HitMaskFileBuilder().Header(-5, 7, 2, 0, 0, 0).Build());
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seed_corpora <folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    TypedFields(Corpus(folder, "typed_fields_fuzz"));
    TitleDictionary(Corpus(folder, "title_dictionary_fuzz"));
    Script(Corpus(folder, "script_fuzz"));
    StreamFile(Corpus(folder, "stream_file_fuzz"));
    SettingsText(Corpus(folder, "settings_text_fuzz"));
    Volumes(Corpus(folder, "volumes_fuzz"));
    PersistentValues(Corpus(folder, "persistent_values_fuzz"));
    Adpcm(Corpus(folder, "adpcm_fuzz"));
    SoundChunks(Corpus(folder, "sound_chunks_fuzz"));
    PictureCodings(Corpus(folder, "picture_codings_fuzz"));
    PictureChunks(Corpus(folder, "picture_chunk_fuzz"));
    TitleRecords(Corpus(folder, "title_records_fuzz"));
    CursorDeclarations(Corpus(folder, "cursor_declarations_fuzz"));
    ImageChunks(Corpus(folder, "image_chunks_fuzz"));
    ModelFiles(Corpus(folder, "model_files_fuzz"));
    TextureImages(Corpus(folder, "texture_image_fuzz"));
    GlyphChunks(Corpus(folder, "glyph_chunks_fuzz"));
    TextLayouts(Corpus(folder, "text_layout_fuzz"));
    WrappedTexts(Corpus(folder, "wrapped_text_fuzz"));
    MovieRecords(Corpus(folder, "movie_records_fuzz"));
    CelChunks(Corpus(folder, "cel_chunks_fuzz"));
    DiskImageCells(Corpus(folder, "disk_image_cells_fuzz"));
    CameraPictureChunks(Corpus(folder, "camera_picture_chunks_fuzz"));
    PictureFiles(Corpus(folder, "picture_files_fuzz"));
    ImageRecords(Corpus(folder, "image_records_fuzz"));
    CommandLineWords(Corpus(folder, "command_line_words_fuzz"));
    TrackFiles(Corpus(folder, "track_file_fuzz"));
    NamesFiles(Corpus(folder, "names_file_fuzz"));
    DrawingFiles(Corpus(folder, "drawing_file_fuzz"));
    EaselIndexes(Corpus(folder, "easel_indexes_fuzz"));
    ArtPictures(Corpus(folder, "art_pictures_fuzz"));
    HitMaskFiles(Corpus(folder, "hit_mask_file_fuzz"));
    InstallLogs(Corpus(folder, "install_log_fuzz"));
    RaceTracks(Corpus(folder, "race_track_fuzz"));
    return 0;
}
