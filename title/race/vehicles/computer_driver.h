#pragma once
// The computer's car in a race against the computer: a vehicle whose
// controls come from its driver's row of the driver table instead of the
// keyboard. The row gives bonuses to the car's statistics (more on the
// driver's home terrain), how often it moves at random, how ready it is to
// ram the player, and its style: when it brakes and accelerates in turns, S-
// curves and on the other pieces, which lane it keeps, and whether it
// follows the player. Far enough ahead it waits for the player, braking. It
// makes no contact, edge or engine sounds; recording and playback work as
// for every car.
//
// Its random numbers are the document's, drawn each tick in this order: r
// in 1..100; for a random move the move in 0..4, else the style's c in
// 1..100. None in playback or while it waits.

#include <array>
#include <cstdint>
#include <memory>

#include "title/race/base/race_kinds.h"
#include "title/race/vehicles/vehicle.h"

namespace vardo {

// One driver's row: bonuses, caution, randomness, home terrain and its
// bonuses, style.
struct DriverRow {
    int16_t durability = 0;
    int16_t acceleration = 0;
    int16_t top_speed = 0;
    int16_t handling = 0;
    int16_t caution = 0;
    int16_t randomness = 0;
    int16_t home_terrain = 0;
    int16_t home_durability = 0;
    int16_t home_acceleration = 0;
    int16_t home_top_speed = 0;
    int16_t home_handling = 0;
    int16_t style = 0;
};

inline constexpr int16_t kDrivers = 24;
// In the driver roster's order.
extern const std::array<DriverRow, kDrivers> kDriverTable;

// What the driver's style looks at on a tick: the piece it is on, its speed
// and top speed, its lead, its centre and heading on its course, the
// opponent's centre (when there is one), and the tick's draw c (1..100).
struct DriverSight {
    PieceKind kind = PieceKind::kStraight;
    int32_t speed = 0;
    int32_t top_speed = 0;
    int16_t lead = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint16_t heading = 16;
    bool opponent = false;
    int32_t opponent_x = 0;
    int32_t opponent_y = 0;
    int32_t c = 1;
};

// The controls of style 0, 1, 2 or 3 (any other is style 2) with the
// driver's caution: in turns it brakes when too fast or ahead, else
// accelerates when slow or behind, and straightens; in S-curves likewise,
// keeping to the middle; elsewhere it accelerates unless ahead and rams
// the opponent when level and the draw falls below its ram chance, or keeps
// its lane. Nothing on a piece it does not know.
Controls DriveByStyle(int16_t style, int16_t caution, const DriverSight& sight);

class ComputerDriver final : public Vehicle {
public:
    // Far enough ahead, in tiles, to wait for the player.
    static constexpr int16_t kWaitingLead = 3;

    // The vehicle's arguments and the driver's index in the roster; an
    // index outside it drives the car as it is, without bonuses, in style
    // 0.
    ComputerDriver(int16_t player, RaceReferee* controller, RaceCourse* course, std::unique_ptr<Vehicle> copy,
                   SoundProxy* start_sound, SoundProxy* run_sound, SoundProxy* stop_sound, const VehicleStats& stats,
                   const DrivingKeys& keys, int16_t driver);

    // Playback and recording as every car's; otherwise the driver decides.
    Controls ReadInput() override;
    // Its place against the opponent: 0 without one, -1 with fewer laps, 0
    // with more; on the same lap its tiles ahead, -1 behind.
    int16_t Lead();

    int16_t Driver() const { return driver_; }
    const DriverRow& Row() const { return row_; }

private:
    Controls Decide();

    int16_t driver_;
    DriverRow row_;
};

}  // namespace vardo
