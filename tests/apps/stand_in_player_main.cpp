// The player with every screen a stand-in: the runs of the player's shell
// (its start, the quit request, a second start, the full screen without a
// window manager) walk the stand-in title's Go and Back between two screens,
// which the title's own screens would not show.
#include "apps/player/game_app.h"
#include "apps/player/player_program.h"

namespace {

vardo::GameApp the_game(vardo::GameApp::ScreenSet::kStandIns);

}  // namespace

int main(int argc, char** argv) { return vardo::PlayerProgramMain(argc, argv); }
