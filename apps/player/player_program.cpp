#include "apps/player/player_program.h"

#include <cstdio>
#include <exception>

#include "apps/player/player_engine_services.h"
#include "engine/runtime/core/failure_report.h"
#include "engine/runtime/shell/player_app.h"
#include "engine/runtime/shell/sdl/sdl_player_host.h"

namespace vardo {
namespace {

int RunPlayer(int argc, const char* const* argv) {
    SdlPlayerHost host;
    PlayerEngineServices services([&host] { return host.Screen(); });
    PlayerApp app(host, services, CommandLineOf(argc, argv));

    try {
        if (!app.InitApplication()) return app.EndCode();
        if (!app.InitInstance()) return app.EndCode();
    } catch (...) {
        // Shown while the host's boxes are still there.
        ReportFailure(std::current_exception());
        return PlayerApp::kFailureExit;
    }
    return app.Run();
}

}  // namespace

int PlayerProgramMain(int argc, char** argv) {
    try {
        return RunPlayer(argc, argv);
    } catch (...) {
        // A failure before or after the run step: its box, and the failure's end.
        try {
            ReportFailure(std::current_exception());
        } catch (...) {
            std::fputs("Vardo_Speedline: failed\n", stderr);
        }
        return PlayerApp::kFailureExit;
    }
}

}  // namespace vardo
