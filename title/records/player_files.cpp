/*
 * Builds the car and track catalogues from folder listings and turns catalogue indices into file
 * and picture paths, beside reading and writing the player's INFO record. The scans fill name
 * lists and counts, and the path methods only look up what the last scan left, so a change of
 * player folder needs both scans again before indices name the new player's files. The scans also
 * overwrite the own counts in the INFO fields, while reading INFO replaces them with the stored
 * ones, so the later of the two wins. Paths are put together as text, and an empty string stands
 * for no path throughout.
 */
#include "title/records/player_files.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_system.h"
#include "engine/runtime/io/record_bytes.h"
#include "platform/paths.h"
#include "title/records/title_folders.h"

namespace vardo {

namespace {

constexpr const char* kUserInfoName = "INFO";
constexpr const char* kCarExtension = ".car";
constexpr const char* kTrackExtension = ".map";
// The 32-bit value takes bytes 8 to 11, so an 11-byte file lacks only its top byte, which then
// stays zero from the cleared buffer.
constexpr size_t kShortestUsedUserInfo = 11;
constexpr int kLastNumberedFile = 9999;

// A file, a folder or a link of the name: a numbered set cannot take it.
bool IsTaken(const std::string& path) {
    if (FileExists(path, 0)) return true;
    std::error_code ignored;
    // The link itself is examined, not its target, so a link pointing nowhere still takes the
    // name. The error_code form reports a failed lookup without throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(platform::Paths().ToHostOrInvalid(path), ignored));
}

bool IsWholeNumber(std::string_view name) {
    // The empty test is needed because all_of is true for an empty range.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbered names first, by their value, so that a player's tracks and cars
// list in the order they were saved; then the others in case-insensitive
// byte order. Equal values ("01", "1") fall back to the byte order.
bool ListsBefore(const std::string& a, const std::string& b) {
    const bool a_number = IsWholeNumber(a);
    const bool b_number = IsWholeNumber(b);
    if (a_number != b_number) return a_number;
    if (a_number) {
        // A name of zeros alone has no other digit, so the search gives npos and min turns that
        // into the full size: "000" leaves no digits and lists before "1".
        const std::string_view a_digits = std::string_view(a).substr(std::min(a.find_first_not_of('0'), a.size()));
        const std::string_view b_digits = std::string_view(b).substr(std::min(b.find_first_not_of('0'), b.size()));
        // Without leading zeros the longer number is the larger one, and equal lengths compare as
        // text: "9" comes before "10", and "10" before "12". Nothing is converted to an integer,
        // so a name of any length cannot overflow.
        if (a_digits.size() != b_digits.size()) return a_digits.size() < b_digits.size();
        if (a_digits != b_digits) return a_digits < b_digits;
    }
    // Letters that differ only in case put the capital first, so two different names never compare
    // equal and the sorted order does not depend on the order in which the folder was listed.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) != lower(y) ? lower(x) < lower(y) : x < y;
    });
}

// The names of the files matching `*<extension>` in a folder, each without
// everything from its last "." and only when that is a plain name, in name
// order so that catalogue indices stay
// the same from one run to the next. Nothing without a folder.
std::vector<std::string> ListNames(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    // Callers pass an empty folder when there is no install folder, player or slot; going on would
    // search for a bare "*.car" that names no folder.
    if (folder.empty()) return names;
    std::vector<String> found;
    ListFiles(folder + "*" + std::string(extension), &found);
    for (const String& file : found) {
        std::string name = file.ToStdString();
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
        // The name is also a folder of the car's pictures: it must stay one
        // plain name ("...car" would give "..").
        if (!platform::IsPlainFileName(name)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), ListsBefore);
    return names;
}

// Catalogue indices and INFO counts are stored in 16 bits, so a count of 40000 becomes 32767
// instead of wrapping to a negative number.
int16_t ClampedCount(size_t count) {
    return static_cast<int16_t>(std::min<size_t>(count, std::numeric_limits<int16_t>::max()));
}

// The bytes are joined as an int and then narrowed, so FF FF reads as 65535 and becomes -1.
int16_t LittleEndian16(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace

PlayerFiles::PlayerFiles(RequirementCheckBase* cd_search, std::string program_folder)
    : cd_search_(cd_search), program_folder_(std::move(program_folder)) {}

std::string PlayerFiles::PlayerSlotFolder(int slot) {
    if (slot < 0 || slot >= kPlayerSlots) return std::string();
    // The path alone: the folder is made by the sign-in that fills it.
    return TitleFolder().ToStdString() + "USER" + std::to_string(slot) + "\\";
}

void PlayerFiles::ReadUserInfo() {
    // Cleared before anything can fail, so that every early return leaves zeros and not the
    // previous player's figures.
    info_ = UserInfo{};
    if (player_folder_.empty()) return;
    BinaryFile file;
    if (!file.Open(player_folder_ + kUserInfoName, BinaryFile::kOpenRead)) return;
    uint8_t record[kUserInfoBytes] = {};
    const int32_t got = file.Read(record, 1, static_cast<int32_t>(sizeof record));
    if (got < static_cast<int32_t>(kShortestUsedUserInfo)) return;
    info_.own_car_count = LittleEndian16(record);
    info_.own_track_count = LittleEndian16(record + 2);
    info_.points = LittleEndian16(record + 4);
    // The shifts are done unsigned because a top byte of 128 or more would not fit a signed int.
    // Bytes 6 and 7 are skipped.
    info_.value = static_cast<int32_t>(static_cast<uint32_t>(record[8]) | static_cast<uint32_t>(record[9]) << 8 |
                                       static_cast<uint32_t>(record[10]) << 16 |
                                       static_cast<uint32_t>(record[11]) << 24);
}

bool PlayerFiles::WriteUserInfo() const {
    if (player_folder_.empty()) return false;
    RecordWriter out;
    // The fourth Int16 is padding for bytes 6 and 7, which puts the value at offset 8, where
    // ReadUserInfo looks for it.
    out.Int16(info_.own_car_count).Int16(info_.own_track_count).Int16(info_.points).Int16(0);
    out.Int32(info_.value > 0 ? info_.value : 0);
    // The fields take 12 bytes, so 504 zeros bring the record to its 516.
    const std::vector<uint8_t> zeros(kUserInfoBytes - out.Data().size(), 0);
    out.Bytes(zeros.data(), zeros.size());
    const std::string path = player_folder_ + kUserInfoName;
    return ReplaceFileContents(path, out.Data().data(), out.Data().size());
}

void PlayerFiles::ScanCars() {
    // The current player's folder is one of the ten, so the player's own
    // cars are listed here as well as at the end.
    other_cars_.clear();
    for (int slot = 0; slot < kPlayerSlots; ++slot) {
        for (std::string& name : ListNames(PlayerSlotFolder(slot), kCarExtension)) {
            other_cars_.push_back({std::move(name), static_cast<int16_t>(slot)});
        }
    }
    const std::string install = InstallFolder();
    stock_cars_ = ListNames(install.empty() ? std::string() : install + "models\\", kCarExtension);
    // Opponents' cars are named by the roster, so no more can be used than
    // it has names.
    const size_t opponents = ListNames(install.empty() ? std::string() : install + "models\\opponent\\",
                                       kCarExtension).size();
    // Only the number of files counts here, not their names: 30 files give 24 opponents, and 5
    // files give the first five of the roster.
    opponent_count_ = static_cast<int>(std::min(opponents, kDriverRoster.size()));
    own_cars_ = ListNames(player_folder_, kCarExtension);
    info_.own_car_count = ClampedCount(own_cars_.size());
    car_count_ = ClampedCount(other_cars_.size() + own_cars_.size() + static_cast<size_t>(opponent_count_) +
                              stock_cars_.size());
}

void PlayerFiles::ScanTracks() {
    const std::string install = InstallFolder();
    stock_tracks_ = ListNames(install.empty() ? std::string() : install + "models\\", kTrackExtension);
    own_tracks_ = ListNames(player_folder_, kTrackExtension);
    // Kept in the INFO fields, so the next WriteUserInfo saves the scanned count.
    info_.own_track_count = ClampedCount(own_tracks_.size());
    track_count_ = ClampedCount(stock_tracks_.size() + own_tracks_.size());
}

// With both totals at 0 every index is out of range, so the path methods answer with an empty path
// until the next scan.
void PlayerFiles::ClearCatalogues() {
    stock_cars_.clear();
    other_cars_.clear();
    opponent_count_ = 0;
    own_cars_.clear();
    car_count_ = 0;
    stock_tracks_.clear();
    own_tracks_.clear();
    track_count_ = 0;
}

std::string PlayerFiles::CarFilePath(int index, std::string_view extension) const {
    const std::string ext(extension);
    if (car_count_ <= 0 || index < 0 || index >= car_count_) return std::string();
    // Each sum is the end of one range, in the order stock, other players, opponents, own. With 3,
    // 2, 4 and 1 cars the ends are 3, 5 and 9: index 4 is the second of the other players' cars,
    // index 5 opponent 0, and index 9 the first own car.
    const int stock = StockCarCount();
    const int others = stock + OtherPlayerCarCount();
    const int opponents = others + opponent_count_;
    if (index < stock) {
        const std::string install = InstallFolder();
        return install.empty() ? std::string() : install + "models\\" + stock_cars_[index] + ext;
    }
    if (index < others) {
        const OtherPlayerCar& car = other_cars_[static_cast<size_t>(index - stock)];
        return PlayerSlotFolder(car.slot) + car.name + ext;
    }
    if (index < opponents) return OpponentCarPath(index - others, extension);
    const size_t own = static_cast<size_t>(index - opponents);
    // The folder can be changed without a scan, so it is tested here again and not taken from the
    // count.
    if (player_folder_.empty() || own >= own_cars_.size()) return std::string();
    return player_folder_ + own_cars_[own] + ext;
}

std::string PlayerFiles::StockOrOpponentPicturePath(const std::string& name, std::string_view suffix) const {
    const std::string file = name + std::string(suffix);
    String cd_folder;
    if (cd_search_ != nullptr && cd_search_->LocateTitleData(cd_folder, false) == 0) {
        const std::string on_cd = cd_folder.ToStdString() + "cars/" + name + "/" + file;
        // A disc that lacks this picture falls through to the program folder, whose path is
        // returned without a check that the file exists.
        if (FileExists(on_cd, 0)) return on_cd;
    }
    if (program_folder_.empty()) return std::string();
    return program_folder_ + "data\\cars\\" + name + "\\" + file;
}

std::string PlayerFiles::CarPicturePath(int index, std::string_view suffix) const {
    if (car_count_ <= 0 || index < 0 || index >= car_count_) return std::string();
    const int stock = StockCarCount();
    const int others = stock + OtherPlayerCarCount();
    const int opponents = others + opponent_count_;
    const std::string tail(suffix);
    if (index < stock) return StockOrOpponentPicturePath(stock_cars_[static_cast<size_t>(index)], suffix);
    if (index < others) {
        const OtherPlayerCar& car = other_cars_[static_cast<size_t>(index - stock)];
        return PlayerSlotFolder(car.slot) + car.name + "\\" + car.name + tail;
    }
    if (index < opponents) return StockOrOpponentPicturePath(kDriverRoster[static_cast<size_t>(index - others)], suffix);

    const size_t own = static_cast<size_t>(index - opponents);
    if (player_folder_.empty() || own >= own_cars_.size()) return std::string();
    // Only the car's path and index matter here, so a damaged car file still
    // finds its upgrade record.
    Car car;
    const std::string car_file = CarFilePath(index, kCarExtension);
    if (!car.ReadFile(car_file)) car.body.path = car_file;
    // Needs the path set above and a scanned catalogue; ReadUpgradeFile falls back to the car's
    // catalogue index when there is no usable upgrade file.
    car.FindCatalogueIndex(*this);
    const int origin = ReadUpgradeFile(car).catalogue_index;
    // A car built from another one shows that car's pictures; an origin
    // outside the catalogue has none, and −1 is the car itself.
    if (origin != -1 && (origin < opponents || origin >= car_count_)) return CarPicturePath(origin, suffix);
    return player_folder_ + own_cars_[own] + "\\" + own_cars_[own] + tail;
}

bool PlayerFiles::IsOwnCarFile(std::string_view car_path) const {
    if (player_folder_.empty() || car_path.empty()) return false;
    const platform::PathMapper& paths = platform::Paths();
    const std::optional<std::string> file = paths.ToHost(car_path);
    const std::optional<std::string> folder = paths.ToHost(player_folder_);
    if (!file || !folder) return false;
    // Links resolved too: a link in the folder to a file or folder outside
    // it is not the player's.
    std::error_code failed;
    // The weak form accepts a path whose last parts do not exist yet, so a car not saved so far
    // can be tested too.
    const std::string normal_file = std::filesystem::weakly_canonical(*file, failed).string();
    if (failed) return false;
    std::string normal_folder = std::filesystem::weakly_canonical(*folder, failed).string();
    if (failed) return false;
    // The closing separator keeps a sibling folder such as "USER1x" from matching "USER1".
    if (normal_folder.empty() || normal_folder.back() != '/') normal_folder += '/';
    return normal_file.size() > normal_folder.size() && normal_file.starts_with(normal_folder);
}

std::string PlayerFiles::OpponentCarPath(int index, std::string_view extension) const {
    if (opponent_count_ <= 0 || index < 0 || index >= opponent_count_) return std::string();
    const std::string install = InstallFolder();
    if (install.empty()) return std::string();
    return install + "models\\opponent\\" + kDriverRoster[static_cast<size_t>(index)] + std::string(extension);
}

std::string PlayerFiles::TrackFilePath(int index, std::string_view extension) const {
    if (track_count_ <= 0 || index < 0 || index >= track_count_) return std::string();
    const std::string ext(extension);
    const int stock = StockTrackCount();
    if (index < stock) {
        const std::string install = InstallFolder();
        return install.empty() ? std::string() : install + "models\\" + stock_tracks_[static_cast<size_t>(index)] + ext;
    }
    const size_t own = static_cast<size_t>(index - stock);
    if (player_folder_.empty() || own >= own_tracks_.size()) return std::string();
    return player_folder_ + own_tracks_[own] + ext;
}

std::string PlayerFiles::NewUserFilePath(std::string_view extension) const {
    const std::string_view set[] = {extension};
    // An empty base is passed on as it is, since adding the extension would turn the failure into
    // a path.
    const std::string base = NewUserFileSetBase(set);
    return base.empty() ? base : base + std::string(extension);
}

std::string PlayerFiles::NewUserFileSetBase(std::span<const std::string_view> extensions) const {
    if (player_folder_.empty()) return std::string();
    for (int number = 1; number <= kLastNumberedFile; ++number) {
        std::string base = player_folder_ + std::to_string(number);
        // One taken name rules out the number for the whole set: with only "1.dat" present, a
        // track set gets 2. Gaps are filled first, so 1 and 3 taken also gives 2. Nothing is
        // created here, so a second call before the caller saves gives the same number.
        if (std::none_of(extensions.begin(), extensions.end(), [&](std::string_view extension) {
                return IsTaken(base + std::string(extension));
            })) {
            return base;
        }
    }
    return std::string();
}

void PlayerFiles::SetTrackIndex(int index) {
    if (index <= 0) {
        track_index_ = 0;
    } else if (index >= track_count_) {
        // The limit is the count of the last scan: with 7 tracks, 7 and 20 both become 6. A later
        // scan does not adjust the stored index.
        track_index_ = static_cast<int16_t>(track_count_ - 1);
    } else {
        track_index_ = static_cast<int16_t>(index);
    }
}

int16_t PlayerFiles::NextRotation() {
    const int16_t value = rotation_;
    // A counter of 3 returns 3 and stores 0.
    rotation_ = static_cast<int16_t>((rotation_ + 1) % 4);
    return value;
}

}  // namespace vardo
