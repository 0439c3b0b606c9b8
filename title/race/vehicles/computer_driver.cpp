/*
 * Decides the computer car's controls from a table row of bonuses and habits. Construction adds
 * the bonuses to the vehicle's statistics; after that each input read either replays recorded
 * controls or makes a decision and records it. A decision waits when far ahead, otherwise a draw
 * settles between a random move and the style rules, which work on a snapshot of both cars and
 * change neither. The draws come from the race document, so adding, dropping or reordering one
 * shifts those that follow.
 */
#include "title/race/vehicles/computer_driver.h"

#include "title/framework/screens/root_document.h"
#include "title/race/base/race_document.h"
#include "title/race/base/race_kinds.h"

namespace vardo {

// durability, acceleration, top speed, handling, caution, randomness, home
// terrain, home durability, acceleration, top speed, handling, style.
const std::array<DriverRow, kDrivers> kDriverTable = {{
    {30, 0, 10, 0, 90, 20, 3, 0, 0, 0, 30, 0},      // aliens
    {10, 0, 0, 0, 30, 50, 2, 0, 0, 0, 30, 1},       // bernie
    {0, 0, 20, 0, 100, 20, 1, 0, 30, 0, 0, 0},      // booch
    {20, 20, 20, 0, 10, 30, 1, 0, 0, 0, 30, 2},     // chad
    {0, 10, 10, 0, 50, 30, 3, 0, 0, 0, 30, 3},      // coach
    {0, 0, 0, 0, 50, 50, 0, 0, 0, 0, 20, 1},        // dirk
    {0, 20, 15, 0, 10, 50, 1, 0, 0, 0, 30, 1},      // doug
    {10, 0, 0, 0, 100, 30, 0, 0, 0, 10, 0, 0},      // granny
    {0, 0, 0, 0, 0, 70, 0, 20, 0, 0, 0, 3},         // hippie
    {10, 10, 10, 0, 100, 50, 3, 0, 0, 0, 30, 1},    // knocks
    {30, 0, 0, 0, 30, 90, 2, 0, 10, 0, 0, 3},       // miko
    {0, 0, 0, 20, 70, 40, 0, 0, 0, 10, 0, 1},       // lug
    {0, 0, 0, 0, 30, 90, 0, 0, 0, 0, 20, 2},        // nate
    {20, 10, 10, 10, 100, 30, 2, 0, 0, 0, 30, 0},   // polarbear
    {25, 0, 0, 0, 50, 40, 1, 0, 0, 0, 20, 2},       // pops
    {0, 10, 10, 0, 90, 30, 0, 0, 0, 0, 20, 1},      // ratboy
    {0, 10, 10, 0, 30, 90, 0, 0, 0, 0, 20, 1},      // rose
    {0, 0, 0, 0, 30, 70, 2, 0, 0, 0, 15, 3},        // rudy
    {0, 0, 0, 0, 30, 50, 3, 0, 0, 0, 10, 1},        // rusty
    {0, 0, 0, 0, 70, 90, 3, 0, 0, 0, 10, 3},        // suzy
    {0, 0, 0, 0, 100, 20, 1, 0, 0, 0, 10, 0},       // thad
    {20, 0, 0, 20, 0, 100, 3, 0, 0, 0, 10, 3},      // vardoJoe
    {20, 0, 0, 0, 70, 30, 2, 0, 10, 0, 0, 0},       // tony
    {10, 0, 0, 10, 30, 90, 1, 0, 0, 0, 10, 3},      // tweed
}};

namespace {

// Headings somewhat below this point up and left, those somewhat above it up and right.
constexpr uint16_t kStraightUp = 16;

// How a style drives: in turns and S-curves it brakes above a share a of
// the top speed (or when its lead reaches k, passes m) and otherwise
// accelerates below a share b (or when behind); on the other pieces it
// accelerates unless ahead, and brakes when its lead passes n; it rams with
// a chance of (caution div 100) x 50 + the extra, and keeps its lane.
struct Style {
    // A share of the top speed: with 0.75 and a top speed of 200, braking starts above 150.
    double turn_brake;
    int16_t turn_lead;
    double turn_accelerate;
    double s_brake;
    int16_t s_lead;
    double s_accelerate;
    int16_t other_lead;
    int32_t ram_extra;
    int32_t lane_low;
    int32_t lane_high;
};

constexpr Style kStyles[4] = {
    {0.75, 1, 0.55, 0.75, 0, 0.55, 1, 25, 744, 884},
    {0.85, 1, 0.6, 0.85, 0, 0.6, 1, 0, 764, 904},
    {0.75, 1, 0.5, 0.75, 0, 0.5, 0, 0, 754, 914},
    {0.9, 2, 0.7, 0.85, 1, 0.6, 1, 0, 794, 894},
};
// Where an S-curve's driver keeps to.
constexpr int32_t kSCurveLeftOf = 824;
// From 804 to 824 neither limit is passed, and the car straightens instead of swinging between
// left and right.
constexpr int32_t kSCurveRightOf = 804;

// Without a document, the low end.
int32_t Draw(int32_t low, int32_t high) {
    RootDocument* document = RaceDocument();
    return document != nullptr ? document->RandomInt(low, high) : low;
}

// Steers back toward heading 16: at 20 it presses left, at 12 right, and at 16 neither.
void Straighten(Controls& controls, uint16_t heading) {
    controls.left = heading > kStraightUp;
    controls.right = heading < kStraightUp;
}

}  // namespace

// The base class sets up the car first, since the bonuses are added to the statistics it already
// holds. Table row 0, for instance, gives durability 30 and top speed 10 anywhere, but handling 30
// only on its home terrain.
ComputerDriver::ComputerDriver(int16_t player, RaceReferee* controller, RaceCourse* course,
                               std::unique_ptr<Vehicle> copy, SoundProxy* start_sound, SoundProxy* run_sound,
                               SoundProxy* stop_sound, const VehicleStats& stats, const DrivingKeys& keys,
                               int16_t driver)
    : Vehicle(player, controller, course, std::move(copy), start_sound, run_sound, stop_sound, stats, keys),
      driver_(driver) {
    SetKind(race_kinds::kComputerVehicle);
    // Outside the roster row_ keeps its zeros, so the home test below may match but adds nothing.
    if (driver >= 0 && driver < kDrivers) row_ = kDriverTable[driver];
    const bool home = row_.home_terrain == static_cast<int16_t>(RaceTerrain());
    const auto at_home = [home](int16_t bonus) { return home ? bonus : 0; };
    SetTopSpeed(TopSpeed() + row_.top_speed + at_home(row_.home_top_speed));
    SetDurability(Durability() + row_.durability + at_home(row_.home_durability));
    SetAcceleration(Acceleration() + row_.acceleration + at_home(row_.home_acceleration));
    SetHandling(Handling() + row_.handling + at_home(row_.home_handling));
}

// A lead in laps counts as 0, so only tiles on the same lap can reach the waiting lead: tile 12
// against tile 9 gives 3.
int16_t ComputerDriver::Lead() {
    Vehicle* opponent = Opponent();
    if (opponent == nullptr) return 0;
    if (Lap() != opponent->Lap()) return Lap() < opponent->Lap() ? -1 : 0;
    const int32_t ahead = GetCourseSpot().tile - opponent->GetCourseSpot().tile;
    return ahead >= 0 ? static_cast<int16_t>(ahead) : -1;
}

// Playback returns before anything is drawn. Otherwise the word to record into is taken first and
// filled once the decision is made; with a null word the decision is only returned.
Controls ComputerDriver::ReadInput() {
    Controls controls;
    if (ReadPlayback(controls)) return controls;
    int32_t* word = StartRecordedWord();
    controls = Decide();
    if (word != nullptr) *word = controls.Word();
    return controls;
}

// Without a document every draw gives its low end, so the first draw is 1 and the style always
// decides.
Controls ComputerDriver::Decide() {
    Controls controls;
    if (Lead() >= kWaitingLead) {
        controls.brake = true;
        return controls;
    }
    // Randomness in whole hundreds: below 100 half the ticks are random.
    const int32_t threshold = (row_.randomness / 100 + 1) * 50;
    // The threshold is 50 for randomness 0 to 99, so draws 1 to 50 go to the style; at 100 it is
    // 100 and every draw does.
    if (Draw(1, 100) <= threshold) {
        DriverSight sight;
        sight.c = Draw(1, 100);
        sight.lead = Lead();
        sight.kind = GetCourseSpot().kind;
        sight.speed = Speed();
        sight.top_speed = TopSpeed();
        sight.x = CentreX();
        sight.y = CentreY();
        sight.heading = Heading();
        if (Vehicle* opponent = Opponent()) {
            sight.opponent = true;
            sight.opponent_x = opponent->CentreX();
            sight.opponent_y = opponent->CentreY();
        }
        return DriveByStyle(row_.style, row_.caution, sight);
    }
    // A draw of 4 presses nothing.
    switch (Draw(0, 4)) {
        case 0: controls.left = true; break;
        case 1: controls.right = true; break;
        case 2: controls.accelerate = true; break;
        case 3: controls.brake = true; break;
        default: break;
    }
    // Below 60 percent of the top speed the car speeds up whatever was drawn: a drawn turn is
    // kept, a drawn brake is dropped. At top speed 100 this holds up to speed 59.
    if (Speed() < TopSpeed() * 0.6) {
        controls.accelerate = true;
        controls.brake = false;
    }
    return controls;
}

// Picks the rules by piece: turns, then S-curves, then the rest, where ramming comes before lane
// keeping. Each branch returns, so only one set of steering rules applies in a call.
Controls DriveByStyle(int16_t style_number, int16_t caution, const DriverSight& sight) {
    Controls controls;
    // Compares by number, so this depends on the S-curve having the highest value of the pieces
    // handled here.
    if (static_cast<int32_t>(sight.kind) > static_cast<int32_t>(PieceKind::kSCurve)) return controls;
    const Style& style = kStyles[style_number >= 0 && style_number <= 3 ? style_number : 2];
    const double speed = sight.speed;
    const double top = sight.top_speed;
    const int16_t lead = sight.lead;
    if (sight.kind == PieceKind::kLeftTurn || sight.kind == PieceKind::kRightTurn) {
        // Braking is tested first, so a car that is behind but too fast still brakes. Level with
        // the opponent, style 0 at top speed 100 brakes above 75, accelerates below 55 and coasts
        // in between.
        if (speed > style.turn_brake * top || lead >= style.turn_lead) {
            controls.brake = true;
        } else if (speed < style.turn_accelerate * top || lead < 0) {
            controls.accelerate = true;
        }
        Straighten(controls, sight.heading);
        return controls;
    }
    if (sight.kind == PieceKind::kSCurve) {
        // The lead test is strict here but not in turns: style 3 has 1 here and 2 there, and both
        // brake from a lead of 2.
        if (speed > style.s_brake * top || lead > style.s_lead) {
            controls.brake = true;
        } else if (speed < style.s_accelerate * top || lead < 0) {
            controls.accelerate = true;
        }
        if (sight.x > kSCurveLeftOf) {
            controls.left = true;
        } else if (sight.x < kSCurveRightOf) {
            controls.right = true;
        } else {
            Straighten(controls, sight.heading);
        }
        return controls;
    }
    // With other_lead 1 a lead of 1 coasts and 2 brakes; with style 2's 0, a lead of 1 already
    // brakes.
    if (lead < 1) {
        controls.accelerate = true;
    } else if (lead > style.other_lead) {
        controls.brake = true;
    }
    // Caution in whole hundreds too.
    const int32_t ram_chance = caution / 100 * 50 + style.ram_extra;
    // Style 0 with caution 90 has a chance of 0 + 25, met by draws 1 to 24; caution 100 raises it
    // to 75. The other styles have no extra, so below caution 100 they never ram.
    if (lead == 0 && sight.c < ram_chance && sight.opponent) {
        controls.left = sight.opponent_x < sight.x;
        controls.right = sight.opponent_x > sight.x;
        if (style_number == 0) {
            // The first style follows the player along the course too.
            if (sight.y > sight.opponent_y) controls.accelerate = true;
            if (sight.y < sight.opponent_y) controls.brake = true;
        }
        return controls;
    }
    // Inside the lane's limits, 744 to 884 for style 0, the car only straightens.
    if (sight.x > style.lane_high) {
        controls.left = true;
    } else if (sight.x < style.lane_low) {
        controls.right = true;
    } else {
        Straighten(controls, sight.heading);
    }
    return controls;
}

}  // namespace vardo
