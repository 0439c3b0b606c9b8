#pragma once
// The track pages of the track list and the race setup: two tracks a page,
// paged by the same commands in both screens (each has its own code for the
// last page).

#include <cstdint>

namespace vardo {

// The page commands both screens share.
inline constexpr int16_t kFirstShownTrackPage = -1;  // from the remembered track index
inline constexpr int16_t kTrackPageLeft = 0;
inline constexpr int16_t kTrackPageRight = 1;

// The first track of the page that `command` leads to from the page that
// starts at `start`: the first shown page is the remembered track's, a page
// left or right wraps round, `last_page_command` leads to the last page (the
// odd track alone, or the last two), any other command to the last track.
// The answer may lie below 0 (no track); each screen bounds it.
int TrackPageStart(int16_t command, int16_t last_page_command, int start, int track_count, int remembered_index);

}  // namespace vardo
