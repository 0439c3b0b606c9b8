#pragma once
// A player's car: six parts, each a model of the part table with its own
// colours, decal colours, decal pictures and statistics; the car's own
// statistics; and the path of its ".car" file.
//
// Car file, little-endian: uint32 the car's value; six part records; the
// car's five int16 statistics. Part record: int32 name length n, the n name
// bytes, int32 model index, 10 colour triples and 6 decal colour triples of
// float32 (red, green, blue), six decal slots of an int16 flag (1: a
// texture picture record follows), and the part's five int16 statistics.
//
// Cars arrive from the floppy and from other players' folders, so a read
// takes nothing it cannot use: it fills the car only when the whole record
// is sound.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "title/records/car_part_table.h"
#include "title/records/car_viewer.h"
#include "engine/devices/view3d/texture_image.h"

namespace vardo {

class PlayerFiles;

struct Rgb {
    float red = 0.3f;
    float green = 0.3f;
    float blue = 0.3f;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The parts by position, with the mesh letter of each: the meshes of a part
// are named "C" or "D", the letter, and a number.
enum CarPartRole : int {
    kEngine = 0,      // no mesh is loaded
    kBackBody = 1,    // B: b… rows and the one-piece c… rows
    kMiddleBody = 2,  // M
    kFrontBody = 3,   // F
    kBackTyres = 4,   // X
    kFrontTyres = 5,  // X
    kCarPartCount = 6,
};

struct CarPart {
    static constexpr int kColourCount = 10;
    static constexpr int kDecalCount = 6;
    static constexpr size_t kMaxNameLength = 255;

    // Every colour and decal colour back to grey (0.3).
    void SetDefaultColours();

    // Loads the part's model "<folder>models\<name>.x" into the viewer, from
    // the install folder or else the data folder, and colours its meshes
    // "C<letter>1" to "C<letter>10" and "D<letter>1" to "D<letter>6", wrapping
    // each decal picture onto its "D" mesh. `model` receives the loaded
    // model, or none; without it the model stays in the scene unheld. No
    // viewer does nothing; a part without a model loads nothing.
    void LoadMesh(CarViewer* viewer, char letter, std::unique_ptr<CarViewer::Model>* model);

    std::string model_name;    // up to kMaxNameLength; empty for no model
    int32_t model_index = -1;  // the row of the part table, −1 for no model
    CarStats stats{};
    std::array<Rgb, kColourCount> colours{};
    std::array<Rgb, kDecalCount> decal_colours{};
    std::array<std::optional<TextureImage>, kDecalCount> decals{};
    // What the last LoadMesh found.
    int16_t colour_count = 0;
    int16_t decal_count = 0;

    friend bool operator==(const CarPart&, const CarPart&) = default;
};

// The face a decal is wrapped onto, from the fourth character of its mesh's
// name: R 0, L 1, B 3, T 4; any other character, or a shorter name, 2.
int32_t DecalFace(std::string_view mesh_name);

struct CarBody {
    // The meshes of LoadMeshes, in its order: front body, middle body, back
    // body, front tyres, back tyres.
    using Models = std::array<std::unique_ptr<CarViewer::Model>, 5>;

    // Loads parts 3 (F), 2 (M), 1 (B), 5 (X) and 4 (X) into the viewer.
    void LoadMeshes(CarViewer* viewer, Models* models);

    std::array<CarPart, kCarPartCount> parts{};
    int32_t tyre_choice = 0;  // not in the car file
    CarStats stats{};
    std::string path;  // the file last read or written; empty at first

    friend bool operator==(const CarBody&, const CarBody&) = default;
};

class Car {
public:
    // Fills the car from a car file and keeps the path. False, with the car
    // as it was, when the file does not open or its record is refused: a
    // name length below 0 or of 256 and more, a model index outside −1 to
    // 149, a model name holding "\", "/", ":" or "..", a decal picture that
    // is refused, or a file that ends inside the record.
    bool ReadFile(std::string_view path);
    // Replaces the file at the path with the car's record, and keeps the
    // path. False, with the old file and the car as they were, when it cannot
    // be written or a part's name is longer than 255 characters.
    bool WriteFile(std::string_view path);

    // The first catalogue index whose car file is the car's path, byte for
    // byte; −1 when none is, or when the car has no path.
    void FindCatalogueIndex(const PlayerFiles& files);

    uint32_t value = 0;  // kept in the file unchanged
    CarBody body;
    int16_t catalogue_index = -1;

    friend bool operator==(const Car&, const Car&) = default;
};

}  // namespace vardo
