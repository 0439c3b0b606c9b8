#include "apps/player/game_app.h"

#include "title/framework/screens/root_document.h"
#include "title/framework/base/title_hooks.h"

namespace vardo {

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

bool GameApp::CreateDocument() {
    document_ = std::make_unique<RootDocument>(screens_);
    document_->Start();
    return true;
}

void GameApp::InstallHooks() { InstallTitleHooks(); }

}  // namespace vardo
