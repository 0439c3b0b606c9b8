#pragma once
// Where the autorun dialog's parts go, worked out from the picture's size,
// the dialog font's text height, the setup state and whether Help shows.
// All of it in client pixels: the window manager draws the caption and the
// frame outside the client area, so their sizes count 0 here.
//
// With u = ⌊1.5 × text height⌋, m = ⌊u / 2⌋ (the margin), h = ⌊m / 2⌋,
// W × H the picture, w = ⌊(W − 2m) / 3 + 2⌋ the button width, b = u + 5 the
// button height, and y0 = h + H − 5:
// - the client area is W + 2m wide; the picture sits at (m, 0);
// - state 0: u + 2h + H high. With Help, Play at (m, y0 − 3), Help at
//   (2m + w, y0 − 3) and Exit at (m + 2(w + m), y0), each w wide; without,
//   Play at (m, y0 − 3) and Exit at (⌊3m + 1.5w⌋, y0), each ⌊1.5w⌋ wide;
// - states 2, 3 and 4: S + 2(u + 2h) + H high, S the status line's height,
//   two lines of text. The status line at (m, y0 + 2), W wide; y1 = y0 + h
//   + S: with Help, Play at (m, y1 − 3), 2w + m wide, and Help at
//   (m + 2(w + m), y1 − 3); without, Play at (m, y1 − 3), 3w + 2m wide;
//   y2 = y1 + h + u: Setup at (m, y2), Uninstall at (2m + w, y2) and Exit
//   at (m + 2(w + m), y2), each w wide;
// - state 1 is laid out as state 2.
// Every button is b high.

#include <cstdint>

#include "platform/true_colour_picture.h"
#include "setup/autorun/setup_state.h"

namespace vardo::setup {

struct AutorunLayout {
    int32_t u = 0, m = 0, h = 0, w = 0, b = 0, y0 = 0, status_height = 0;
    int32_t client_width = 0;
    int32_t client_height = 0;
    platform::PixelRect picture;
    // Empty for the parts the state does not show (the status line, Setup
    // and Uninstall in state 0; Help without a help file).
    platform::PixelRect status, play, help, setup, uninstall, exit;

    friend bool operator==(const AutorunLayout&, const AutorunLayout&) = default;
};

AutorunLayout LayoutAutorunDialog(int32_t picture_width, int32_t picture_height, int32_t text_height,
                                  SetupState state, bool help_shown);

}  // namespace vardo::setup
