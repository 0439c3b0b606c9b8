#include "apps/player/game_app.h"

#include "title/framework/screens/root_document.h"
#include "title/framework/base/title_hooks.h"
#include "title/screens/opening/opening_screens.h"

namespace vardo {

// Each subsystem of screens registers its factories; a name without one
// gets a stand-in screen.
GameApp::GameApp() { RegisterOpeningScreens(screens_); }
GameApp::~GameApp() = default;

bool GameApp::CreateDocument() {
    document_ = std::make_unique<RootDocument>(screens_);
    document_->Start();
    return true;
}

void GameApp::InstallHooks() { InstallTitleHooks(); }

}  // namespace vardo
