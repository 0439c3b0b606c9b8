#pragma once
// The kind code every proxy and widget of the title keeps.

#include <cstdint>

namespace vardo {

enum class ProxyKind : int16_t {
    kCamera = 3,
    kCanvas = 4,
    kContextHolder = 5,
    kCursor = 6,
    kDocument = 8,
    kDrawingCanvas = 9,
    kHotspot = 12,
    kImage = 13,
    kPalette = 14,
    kPrinter = 16,
    kStage = 18,
    kSound = 19,
    kSpriteMovie = 20,
    kStreamMovie = 21,
    kText = 22,
    kTimer = 23,  // the timer proxy and the cycle timer
    kVolumeControl = 24,
    kTimedActionQueue = 25,
    kViewer = 34,
};

}  // namespace vardo
