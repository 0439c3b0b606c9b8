#pragma once
// A car on the screen: pre-drawn pictures held in canvases, one a heading
// and animation step (frame f, sub-frame s), of which the current one is
// shown, centred on the view's stored position. The canvases give the car
// its masks. Timers (up to five, one of them running) step the animation.
//
// The view makes and keeps its own canvases and timers (no holder's), so
// nothing of it outlives it whatever goes first; canvases lent to it by
// another view stay that view's.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "title/race/collision/hit_mask_canvas.h"

namespace vardo {

class ActorLink;
class CycleTimer;
class Racer;
class StageProxy;

class VehicleView {
public:
    static constexpr int16_t kFrames = 41;
    static constexpr int16_t kSubFrames = 3;

    // The car the view shows.
    explicit VehicleView(Racer* vehicle);
    virtual ~VehicleView();
    VehicleView(const VehicleView&) = delete;
    VehicleView& operator=(const VehicleView&) = delete;

    // The actor drawn into the canvas of the frame and sub-frame at (x, y);
    // nothing where the view has no canvas.
    virtual void DrawFrame(int32_t x, int32_t y, const ActorLink* actor, int16_t frame, int16_t sub);
    // One step of the view's animation; nothing here.
    virtual void Advance() {}
    // The current canvas centred on the stored position and shown.
    virtual void Show();
    virtual void Hide();
    // The running timer started.
    virtual void Start();
    virtual void Stop();
    // 0 to 2 and 12 to 20 are taken (hidden, set, shown); others ignored.
    virtual void SetFrame(int16_t frame);
    // 0 to 2 are taken.
    virtual void SetSub(int16_t sub);
    // Lent into sub-frame 0 of the frame.
    virtual void SetCanvas(HitMaskCanvas* canvas, int16_t frame);
    // Of the current canvas; 0 without one.
    virtual int32_t CentreX();
    virtual int32_t CentreY();
    virtual int32_t Left();
    virtual int32_t Top();
    virtual bool IsRunning();
    // Stores the position and centres the current canvas on it.
    virtual void MoveTo(int32_t x, int32_t y);
    // Whether the current frame and sub-frame have a canvas.
    virtual bool HasFrame();

    // A picture file into the canvas of the frame and sub-frame, its mask
    // left as it was; false where the view has no canvas or nothing loaded.
    bool LoadPicture(const std::string& path, int16_t frame, int16_t sub);

    int16_t Frame() const { return frame_; }
    int16_t Sub() const { return sub_; }
    int32_t StoredX() const { return x_; }
    int32_t StoredY() const { return y_; }
    // None outside the table or where there is none.
    HitMaskCanvas* Canvas(int16_t frame, int16_t sub) const;
    HitMaskCanvas* CurrentCanvas() const { return Canvas(frame_, sub_); }
    CycleTimer* Timer(int16_t index) const;
    int16_t RunningTimer() const { return running_; }

protected:
    // A canvas of the view's own, handed to the stage.
    void MakeCanvas(const std::string& name, int16_t frame, int16_t sub, StageProxy* stage);
    // A timer of the view's own that calls the step at each period.
    void MakeTimer(double period, std::function<void()> step);
    // One that calls it at each moment of the list (seconds from its
    // start), once a start: steps kept to their times, however late one is
    // handled.
    void MakeTimer(std::span<const double> moments, std::function<void()> step);
    void SetCurrent(int16_t frame, int16_t sub) {
        frame_ = frame;
        sub_ = sub;
    }
    void SetRunningTimer(int16_t index) { running_ = index; }
    Racer* Vehicle() const { return vehicle_; }

private:
    std::array<HitMaskCanvas*, kFrames * kSubFrames> canvases_{};
    std::vector<std::unique_ptr<HitMaskCanvas>> own_canvases_;
    std::vector<std::unique_ptr<CycleTimer>> timers_;
    int16_t frame_ = 0;
    int16_t sub_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int16_t running_ = 0;
    Racer* vehicle_;
};

}  // namespace vardo
