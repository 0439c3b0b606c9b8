#pragma once
// One piece of the course: a tile of about 900 x 900 stacked on the one
// before it, with its pictures (the one shown is the current picture), an
// extra picture some kinds lay under it, and the race objects laid over it,
// its zones among them. At every step of a car's move the course asks the
// car's tile whether the car touches anything of it.
//
// A tile refers to its pictures; one picture of a terrain's set serves every
// tile of that kind and set, so whoever made the pictures deletes them. The
// race objects are the tile's own.

#include <cstdint>

#include "title/framework/base/short_ptr_list.h"
#include "title/race/base/race_kinds.h"

namespace vardo {

class ImageProxy;
class RaceObject;
class Racer;

class TrackTile {
public:
    static constexpr int32_t kStandardSize = 900;

    TrackTile(PieceKind kind, int32_t centre_x, int32_t centre_y);
    // Deletes its race objects.
    virtual ~TrackTile();
    TrackTile(const TrackTile&) = delete;
    TrackTile& operator=(const TrackTile&) = delete;

    // Added once; none is not added.
    virtual void AddRaceObject(RaceObject* object);
    // The car of the other course that drives over this tile too (the copy
    // of the other player); none.
    virtual void SetOtherVehicle(Racer* vehicle);
    // None is not added.
    virtual void AddImage(ImageProxy* image);
    virtual void SetExtraImage(ImageProxy* image);
    // Every race object's test against the car moved by (dx, dy), then the
    // other car's unless it is the car tested; true when one touched. The
    // tests end at the pit stop's band once it has parked the car.
    virtual bool Collide(Racer* vehicle, int32_t dx, int32_t dy);
    // Each race object's normal picture, the current picture and the extra
    // one shown.
    virtual void Show();
    // The car has passed it; here as Arm.
    virtual void SetPassed();
    // The current picture's size; 900 without a picture.
    virtual int32_t Width();
    virtual int32_t Height();
    virtual int32_t Left();
    virtual int32_t Top();
    virtual int32_t CentreY() { return centre_y_; }
    virtual int32_t CentreX() { return centre_x_; }
    // Every picture centred on the point, the first one current.
    virtual void MoveImages(int32_t x, int32_t y);
    // The next step of a turn; a tile that does not turn has none.
    virtual bool AdvanceCurve(PieceKind& kind, int32_t& px, int32_t& py);
    // Ready for the car that comes: its pictures at its centre, its race
    // objects placed, the extra picture centred on it.
    virtual void Arm();
    virtual PieceKind Kind() { return kind_; }
    virtual void SetIndex(int32_t index) { index_ = index; }
    // The step of a turn the tile shows; 0.
    virtual int16_t CurveStep() { return 0; }
    // Whether one of its road's edges holds the tile's point.
    virtual bool OnEdge(int32_t x, int32_t y);
    // The first picture current, each race object normal again.
    virtual void Reset();

    // The hit state of each race object but the pick-ups (which come back
    // whole), appended to the list; read back in the same order from the
    // list's cursor on, which moves past what the tile read. A list that
    // runs out leaves the rest as they are.
    void SaveStates(ShortPtrList<int32_t>& states);
    void RestoreStates(ShortPtrList<int32_t>& states);

    int32_t Index() const { return index_; }
    ShortPtrList<RaceObject>& RaceObjects() { return objects_; }
    ShortPtrList<ImageProxy>& Images() { return images_; }
    ImageProxy* ExtraImage() const { return extra_image_; }
    Racer* OtherVehicle() const { return other_vehicle_; }

protected:
    ImageProxy* CurrentImage() const { return images_.Current(); }

private:
    int32_t centre_x_;
    int32_t centre_y_;
    ShortPtrList<RaceObject> objects_;
    Racer* other_vehicle_ = nullptr;
    ShortPtrList<ImageProxy> images_;
    ImageProxy* extra_image_ = nullptr;
    PieceKind kind_;
    int32_t index_ = 0;
};

}  // namespace vardo
