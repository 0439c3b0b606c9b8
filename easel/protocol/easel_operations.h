/*
 * Fixes the numbers by which scripts name the easel's operations. The dispatcher casts the two
 * numbers of a call to these enums after testing them against the first and last constants, so the
 * codes must stay without gaps and the constants must follow the enums.
 */
#pragma once
// The codes of the easel's operations: the class (argument 1) and the
// operation (argument 2). An operation code means what its class makes of
// it: several classes answer OpInit, OpCount or OpDraw.

#include <cstdint>

namespace vardo {

enum class OpClass : int32_t {
    kGlobal = 1,
    kEasel = 2,
    kTool = 3,
    kUser = 4,
    kClipArt = 5,
    kStampArt = 6,
    kText = 7,
    kIdeas = 8,
};

inline constexpr int32_t kFirstOpClass = 1;
// A class added after kIdeas is refused by the dispatcher until this is raised, and needs its own
// case there.
inline constexpr int32_t kLastOpClass = 8;

// One code can serve several classes: kSetSize sets the font size in the text class and the shared
// size code in the tool class.
enum class EaselOp : int32_t {
    kInit = 1,
    kTerminate = 2,
    kLatestBooster = 3,
    kMouseDown = 4,
    kMouseUp = 5,
    kMouseMoved = 6,
    kMouseEntered = 7,
    kMouseExited = 8,
    kClear = 9,
    kUpdate = 10,
    kListSaved = 11,
    kListQuick = 12,
    kOpen = 13,
    kSave = 14,
    kCopy = 15,
    kPaste = 16,
    kScale = 17,
    kFlip = 18,
    kMirror = 19,
    kUndo = 20,
    kSetFace = 21,
    kGetFace = 22,
    kSet = 23,
    kGet = 24,
    kSetColor = 25,
    kGetColor = 26,
    kSetCrazyLine = 27,
    kGetCrazyLine = 28,
    kNeeded = 29,
    kList = 30,
    kDelete = 31,
    kChange = 32,
    kAdd = 33,
    kKeyPress = 34,
    kCount = 35,
    kSize = 36,
    kSelect = 37,
    kSetTexture = 38,
    kGetTexture = 39,
    kSetCategory = 40,
    kListFonts = 41,
    kSetFont = 42,
    kGetFont = 43,
    kListSizes = 44,
    kSetSize = 45,
    kGetSize = 46,
    kListStyles = 47,
    kSetStyle = 48,
    kGetStyle = 49,
    kGetState = 50,
    kSetCursor = 51,
    kGetCursor = 52,
    kOpenUser = 53,
    kSaveUser = 54,
    kOpenQuick = 55,
    kEaselOfFile = 56,
    kEaselOfUser = 57,
    kValidate = 58,
    kSetGlitterColor = 59,
    kGetBannerText = 60,
    kSetBannerText = 61,
    kGetBannerAttribs = 62,
    kSetBannerAttribs = 63,
    kDraw = 64,
    kZoomIn = 65,
    kZoomOut = 66,
    kSetOrigin = 67,
    kZoomReset = 68,
    kGetOrigin = 69,
    kGetZoom = 70,
    kNumPrintedPages = 71,
    kComposePrintPage = 72,
    kPreviewPrintPage = 73,
    kPrintPage = 74,
    kSetBannerPageCount = 75,
    // Answered with the same page count as kNumPrintedPages.
    kGetBannerPageCount = 76,
    kEaselOfQuick = 77,
    kDeletePrintBuffer = 78,
};

inline constexpr int32_t kFirstEaselOp = 1;
// Must equal the highest code above, or the dispatcher drops the operations beyond it.
inline constexpr int32_t kLastEaselOp = 78;

}  // namespace vardo
