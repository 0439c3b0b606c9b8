// The player program: Vardo_Speedline <path of the title's boot stream> | /INFO
//
// The title application is a static object, built before the program starts
// and found through its instance pointer; the run builds the rest.
#include "apps/player/game_app.h"
#include "apps/player/player_program.h"

namespace {

vardo::GameApp the_game;

}  // namespace

int main(int argc, char** argv) { return vardo::PlayerProgramMain(argc, argv); }
