// The track editor's terrain against a plain read: the sample title played
// on the headless screen as the end-to-end tests play it, from the track
// list's rural floor to the editor under the trailer transition; the time
// from the editor's construction (which asks for "cxt_8x13_Rural") to its
// content built (the context loaded and its some 1,540 pictures and sounds
// bound), against reading the context's stream file whole. The editor is
// entered a few times, back to the list in between; the fastest of each
// is kept. The last line gives the ratio.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/title_run.h"
#include "title/tracks/track_editor_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using vardo::TrackEditorScreen;
using vardo::test_support::Step;

constexpr const char* kLoadTrack = "scr_8x11";
constexpr const char* kEditor = "scr_8x13";
constexpr int kVisits = 3;
constexpr int kPlainReads = 10;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The title run of the end-to-end kit, outside a test.
class EditorTerrainBenchRun final : public vardo::test_support::TitleRun {
public:
    void TestBody() override {}

    // The fastest visit's time from the editor's construction to its
    // content built; 0 when the run did not get there.
    double LoadAndBuild() {
        BootAt(kLoadTrack);
        double fastest = std::numeric_limits<double>::infinity();
        Clock::time_point start;
        std::vector<Step> steps;
        for (int visit = 0; visit < kVisits; ++visit) {
            // Past the list's introduction, which a press would only stop.
            steps.push_back({"the list", Displayed(kLoadTrack), [] {}});
            steps.push_back({"its introduction", SecondsLater(2.0), [this] { Click("hsp_8x11_trl_RuralFloor"); }});
            steps.push_back({"rural", ClipEnded("mov_8x11trl_chooseRural"), [this] { Click("hsp_8x11trl_ok"); }});
            steps.push_back({"the editor", ScreenIs(kEditor), [&start] { start = Clock::now(); }});
            steps.push_back({"its terrain", [this] { return Editor() != nullptr && Editor()->IsContentBuilt(); },
                             [&] { fastest = std::min(fastest, SecondsSince(start)); }});
            steps.push_back({"its introduction", SecondsLater(2.0), [this] { Click("hsp_8x00_return"); }});
        }
        steps.push_back({"back", Displayed(kLoadTrack), [this] { Quit(); }});
        Play(std::move(steps));
        return std::isinf(fastest) ? 0.0 : fastest;
    }

    std::filesystem::path TerrainFile() const { return TitleFolder() / "Vardo_Speedline_8x13_Rural.CXT"; }

private:
    TrackEditorScreen* Editor() const { return dynamic_cast<TrackEditorScreen*>(DocumentScreen()); }
};

// The fastest of some whole reads of the file; its size through `bytes`.
double PlainRead(const std::filesystem::path& path, size_t& bytes) {
    double fastest = std::numeric_limits<double>::infinity();
    for (int read = 0; read < kPlainReads; ++read) {
        const Clock::time_point start = Clock::now();
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fastest = std::min(fastest, SecondsSince(start));
        bytes = data.size();
    }
    return fastest;
}

}  // namespace

int main() {
    EditorTerrainBenchRun run;
    const double load = run.LoadAndBuild();
    size_t bytes = 0;
    const double read = PlainRead(run.TerrainFile(), bytes);
    if (load <= 0.0 || bytes == 0) {
        std::printf("the editor's terrain did not load\n");
        return 1;
    }
    std::printf("rural terrain loaded and its content built: %.2f ms\n", load * 1e3);
    std::printf("plain read of its stream file (%zu bytes): %.3f ms\n", bytes, read * 1e3);
    std::printf("terrain load and build / plain read: %.1f\n", load / read);
    return 0;
}
