#pragma once
// The garage on the title test host, over a private user-data folder and
// install tree: its assets declared, its 3D view the engine's actor with the
// scene calls going to a viewer of the test's own, and the signed-in
// player's folder made. Each test file derives its own fixture from this.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/actors/text/canvas_actor.h"
#include "engine/actors/view3d/viewer_actor.h"
#include "engine/runtime/events/events.h"
#include "sample/screen_assets.h"
#include "tests/support/fake_picture_files.h"
#include "tests/support/root_actors.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/proxies/viewer_proxy.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/screens/garage/garage_screen.h"

namespace vardo::garage_test {

namespace fs = std::filesystem;
using test_support::HostActor;
using test_support::Lines;
using test_support::TempRoot;
using test_support::TitleTestHost;
using G = GarageScreen;

inline constexpr const char* kUserData = "drive_c/WINDOWS/Pellam/Vardo Speedline/";
inline constexpr const char* kModels = "drive_c/install/models/";
inline constexpr int16_t kSlot = 2;
inline constexpr uint16_t kHubId = 40;
inline constexpr uint16_t kGarageId = 41;

inline void NoEasel(ScriptValue& /*result*/, uint16_t /*count*/, const ScriptValue* /*arguments*/) {}

class GarageTest : public ::testing::Test {
protected:
    using MakeViewer = std::function<std::unique_ptr<ViewerProxy>(GarageScreen&, Lines& view)>;

    // The garage's view made by `make_viewer`, which logs into view_; its
    // parts' meshes loaded through `meshes`, or the view's own when null.
    explicit GarageTest(MakeViewer make_viewer, CarViewer* meshes = nullptr) {
        // The view's actor is the engine's, so that it has a camera frame.
        host_.AddEngineClass(ViewerActor::kClassId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<ViewerActor>(id, context);
        });
        host_.DeclareContext(kHubId, G::kHubScreenName);
        host_.DeclareScreen(kGarageId, G::kScreenName);
        for (const test_support::AssetRow& row : sample::GarageAssets()) {
            if (row.name == G::kTempCanvasName) continue;
            host_.AddActor(row.name, kGarageId);
        }
        host_.AddActor(G::kBackgroundName, kGarageId);
        temp_canvas_ = host_.AddEngineActor(
            G::kTempCanvasName, kGarageId, CanvasActor::kTypeId,
            [](uint16_t id, LoadedContext* context) { return std::make_unique<CanvasActor>(id, context); });
        factory_.Register(G::kScreenName, [this, make_viewer = std::move(make_viewer), meshes](RootDocument& document) {
            G::Tools tools;
            tools.easel = NoEasel;
            tools.make_viewer = [this, make_viewer](GarageScreen& garage) { return make_viewer(garage, view_); };
            tools.meshes = meshes;
            return MakeScreenOrNone<GarageScreen>(document, chance_, std::move(tools));
        });
        fs::create_directories(PlayerFolder());
    }

    fs::path PlayerFolder() const { return root_.Path() / kUserData / ("USER" + std::to_string(kSlot)); }
    // A file of the player's folder, relative to the root.
    static std::string UserData(const std::string& name) {
        return std::string(kUserData) + "USER" + std::to_string(kSlot) + "/" + name;
    }
    static void WriteCar(const fs::path& path, Car car) {
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(car.WriteFile(path.string()));
    }
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }

    // The garage entered by the signed-in player with that car, the visit's
    // intros played already or not; the calls marked from there.
    G* EnterGarage(int16_t car_index, bool visited = true) {
        document_.current_player_slot = kSlot;
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(kSlot));
        document_.player_car.catalogue_index = car_index;
        document_.garage_intro_played = visited;
        document_.monitor_intro_played = visited;
        host_.SendActorEvent(Actor(G::kScreenName), kContextEntered);
        auto* garage = dynamic_cast<G*>(document_.CurrentScreen());
        Mark();
        return garage;
    }
    void Leave() { host_.SendActorEvent(Actor(G::kScreenName), kContextLeft); }
    // The title's canvas holding a picture of the car's size, as it does
    // from the start.
    void FillTempCanvas() {
        static_cast<CanvasActor*>(temp_canvas_)
            ->SetPicture(test_support::OneColourPicture(sample::kGarageCarPicture.width,
                                                        sample::kGarageCarPicture.height, 254));
    }

    void Mark() {
        mark_ = host_.Calls().size();
        host_.ClearLog();
        view_.clear();
    }
    bool Called(std::string_view actor, uint16_t method) const {
        const auto& calls = host_.Calls();
        for (size_t at = mark_; at < calls.size(); ++at) {
            if (calls[at].actor == actor && calls[at].method == method) return true;
        }
        return false;
    }
    bool Played(std::string_view actor) const { return Called(actor, method_ids::kPlay); }
    // Shown since the mark, and not hidden after.
    bool Shown(std::string_view actor) const {
        const auto& calls = host_.Calls();
        for (size_t at = calls.size(); at > mark_; --at) {
            const auto& call = calls[at - 1];
            if (call.actor != actor) continue;
            if (call.method == method_ids::kShow) return true;
            if (call.method == method_ids::kHide) return false;
        }
        return false;
    }
    // The names in the player's folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(PlayerFolder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TitleTestHost host_;
    // The root's actors, declared before the document binds its covers.
    struct RootActors {
        explicit RootActors(TitleTestHost& host) { test_support::DeclareRootActors(host); }
    } root_actors_{host_};
    TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{"C:\\cd\\data\\", "C:\\install\\"};
    test_support::FakePictureFiles pictures_;
    Lines view_;
    vardo::Actor* temp_canvas_ = nullptr;
    size_t mark_ = 0;
    ChanceGenerator chance_{3};
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

}  // namespace vardo::garage_test
