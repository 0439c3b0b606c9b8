// Car files: the byte image a car writes, what a read refuses, and the
// loading of a car's parts into a viewer.

#include "title/records/car.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/fake_car_viewer.h"
#include "tests/support/record_image.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::RecordImage;
using test_support::TempRoot;

// Describes one sample car twice, as a Car in memory (SampleCar) and as the bytes of its file
// (CarImage), with both taking their values from the same small functions. The file tests write
// one form and compare it with the other, then feed in images with a single field spoilt or the
// end cut off. The mesh tests need no car files: a fake viewer is told which models load and which
// meshes exist, and it notes the paths tried, the colourings and the decal wrappings in order.
constexpr const char* kCarPath = "C:\\cars\\one.car";
// Listed by part number. Part 2 has no name and index -1, which is how a part without a model is
// stored.
const char* const kNames[] = {"e101all", "b201all", "", "f201all", "tb201all", "tf201all"};
constexpr int32_t kIndices[] = {0, 27, -1, 5, 62, 47};

// What goes into one decal picture, written out by hand below.
struct DecalSpec {
    // The count covers the pixel bytes: 3 lines of 2 bytes are 6. DecalImage writes six pixels and
    // a full palette whatever the spec says, so changing a field here makes the header disagree
    // with the data.
    uint32_t count_field = 6;
    int32_t width = 2;
    int32_t height = 3;
    int32_t bytes_per_line = 2;
    int32_t depth = 8;
    int32_t palette_size = 256;
};

// What goes into one part record.
struct PartSpec {
    std::string name;
    std::optional<int32_t> length_field;  // when it is not the name's length
    int32_t index = -1;
    std::optional<DecalSpec> decals[CarPart::kDecalCount];
};

// The byte image and the sample car both call this, so their floats agree exactly. Part 1, triple
// 2, component 1 gives about 0.36.
float Component(int part, int triple, int component) { return 0.01f * part + 0.05f * triple + 0.25f * component; }
// Part 0 runs from -3 to 1, so negative values go through the file as well.
int16_t PartStat(int part, int stat) { return static_cast<int16_t>(10 * part + stat - 3); }
constexpr int16_t kCarStats[] = {126, -1, 90, 45, 7};
// Four different bytes, so a value stored in the wrong byte order would show.
constexpr uint32_t kCarValue = 0x01020304;

std::vector<uint8_t> DecalPixels() { return {1, 2, 3, 4, 5, 6}; }
// The pattern repeats after 251 bytes and not 256, so it does not line up with blocks of 256: byte
// 256 is 5, not 0.
uint8_t PaletteByte(size_t i) { return static_cast<uint8_t>(i % 251); }

RecordImage DecalImage(const DecalSpec& spec) {
    RecordImage image;
    image.U32(spec.count_field);
    for (const uint8_t pixel : DecalPixels()) image.U8(pixel);
    // 256 palette entries of 4 bytes each, written in full even when palette_size says otherwise.
    for (size_t i = 0; i < 1024; ++i) image.U8(PaletteByte(i));
    image.I32(spec.width).I32(spec.height).I32(1).I32(1).I32(spec.depth).I32(0).I32(spec.bytes_per_line);
    // The address fields are zero in the file and have no counterpart in the header that
    // SampleDecal fills.
    image.U32(0).U32(0);                                        // two buffer addresses
    image.U32(0xFF).U32(0xFF00).U32(0xFF0000).U32(0xFF000000);  // masks
    image.I32(spec.palette_size).U32(0);                        // and the palette's address
    return image;
}

RecordImage PartImage(int part, const PartSpec& spec) {
    RecordImage image;
    // A length_field that is set replaces the true length, while the name's own characters still
    // follow.
    image.I32(spec.length_field.value_or(static_cast<int32_t>(spec.name.size()))).Text(spec.name).I32(spec.index);
    // The first ten triples are the part's colours and the last six its decal colours, the same
    // split as in SampleCar.
    for (int triple = 0; triple < 16; ++triple) {
        for (int c = 0; c < 3; ++c) image.F32(Component(part, triple, c));
    }
    for (const std::optional<DecalSpec>& decal : spec.decals) {
        // Each decal slot has a 16-bit flag, and a picture follows only where the flag is 1. An
        // empty slot takes two bytes.
        image.I16(decal ? 1 : 0);
        if (decal) image.Append(DecalImage(*decal));
    }
    for (int stat = 0; stat < 5; ++stat) image.I16(PartStat(part, stat));
    return image;
}

PartSpec SamplePartSpec(int part, bool decals) {
    PartSpec spec{kNames[part], std::nullopt, kIndices[part], {}};
    // The two pictures must sit in the same slots as in SampleCar, or the image and the car would
    // not describe the same thing.
    if (decals && part == 3) spec.decals[1] = DecalSpec{};
    if (decals && part == 1) spec.decals[5] = DecalSpec{};
    return spec;
}

RecordImage CarImage(bool decals, const std::function<void(PartSpec&)>& change_part_2 = nullptr) {
    RecordImage image;
    image.U32(kCarValue);
    for (int part = 0; part < kCarPartCount; ++part) {
        PartSpec spec = SamplePartSpec(part, decals);
        // The change is applied before the part is turned into bytes, and the other five parts
        // stay valid, so a refusal can be traced to part 2.
        if (part == 2 && change_part_2) change_part_2(spec);
        image.Append(PartImage(part, spec));
    }
    // The car's own statistics come after all the parts.
    for (const int16_t stat : kCarStats) image.I16(stat);
    return image;
}

TextureImage SampleDecal() {
    TextureImage decal;
    decal.pixels = DecalPixels();
    for (size_t i = 0; i < decal.palette.size(); ++i) decal.palette[i] = PaletteByte(i);
    // Same order as the fields in DecalImage, without the three addresses: width 2, height 3,
    // depth 8, 2 bytes a line, the four masks and 256 palette entries.
    decal.header = {2, 3, 1, 1, 8, 0, 2, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 256};
    return decal;
}

Car SampleCar(bool decals) {
    Car car;
    car.value = kCarValue;
    for (int p = 0; p < kCarPartCount; ++p) {
        CarPart& part = car.body.parts[static_cast<size_t>(p)];
        part.model_name = kNames[p];
        part.model_index = kIndices[p];
        for (int t = 0; t < 16; ++t) {
            // Triples 10 to 15 become decal colours 0 to 5.
            Rgb& rgb = t < 10 ? part.colours[static_cast<size_t>(t)] : part.decal_colours[static_cast<size_t>(t - 10)];
            rgb = {Component(p, t, 0), Component(p, t, 1), Component(p, t, 2)};
        }
        for (int s = 0; s < 5; ++s) part.stats[static_cast<size_t>(s)] = PartStat(p, s);
    }
    if (decals) {
        car.body.parts[3].decals[1] = SampleDecal();
        car.body.parts[1].decals[5] = SampleDecal();
    }
    for (int s = 0; s < 5; ++s) car.body.stats[static_cast<size_t>(s)] = kCarStats[s];
    return car;
}

class CarFileTest : public ::testing::Test {
protected:
    // Just this one folder is made; the write to C:\missing further down fails for want of its
    // folder.
    CarFileTest() { fs::create_directories(root_.DriveC() / "cars"); }

    fs::path File() const { return root_.DriveC() / "cars/one.car"; }
    void Given(const RecordImage& image) const { root_.Write("drive_c/cars/one.car", image.AsString()); }

    TempRoot root_;
};

TEST_F(CarFileTest, WritesTheRecordAndReadsItBack) {
    // Run without and with pictures, to cover both values of the slot flag.
    for (const bool decals : {false, true}) {
        Car car = SampleCar(decals);
        ASSERT_TRUE(car.WriteFile(kCarPath));
        // A successful write also makes the target the car's path.
        EXPECT_EQ(car.body.path, kCarPath);
        EXPECT_EQ(TempRoot::Read(File()), CarImage(decals).AsString()) << "decals " << decals;

        Car read;
        ASSERT_TRUE(read.ReadFile(kCarPath));
        EXPECT_EQ(read, car) << "decals " << decals;
    }
}

TEST_F(CarFileTest, ANameOf255CharactersReads) {
    // The longest name that reads; one character more is among the refused records below.
    const std::string name(255, 'n');
    Given(CarImage(false, [&](PartSpec& spec) { spec.name = name; }));
    Car car;
    ASSERT_TRUE(car.ReadFile(kCarPath));
    EXPECT_EQ(car.body.parts[2].model_name, name);
}

TEST_F(CarFileTest, RewritingOverALongerFileLeavesExactlyTheRecord) {
    // Longer than the record, so a write that did not shorten the file would leave x's after it.
    root_.Write("drive_c/cars/one.car", std::string(20000, 'x'));
    Car car = SampleCar(false);
    ASSERT_TRUE(car.WriteFile(kCarPath));
    EXPECT_EQ(TempRoot::Read(File()), CarImage(false).AsString());

    // A write that cannot happen leaves the old file and the car's path.
    EXPECT_FALSE(car.WriteFile("C:\\missing\\two.car"));
    EXPECT_EQ(car.body.path, kCarPath);
    // One character past the longest name. The refusal must leave the old contents alone, so it
    // cannot come after the file has been emptied.
    car.body.parts[0].model_name = std::string(256, 'n');
    EXPECT_FALSE(car.WriteFile(kCarPath)) << "a name the file cannot hold";
    EXPECT_EQ(TempRoot::Read(File()), CarImage(false).AsString());
}

TEST_F(CarFileTest, ARefusedRecordLeavesTheCarAsItWas) {
    // Turns a change to a decal into a change to a part. The decal starts out valid and goes into
    // slot 0, so the changed field is the one thing wrong with it.
    const auto decal_with = [](const std::function<void(DecalSpec&)>& change) {
        // The change is captured by value, because the returned function is called long after the
        // argument is gone.
        return [change](PartSpec& spec) {
            DecalSpec decal;
            change(decal);
            spec.decals[0] = decal;
        };
    };
    const struct {
        const char* what;
        // Each entry breaks one rule. Model indices run from -1 to 149. Four lines of 2 bytes need
        // 8 where there are 6 pixel bytes, and two pixels of 16 bits need 4 bytes where a line has
        // 2. The names with dots, a slash or a drive would point outside the models folder.
        std::function<void(PartSpec&)> change;
    } refused[] = {
        {"name length -1", [](PartSpec& spec) { spec.length_field = -1; }},
        {"name length 256", [](PartSpec& spec) { spec.name = std::string(256, 'n'); }},
        {"model index 150", [](PartSpec& spec) { spec.index = 150; }},
        {"model index -2", [](PartSpec& spec) { spec.index = -2; }},
        {"name climbing out", [](PartSpec& spec) { spec.name = "..\\..\\secret"; }},
        {"name with a slash", [](PartSpec& spec) { spec.name = "sub/model"; }},
        {"name with a drive", [](PartSpec& spec) { spec.name = "C:model"; }},
        {"texture count beyond the file", decal_with([](DecalSpec& d) { d.count_field = 0x7FFFFFF0; })},
        {"bytes per line below the width", decal_with([](DecalSpec& d) { d.bytes_per_line = 1; })},
        {"more lines than the pixels hold", decal_with([](DecalSpec& d) { d.height = 4; })},
        {"wide pixels in narrow lines", decal_with([](DecalSpec& d) { d.depth = 16; })},
        {"negative width", decal_with([](DecalSpec& d) { d.width = -2; })},
        {"palette past 256 entries", decal_with([](DecalSpec& d) { d.palette_size = 257; })},
    };

    Car car;
    // The car starts from a full record with pictures, so anything a failed read left behind would
    // show in the comparison.
    root_.Write("drive_c/cars/before.car", CarImage(true).AsString());
    ASSERT_TRUE(car.ReadFile("C:\\cars\\before.car"));
    const Car before = car;

    for (const auto& c : refused) {
        Given(CarImage(true, c.change));
        EXPECT_FALSE(car.ReadFile(kCarPath)) << c.what;
        EXPECT_EQ(car, before) << c.what;
    }

    // A file cut short anywhere, in any field.
    const std::string whole = CarImage(true).AsString();
    // Takes each length from an empty file to one byte short of the whole; the whole record is
    // valid and is left out.
    for (size_t length = 0; length < whole.size(); ++length) {
        root_.Write("drive_c/cars/one.car", whole.substr(0, length));
        // ASSERT stops at the first bad cut, where EXPECT could report a failure for thousands of
        // lengths.
        ASSERT_FALSE(car.ReadFile(kCarPath)) << "cut at " << length;
        ASSERT_EQ(car, before) << "cut at " << length;
    }
    EXPECT_FALSE(car.ReadFile("C:\\cars\\missing.car"));
    EXPECT_EQ(car, before);
}

class CarMeshTest : public ::testing::Test {
protected:
    // Gives the tests a data folder and an install folder, the two places where models are looked
    // for.
    test_support::ScopedPathPrefixes prefixes_{"C:\\data\\", "C:\\install\\"};
    test_support::FakeCarViewer viewer_;
};

TEST_F(CarMeshTest, APartWithoutAModelLoadsNothing) {
    CarPart part;
    // A count left from an earlier load; it has to go back to 0 though nothing is loaded.
    part.colour_count = 3;
    viewer_.meshes = {"CF1"};
    // The old model must be dropped as well, so the pointer starts out filled.
    auto model = std::make_unique<CarViewer::Model>();
    part.LoadMesh(&viewer_, 'F', &model);
    EXPECT_EQ(model, nullptr);
    EXPECT_TRUE(viewer_.tried.empty());
    EXPECT_TRUE(viewer_.colourings.empty());
    EXPECT_EQ(part.colour_count, 0);

    part.model_index = 5;
    part.LoadMesh(nullptr, 'F', nullptr) ;
    EXPECT_EQ(part.colour_count, 0) << "no viewer, nothing loaded";
}

TEST_F(CarMeshTest, TheInstallFolderIsTriedBeforeTheDataFolder) {
    CarPart part;
    part.model_name = "f201all";
    part.model_index = 5;
    // Only the data folder has the model, so both paths are tried and the order shows. Further
    // down the install folder has it and the search ends there.
    viewer_.loadable = {"C:\\data\\models\\f201all.x"};
    std::unique_ptr<CarViewer::Model> model;
    part.LoadMesh(&viewer_, 'F', &model);
    EXPECT_NE(model, nullptr);
    EXPECT_EQ(viewer_.tried, (std::vector<std::string>{"C:\\install\\models\\f201all.x", "C:\\data\\models\\f201all.x"}));

    // The viewer adds to this list on each load, so it is emptied before the second one.
    viewer_.tried.clear();
    viewer_.loadable = {"C:\\install\\models\\f201all.x"};
    part.LoadMesh(&viewer_, 'F', &model);
    EXPECT_EQ(viewer_.tried, (std::vector<std::string>{"C:\\install\\models\\f201all.x"}));
}

TEST_F(CarMeshTest, WithoutAnInstallFolderTheDataFolderIsTriedOnce) {
    // Takes the place of the fixture's prefixes until the test ends, with no install folder set.
    test_support::ScopedPathPrefixes data_only("C:\\data\\", nullptr);
    CarPart part;
    part.model_name = "f201all";
    part.model_index = 5;
    part.LoadMesh(&viewer_, 'F', nullptr);
    EXPECT_EQ(viewer_.tried, (std::vector<std::string>{"C:\\data\\models\\f201all.x"}));
}

TEST_F(CarMeshTest, MeshesAreColouredAndDecalsWrappedOnTheirFace) {
    CarPart part;
    part.model_name = "f201all";
    part.model_index = 5;
    part.colours[1] = {0.1f, 0.2f, 0.3f};
    part.decal_colours[1] = {0.4f, 0.5f, 0.6f};
    part.decals[1] = SampleDecal();  // D F 2
    part.decals[2] = SampleDecal();  // D F 3
    part.decals[4] = SampleDecal();  // no mesh
    // Names are C or D, the part's letter, then a number from 1: CF2 takes colours[1] and DF2Lside
    // takes decals[1]. CM1 has another part's letter and is passed over. DF4 has a mesh but no
    // picture, while decals[4] has a picture but no mesh.
    viewer_.meshes = {"CF2", "CM1", "DF2Lside", "DF3", "DF4"};
    part.LoadMesh(&viewer_, 'F', nullptr);

    EXPECT_EQ(part.colour_count, 1);
    EXPECT_EQ(part.decal_count, 2);
    // Four colourings against counts of 1 and 2, so the counts do not add up to the number of
    // meshes coloured.
    ASSERT_EQ(viewer_.colourings.size(), 4u);
    EXPECT_EQ(viewer_.colourings[0].mesh, "CF2");
    EXPECT_FLOAT_EQ(viewer_.colourings[0].green, 0.2f);
    EXPECT_EQ(viewer_.colourings[1].mesh, "DF2Lside");
    EXPECT_FLOAT_EQ(viewer_.colourings[1].blue, 0.6f);
    ASSERT_EQ(viewer_.wrappings.size(), 2u);
    EXPECT_EQ(viewer_.wrappings[0].mesh, "DF2Lside");
    EXPECT_EQ(viewer_.wrappings[0].face, 1) << "L after D, F and 2";
    EXPECT_EQ(viewer_.wrappings[1].mesh, "DF3");
    EXPECT_EQ(viewer_.wrappings[1].face, 2) << "a name that ends after the digit";
    EXPECT_EQ(viewer_.wrappings[1].wrap_type, 0);

    // The letter after the digit picks the face. Another letter, no letter or an empty name gives
    // 2.
    const struct {
        const char* name;
        int32_t face;
    } faces[] = {{"DF1R", 0}, {"DF1L", 1}, {"DF1B", 3}, {"DF1T", 4}, {"DF1x", 2}, {"DF1", 2}, {"", 2}};
    for (const auto& f : faces) EXPECT_EQ(DecalFace(f.name), f.face) << f.name;
}

TEST_F(CarMeshTest, TheBodyLoadsItsPartsFrontFirst) {
    Car car = SampleCar(false);
    // Two of the models can be loaded; the others are tried in both folders and leave their slots
    // null.
    viewer_.loadable = {"C:\\install\\models\\f201all.x", "C:\\install\\models\\tb201all.x"};
    CarBody::Models models;
    car.body.LoadMeshes(&viewer_, &models);
    EXPECT_EQ(viewer_.tried, (std::vector<std::string>{
                                 "C:\\install\\models\\f201all.x",
                                 "C:\\install\\models\\b201all.x", "C:\\data\\models\\b201all.x",
                                 "C:\\install\\models\\tf201all.x", "C:\\data\\models\\tf201all.x",
                                 "C:\\install\\models\\tb201all.x"}))
        << "the middle part has no model, the engine no mesh";
    // The slots follow the loading order and not the part numbers: part 3, the front, fills slot
    // 0, and part 5 is tried before part 4.
    EXPECT_NE(models[0], nullptr);
    EXPECT_EQ(models[1], nullptr);
    EXPECT_EQ(models[2], nullptr);
    EXPECT_EQ(models[3], nullptr);
    EXPECT_NE(models[4], nullptr);
}

}  // namespace
}  // namespace vardo
