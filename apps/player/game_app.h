#pragma once
// The title's application in the player: the title application with the
// title's four hooks, the screen factory with the screens' factories, and
// the title's root document. One static instance, built before the program
// starts and found by the player application's run step through
// TitleApp::Instance(). It holds the picture-file service the canvas
// proxies use, for the whole run, and the search for the title's CD that
// the document's player files look for car pictures with.

#include <memory>

#include "easel/picture_files/picture_file_service.h"
#include "engine/runtime/shell/requirement_check.h"
#include "engine/runtime/shell/title_app.h"
#include "title/framework/screens/screen_factory.h"

namespace vardo {

class RootDocument;

class GameApp final : public TitleApp {
public:
    // Which screens are the title's own: all that have their code, or none,
    // every screen then a stand-in (for runs of the player's shell alone).
    enum class ScreenSet { kTitles, kStandIns };

    explicit GameApp(ScreenSet screens = ScreenSet::kTitles);
    ~GameApp() override;

    // The root document, started; it lives until the program ends.
    bool CreateDocument() override;
    RootDocument* Document() const { return document_.get(); }
    // Where the screens' subsystems register their factories at start.
    ScreenFactory& Screens() { return screens_; }

private:
    void InstallHooks() override;

    PictureFileService picture_files_;
    ScreenFactory screens_;
    // Outlives the document, which searches with it.
    std::unique_ptr<RequirementCheckBase> cd_search_;
    std::unique_ptr<RootDocument> document_;
};

}  // namespace vardo
