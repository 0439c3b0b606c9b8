// The 3D view at the garage's size: rendering a 640 × 480 scene of about
// three thousand triangles (a car and a ring of tessellated faces, under
// the car pictures' lights) and capturing it into an 8-bit bitmap, against
// a memcpy of a 32-bit frame of the same size. The last lines give each as
// a ratio of the memcpy.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/view3d/d3d_view.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/x_file_builder.h"

namespace {

using vardo::test_support::XObject;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// The cast comes first so that the product, 307200, is computed in size_t.
constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;

// A torus of rings × segments quads (two triangles each), around the car.
XObject Ring(int rings, int segments) {
    std::vector<vardo::test_support::XVector> vertices;
    std::vector<vardo::test_support::XFace> faces;
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const float u = kTau * static_cast<float>(i) / static_cast<float>(rings);
            const float v = kTau * static_cast<float>(j) / static_cast<float>(segments);
            // The cosine moves this distance between 11 and 17 around the tube's centre line at
            // 14, while the height given to the vertex stays between -3 and 3.
            const float radius = 14.0f + 3.0f * std::cos(v);
            vertices.push_back({radius * std::cos(u), 3.0f * std::sin(v), radius * std::sin(u)});
            // Vertices are stored ring by ring, so an index is the ring times segments plus the
            // place within the ring. The two remainders close the torus: with 48 rings of 32
            // segments, at(48, 32) is 0 and not 1568, which would lie past the 1536 vertices.
            const auto at = [&](int a, int b) { return static_cast<uint32_t>((a % rings) * segments + b % segments); };
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return vardo::test_support::XMesh("CX1", vertices, faces);
}

struct Scene {
    Scene() {
        std::vector<XObject> model = vardo::test_support::XSampleCar();
        // The ring adds 48 × 32 = 1536 quads, or 3072 triangles, so it sets most of the scene's
        // size.
        model.push_back(Ring(48, 32));
        // The model is written under drive_c here and loaded below by its C: path, so the write
        // must come before LoadFrame.
        root.Write("drive_c/data/scene.x", vardo::test_support::XFileBinary(model));
        target = std::make_unique<vardo::MemoryBitmap>(
            vardo::BitmapInfo{kWidth, kHeight, vardo::BitmapType::kKeyed, static_cast<int16_t>(kWidth), nullptr},
            std::make_unique<vardo::PixelBuffer>(kPixels, 0));
        view = vardo::CreateD3DView(target.get());
        vardo::PaletteBytes palette{};
        // An index is split into bits: the low three give the first byte, the next three the
        // second and the top two the third. Index 200 is binary 11 001 000 and gives 0, 36 and
        // 255.
        for (int i = 0; i < 256; ++i) {
            palette[3 * i] = static_cast<uint8_t>((i & 7) * 36);
            palette[3 * i + 1] = static_cast<uint8_t>(((i >> 3) & 7) * 36);
            palette[3 * i + 2] = static_cast<uint8_t>((i >> 6) * 85);
        }
        view->SetPalette(palette);
        // A null result stays in model_frame, where BM_RenderAndCapture tests it before timing and
        // the destructor before DeleteFrame.
        model_frame = view->LoadFrame("C:\\data\\scene.x");
        view->SetBackgroundColour(0.501961f, 0.368627f, 0.141176f);
        vardo::Frame3D* ambient = view->CreateLight(0, 0.57f, 0.57f, 0.57f, 0, 0, 1, 0, 0, 0, 0);
        vardo::Frame3D* sun = view->CreateLight(1, 0.7f, 0.48f, 0.29f, 0, 0, 1, 0, 0, 0, 0);
        // The six numbers are two unit vectors at right angles to each other, three numbers each;
        // the camera's orientation below has the same form.
        view->SetOrientation(0.559017f, -0.309017f, 0.769421f, 0.181636f, 0.951057f, 0.25f, sun);
        // Handles got from the view are given back once they are set up; only model_frame is kept,
        // until the destructor.
        view->ReleaseObject(ambient);
        view->ReleaseObject(sun);
        vardo::Frame3D* camera = view->GetCameraFrame();
        view->SetOrientation(-0.998255f, -0.013893f, 0.057401f, -0.027321f, 0.970321f, -0.240273f, camera);
        view->ReleaseObject(camera);
        view->SetOrientation(0, 0, 1, 0, 1, 0);
        view->SetPosition(-3, 5, -48);
    }
    // The body runs before any member is destroyed, so the view still exists when its frame is
    // deleted.
    ~Scene() {
        if (model_frame != nullptr) view->DeleteFrame(model_frame);
    }

    // Members are destroyed in reverse order, so the view goes before the bitmap whose raw pointer
    // it was given, and the path prefixes and temporary root go last. Keep this order when adding
    // members.
    vardo::test_support::TempRoot root;
    vardo::test_support::ScopedPathPrefixes prefixes{"C:\\data\\", "C:\\install\\"};
    std::unique_ptr<vardo::MemoryBitmap> target;
    std::unique_ptr<vardo::View3D> view;
    vardo::Frame3D* model_frame = nullptr;
};

using vardo::bench::BM_MemcpyOf32BitFrame;

void BM_RenderAndCapture(benchmark::State& state) {
    Scene scene;
    if (scene.model_frame == nullptr) {
        state.SkipWithError("the scene did not load");
        return;
    }
    // The scene is built before the loop, so its loading is not timed; the rotation, the render
    // and the capture are.
    for (auto _ : state) {
        // The garage's turntable step.
        scene.view->AddRotation(0, 1, 0, 2 * std::numbers::pi_v<float> / 150);
        scene.view->Render();
        scene.view->CaptureFrame(scene.target.get(), 1, 254);
        // These two calls keep the compiler from dropping the pixel writes, which nothing else
        // reads.
        benchmark::DoNotOptimize(scene.target->Pixels());
        benchmark::ClobberMemory();
    }
}

void BM_CaptureOnly(benchmark::State& state) {
    Scene scene;
    // One render ahead of the loop gives the capture a picture to take; each pass then captures
    // that same picture, without the cost of drawing.
    scene.view->Render();
    for (auto _ : state) {
        scene.view->CaptureFrame(scene.target.get(), 1, 254);
        benchmark::DoNotOptimize(scene.target->Pixels());
        benchmark::ClobberMemory();
    }
}

// The minimum time becomes part of each benchmark's reported name, as "/min_time:0.500". The
// lookups in main use those full names, so a change here must be made there too.
BENCHMARK(BM_MemcpyOf32BitFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_RenderAndCapture)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_CaptureOnly)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The run goes through this reporter, which main then asks for ratios by benchmark name, so
    // the ratios can be read only after RunSpecifiedBenchmarks.
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("the capture alone against the memcpy of the 32-bit frame: ratio %.2f\n",
                reporter.Ratio("BM_CaptureOnly/min_time:0.500", "BM_MemcpyOf32BitFrame/min_time:0.500"));
    vardo::bench::PrintGoal("rendering and capturing 640 x 480 / memcpy of the 32-bit frame",
                            reporter.Ratio("BM_RenderAndCapture/min_time:0.500", "BM_MemcpyOf32BitFrame/min_time:0.500"),
                            vardo::bench::Goal::kAtMost, 20);
    return 0;
}
