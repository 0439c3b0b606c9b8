#pragma once
// The signed-in player's files and the catalogues every car and track screen
// indexes by number: the player's INFO record, the car catalogue (stock
// cars, the cars in all ten player folders, the opponents' cars, the
// player's own cars), the track catalogue (stock tracks, the player's own
// tracks), the paths each index stands for, and the car services built on
// them (upgrade records, statistics, the refit of a car's tyres).
//
// Folders: the players' folders are the "USER0\" to "USER9\" subfolders of
// the title's user-data folder; models, opponents and stock tracks lie in
// the install folder. An empty player folder (nobody signed in) names no
// folder: reads give zeros or nothing, and writes write nothing.
//
// Paths are Windows paths, resolved through the platform's path mapping.
// An index outside a catalogue gives an empty path.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/shell/requirement_check.h"
#include "title/records/car.h"

namespace vardo {

// The player's INFO record: 516 bytes, little-endian; own-car count
// (int16) at 0, own-track count (int16) at 2, points (int16) at 4, a 32-bit
// value at 8, never below 0; zeros elsewhere.
struct UserInfo {
    int16_t own_car_count = 0;
    int16_t own_track_count = 0;
    int16_t points = 0;  // shown as the player's credits
    int32_t value = 0;

    friend bool operator==(const UserInfo&, const UserInfo&) = default;
};

// The ".ugd" record beside a player's car: 16 bytes, little-endian.
struct CarUpgradeRecord {
    static constexpr size_t kBytes = 16;

    int32_t tyre_kind = 0;  // the tyre-variant row: 41, 42 or 43 (74 a fourth set)
    uint8_t holds_43 = 0;
    uint8_t holds_42 = 0;
    uint8_t holds_41 = 0;
    uint8_t holds_74 = 0;
    int16_t shields_level = 0;   // 0 to 3
    int16_t injector_level = 0;  // 0 to 3
    int16_t chassis_level = 0;   // 0 to 3
    // The catalogue index of the car whose pictures this car uses.
    int16_t catalogue_index = 0;

    friend bool operator==(const CarUpgradeRecord&, const CarUpgradeRecord&) = default;
};

class PlayerFiles {
public:
    static constexpr int kPlayerSlots = 10;
    static constexpr size_t kUserInfoBytes = 516;
    // A track's files: its layout and its two pictures, which share a name.
    static constexpr std::array<std::string_view, 3> kTrackFileSet = {".dat", ".map", ".ma2"};
    // The opponents, in the order of their car files and portraits.
    static constexpr std::array<const char*, 24> kDriverRoster = {
        "aliens", "bernie", "booch", "chad",  "coach", "dirk",     "doug", "granny",
        "hippie", "knocks", "miko",  "lug",   "nate",  "polarbear", "pops", "ratboy",
        "rose",   "rudy",   "rusty", "suzy",  "thad",  "vardoJoe", "tony", "tweed",
    };

    // `cd_search` finds the title's CD for the car pictures (never asking
    // the user); without one the CD counts as absent. `program_folder` ends
    // in a separator; the car pictures fall back to its "data\cars" folder.
    explicit PlayerFiles(RequirementCheckBase* cd_search, std::string program_folder);

    // The folder of a player slot 0 to 9 in the user-data folder, ending in
    // "\"; empty for any other slot.
    static std::string PlayerSlotFolder(int slot);

    // The signed-in player's folder, ending in "\", or empty for none.
    void SetPlayerFolder(std::string folder) { player_folder_ = std::move(folder); }
    const std::string& PlayerFolder() const { return player_folder_; }
    // Whether a car file is the signed-in player's own: its path, resolved
    // on disk (case, "..", separators, links), lies inside the player's
    // folder.
    // False with nobody signed in.
    bool IsOwnCarFile(std::string_view car_path) const;

    UserInfo& Info() { return info_; }
    const UserInfo& Info() const { return info_; }
    // Reads INFO; a missing file, or one of 10 bytes or fewer, is all zeros.
    void ReadUserInfo();
    // Replaces INFO with the fields; false when it could not be written.
    bool WriteUserInfo() const;

    // Rebuilds the car catalogue from the folders, and the own-car count.
    void ScanCars();
    // Rebuilds the track catalogue, and the own-track count.
    void ScanTracks();
    // Forgets both catalogues, as before the first scan: the stock, other
    // players', opponents' and track counts become 0 (the own counts are
    // INFO's).
    void ClearCatalogues();

    // The car catalogue's ranges, in index order, and its size.
    int StockCarCount() const { return static_cast<int>(stock_cars_.size()); }
    int OtherPlayerCarCount() const { return static_cast<int>(other_cars_.size()); }
    int OpponentCarCount() const { return opponent_count_; }
    int OwnCarCount() const { return info_.own_car_count; }
    int CarCount() const { return car_count_; }
    int StockTrackCount() const { return static_cast<int>(stock_tracks_.size()); }
    int OwnTrackCount() const { return info_.own_track_count; }
    int TrackCount() const { return track_count_; }

    // The file of a car with the extension; an empty extension gives the
    // path without one, which for a player's car names its picture folder.
    std::string CarFilePath(int index, std::string_view extension) const;
    // A picture file of a car: the file named like the car plus the suffix,
    // in a folder named like the car. A player's own car whose upgrade
    // record names another car of the catalogue uses that car's pictures;
    // an origin of −1 stands for the car itself.
    std::string CarPicturePath(int index, std::string_view suffix) const;
    // The same, for the race.
    std::string RaceCarPicturePath(int index, std::string_view suffix) const {
        return CarPicturePath(index, suffix);
    }
    // The car file of opponent 0 to 23, by the roster.
    std::string OpponentCarPath(int index, std::string_view extension) const;
    std::string TrackFilePath(int index, std::string_view extension) const;
    // "<player folder><n><extension>" with the smallest n from 1 whose file
    // does not exist; empty without a player folder or after 9999.
    std::string NewUserFilePath(std::string_view extension) const;
    // "<player folder><n>" with the smallest n from 1 for which nothing
    // named "<n><extension>" of the set exists (a file or a folder; an
    // empty extension stands for a car's picture folder), so that the files
    // saved together share their number even beside a lone file of an older
    // set; empty without a player folder or after 9999.
    std::string NewUserFileSetBase(std::span<const std::string_view> extensions) const;

    // The track a track list shows first: 0 for an index of 0 or less, the
    // last track for one past the end.
    void SetTrackIndex(int index);
    int16_t TrackIndex() const { return track_index_; }

    // 0, 1, 2, 3, 0, …: the counter, then it counts on.
    int16_t NextRotation();
    // Back to 0, as at the start of a race.
    void ResetRotation() { rotation_ = 0; }
    // The counter as it stands, and set again (kept within 0 to 3), for a
    // race that is saved and resumed.
    int16_t Rotation() const { return rotation_; }
    void SetRotation(int16_t rotation) { rotation_ = static_cast<int16_t>(rotation & 3); }

    // ---- Car services ----

    // The upgrade file of a car: its path up to its last "." and ".ugd".
    static std::string UpgradeFilePath(const Car& car);
    // Replaces the car's upgrade file with the record.
    bool WriteUpgradeFile(const Car& car, const CarUpgradeRecord& record) const;
    // The car's upgrade record from its file when that lies in the player's
    // folder and holds 16 bytes; otherwise the default record: no upgrades,
    // the car's catalogue index, and the tyres of its variant.
    CarUpgradeRecord ReadUpgradeFile(const Car& car) const;
    // The car's five statistics from its parts and its upgrade record.
    void ComputeCarStats(Car& car) const;
    // The same with the record given, as while an upgrade is chosen but not
    // yet written.
    static void ComputeCarStats(Car& car, const CarUpgradeRecord& upgrades);
    // The tyre row that fits the body part in the variant 0 to 2: the first
    // of the three rows its own row links to, plus the variant; −1 for a
    // body without a usable row or link.
    static int32_t FittedTyreRow(const CarPart& body, int variant);
    // Fits the tyres of the car's tyre variant to its front and back bodies,
    // gives the bodies their rows' statistics, recomputes the car's, and
    // saves the car when the file of that catalogue index (of the opponents
    // with `opponent`) is the car's own file and the player's own
    // (IsOwnCarFile): a stock car, an opponent or another player's car is
    // refreshed in memory only. Nothing happens when the front tyres already
    // have their variant's durability.
    void RefreshCarParts(Car& car, int catalogue_index, bool opponent);
    // The same refit in memory alone, never saved; false when nothing
    // changed.
    bool RefitCarParts(Car& car) const;

private:
    struct OtherPlayerCar {
        std::string name;
        int16_t slot;
    };

    std::string StockOrOpponentPicturePath(const std::string& name, std::string_view suffix) const;

    RequirementCheckBase* cd_search_;
    std::string program_folder_;
    std::string player_folder_;
    UserInfo info_;

    std::vector<std::string> stock_cars_;
    std::vector<OtherPlayerCar> other_cars_;
    int opponent_count_ = 0;
    std::vector<std::string> own_cars_;
    int car_count_ = 0;

    std::vector<std::string> stock_tracks_;
    std::vector<std::string> own_tracks_;
    int track_count_ = 0;
    int16_t track_index_ = 0;

    int16_t rotation_ = 0;
};

}  // namespace vardo
