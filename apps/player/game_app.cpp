#include "apps/player/game_app.h"

#include <string>

#include "apps/player/floppy_drive.h"
#include "engine/runtime/shell/data_location.h"
#include "engine/runtime/shell/player_app.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/base/title_hooks.h"
#include "title/screens/garage/garage_screens.h"
#include "title/race/screen/race_screens.h"
#include "title/screens/hub/hub_screens.h"
#include "title/screens/opening/opening_screens.h"
#include "title/screens/press/press_room_screens.h"
#include "title/screens/signin/sign_in_screens.h"
#include "title/screens/trophy/trophy_room_screens.h"
#include "title/tracks/track_screens.h"

namespace vardo {
namespace {

// A data folder named on the command line stands for the title's CD (as it
// does for a developer's copy of the disc), so the stock and opponent car
// pictures are found beside it; otherwise the CD is searched for.
class TitleDiscSearch final : public RequirementCheckBase {
public:
    TitleDiscSearch(const SystemInfo& machine, String named_folder) : check_(machine), named_folder_(std::move(named_folder)) {}

    int CheckMachine() override { return check_.CheckMachine(); }
    int LocateTitleData(String& folder, bool retry) override {
        if (named_folder_.Length() == 0) return check_.LocateTitleData(folder, retry);
        folder = named_folder_;
        return 0;
    }

private:
    RequirementCheck check_;
    String named_folder_;
};

}  // namespace

// Each subsystem of screens registers its factories; a name without one
// gets a stand-in screen.
GameApp::GameApp(ScreenSet screens) {
    if (screens == ScreenSet::kStandIns) return;
    RegisterOpeningScreens(screens_);
    RegisterSignInScreens(screens_);
    RegisterHubScreens(screens_);
    RegisterTrophyRoomScreens(screens_);
    RegisterPressRoomScreens(screens_);
    RegisterGarageScreens(screens_);
    RegisterTrackScreens(screens_);
    RegisterRaceScreens(screens_);
}
GameApp::~GameApp() = default;

bool GameApp::CreateDocument() {
    document_.reset();
    SetUpFloppyDrive();
    // The car pictures come from the title's CD or the program's own folder.
    std::string program_folder;
    cd_search_.reset();
    if (auto* player = dynamic_cast<PlayerApp*>(Host())) {
        const bool folder_named = !SplitCommandLine(player->CommandLine()).folder.empty();
        cd_search_ = std::make_unique<TitleDiscSearch>(player->Host().Machine(),
                                                       folder_named ? player->DataFolder() : String());
        program_folder = ProgramFolder(player->Host().ProgramPath());
    }
    document_ = std::make_unique<RootDocument>(screens_, cd_search_.get(), std::move(program_folder));
    document_->Start();
    return true;
}

void GameApp::InstallHooks() { InstallTitleHooks(); }

}  // namespace vardo
