// Seeded random calls of the easel's entry, under the sanitizers: random
// classes (the text's among them, in the host's fonts), operations and
// argument types over two canvases of different sizes (and a canvas without
// a picture, the stage, an unknown id), with the manager started and ended
// at random, and pages composed, previewed and printed on the recording
// printer. Nothing may be written outside
// a bitmap and nothing may leak; the address sanitizer and the leak check
// see to both.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "easel/manager/easel_manager.h"
#include "engine/devices/print/print_surface.h"
#include "platform/recording_print_backend.h"
#include "tests/easel/easel_test_stage.h"

namespace vardo {
namespace {

constexpr int kCalls = 4000;

class RandomCallsTest : public test_support::EaselTestStage {
protected:
    RandomCallsTest() {
        BootStage({{"cvs_a", Rect(10, 10, 64, 48)},
                   {"cvs_b", Rect(100, 10, 96, 72)},
                   {"cvs_none", Rect(300, 10, 20, 20), true, false}});
        actor_ids_ = {CanvasId("cvs_a"), CanvasId("cvs_b"), CanvasId("cvs_a"), CanvasId("cvs_b"),
                      CanvasId("cvs_none"), kStage, 150, 0};
    }

    // Mostly the classes and operations that answer, and some that do not.
    int32_t AnyClass() {
        static constexpr int32_t kAnswering[] = {1, 2, 3, 7};
        return Pick(10) < 9 ? kAnswering[Pick(std::size(kAnswering))] : Pick(11) - 1;
    }
    int32_t AnyOp() {
        static constexpr int32_t kAnswered[] = {1,  2,  4,  5,  6,  7,  8,  9,  10, 15, 16, 17, 18, 19, 20, 21,
                                                22, 23, 24, 25, 26, 27, 28, 34, 38, 39, 45, 46, 59, 60, 61, 62,
                                                63, 65, 66, 67, 68, 69, 70, 41, 42, 43, 44, 47, 48, 49, 64,
                                                71, 72, 72, 73, 74, 75, 76, 78};
        if (Pick(10) < 8) return kAnswered[Pick(std::size(kAnswered))];
        return Pick(82) - 1;
    }
    // A number of any size (moderate where a drawing takes its face
    // count), an id, a flag or a text.
    ScriptValue AnyArgument(size_t index) {
        switch (Pick(10)) {
            case 0:
            case 1:
            case 2: return ScriptValue::OfActorId(actor_ids_[Pick(actor_ids_.size())]);
            case 3: return ScriptValue::OfBool(static_cast<int32_t>(Pick(3)));
            case 4: return ScriptValue::OfString(String("5"));
            case 5: {
                if (index >= 6) break;
                static constexpr double kExtremes[] = {1e12, -1e12, 2147483648.0, -2147483649.0, NAN, 65535.5};
                return ScriptValue::OfFloat(kExtremes[Pick(std::size(kExtremes))]);
            }
            default: break;
        }
        // Codes, coordinates inside and around the canvases, factors.
        const double value = static_cast<double>(static_cast<int32_t>(Pick(241)) - 40);
        return ScriptValue::OfFloat(Pick(4) == 0 ? value + 0.7 : value);
    }

    uint32_t Pick(size_t count) { return static_cast<uint32_t>(random_() % count); }

    platform::RecordingPrintBackend printer_;
    std::unique_ptr<PrintSurface> print_surface_ = CreatePrinterDevice(printer_);
    std::mt19937 random_{20240517};
    std::vector<uint16_t> actor_ids_;
};

TEST_F(RandomCallsTest, ThousandsOfRandomCallsStayInsideTheBitmapsAndLeakNothing) {
    int drawings = 0;
    for (int call = 0; call < kCalls; ++call) {
        std::vector<ScriptValue> arguments;
        size_t count = Pick(10) == 0 ? Pick(3) : 2 + Pick(8);
        switch (Pick(40)) {
            // Starts, drawings on either canvas and ends come often enough
            // for a drawing to be open much of the time.
            case 0:
            case 1: arguments = {Number(1), Number(1)}; break;
            case 2:
            case 3:
            case 4:
                // Half of them of an easel code that prints.
                arguments = {Number(2), Number(1), ScriptValue::OfActorId(actor_ids_[Pick(2)]),
                             AnyArgument(3), AnyArgument(4), Pick(2) == 0 ? Number(Pick(34)) : AnyArgument(5)};
                count = 6 + Pick(3);
                break;
            case 5: arguments = {Number(2), Number(2)}; break;
            case 6: arguments = {Number(1), Number(2)}; break;
            // Pages a layout has, shown and printed.
            case 7: arguments = {Number(2), Number(72), Number(Pick(4))}; break;
            case 8:
                arguments = {Number(2), Number(Pick(2) == 0 ? 74 : 73), ScriptValue::OfActorId(actor_ids_[Pick(2)])};
                break;
            default:
                if (count > 0) arguments.push_back(Number(AnyClass()));
                if (count > 1) arguments.push_back(Number(AnyOp()));
                break;
        }
        while (arguments.size() < count) arguments.push_back(AnyArgument(arguments.size()));
        CallEasel(arguments);
        if (CurrentEaselManager() != nullptr && CurrentEaselManager()->Document() != nullptr) ++drawings;
        if (call % 50 == 49) Refresh();
    }
    EXPECT_GT(drawings, kCalls / 10) << "the drawing was open for a good part of the run";
    EXPECT_FALSE(printer_.Jobs().empty()) << "pages were printed";
}

}  // namespace
}  // namespace vardo
