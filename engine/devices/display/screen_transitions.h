#pragma once
// The eighteen screen transitions (display methods 311 to 328): the screen's
// old picture gives way to the frame buffer's new one in animated steps, or
// to the transition's colour. Each works on the screen through the display's
// device operations, shows every step at once and runs to its end inside
// the call, keeping the sound fed at each step; modes 0 and 1 end with the
// screen exactly the frame buffer, mode 2 with the screen in the colour and
// the display blanked in it (entries 1..253 take the colour's entry) until
// the next transition.
//
//   311..314  push left, right, up, down: the screen moves and the picture
//             enters behind it, each step as long as the last one took
//   315..318  wipe left, right, up, down: the picture shown from one edge
//   319..322  cover from the right, left, bottom, top: the picture slides in
//   323..326  split open or close, vertical or horizontal
//   327, 328  iris close and open, about the transition's centre
//
// Any other id shows the whole frame at once.

namespace vardo {

class Display;

// Runs the transition the display's parameters name (id, duration, mode,
// colour, centre), after emptying the root stage's dirty region.
void RunScreenTransition(Display& display);

}  // namespace vardo
