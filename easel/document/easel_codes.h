#pragma once
// The easel codes (the product a drawing is: free drawing, a card, a
// banner, a poster ...) and the classes they belong to, which name the
// folders of quick-start drawings and ideas.

#include <cstdint>

namespace vardo {

inline constexpr int32_t kFirstEaselCode = 0;
inline constexpr int32_t kLastEaselCode = 33;

// 0 free drawing, 1 cards, 2 banners, 3 stationery, 4 posters, 5 awards,
// 6 stickers, 7 decorations. Codes 0 and 33, and any code outside 0..33,
// are class 0.
int32_t EaselClassOf(int32_t easel_code);

}  // namespace vardo
