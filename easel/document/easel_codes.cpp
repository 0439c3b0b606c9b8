/*
 * Maps an easel code to its class by table lookup, so code 7 gives class 2.
 */
#include "easel/document/easel_codes.h"

namespace vardo {

int32_t EaselClassOf(int32_t easel_code) {
    static constexpr int8_t kClassOfCode[kLastEaselCode + 1] = {
        0,                 // free drawing
        1, 1, 1, 1, 1, 1,  // cards
        2, 2,              // banners
        3, 3, 3, 3, 3, 3,  // stationery
        4, 4, 4, 4, 4, 4,  // posters
        5, 5, 5, 5, 5, 5,  // awards
        6, 6, 6, 6,        // stickers
        7, 7,              // decorations
        0,
    };
    // The range check must come first, since the code indexes the table directly.
    if (easel_code < kFirstEaselCode || easel_code > kLastEaselCode) return 0;
    return kClassOfCode[easel_code];
}

}  // namespace vardo
