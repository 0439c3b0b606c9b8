// One complete render of a player's car into its frame set (48 renderings
// through the 3D view, each copied into the canvas and saved, with nine
// masks: 57 files) against writing the same 57 files' bytes with plain
// writes. The car is the sample's player car, and its part models the
// sample's, in folders of the run's own, reached through the title test
// host with the engine's viewer and canvas actors and the picture writer.
// The last line gives the render's time against the plain writes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "easel/picture_files/picture_file_service.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/actors/view3d/viewer_actor.h"
#include "engine/runtime/events/events.h"
#include "platform/paths.h"
#include "sample/cars.h"
#include "tests/support/root_actors.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/framework/screens/screen_factory.h"
#include "title/tracks/car_picture_pre_render.h"

namespace {

namespace fs = std::filesystem;
using namespace vardo;

constexpr uint16_t kSetupId = 36;
constexpr const char* kCar = "C:\\WINDOWS\\Pellam\\Vardo Speedline\\USER7\\racer.car";
constexpr const char* kFolder = "C:\\WINDOWS\\Pellam\\Vardo Speedline\\USER7\\racer";

class Bench {
public:
    Bench() {
        test_support::DeclareRootActors(host_);
        host_.DeclareScreen(kSetupId, "scr_8x12");
        host_.AddEngineClass(ViewerActor::kClassId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<ViewerActor>(id, context);
        });
        host_.AddEngineClass(CanvasActor::kTypeId, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<CanvasActor>(id, context);
        });
        auto& canvas = static_cast<CanvasActor&>(host_.AddEngineActor(
            CarPicturePreRender::kCanvasName, test_support::kRootContextId, CanvasActor::kTypeId));
        canvas.SetRect(Rect(0, 0, 180, 180));
        canvas.Activate();
        document_ = std::make_unique<RootDocument>(factory_);
        host_.SendActorEvent(*host_.FindActor("scr_8x12"), kContextEntered);

        sample::WriteCarPartModels(*platform::Paths().ToHost("C:\\install"));
        Car car = sample::PlayerCar();
        PlayerFiles& files = document_->player_files;
        files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(7));
        fs::create_directories(*platform::Paths().ToHost(PlayerFiles::PlayerSlotFolder(7)));
        car.WriteFile(kCar);
        files.ScanCars();
        index_ = files.CarCount() - 1;

        render_ = std::make_unique<CarPicturePreRender>(*document_->CurrentScreen());
        render_->CreatePictureTools();
    }

    bool Render() { return render_->RenderCarPictures(index_, 0); }

    // The set's files and their bytes, as the render left them.
    std::vector<std::pair<std::string, std::string>> Files() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(*platform::Paths().ToHost(kFolder))) {
            files.emplace_back(entry.path().string(), test_support::TempRoot::Read(entry.path()));
        }
        return files;
    }

private:
    // After the host, whose engine has a data folder of its own.
    test_support::TitleTestHost host_;
    test_support::TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{"C:\\data\\", "C:\\install\\"};
    ScreenFactory factory_;
    std::unique_ptr<RootDocument> document_;
    PictureFileService pictures_;
    std::unique_ptr<CarPicturePreRender> render_;
    int index_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench bench;
    if (!bench.Render()) {
        std::fprintf(stderr, "the render did not write a whole set\n");
        return 1;
    }
    const auto files = bench.Files();
    std::printf("%zu files in the set\n", files.size());

    benchmark::RegisterBenchmark("RenderCarPictures", [&](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(bench.Render());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlainWrites", [&](benchmark::State& state) {
        for (auto _ : state) {
            for (const auto& [path, bytes] : files) {
                std::FILE* file = std::fopen(path.c_str(), "wb");
                if (file == nullptr) continue;
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
        }
    })->Unit(benchmark::kMillisecond);

    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("render against plain writes of its %zu files: %.1f times\n", files.size(),
                reporter.Ratio("RenderCarPictures", "PlainWrites"));
    benchmark::Shutdown();
    return 0;
}
