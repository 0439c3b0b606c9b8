/*
 * Stamps small two-colour pictures along a pen's path, spaced by the picture's own size. The
 * pictures are rows of characters in constant tables, gathered into one array that the shape index
 * selects from. A check at compile time ties each row's length to the declared width, which lets
 * the stamping code read characters without testing bounds. SetShape chooses the picture and Stamp
 * decides whether the path has gone far enough to draw it again.
 */
#include "easel/pens/crazy_line_nib.h"

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace vardo {
namespace {

// The pictures: rows top to bottom, '.' a pixel left alone, 'X' the
// outline, 'o' the inside.
struct CrazyLineShape {
    // The characters in a row, which is also how far the path must be exceeded sideways before the
    // next picture.
    int32_t width;
    int32_t height;
    // Points to the first of the height row strings. The strings are constants, so the shape owns
    // nothing and can be copied freely.
    const char* const* rows;
};

// Shape 0: 20 x 13.
constexpr const char* kShape0[] = {
    ".XX.....XX..XXXX....",
    "XooX...XooXXooooX...",
    "XoooX.XoooXooooooX..",
    ".XoooXoooXoooXXoooX.",
    "..XoooooXoooX..XoooX",
    "...XoooXXooX....XooX",
    "....XoX.XooX....XooX",
    "...XoooXXooX....XooX",
    "..XoooooXoooX..XoooX",
    ".XoooXoooXoooXXoooX.",
    "XoooX.XoooXooooooX..",
    "XooX...XooXXooooX...",
    ".XX.....XX..XXXX....",
};
// Shape 1: 16 x 15.
constexpr const char* kShape1[] = {
    ".......XX.......",
    "......XooX......",
    ".....XooooX.....",
    "....XooooooX....",
    "...XooooooooX...",
    "..XooooooooooX..",
    ".XooooooooooooX.",
    "XooooooooooooooX",
    ".XooooooooooooX.",
    "..XooooooooooX..",
    "...XooooooooX...",
    "....XooooooX....",
    ".....XooooX.....",
    "......XooX......",
    ".......XX.......",
};
// Shape 2: 9 x 16.
constexpr const char* kShape2[] = {
    ".XX......",
    "XooX.....",
    "XooXX....",
    ".XXXoXX..",
    "XoooXXoX.",
    "XoooooXoX",
    "XooooooX.",
    "XooooooX.",
    ".XoooooX.",
    "..XooooX.",
    "..XooooX.",
    ".XoooooX.",
    "XoooooX..",
    "XoooooX..",
    "XooooX...",
    ".XXXX....",
};
// Shape 3: 15 x 15.
constexpr const char* kShape3[] = {
    "...XXX.........",
    "..XoooX...XXX..",
    ".XoooooX.XoooX.",
    "XoooooooXoooooX",
    "XoooooooooooooX",
    "XoooooooooooooX",
    ".XooooooooooooX",
    "..XooooooooooX.",
    "..XooooooooooX.",
    "...XooooooooX..",
    "...XoooooooX...",
    "....XoooooX....",
    "....XooooX.....",
    "....XooXX......",
    "....XXX........",
};
// Shape 4: 15 x 12.
constexpr const char* kShape4[] = {
    "....XX....XX...",
    "...XooXX.XooX..",
    "..XoooooXooooX.",
    ".XooooooooooooX",
    "XooooXXXXXXoooX",
    "XoooX......XooX",
    ".XoooX....XooX.",
    "..XoooXXXXoooX.",
    "..XoooooooooX..",
    "...XooooooooX..",
    "....XooooooX...",
    ".....XXXXXX....",
};
// Shape 5: 14 x 15.
constexpr const char* kShape5[] = {
    ".XXX..........",
    ".XoX..........",
    ".XooX.........",
    ".XooX.........",
    "XooX...X......",
    "XooX..XoX.....",
    "XXX....X....XX",
    "...........XoX",
    "...........XoX",
    "...........XX.",
    "..XX...XX.....",
    ".XoX...XoX....",
    ".XoX...XooX...",
    ".XX.....XoX...",
    ".........XX...",
};
// Shape 6: 13 x 13.
constexpr const char* kShape6[] = {
    "......XXX....",
    "....XXoooX...",
    "...XooooooX..",
    "..XoooXXXooX.",
    ".XoooX...XooX",
    ".XooX..X..XoX",
    "XooX..XoX.XoX",
    "XooX..XooXooX",
    ".XoX...XoooX.",
    ".XooX...XXX..",
    "..XooXX......",
    "...XoooX.....",
    "....XXX......",
};
// Shape 7: 15 x 15.
constexpr const char* kShape7[] = {
    ".......X.......",
    ".......X.......",
    "......XoX......",
    "......XoX......",
    ".....XoooX.....",
    "XXXXXoooooXXXXX",
    ".XoooooooooooX.",
    "..XoooooooooX..",
    "...XoooooooX...",
    "....XoooooX....",
    "...XoooooooX...",
    "..XooooXooooX..",
    "..XooXX.XXooX..",
    ".XooX.....XooX.",
    ".XXX.......XXX.",
};
// Shape 8: 17 x 17.
constexpr const char* kShape8[] = {
    "..X..............",
    "...X.............",
    "X..X.............",
    ".XX.XXX.XXXXX....",
    "...XXooXoooooX...",
    "...XooXooXooooX..",
    "...XoXXXooooXooX.",
    "....XoXXXooXXXoX.",
    "...XoooXXXooXoooX",
    "...XoXooXXXoooooX",
    "...XoooooXXXoXoX.",
    "...XoooXooXXXooX.",
    "...XooXXXooXXXX..",
    "....XooXooXoXX...",
    ".....XooooooX....",
    "......XXooXX.....",
    "........XX.......",
};
// Shape 9: 16 x 16.
constexpr const char* kShape9[] = {
    "........X.......",
    "........X.......",
    "..X.....X.......",
    "...X.........X..",
    "......XXXX..X...",
    ".....XooooX.....",
    "....XooooooX....",
    "XXX.XooooooX.XXX",
    "....XooooooX....",
    "....XooooooX....",
    ".....XooooX.....",
    "......XXXX......",
    "...X........X...",
    "..X....X.....X..",
    ".......X........",
    ".......X........",
};
// Shape 10: 18 x 17.
constexpr const char* kShape10[] = {
    "...X.....XXXX.....",
    "....X...XooooX....",
    ".X...X.XooooooX...",
    "..XX.X.XooooooX...",
    "....XXXXooooooX...",
    "..XXXXXXooooooX...",
    ".XoooXXXXooooXoXX.",
    ".XooooXXXooXXooooX",
    "XooooooXXXoooooooX",
    "XoooooooXXXoooooX.",
    "XoooooXoXXXXoXXX..",
    ".XoooXoooXXXX.....",
    "..XXXXooooXXX.....",
    ".....XoooX.X......",
    ".....XoooX........",
    ".....XooX.........",
    "......XX..........",
};
// Shape 11: 15 x 14.
constexpr const char* kShape11[] = {
    "..X....XX......",
    ".XoX..XooX.....",
    ".XoX..XooX.....",
    "..X....XX...XX.",
    "....XXX....XooX",
    "..XXoooXX..XooX",
    ".XoooooooX..XX.",
    "XoooooooooX....",
    "XoooooooooX....",
    "XoooooooooX....",
    ".XXXXoooooX....",
    ".....XooooX....",
    "......XooX.....",
    ".......XX......",
};
// Shape 12: 9 x 16.
constexpr const char* kShape12[] = {
    "......XX.",
    ".....XooX",
    "....XXooX",
    "..XXoXXX.",
    ".XoXXoooX",
    "XoXoooooX",
    ".XooooooX",
    ".XooooooX",
    ".XoooooX.",
    ".XooooX..",
    ".XooooX..",
    ".XoooooX.",
    "..XoooooX",
    "..XoooooX",
    "...XooooX",
    "....XXXX.",
};
// Shape 13: 16 x 17.
constexpr const char* kShape13[] = {
    ".......XXXX.....",
    "...XXX.XoooXX...",
    "..XoooXXoooooX..",
    "..XoooXoooooooX.",
    ".XoooooXooooooX.",
    ".XoooooXoooooX..",
    ".XooooooooooXXX.",
    "..XXXooooooXoooX",
    "XXooooooooXooooX",
    "XooooooooooooooX",
    "XoooooXooXoooooX",
    ".Xooo.XXooXooooX",
    "..XooX.XoX.XXXX.",
    "...XX..XoX......",
    "......XooX......",
    "......XoX.......",
    "......XX........",
};
// Shape 14: 19 x 15.
constexpr const char* kShape14[] = {
    ".............XXX...",
    "...........XX..X...",
    ".........XX..XXX...",
    ".........X.XX..X...",
    ".........XX....X...",
    "...XX....X.....X...",
    "...X.XX..X.....X..X",
    "...X.....X....XX..X",
    "...X....XX...XXX..X",
    "...X...XXX...XX...X",
    "...X...XX.........X",
    ".XXX..............X",
    "XooX............XXX",
    ".XX............XXXX",
    "................XX.",
};
// Shape 15: 21 x 16.
constexpr const char* kShape15[] = {
    "......X..............",
    ".....XoX.....X.XX....",
    "......XoX...XoXooX...",
    "......XXoX.XoX.XoX...",
    ".....X.XoX.XoX..XoX..",
    "....X.X.XoXoX...XoXX.",
    ".XX.X.X.XoXoX...XoXoX",
    "XooXX.X..XooX.X.XoXX.",
    ".XoX.X.X.XooXXoXXoX..",
    ".XoooXXoXXooXoXXXoX..",
    "..XooX.XoXooXoXoXoX..",
    "..XooX.XoXoooXXoooX..",
    "..XooX.XoXoooX.XoX...",
    "..XooX.XoXoooX.XooX..",
    "...XoX.XoXoooX..XoX..",
    "...XXX.XXXXXX...XXX..",
};

// Takes the rows as a reference to an array, so the compiler counts them: kShape0 has 13 strings
// and gets a height of 13. Only the width is written by hand.
template <size_t kRows>
constexpr CrazyLineShape Shape(int32_t width, const char* const (&rows)[kRows]) {
    return CrazyLineShape{width, static_cast<int32_t>(kRows), rows};
}

// The position in this list is the shape index. Raising kCrazyLineShapeCount without adding an
// entry would still compile: the extra shape would be 0 x 0 with no rows, and the check below
// passes it because it has no row to compare.
constexpr CrazyLineShape kShapes[kCrazyLineShapeCount] = {
    Shape(20, kShape0),  Shape(16, kShape1),  Shape(9, kShape2),   Shape(15, kShape3),
    Shape(15, kShape4),  Shape(14, kShape5),  Shape(13, kShape6),  Shape(15, kShape7),
    Shape(17, kShape8),  Shape(16, kShape9),  Shape(18, kShape10), Shape(15, kShape11),
    Shape(9, kShape12),  Shape(16, kShape13), Shape(19, kShape14), Shape(21, kShape15),
};

// Runs while compiling and compares each row with the width given beside its table. A row of eight
// characters in kShape2, declared 9 wide, would make it false.
constexpr bool RowsFitTheirWidths() {
    for (const CrazyLineShape& shape : kShapes) {
        for (int32_t row = 0; row < shape.height; ++row) {
            if (std::string_view(shape.rows[row]).size() != static_cast<size_t>(shape.width)) return false;
        }
    }
    return true;
}
// Stops the build on a mismatch. Stamp reads as many characters as the width says, so a row two or
// more short would be read beyond its end, and the surplus of a longer row would never be drawn.
static_assert(RowsFitTheirWidths());

}  // namespace

void CrazyLineNib::SetShape(int32_t index) {
    // An index outside the table is ignored and the former shape stays, so a bad index never
    // reaches the lookup in Stamp.
    if (index >= 0 && index < kCrazyLineShapeCount) shape_ = index;
}

// Draws the picture when the path has moved far enough since the last one, when the point is the
// reference point, or when forced. Otherwise it answers an empty rectangle and leaves the last
// point alone, so the distance adds up over several short moves.
Rect CrazyLineNib::Stamp(Point& last, Point point, Bitmap& overlay, Point reference, bool force) {
    const CrazyLineShape& shape = kShapes[shape_];
    // One axis is enough, and the distance must be greater than the size, not equal to it. For
    // shape 2, 9 x 16, with the last picture at (100, 100), the point (109, 116) is still too
    // near, while (110, 100) and (100, 117) are far enough.
    const bool far_enough = std::abs(last.x - point.x) > shape.width || std::abs(last.y - point.y) > shape.height;
    if (!far_enough && point != reference && !force) return Rect();
    // Read again for each picture, so a colour changed during a path shows from the next picture
    // on.
    const EaselSettings& settings = CurrentEaselSettings();
    // The tip has exactly the picture's size, which keeps the column and row within the rows.
    const Rect changed = DrawTip(overlay, point, Size(shape.width, shape.height),
                                 [&](int32_t column, int32_t row, int32_t, int32_t) -> int32_t {
                                     // The row comes first, since each string is one row. In row 1
                                     // of shape 0, "XooX...XooXXooooX...", column 0 takes the
                                     // foreground colour, column 1 the current colour, and column
                                     // 4 is left alone.
                                     switch (shape.rows[row][column]) {
                                         case 'X': return settings.foreground_colour;
                                         case 'o': return settings.current_colour;
                                         // A colour the manager sets fits in 0 to 255, so -1
                                         // cannot be mistaken for one; the signed 32-bit return
                                         // type is there to carry it.
                                         default: return -1;
                                     }
                                 });
    // Moved only when a picture was drawn, so the next distance is measured from that picture.
    // With shape 2 and steps of 4 pixels to the right from 0, the points 4 and 8 are skipped and
    // 12 is drawn; then 16 and 20 are skipped and 24 is drawn. Moving it on skipped points too
    // would keep each distance at 4, and slow paths would get no pictures in between.
    last = point;
    return changed;
}

}  // namespace vardo
