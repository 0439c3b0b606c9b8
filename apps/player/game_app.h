#pragma once
// The title's application in the player: the title application with the
// title's four hooks and the title's document. One static instance, built
// before the program starts and found by the player application's run step
// through TitleApp::Instance().

#include <memory>

#include "engine/runtime/shell/title_app.h"

namespace vardo {

class TitleDocument;

class GameApp final : public TitleApp {
public:
    GameApp();
    ~GameApp() override;

    // The title's document: a plain title document until the root document
    // and its screens are there. It lives until the program ends.
    bool CreateDocument() override;
    TitleDocument* Document() const { return document_.get(); }

private:
    void InstallHooks() override;

    std::unique_ptr<TitleDocument> document_;
};

}  // namespace vardo
