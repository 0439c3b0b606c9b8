/*
 * Reads and writes a car's binary record, and puts the car's parts into a 3D viewer. Reading and
 * writing walk the same field order through paired helpers, such as ReadPart and WritePart, so a
 * change to one side of the record needs the same change to the other. A read goes into
 * temporaries that replace the car's data once the last field is accepted; a write is built in
 * memory before the file is touched. Both then store the path in the body, and the catalogue
 * search compares against that path, so it finds nothing until one is set.
 */
#include "title/records/car.h"

#include <utility>

#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_system.h"
#include "title/records/player_files.h"
#include "engine/runtime/io/record_bytes.h"
#include "title/records/title_folders.h"

namespace vardo {

namespace {

constexpr int16_t kDecalFollows = 1;

// MeshName('C', 'F', 10) gives "CF10". The braces make a string of the two characters; in
// parentheses the first would be taken as a repeat count.
std::string MeshName(char kind, char letter, int number) {
    return std::string{kind, letter} + std::to_string(number);
}

// The name goes into a model path, so it may not leave the model folder.
bool IsSafeModelName(std::string_view name) {
    return name.find_first_of("\\/:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

bool ReadRgb(RecordReader& in, Rgb& rgb) { return in.Float32(rgb.red) && in.Float32(rgb.green) && in.Float32(rgb.blue); }

bool ReadStats(RecordReader& in, CarStats& stats) {
    for (int16_t& stat : stats) {
        if (!in.Int16(stat)) return false;
    }
    return true;
}

// One part record into a fresh part; false when it is refused.
bool ReadPart(RecordReader& in, CarPart& part) {
    int32_t length = 0;
    // The length is checked before the string is sized from it, so a damaged count cannot ask for
    // a huge allocation.
    if (!in.Int32(length) || length < 0 || length > static_cast<int32_t>(CarPart::kMaxNameLength)) return false;
    std::string name(static_cast<size_t>(length), '\0');
    if (!in.Bytes(name.data(), name.size())) return false;
    // Cuts at the first zero byte: six bytes holding "b01", a zero and two more give "b01". The
    // six bytes are consumed either way, so the index is still read from its right place.
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    if (!IsSafeModelName(name)) return false;
    part.model_name = std::move(name);

    if (!in.Int32(part.model_index) || part.model_index < -1 || part.model_index >= kCarPartRowCount) return false;
    for (Rgb& rgb : part.colours) {
        if (!ReadRgb(in, rgb)) return false;
    }
    for (Rgb& rgb : part.decal_colours) {
        if (!ReadRgb(in, rgb)) return false;
    }
    for (std::optional<TextureImage>& decal : part.decals) {
        int16_t flag = 0;
        if (!in.Int16(flag)) return false;
        // A flag other than 1 leaves the slot empty and takes no picture bytes. With 1, a new
        // picture is made for Read to fill, and its failure refuses the part.
        decal.reset();
        if (flag == kDecalFollows && !decal.emplace().Read(in)) return false;
    }
    return ReadStats(in, part.stats);
}

void WriteRgb(RecordWriter& out, const Rgb& rgb) { out.Float32(rgb.red).Float32(rgb.green).Float32(rgb.blue); }

void WritePart(RecordWriter& out, const CarPart& part) {
    out.Int32(static_cast<int32_t>(part.model_name.size())).Text(part.model_name).Int32(part.model_index);
    for (const Rgb& rgb : part.colours) WriteRgb(out, rgb);
    for (const Rgb& rgb : part.decal_colours) WriteRgb(out, rgb);
    for (const std::optional<TextureImage>& decal : part.decals) {
        out.Int16(decal ? kDecalFollows : 0);
        if (decal) decal->Write(out);
    }
    for (const int16_t stat : part.stats) out.Int16(stat);
}

}  // namespace

void CarPart::SetDefaultColours() {
    colours.fill(Rgb{});
    decal_colours.fill(Rgb{});
}

// The full mesh name "DM2T" gives 4 from its "T"; plain "DM2" is too short and gives 2.
int32_t DecalFace(std::string_view mesh_name) {
    if (mesh_name.size() < 4) return 2;
    switch (mesh_name[3]) {
        case 'R':
            return 0;
        case 'L':
            return 1;
        case 'B':
            return 3;
        case 'T':
            return 4;
        default:
            return 2;
    }
}

void CarPart::LoadMesh(CarViewer* viewer, char letter, std::unique_ptr<CarViewer::Model>* model) {
    // Cleared ahead of the early returns, so the counts of an earlier load do not survive a call
    // that loads nothing.
    colour_count = 0;
    decal_count = 0;
    if (viewer == nullptr) return;
    if (model != nullptr) model->reset();
    if (model_index == -1) return;

    std::unique_ptr<CarViewer::Model> loaded;
    // The first folder that yields a model wins, and the later ones are not tried.
    for (const std::string& folder : ModelFolders()) {
        loaded = viewer->LoadModel(folder + "models\\" + model_name + ".x");
        if (loaded) break;
    }
    if (model != nullptr) *model = std::move(loaded);

    for (int i = 1; i <= kColourCount; ++i) {
        if (!viewer->SelectMesh(MeshName('C', letter, i))) continue;
        const Rgb& colour = colours[static_cast<size_t>(i - 1)];
        viewer->SetSelectedMeshColour(colour.red, colour.green, colour.blue);
        ++colour_count;
    }
    for (int j = 1; j <= kDecalCount; ++j) {
        const std::string mesh = MeshName('D', letter, j);
        if (!viewer->SelectMesh(mesh)) continue;
        const Rgb& colour = decal_colours[static_cast<size_t>(j - 1)];
        viewer->SetSelectedMeshColour(colour.red, colour.green, colour.blue);
        const std::optional<TextureImage>& picture = decals[static_cast<size_t>(j - 1)];
        // A decal mesh without a picture keeps its colour but is not counted, so decal_count can
        // be lower than the number of "D" meshes found.
        if (!picture) continue;
        // Colouring used the selection up.
        viewer->SelectMesh(mesh);
        ++decal_count;
        viewer->WrapTexture(*picture, 0, DecalFace(viewer->SelectedMeshName()));
    }
}

void CarBody::LoadMeshes(CarViewer* viewer, Models* models) {
    static constexpr struct {
        CarPartRole role;
        char letter;
    } kOrder[] = {{kFrontBody, 'F'}, {kMiddleBody, 'M'}, {kBackBody, 'B'}, {kFrontTyres, 'X'}, {kBackTyres, 'X'}};
    // The handles are stored by load order, not by role: the front body is parts[3] but goes to
    // the first handle.
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        parts[kOrder[i].role].LoadMesh(viewer, kOrder[i].letter, models != nullptr ? &(*models)[i] : nullptr);
    }
}

bool Car::ReadFile(std::string_view path) {
    BinaryFile file;
    if (!file.Open(path, BinaryFile::kOpenRead)) return false;
    RecordReader in(file);

    uint32_t new_value = 0;
    std::array<CarPart, kCarPartCount> new_parts{};
    CarStats new_stats{};
    if (!in.UInt32(new_value)) return false;
    for (CarPart& part : new_parts) {
        if (!ReadPart(in, part)) return false;
    }
    if (!ReadStats(in, new_stats)) return false;

    // Nothing can be refused from here on. The new parts also bring mesh counts of 0, while
    // tyre_choice and catalogue_index keep their earlier values.
    value = new_value;
    body.parts = std::move(new_parts);
    body.stats = new_stats;
    body.path = path;
    return true;
}

bool Car::WriteFile(std::string_view path) {
    RecordWriter out;
    out.UInt32(value);
    for (const CarPart& part : body.parts) {
        // ReadPart refuses a longer name, so such a record could not be read back.
        if (part.model_name.size() > CarPart::kMaxNameLength) return false;
        WritePart(out, part);
    }
    for (const int16_t stat : body.stats) out.Int16(stat);
    if (!ReplaceFileContents(path, out.Data().data(), out.Data().size())) return false;
    body.path = path;
    return true;
}

void Car::FindCatalogueIndex(const PlayerFiles& files) {
    // Cleared first, so a car whose path matches nothing does not keep the index of an earlier
    // search.
    catalogue_index = -1;
    if (body.path.empty()) return;
    for (int i = 0; i < files.CarCount(); ++i) {
        if (files.CarFilePath(i, ".car") == body.path) {
            catalogue_index = static_cast<int16_t>(i);
            return;
        }
    }
}

}  // namespace vardo
