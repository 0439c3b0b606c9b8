#pragma once
// The engine method ids the title's proxies send, in one place so that the
// proxies and the tests that watch them agree on every number.

#include <cstdint>

namespace vardo::method_ids {

// --- Shared by every actor proxy, media control and the document ---

// Spatial and hotspot actors (ActorProxy).
inline constexpr uint16_t kSetCursor = 200;
inline constexpr uint16_t kShow = 202;
inline constexpr uint16_t kHide = 203;
inline constexpr uint16_t kMoveTo = 204;
inline constexpr uint16_t kMoveBy = 205;
inline constexpr uint16_t kEnableMouse = 210;
inline constexpr uint16_t kDisableMouse = 211;
inline constexpr uint16_t kSetLayer = 216;
inline constexpr uint16_t kCentreOn = 230;
inline constexpr uint16_t kGetX = 233;
inline constexpr uint16_t kGetY = 234;
inline constexpr uint16_t kGetWidth = 235;
inline constexpr uint16_t kGetHeight = 236;
inline constexpr uint16_t kGetCentreX = 237;
inline constexpr uint16_t kGetCentreY = 238;
inline constexpr uint16_t kGetLayer = 239;
inline constexpr uint16_t kHitTest = 246;
inline constexpr uint16_t kGetCursorX = 264;
inline constexpr uint16_t kGetCursorY = 265;
inline constexpr uint16_t kIsVisible = 269;
inline constexpr uint16_t kConvertPoint = 297;
inline constexpr uint16_t kGetLastMouseX = 321;
inline constexpr uint16_t kGetLastMouseY = 322;
inline constexpr uint16_t kGetScrollFactor = 366;
inline constexpr uint16_t kSetScrollFactor = 367;
inline constexpr uint16_t kIsMouseEnabled = 371;
inline constexpr uint16_t kGetScrollFactorX = 382;
inline constexpr uint16_t kSetScrollFactorX = 383;
inline constexpr uint16_t kGetScrollFactorY = 384;
inline constexpr uint16_t kSetScrollFactorY = 385;
inline constexpr uint16_t kSetColourMapEntry = 418;
inline constexpr uint16_t kMapColour = 420;
inline constexpr uint16_t kResetColourMap = 422;

// Cursor actors (CursorProxy): the cursor manager shows the actor's cursor.
inline constexpr uint16_t kActivateCursor = 200;

// Media actors (ActorMediaControl).
inline constexpr uint16_t kPlay = 206;
inline constexpr uint16_t kStop = 207;
inline constexpr uint16_t kPause = 208;
inline constexpr uint16_t kResume = 209;
inline constexpr uint16_t kIsPlaying = 372;
inline constexpr uint16_t kIsPaused = 373;

// The document actor (TitleDocument).
inline constexpr uint16_t kSwitchContext = 201;
inline constexpr uint16_t kQuit = 217;
inline constexpr uint16_t kIsContextCurrent = 361;
inline constexpr uint16_t kRequestContext = 374;
inline constexpr uint16_t kReleaseContext = 375;
inline constexpr uint16_t kIsContextLoaded = 376;

// --- Sound, sprite, movie, timer, canvas, image, hotspot and palette proxies ---

// Pictures (canvas, image and sprite proxies).
inline constexpr uint16_t kSetOpacity = 241;
inline constexpr uint16_t kGetPixel = 417;

// Canvas actors (CanvasProxy). Flood fill shares 371 with the mouse query:
// the canvas tells them apart by the argument count.
inline constexpr uint16_t kClearCanvas = 370;
inline constexpr uint16_t kFloodFill = 371;
inline constexpr uint16_t kDrawActor = 377;
inline constexpr uint16_t kGrabScreen = 378;
inline constexpr uint16_t kFillCanvas = 379;

// Sprite movie actors (SpriteProxy).
inline constexpr uint16_t kRewind = 219;
inline constexpr uint16_t kSelectSegment = 220;
inline constexpr uint16_t kStepForward = 221;
inline constexpr uint16_t kStepBackward = 222;
inline constexpr uint16_t kGetSegment = 240;

// Stream movie and sound actors (MovieProxy, SoundProxy).
inline constexpr uint16_t kSetLayerZ = 267;
inline constexpr uint16_t kGetLayerZ = 268;
inline constexpr uint16_t kPrefetch = 275;
inline constexpr uint16_t kIsPrefetched = 276;
inline constexpr uint16_t kMoveLayerToStage = 380;
inline constexpr uint16_t kReleaseLayer = 381;

// --- Text, printer, camera and viewer proxies ---

}  // namespace vardo::method_ids
