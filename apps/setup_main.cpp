// The launcher program: setup [/INFO | <folder of the title's disc>]
//
// It ends with 0 whatever happened: what went wrong has been told in a box.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "setup/launcher_main.h"
#include "setup/system_launcher_host.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        vardo::setup::SystemLauncherHost host;
        return vardo::setup::LauncherMain(arguments, host);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "setup: %s\n", failure.what());
    } catch (...) {
        std::fputs("setup: failed\n", stderr);
    }
    return vardo::setup::kLauncherExitCode;
}
