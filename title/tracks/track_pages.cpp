/*
 * Computes page starts by plain arithmetic on the caller's values and keeps no state between
 * calls.
 */
#include "title/tracks/track_pages.h"

#include <algorithm>

namespace vardo {

namespace {

// Five tracks give 4 and six also give 4; zero gives -2, which the max lifts to 0.
int LastPageStart(int count) { return std::max(2 * (count / 2) - (count % 2 == 0 ? 2 : 0), 0); }

}  // namespace

int TrackPageStart(int16_t command, int16_t last_page_command, int start, int track_count, int remembered_index) {
    if (command == kFirstShownTrackPage) return remembered_index >= 2 ? remembered_index - remembered_index % 2 : 0;
    if (command == kTrackPageLeft) return start >= 2 ? start - 2 : LastPageStart(track_count);
    if (command == kTrackPageRight) return start < track_count - 2 ? start + 2 : 0;
    // Tested after the shared commands, so a last_page_command of -1, 0 or 1 never gets here.
    if (command == last_page_command) return LastPageStart(track_count);
    return track_count - 1;
}

}  // namespace vardo
