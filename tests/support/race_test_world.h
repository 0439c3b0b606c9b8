#pragma once
// The race's world on a title test host, for the tests of the race's
// libraries: the shared root actors, the race screen's context (loaded) with
// the race document set on a root document of its own and player files for
// its rotating counter, and helpers for the actors the race binds: recording
// actors by name, and engine canvases, images and stages, whose places and
// pictures are real.
//
//   test_support::RaceTestWorld world;
//   world.AddRecording("snd_Edge");
//   world.AddCanvas("cvs_8x10_1car16_0", Rect(0, 0, 180, 180));

#include <memory>
#include <string_view>

#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/runtime/script/script_value.h"
#include "tests/support/root_actors.h"
#include "tests/support/title_test_host.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/race/base/race_document.h"
#include "title/records/player_files.h"

namespace vardo::test_support {

class RaceTestWorld {
public:
    static constexpr uint16_t kRaceContextId = 30;

    explicit RaceTestWorld(Terrain terrain = Terrain::kJungle) {
        DeclareRootActors(host);
        host.DeclareScreen(kRaceContextId, "scr_8x10");
        for (const uint16_t class_id : {CanvasActor::kTypeId, ImageActor::kTypeId, StageActor::kTypeId}) {
            host.AddEngineClass(class_id, [class_id](uint16_t id, LoadedContext* context) -> std::unique_ptr<Actor> {
                if (class_id == CanvasActor::kTypeId) return std::make_unique<CanvasActor>(id, context);
                if (class_id == ImageActor::kTypeId) return std::make_unique<ImageActor>(id, context);
                return std::make_unique<StageActor>(id, context);
            });
        }
        document = std::make_unique<RootDocument>(factory);
        document->terrain = static_cast<int32_t>(terrain);
        SetRaceDocument(document.get(), &files);
        host.ClearLog();
    }
    ~RaceTestWorld() { SetRaceDocument(nullptr, nullptr); }
    RaceTestWorld(const RaceTestWorld&) = delete;
    RaceTestWorld& operator=(const RaceTestWorld&) = delete;

    // A recording actor of the name in the race's context.
    HostActor& AddRecording(std::string_view name) { return host.AddActor(name, kRaceContextId); }
    // Engine actors, placed at the rectangle and activated.
    CanvasActor& AddCanvas(std::string_view name, const Rect& rect) {
        auto& canvas = static_cast<CanvasActor&>(host.AddEngineActor(name, kRaceContextId, CanvasActor::kTypeId));
        canvas.SetRect(rect);
        canvas.Activate();
        return canvas;
    }
    ImageActor& AddImage(std::string_view name, const Rect& rect) {
        auto& image = static_cast<ImageActor&>(host.AddEngineActor(name, kRaceContextId, ImageActor::kTypeId));
        image.SetRect(rect);
        return image;
    }
    StageActor& AddStage(std::string_view name, const Rect& rect) {
        auto& stage = static_cast<StageActor&>(host.AddEngineActor(name, kRaceContextId, StageActor::kTypeId));
        stage.SetRect(rect);
        stage.Activate();
        return stage;
    }
    // The recording actor answers that it plays, or that it does not.
    void SetPlaying(std::string_view name, bool playing) {
        host.Answer(name, 372, ScriptValue::OfBool(playing ? 1 : 0));
    }

    TitleTestHost host;
    ScreenFactory factory;
    std::unique_ptr<RootDocument> document;
    PlayerFiles files{nullptr, ""};
};

}  // namespace vardo::test_support
