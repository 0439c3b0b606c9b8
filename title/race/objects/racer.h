#pragma once
// A car in the race as the race's objects and the course meet it: what a
// contact reads of it and does to it, and what the course moves and counts.
// The vehicle is one.

#include <cstdint>

#include "title/race/objects/race_object.h"

namespace vardo {

class Racer : public RaceObject {
public:
    // 1 and 2 for the players' cars, 3 and 4 for their copies.
    virtual int16_t PlayerNumber() const = 0;
    // 0 to 31 in steps of 11.25 degrees, 16 straight up the course; a car
    // keeps within 12 to 20.
    virtual uint16_t Heading() const = 0;
    // Within 12 to 20: below 12 gives 12, above 20 gives 20.
    virtual void SetHeading(int32_t heading) = 0;
    virtual uint16_t Speed() const = 0;
    // 0 to 200; a value above is not taken.
    virtual void SetSpeed(int32_t speed) = 0;
    // Its steering follows: the more handling, the shorter its interval.
    virtual uint16_t Handling() const = 0;
    virtual void SetHandling(int32_t handling) = 0;
    // Its current picture on the course's stage: its left and top, its
    // centre (the car's position).
    virtual int32_t PictureLeft() = 0;
    virtual int32_t PictureTop() = 0;
    virtual int32_t CentreX() = 0;
    virtual int32_t CentreY() = 0;
    // A bounce off the road's edge of the shape's side: shape 0 bounces it
    // to the right, any other to the left.
    virtual void SetBounce(int32_t shape) = 0;
    // Lowered by a negative amount, not below 0.
    virtual void AddDamage(int32_t amount) = 0;
    // Its picture, and its copy's, centred on the point; the course stays.
    virtual void PlaceAt(int32_t x, int32_t y) = 0;
    // A lap done: one more, unless it has finished.
    virtual void CountLap() = 0;
    virtual bool IsFinished() const = 0;

    // Where it is on its course: the current tile, its kind, the step of a
    // turn (0 on other tiles) and the tile's centre.
    struct CourseSpot {
        int32_t tile = -1;
        PieceKind kind = PieceKind::kStraight;
        int16_t variant = 0;
        int32_t centre_x = 0;
        int32_t centre_y = 0;
    };
    virtual CourseSpot GetCourseSpot() = 0;
    // Its picture moved, the course scrolled the other way so that it keeps
    // its place on the screen.
    virtual void MoveBy(int32_t dx, int32_t dy) = 0;
    // Its shadow under its picture again.
    virtual void RefreshShadow() = 0;
    // On a turn's band: the car turns with the road at its next move.
    virtual void SetTurning() = 0;
    // On a jump's band: its move stops there, and it jumps at its next tick.
    virtual void SetJumpPending() = 0;
    // On a bridge's ramps: raised on ramp steps 0 to 2 (it points straight
    // ahead and cannot steer), down again at step 3.
    virtual void SetRamp(bool raised, int16_t step) = 0;
    // In the pit lane at a lap's end: the pit stop's movie plays while the
    // car waits.
    virtual void StartLapWrap() = 0;
    // Scraping the road's edge: the terrain's rub puff under the car (a car
    // without one has nothing to show).
    virtual void ShowRub() {}
    // Whether its pit stop has begun (and not yet ended).
    virtual bool LapWrapStarted() const = 0;
};

}  // namespace vardo
