// The player program: Vardo_Speedline <path of the title's boot stream> | /INFO
//
// The objects the program is made of are built here, in the order the program
// depends on: the title application (a static object, found through its
// instance pointer), then the host (SDL, the message boxes), the engine's
// services and the player application.
#include <cstdio>
#include <exception>

#include "apps/player/game_app.h"
#include "apps/player/player_engine_services.h"
#include "engine/runtime/core/failure_report.h"
#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/shell/sdl/sdl_player_host.h"

namespace {

vardo::GameApp the_game;

int RunPlayer(int argc, const char* const* argv) {
    vardo::SdlPlayerHost host;
    vardo::PlayerEngineServices services([&host] { return host.Screen(); });
    vardo::PlayerApp app(host, services, vardo::CommandLineOf(argc, argv));

    try {
        if (!app.InitApplication()) return app.EndCode();
        if (!app.InitInstance()) return app.EndCode();
    } catch (...) {
        // Shown while the host's boxes are still there.
        vardo::ReportFailure(std::current_exception());
        return vardo::PlayerApp::kFailureExit;
    }
    return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return RunPlayer(argc, argv);
    } catch (...) {
        // A failure before or after the run step: its box, and the failure's end.
        try {
            vardo::ReportFailure(std::current_exception());
        } catch (...) {
            std::fputs("Vardo_Speedline: failed\n", stderr);
        }
        return vardo::PlayerApp::kFailureExit;
    }
}
