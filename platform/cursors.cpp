/*
 * Turns the title's cursor numbers and names into shapes and holds the drawn pictures of the two
 * hands as text rows. Both lookups give a CursorShape, which can then be passed to
 * OwnCursorPicture: a picture means the cursor can be built from its rows, null leaves the shape
 * to whoever shows it. The tables are constant and nothing here keeps state.
 */
#include "platform/cursors.h"

#include <algorithm>
#include <cctype>

namespace vardo::platform {

namespace {

// Each row is 18 characters wide; Width() looks only at the first, so a row of another length
// would break the picture.
constexpr std::string_view kPointingHandRows[] = {
    "     ##           ",
    "    #..#          ",
    "    #..#          ",
    "    #..#          ",
    "    #..#          ",
    "    #..###        ",
    "    #..#..###     ",
    "    #..#..#..##   ",
    "    #..#..#..#.#  ",
    " ## #..#..#..#..# ",
    "#..##........#..# ",
    "#...#...........# ",
    " #..............# ",
    "  #.............# ",
    "  #............#  ",
    "   #...........#  ",
    "   #..........#   ",
    "    #.........#   ",
    "    #.........#   ",
    "     #.......#    ",
    "     #.......#    ",
    "     #########    ",
};

constexpr std::string_view kOpenHandRows[] = {
    "       ##         ",
    "   ## #..# ##     ",
    "  #..##..##..#    ",
    "  #..##..##..# ## ",
    "   #..#..#..# #..#",
    "   #..#..#..##..# ",
    " ## #........#..# ",
    "#..##...........# ",
    "#...#..........#  ",
    " #.............#  ",
    "  #............#  ",
    "  #...........#   ",
    "   #..........#   ",
    "   #.........#    ",
    "    #........#    ",
    "    #........#    ",
    "    ##########    ",
};

// The hot spot counts from zero: column 5 of row 1 is the first white pixel of the fingertip.
const CursorPicture kPointingHand{kPointingHandRows, 5, 1};
// Column 9 of row 8 lies in the palm.
const CursorPicture kOpenHand{kOpenHandRows, 9, 8};

}  // namespace

CursorShape SystemCursorShape(uint16_t system_id) {
    switch (system_id) {
        case 32513: return CursorShape::kIBeam;
        case 32514: return CursorShape::kWait;
        case 32515: return CursorShape::kCrosshair;
        case 32642: return CursorShape::kSizeNorthwestSoutheast;
        case 32643: return CursorShape::kSizeNortheastSouthwest;
        case 32644: return CursorShape::kSizeWestEast;
        case 32645: return CursorShape::kSizeNorthSouth;
        case 32646: return CursorShape::kMove;
        case 32648: return CursorShape::kNo;
        case 32649: return CursorShape::kHand;
        case 32650: return CursorShape::kArrowWait;
        default: return CursorShape::kArrow;  // 32512, and every number without a cursor of its own
    }
}

std::optional<CursorShape> ProgramCursorShape(std::string_view name) {
    // Resource names are found whatever their case.
    const auto is = [name](std::string_view carried) {
        // The lengths must be compared first, because std::equal reads as many characters from
        // carried as name has. Only name is raised to upper case, so the names below must be
        // written in capitals: "nocursor" then matches "NOCURSOR".
        return name.size() == carried.size() &&
               std::equal(name.begin(), name.end(), carried.begin(),
                          [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    };
    if (is("QP_HANDOPEN_INA")) return CursorShape::kOpenHand;
    if (is("QP_HANDPOINT_INA")) return CursorShape::kPointingHand;
    if (is("NOCURSOR")) return CursorShape::kHidden;
    return std::nullopt;
}

std::string_view CursorShapeName(CursorShape shape) {
    switch (shape) {
        case CursorShape::kArrow: return "arrow";
        case CursorShape::kIBeam: return "i-beam";
        case CursorShape::kWait: return "wait";
        case CursorShape::kCrosshair: return "crosshair";
        case CursorShape::kSizeNorthwestSoutheast: return "size nw-se";
        case CursorShape::kSizeNortheastSouthwest: return "size ne-sw";
        case CursorShape::kSizeWestEast: return "size w-e";
        case CursorShape::kSizeNorthSouth: return "size n-s";
        case CursorShape::kMove: return "move";
        case CursorShape::kNo: return "no";
        case CursorShape::kHand: return "hand";
        case CursorShape::kArrowWait: return "arrow and wait";
        case CursorShape::kOpenHand: return "open hand";
        case CursorShape::kPointingHand: return "pointing hand";
        case CursorShape::kHidden: return "hidden";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

// The pointers lead to constants of this file and stay valid for the whole run; the caller does
// not free them.
const CursorPicture* OwnCursorPicture(CursorShape shape) {
    if (shape == CursorShape::kPointingHand) return &kPointingHand;
    if (shape == CursorShape::kOpenHand) return &kOpenHand;
    return nullptr;
}

}  // namespace vardo::platform
