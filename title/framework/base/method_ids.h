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

// The display's methods, sent as the first value of a display built-in's
// list (SceneLayer): fades and colours, then the transitions, four of each
// kind from its first (Split's types 4 to 7 from kFirstSplit).
inline constexpr uint16_t kFadeToBlack = 300;
inline constexpr uint16_t kFadeToTarget = 301;
inline constexpr uint16_t kFadeToColour = 304;
inline constexpr uint16_t kFadeToPaletteActor = 307;
inline constexpr uint16_t kFirstPush = 311;
inline constexpr uint16_t kFirstWipe = 315;
inline constexpr uint16_t kFirstCover = 319;
inline constexpr uint16_t kFirstSplit = 323;
inline constexpr uint16_t kIrisOut = 327;
inline constexpr uint16_t kIrisIn = 328;

// --- Sound, sprite, movie, timer, canvas, image, hotspot, palette and stage proxies ---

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

// Stage actors (StageProxy, and the viewer's stage). A stage adopts the
// actors named by id, or by a collection of ids; 200 without arguments to a
// screen's stage makes the cursor manager show the screen's cursor.
inline constexpr uint16_t kStageShowCursor = 200;
inline constexpr uint16_t kStageSetRect = 287;
inline constexpr uint16_t kStageSetWrapSize = 363;
inline constexpr uint16_t kStageGetWrapWidth = 364;
inline constexpr uint16_t kStageGetWrapHeight = 365;
inline constexpr uint16_t kStageAdoptActors = 368;
inline constexpr uint16_t kStageReleaseActor = 369;

// Stream movie and sound actors (MovieProxy, SoundProxy).
inline constexpr uint16_t kSetLayerZ = 267;
inline constexpr uint16_t kGetLayerZ = 268;
inline constexpr uint16_t kPrefetch = 275;
inline constexpr uint16_t kIsPrefetched = 276;
inline constexpr uint16_t kMoveLayerToStage = 380;
inline constexpr uint16_t kReleaseLayer = 381;

// --- Text, printer, camera and viewer proxies ---

// Text actor. Its settings by the parameter that sets them when it is read:
// 602 the maximum length, 603 the horizontal alignment (604 left, 605 right,
// 606 centred), 607 the vertical one, 610 caret shown, 611 width limit, 612
// overwrite.
inline constexpr uint16_t kTextGetFont = 288;
inline constexpr uint16_t kTextSetFont = 289;
inline constexpr uint16_t kTextGet = 290;  // selector 0 the text, 1 its length, 2 its line count
inline constexpr uint16_t kTextSet = 291;
inline constexpr uint16_t kTextGetSetting602 = 292;
inline constexpr uint16_t kTextSetSetting602 = 293;
inline constexpr uint16_t kTextGetValue294 = 294;
inline constexpr uint16_t kTextGetValue295 = 295;
inline constexpr uint16_t kTextSetCaret = 296;
inline constexpr uint16_t kTextGetSetting603 = 331;
inline constexpr uint16_t kTextSetSetting603 = 332;
inline constexpr uint16_t kTextGetSetting607 = 333;
inline constexpr uint16_t kTextSetSetting607 = 334;
inline constexpr uint16_t kTextGetFlag611 = 336;
inline constexpr uint16_t kTextSetFlag611 = 337;
inline constexpr uint16_t kTextGetFlag610 = 338;
inline constexpr uint16_t kTextSetFlag610 = 339;
inline constexpr uint16_t kTextGetFlag612 = 340;
inline constexpr uint16_t kTextSetFlag612 = 341;
inline constexpr uint16_t kTextMapCharacter = 342;
inline constexpr uint16_t kTextSetCharacterRange = 343;
inline constexpr uint16_t kTextIsCharacterAccepted = 344;
inline constexpr uint16_t kTextSetCharacterAccepted = 345;
inline constexpr uint16_t kTextSetTextAndFont = 441;

// Printer actor. Margins are in inches.
inline constexpr uint16_t kPrinterIsAvailable = 272;
inline constexpr uint16_t kPrinterPrintActor = 273;
inline constexpr uint16_t kPrinterPrintDisplay = 274;
inline constexpr uint16_t kPrinterSetOrientation = 277;
inline constexpr uint16_t kPrinterGetOrientation = 278;
inline constexpr uint16_t kPrinterSetLeftMargin = 279;
inline constexpr uint16_t kPrinterSetTopMargin = 280;
inline constexpr uint16_t kPrinterSetRightMargin = 281;
inline constexpr uint16_t kPrinterSetBottomMargin = 282;
inline constexpr uint16_t kPrinterGetLeftMargin = 283;
inline constexpr uint16_t kPrinterGetTopMargin = 284;
inline constexpr uint16_t kPrinterGetRightMargin = 285;
inline constexpr uint16_t kPrinterGetBottomMargin = 286;
inline constexpr uint16_t kPrinterBeginDocument = 346;
inline constexpr uint16_t kPrinterEndDocument = 347;

// Camera actor. Times go as seconds.
inline constexpr uint16_t kCameraAttach = 346;
inline constexpr uint16_t kCameraDetach = 347;
inline constexpr uint16_t kCameraIsAttached = 348;
inline constexpr uint16_t kCameraMoveAtVelocity = 349;
inline constexpr uint16_t kCameraStopMotion = 350;
inline constexpr uint16_t kCameraIsMoving = 351;
inline constexpr uint16_t kCameraJumpTo = 352;
inline constexpr uint16_t kCameraMoveBy = 353;
inline constexpr uint16_t kCameraCentreOn = 354;
inline constexpr uint16_t kCameraResize = 355;
inline constexpr uint16_t kCameraGetViewX = 356;
inline constexpr uint16_t kCameraGetViewY = 357;
inline constexpr uint16_t kCameraMoveTo = 370;  // over a time (3 arguments) or in steps (4)

}  // namespace vardo::method_ids
