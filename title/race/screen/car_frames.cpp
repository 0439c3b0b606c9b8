/*
 * Names the files of a car's frame set by number and loads them into the views of the given
 * vehicles. LoadCarFrameSet goes through the steering, jump and crash pictures in turn; the suffix
 * functions give a file's ending, and the caller's path function makes the full path of it.
 */
#include "title/race/screen/car_frames.h"

#include <cstdio>

#include "title/race/vehicles/vehicle.h"

namespace vardo {
namespace {

constexpr int kFirstSteeringNumber = 16;
constexpr int kFirstJumpNumber = 55;
constexpr int kFirstCrashNumber = 60;

std::string Numbered(const char* format, int number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, format, number);
    return suffix;
}

// Frames lie three numbers apart to leave room for their variants: with a first frame of 12, frame
// 12 starts at 16, frame 13 at 19 and frame 20 at 40.
int SteeringNumber(int16_t frame) { return kFirstSteeringNumber + 3 * (frame - SteeringView::kFirstFrame); }

}  // namespace

// The mask shares the number of variant 0, in two digits after a b: number 19 gives .b19, beside
// the pictures .019, .020 and .021.
std::string SteeringMaskSuffix(int16_t frame) { return Numbered(".b%02d", SteeringNumber(frame)); }
std::string SteeringPictureSuffix(int16_t frame, int16_t variant) {
    return Numbered(".%03d", SteeringNumber(frame) + variant);
}
std::string JumpPoseSuffix(int16_t pose) { return Numbered(".%03d", kFirstJumpNumber + pose); }
std::string CrashPoseSuffix(int16_t frame) {
    return Numbered(".%03d", kFirstCrashNumber + (frame - CrashView::kFirstFrame));
}

void LoadCarFrameSet(const CarPicturePath& path, std::initializer_list<Vehicle*> vehicles,
                     const std::function<void()>& between) {
    for (int16_t frame = SteeringView::kFirstFrame; frame <= SteeringView::kLastFrame; ++frame) {
        const std::string mask = path(SteeringMaskSuffix(frame));
        for (int16_t variant = 0; variant < VehicleView::kSubFrames; ++variant) {
            const std::string picture = path(SteeringPictureSuffix(frame, variant));
            for (Vehicle* vehicle : vehicles) vehicle->Steering().LoadFrame(picture, mask, frame, variant);
        }
    }
    // Runs once, between the steering frames and the jump poses. An empty function is skipped,
    // since calling it would throw.
    if (between) between();
    for (int16_t pose = TiltView::kUp1; pose <= TiltView::kLevel; ++pose) {
        const std::string picture = path(JumpPoseSuffix(pose));
        for (Vehicle* vehicle : vehicles) vehicle->Tilt().LoadPicture(picture, pose, 0);
    }
    for (int16_t frame = CrashView::kFirstFrame; frame <= CrashView::kLastFrame; ++frame) {
        const std::string picture = path(CrashPoseSuffix(frame));
        for (Vehicle* vehicle : vehicles) vehicle->Crash().LoadPicture(picture, frame, 0);
    }
}

}  // namespace vardo
