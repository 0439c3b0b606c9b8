#pragma once
// The player program's run: the host (SDL, the message boxes), the engine's
// services and the player application, built in the order the program
// depends on, over the title application that the program's own static
// object made before it started (found through TitleApp::Instance()).

namespace vardo {

// The program's end code.
int PlayerProgramMain(int argc, char** argv);

}  // namespace vardo
