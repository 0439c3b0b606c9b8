#include "sample/cars.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "tests/support/car_frame_set_builder.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/race_builder.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/x_file_builder.h"
#include "title/records/car.h"
#include "title/records/car_part_table.h"
#include "title/records/player_files.h"

namespace vardo::sample {
namespace {

namespace fs = std::filesystem;
using test_support::CarFrameFiles;
using test_support::XBox;
using test_support::XObject;

constexpr uint8_t kRed = test_support::race_colours::kBody;
constexpr uint8_t kGold = test_support::race_colours::kRamp;

PixelGrid Painted(PixelGrid grid, uint8_t body) {
    std::replace(grid.pixels.begin(), grid.pixels.end(), kRed, body);
    return grid;
}

std::vector<uint8_t> RunLengthPictureFile(const PixelGrid& grid) {
    const auto stride = static_cast<uint16_t>((grid.width + 3) & ~3);
    const PictureWords words =
        PictureWords::Plain(static_cast<uint16_t>(grid.width), static_cast<uint16_t>(grid.height), stride, 1);
    return PictureFileBuilder().Record(words).Data(EncodeRunLength(grid)).Build();
}

// The frame set's files and the car's picture in one body colour, made
// once: every car of that colour shares them. The frames are raw rows with
// colour 0 see-through, as a canvas saves them; the first car of a colour
// writes them, the others link to its files.
struct CarLook {
    CarFrameFiles frames;
    std::vector<uint8_t> picture;
};

CarLook LookOf(uint8_t body) {
    test_support::CarFrameSet set;
    set.steering = [body](int frame, int variant) { return Painted(test_support::CarPicture(frame, variant), body); };
    set.jump = [body](int pose) { return Painted(test_support::TiltPicture(pose), body); };
    set.crash = [body](int frame) { return Painted(test_support::CrashPicture(frame - 25), body); };
    set.keyed = true;
    CarLook look{test_support::CarFrameSetFiles(set), {}};
    // The car straight up, in the middle of the picture.
    const PixelGrid car = Painted(test_support::CarPicture(16, 0), body);
    PixelGrid picture(kCarPictureWidth, kCarPictureHeight, 0);
    const int32_t left = (picture.width - car.width) / 2, top = (picture.height - car.height) / 2;
    for (int32_t y = 0; y < car.height; ++y) {
        for (int32_t x = 0; x < car.width; ++x) picture.At(left + x, top + y) = car.At(x, y);
    }
    look.picture = RunLengthPictureFile(picture);
    return look;
}

const CarLook& Look(bool gold) {
    static const std::array<CarLook, 2> looks = {LookOf(kRed), LookOf(kGold)};
    return looks[gold ? 1 : 0];
}

void MakeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
}

// The part models: a car about 14 long along z, its top toward +y, its
// meshes named for the colours of their part ("C<letter><n>" takes the
// part's colour n). Each mesh has a grey paint of its own, which the car's
// colours replace.
struct PartModel {
    CarPartRole role;
    int32_t row;  // in the part table
    struct Mesh {
        const char* name;
        test_support::XVector min, max;
    };
    std::vector<Mesh> meshes;
};

const std::vector<PartModel>& PartModels() {
    static const std::vector<PartModel> models = {
        {kFrontBody, 5, {{"CF1", {-2.5f, -1, 3}, {2.5f, 1, 7}}}},
        {kMiddleBody, 17, {{"CM1", {-3, -1, -2}, {3, 1.5f, 3}}, {"CM2", {-2.2f, 1.5f, -1.5f}, {2.2f, 3, 2}}}},
        {kBackBody,
         27,
         {{"CB1", {-3, -1, -7}, {3, 1.5f, -2}},
          {"CB2", {-3.2f, 2.5f, -7}, {3.2f, 3, -5.5f}},
          {"CB3", {-0.5f, 1.5f, -6.5f}, {0.5f, 2.5f, -6}}}},
        {kFrontTyres, 47, {{"CX1", {-4, -1.8f, 3.5f}, {4, 0.6f, 5.5f}}}},
        {kBackTyres, 62, {{"CX1", {-4, -1.8f, -5.5f}, {4, 0.6f, -3.5f}}}},
    };
    return models;
}

std::string PartModelText(const PartModel& part) {
    std::vector<XObject> meshes;
    for (const PartModel::Mesh& mesh : part.meshes) {
        XObject box = XBox(mesh.name, mesh.min, mesh.max);
        box.Add(test_support::XMaterialList(1, {0}));
        box.children.back().object->Add(test_support::XMaterial("Paint", {0.5f, 0.5f, 0.5f, 1}, 4, {0.5f, 0.5f, 0.5f}));
        meshes.push_back(std::move(box));
    }
    return test_support::XFileText({test_support::XHeader(), test_support::XFrame("Part", std::move(meshes))});
}

// A car of the sample's parts: the body in its colour, the cabin, the
// spoiler and the tyres dark.
Car CarOfParts(const Rgb& body, const CarStats& stats) {
    constexpr Rgb kDark{0.15f, 0.15f, 0.18f};
    Car car;
    for (const PartModel& model : PartModels()) {
        const CarPartRow& row = kCarPartTable[static_cast<size_t>(model.row)];
        CarPart& part = car.body.parts[model.role];
        part.model_name = row.model_name;
        part.model_index = model.row;
        part.stats = row.stats;
        const bool tyres = model.role == kFrontTyres || model.role == kBackTyres;
        part.colours.fill(kDark);
        if (!tyres) part.colours[0] = body;
    }
    car.body.stats = stats;
    return car;
}

Rgb ColourOf(bool gold) { return gold ? Rgb{0.85f, 0.65f, 0.15f} : Rgb{0.8f, 0.12f, 0.1f}; }

// A car of its own statistics (durability, acceleration, top speed,
// handling), its file, its picture and its frame set; `first` is the frame
// set of the first car of its colour, once written.
void WriteCar(const fs::path& title_folder, const fs::path& folder, const std::string& name, const CarStats& stats,
              bool gold, std::optional<fs::path>& first) {
    Car car = CarOfParts(ColourOf(gold), stats);
    const fs::path file = folder / (name + ".car");
    if (!car.WriteFile(file.string())) throw std::runtime_error("cannot write " + file.string());
    const CarLook& look = Look(gold);
    WriteBytesToFile(folder / (name + ".msp"), look.picture);
    const fs::path base = title_folder / kCarFrameFolder / name / name;
    if (!first) {
        test_support::WriteCarFrameFiles(base, look.frames);
        first = base;
        return;
    }
    MakeFolder(base.parent_path());
    for (const auto& [suffix, bytes] : look.frames) {
        const fs::path file(base.string() + suffix);
        std::error_code error;
        fs::remove(file, error);
        fs::create_hard_link(first->string() + suffix, file, error);
        if (error) WriteBytesToFile(file, bytes);
    }
}

}  // namespace

void WriteCarPartModels(const fs::path& folder) {
    const fs::path models = folder / "models";
    MakeFolder(models);
    for (const PartModel& part : PartModels()) {
        const std::string text = PartModelText(part);
        WriteBytesToFile(models / (std::string(kCarPartTable[static_cast<size_t>(part.row)].model_name) + ".x"),
                         std::vector<uint8_t>(text.begin(), text.end()));
    }
}

Car PlayerCar() { return CarOfParts(Rgb{0.15f, 0.3f, 0.85f}, CarStats{55, 60, 145, 65, 0}); }

void WriteSampleCars(const fs::path& title_folder) {
    const fs::path models = title_folder / "models";
    const fs::path opponents = models / "opponent";
    MakeFolder(opponents);
    WriteCarPartModels(title_folder);
    std::optional<fs::path> first[2];
    const CarStats stock[] = {{50, 60, 150, 60, 0}, {60, 55, 140, 70, 0}};
    for (size_t i = 0; i < std::size(kStockCarNames); ++i) {
        WriteCar(title_folder, models, kStockCarNames[i], stock[i], i % 2 != 0, first[i % 2]);
    }
    for (size_t i = 0; i < PlayerFiles::kDriverRoster.size(); ++i) {
        const auto n = static_cast<int16_t>(i);
        const CarStats stats{static_cast<int16_t>(40 + n * 7 % 30), static_cast<int16_t>(50 + n * 5 % 25),
                             static_cast<int16_t>(130 + n * 11 % 40), static_cast<int16_t>(50 + n * 3 % 30), 0};
        WriteCar(title_folder, opponents, PlayerFiles::kDriverRoster[i], stats, i % 2 != 0, first[i % 2]);
    }
}

}  // namespace vardo::sample
