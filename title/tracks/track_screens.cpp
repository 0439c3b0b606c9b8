/*
 * Pairs each track screen's name with the MakeScreen instantiation for the same class, so the
 * screen headers are needed here and not in track_screens.h.
 */
#include "title/tracks/track_screens.h"

#include "title/framework/screens/screen_factory.h"
#include "title/tracks/load_track_screen.h"
#include "title/tracks/race_setup_screen.h"
#include "title/tracks/track_editor_screen.h"

namespace vardo {

// MakeScreen is passed uncalled; name and template argument must name the same class.
void RegisterTrackScreens(ScreenFactory& factory) {
    factory.Register(LoadTrackScreen::kScreenName, MakeScreen<LoadTrackScreen>);
    factory.Register(RaceSetupScreen::kScreenName, MakeScreen<RaceSetupScreen>);
    factory.Register(TrackEditorScreen::kScreenName, MakeScreen<TrackEditorScreen>);
}

}  // namespace vardo
