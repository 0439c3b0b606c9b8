// The car services of PlayerFiles: upgrade records, statistics and the refit
// of a car's tyres.

#include <cstdio>

#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_system.h"
#include "title/records/player_files.h"
#include "engine/runtime/io/record_bytes.h"

namespace vardo {

namespace {

constexpr const char* kUpgradeExtension = ".ugd";
constexpr const char* kCarExtension = ".car";

// The tyre variant 0, 1 or 2 of a car, from its front tyres; any other
// value for tyres outside the pattern.
int TyreVariant(const Car& car) { return (car.body.parts[kFrontTyres].model_index - kFirstFrontTyreRow) % 3; }

// The statistic summed over the parts, in 16 bits as the title sums it.
int16_t Sum16(const Car& car, CarStat stat, int part_count) {
    int16_t sum = 0;
    // The sum is cut to 16 bits after every addition, so it wraps instead of saturating: 20000 +
    // 20000 gives -25536. A part_count of 4 takes the engine and the three body parts, because the
    // tyres are the last two roles.
    for (int i = 0; i < part_count; ++i) sum = static_cast<int16_t>(sum + car.body.parts[static_cast<size_t>(i)].stats[stat]);
    return sum;
}

// Levels come unchecked from the upgrade file; one outside 1 to 3 adds nothing.
int16_t UpgradeStep(int16_t level) {
    switch (level) {
        case 1:
            return 5;
        case 2:
            return 10;
        case 3:
            return 15;
        default:
            return 0;
    }
}

void Add(CarStats& stats, CarStat stat, int amount) { stats[stat] = static_cast<int16_t>(stats[stat] + amount); }

// Needs at least 16 readable bytes, low byte first. The offsets mirror the order in which
// WriteUpgradeFile writes the fields, so the two must change together. For example, bytes 2B 00 00
// 00 at the start give tyre kind 43, and FF FF at offset 14 gives catalogue index -1.
CarUpgradeRecord DecodeUpgradeRecord(const uint8_t* bytes) {
    const auto int16_at = [bytes](size_t at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
    CarUpgradeRecord record;
    record.tyre_kind = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                            static_cast<uint32_t>(bytes[2]) << 16 |
                                            static_cast<uint32_t>(bytes[3]) << 24);
    record.holds_43 = bytes[4];
    record.holds_42 = bytes[5];
    record.holds_41 = bytes[6];
    record.holds_74 = bytes[7];
    record.shields_level = int16_at(8);
    record.injector_level = int16_at(10);
    record.chassis_level = int16_at(12);
    record.catalogue_index = int16_at(14);
    return record;
}

// The body's tyres, of the variant, with the statistics of the variant's
// row. A body without a usable row or link keeps its tyres.
void FitTyres(const CarPart& body, int variant, const CarPartRow& variant_row, CarPart& tyres) {
    const int32_t row = PlayerFiles::FittedTyreRow(body, variant);
    if (row < 0) return;
    tyres.model_index = row;
    // These statistics come from the variant's row, not from the tyre model's own row.
    // RefitCarParts compares the front tyres' durability with that same row, so fitted front tyres
    // make its next call stop early.
    tyres.stats = variant_row.stats;
    tyres.model_name = kCarPartTable[static_cast<size_t>(row)].model_name;
    tyres.SetDefaultColours();
}

}  // namespace

int32_t PlayerFiles::FittedTyreRow(const CarPart& body, int variant) {
    const CarPartRow* body_row = CarPartRowAt(body.model_index);
    if (body_row == nullptr || body_row->tyre_link < 0) return -1;
    // A link to row 47 with variant 2 gives row 49. The variant is not checked by itself; the sum
    // is looked up again so that a row outside the table becomes -1.
    const int32_t row = body_row->tyre_link + variant;
    return CarPartRowAt(row) != nullptr ? row : -1;
}

std::string PlayerFiles::UpgradeFilePath(const Car& car) {
    const std::string& path = car.body.path;
    if (path.empty()) return std::string();
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("\\/");
    // A dot counts as an extension when it comes after the last separator: "cars\my.car" becomes
    // "cars\my.ugd", while "cars.old\my" becomes "cars.old\my.ugd".
    const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (has_extension ? path.substr(0, dot) : path) + kUpgradeExtension;
}

bool PlayerFiles::WriteUpgradeFile(const Car& car, const CarUpgradeRecord& record) const {
    const std::string path = UpgradeFilePath(car);
    if (path.empty()) return false;
    RecordWriter out;
    out.Int32(record.tyre_kind);
    // The four flags take bytes 4 to 7, in the order 43, 42, 41, 74 that DecodeUpgradeRecord
    // expects.
    const uint8_t flags[] = {record.holds_43, record.holds_42, record.holds_41, record.holds_74};
    out.Bytes(flags, sizeof flags);
    out.Int16(record.shields_level).Int16(record.injector_level).Int16(record.chassis_level);
    out.Int16(record.catalogue_index);
    return ReplaceFileContents(path, out.Data().data(), out.Data().size());
}

CarUpgradeRecord PlayerFiles::ReadUpgradeFile(const Car& car) const {
    // Only the player's own cars carry upgrades of their own.
    const std::string path = UpgradeFilePath(car);
    if (IsOwnCarFile(path) && FileExists(path, 0)) {
        BinaryFile file;
        uint8_t bytes[CarUpgradeRecord::kBytes];
        if (file.Open(path, BinaryFile::kOpenRead) &&
            file.Read(bytes, 1, static_cast<int32_t>(sizeof bytes)) == static_cast<int32_t>(sizeof bytes)) {
            return DecodeUpgradeRecord(bytes);
        }
    }

    // Reached for a car outside the player's own files, and also when the upgrade file is missing,
    // does not open or is too short. The record is then derived from the front tyres: variant 0, 1
    // or 2 becomes tyre kind 41, 42 or 43 with the matching flag set.
    CarUpgradeRecord record;
    record.catalogue_index = car.catalogue_index;
    switch (TyreVariant(car)) {
        case 2:
            record.tyre_kind = 43;
            record.holds_43 = 1;
            break;
        case 1:
            record.tyre_kind = 42;
            record.holds_42 = 1;
            break;
        case 0:
            record.tyre_kind = 41;
            record.holds_41 = 1;
            break;
        default:
            break;
    }
    return record;
}

void PlayerFiles::ComputeCarStats(Car& car) const { ComputeCarStats(car, ReadUpgradeFile(car)); }

void PlayerFiles::ComputeCarStats(Car& car, const CarUpgradeRecord& upgrades) {
    CarPart& middle = car.body.parts[kMiddleBody];
    // Without a middle body, statistics left in the part would still be summed below.
    if (middle.model_index == -1) middle.stats = CarStats{};

    // The statistics are rebuilt from the parts before the upgrades are added, so repeated calls
    // do not pile up bonuses. A durability sum of 103 gives 206 / 5 = 41.
    CarStats& stats = car.body.stats;
    // 0.4 × the sum, truncated toward zero.
    stats[kDurability] = static_cast<int16_t>(Sum16(car, kDurability, kCarPartCount) * 2 / 5);
    // Six parts are summed but the divisor is 5, so this is not an average: six values of 50 give
    // 60.
    for (const CarStat stat : {kAcceleration, kTopSpeed, kHandling}) {
        stats[stat] = static_cast<int16_t>(Sum16(car, stat, kCarPartCount) / 5);
    }
    // The tyres do not count here.
    stats[kFifthStat] = static_cast<int16_t>(Sum16(car, kFifthStat, 4) / 4);

    // Chassis and shields trade top speed for durability: levels 2 and 3 together add 25 to one
    // and take 25 from the other. No limit is applied to the results.
    for (const int16_t level : {upgrades.chassis_level, upgrades.shields_level}) {
        Add(stats, kDurability, UpgradeStep(level));
        Add(stats, kTopSpeed, -UpgradeStep(level));
    }
    Add(stats, kAcceleration, UpgradeStep(upgrades.injector_level));
    Add(stats, kTopSpeed, UpgradeStep(upgrades.injector_level));

    // Tyre kind 43 adds no durability.
    if (upgrades.tyre_kind == 42) Add(stats, kDurability, 10);
    if (upgrades.tyre_kind == 41) Add(stats, kDurability, 5);
}

bool PlayerFiles::RefitCarParts(Car& car) const {
    const int variant = TyreVariant(car);
    // The variant selects one of rows 41 to 43, so anything else must stop here before the table
    // is indexed. Front tyre row 58 gives (58 - 44) % 3 = 2; row 119 gives 0, since the two sets
    // lie 75 rows apart, a multiple of 3.
    if (variant < 0 || variant > 2) return false;
    const CarPartRow& variant_row = kCarPartTable[static_cast<size_t>(kFirstTyreVariantRow + variant)];
    CarStats& front_tyres = car.body.parts[kFrontTyres].stats;
    // Matching durability is taken as the sign that the car has been refitted, and false tells
    // RefreshCarParts that there is nothing to save.
    if (front_tyres[kDurability] == variant_row.stats[kDurability]) return false;

    CarBody& body = car.body;
    FitTyres(body.parts[kFrontBody], variant, variant_row, body.parts[kFrontTyres]);
    FitTyres(body.parts[kBackBody], variant, variant_row, body.parts[kBackTyres]);
    // Body parts take their table rows' statistics again; a part without a row keeps its own, and
    // the engine is not touched.
    for (const CarPartRole role : {kFrontBody, kMiddleBody, kBackBody}) {
        if (const CarPartRow* row = CarPartRowAt(body.parts[role].model_index)) body.parts[role].stats = row->stats;
    }
    // Comes last because it sums the part statistics replaced above.
    ComputeCarStats(car);
    return true;
}

void PlayerFiles::RefreshCarParts(Car& car, int catalogue_index, bool opponent) {
    if (!RefitCarParts(car)) return;
    CarBody& body = car.body;
    // A car is saved only over its own file, so a wrong index or a car whose
    // read failed never overwrites another car; and only in the player's
    // folder, so the title's cars and other players' are never rewritten.
    const std::string path = opponent ? OpponentCarPath(catalogue_index, kCarExtension)
                                      : CarFilePath(catalogue_index, kCarExtension);
    // The refit stays in the car in memory even when it is not saved.
    if (path.empty() || path != body.path) {
        std::printf("Refreshed car \"%s\" not saved: catalogue index %d names \"%s\"\n", body.path.c_str(),
                    catalogue_index, path.c_str());
        return;
    }
    if (IsOwnCarFile(path)) car.WriteFile(path);
}

}  // namespace vardo
