/*
 * Works out the autorun dialog's rectangles in whole numbers and keeps nothing between calls. The
 * shared lengths come first, each from the ones before it; then state 0 gets one row of buttons
 * under the picture, and the other states a status line and two rows.
 */
#include "setup/autorun/autorun_layout.h"

namespace vardo::setup {

AutorunLayout LayoutAutorunDialog(int32_t picture_width, int32_t picture_height, int32_t text_height,
                                  SetupState state, bool help_shown) {
    AutorunLayout layout;
    const int32_t W = picture_width;
    const int32_t H = picture_height;
    layout.u = text_height * 3 / 2;
    layout.m = layout.u / 2;
    layout.h = layout.m / 2;
    // Three buttons and two gaps come out 4 to 6 pixels wider than the picture and run into the
    // right margin. For W = 320 and text height 16, m is 12 and w is 100, so they span 324.
    layout.w = (W - 2 * layout.m) / 3 + 2;
    layout.b = layout.u + 5;
    layout.y0 = layout.h + H - 5;
    const int32_t u = layout.u, m = layout.m, h = layout.h, w = layout.w, b = layout.b, y0 = layout.y0;
    layout.client_width = W + 2 * m;
    layout.picture = {m, 0, W, H};

    if (state == SetupState::kNoSetup) {
        layout.client_height = u + 2 * h + H;
        if (help_shown) {
            layout.play = {m, y0 - 3, w, b};
            layout.help = {2 * m + w, y0 - 3, w, b};
            layout.exit = {m + 2 * (w + m), y0, w, b};
        } else {
            // ⌊1.5w⌋ and ⌊3m + 1.5w⌋ in whole numbers: w + w / 2 and 3m + w + w / 2.
            const int32_t wide = w + w / 2;
            layout.play = {m, y0 - 3, wide, b};
            layout.exit = {3 * m + wide, y0, wide, b};
        }
        return layout;
    }

    // State 1 has no layout of its own: it takes state 2's, as it takes its controls.
    layout.status_height = 2 * text_height;
    const int32_t S = layout.status_height;
    layout.client_height = S + 2 * (u + 2 * h) + H;
    layout.status = {m, y0 + 2, W, S};
    const int32_t y1 = y0 + h + S;
    if (help_shown) {
        // Play covers the first two columns and the gap between them, which puts Help right above
        // Exit.
        layout.play = {m, y1 - 3, 2 * w + m, b};
        layout.help = {m + 2 * (w + m), y1 - 3, w, b};
    } else {
        layout.play = {m, y1 - 3, 3 * w + 2 * m, b};
    }
    const int32_t y2 = y1 + h + u;
    layout.setup = {m, y2, w, b};
    layout.uninstall = {2 * m + w, y2, w, b};
    layout.exit = {m + 2 * (w + m), y2, w, b};
    return layout;
}

}  // namespace vardo::setup
