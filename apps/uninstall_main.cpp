// The uninstaller, which the install copies into the install folder beside
// the player: run from there, with no arguments, it removes the install its
// folder's log lists (setup/uninstall/uninstall.h), asking first.
//
// It ends with 0 whatever happened: what it did has been told in a box.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>

#include "platform/message_boxes.h"
#include "platform/program_path.h"
#include "platform/sdl/sdl_message_boxes.h"
#include "platform/system_language.h"
#include "setup/autorun/setup_state.h"
#include "setup/base/language_block.h"
#include "setup/base/launcher_strings.h"
#include "setup/uninstall/uninstall.h"

int main() {
    using namespace vardo;
    // Boxes show on a display; without one they are lines on standard error.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    try {
        platform::SdlMessageBoxes boxes;
        platform::ScopedMessageBoxes installed(boxes);
        const platform::StringTable& table = setup::LauncherStringTable();
        const setup::LauncherTexts texts(table,
                                         setup::SelectLanguageBlock(table, [] { return platform::SystemLanguageCode(); }));
        const std::string folder = setup::InstallFolderOf(platform::ProgramPath());
        if (folder.empty()) {
            std::fputs("Uninstall_Vardo_Speedline: its own folder is not known\n", stderr);
        } else {
            setup::RunUninstall(texts, folder, setup::SystemUninstallParts());
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "Uninstall_Vardo_Speedline: %s\n", failure.what());
    } catch (...) {
        std::fputs("Uninstall_Vardo_Speedline: failed\n", stderr);
    }
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return 0;
}
