#pragma once
// The easel test stage: a context made by the stream builder, holding a
// stage on the root stage and canvases of the given names and rectangles on
// it, which the engine's real parts run on the headless screen
// (TitleFixture), in the easel tests' palette. The drawing settings are put
// back and the easel's manager ended around each test.
//
//   BootStage({{"cvs_draw", Rect(0, 0, 64, 48)}, {"cvs_thumb", Rect(80, 0, 32, 24)}});
//   CallEasel({Number(2), Number(4), Canvas("cvs_draw"), Number(3), Number(4)});
//   const platform::RecordedFrame& frame = Refresh();

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_dispatch.h"
#include "easel/surface/easel_settings.h"
#include "engine/actors/stage/root_stage.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/devices/display/palette.h"
#include "tests/easel/shapes/shape_golden_fixture.h"
#include "tests/engine/actors/title_fixture.h"

namespace vardo::test_support {

struct StageCanvas {
    std::string name;
    // On the stage.
    Rect rect;
    bool visible = true;
    // Not activated: a canvas without a picture.
    bool activated = true;
    int16_t z = 0;
};

class EaselTestStage : public TitleFixture {
protected:
    static constexpr int16_t kContext = 5;
    static constexpr int16_t kStage = 10;
    static constexpr int16_t kFirstCanvas = 11;
    static constexpr Rect kWholeStage{0, 0, 640, 480};

    EaselTestStage() { CurrentEaselSettings() = EaselSettings{}; }
    ~EaselTestStage() override {
        DestroyEaselManager();
        CurrentEaselSettings() = EaselSettings{};
    }

    // Declares the context with its stage and canvases and boots the title
    // on it; the palette is set and the first frame shown.
    void BootStage(const std::vector<StageCanvas>& canvases, const Rect& stage_rect = kWholeStage) {
        ContextPlan plan;
        plan.context_id = kContext;
        plan.name = "scr_easel";
        int16_t id = kFirstCanvas;
        for (const StageCanvas& canvas : canvases) ids_[canvas.name] = id++;
        plan.declare = [this, canvases, stage_rect](FieldWriter& list) {
            WriteScreenActor(list, kContext, "scr_easel");
            WriteCreateActor(list, kContext, StageActor::kTypeId, kStage);
            list.Int16(StageActor::kParentStageParameter).Int16(RootStage::kActorId);
            list.Int16(SpatialActor::kRectParameter).Rect(stage_rect);
            list.Int16(SpatialActor::kZParameter).Coordinate(10);
            WriteEndOfParameters(list);
            for (const StageCanvas& canvas : canvases) {
                WriteCreateActor(list, kContext, CanvasActor::kTypeId, ids_.at(canvas.name));
                WriteNameParameter(list, canvas.name);
                list.Int16(VisualActor::kStageParameter).Int16(kStage);
                list.Int16(SpatialActor::kRectParameter).Rect(canvas.rect);
                list.Int16(SpatialActor::kZParameter).Coordinate(canvas.z);
                list.Int16(CanvasActor::kVisibleParameter).Byte(canvas.visible ? 1 : 0);
                WriteEndOfParameters(list);
            }
        };
        plan.activate = {kContext, kStage};
        for (const StageCanvas& canvas : canvases) {
            if (canvas.activated) plan.activate.push_back(ids_.at(canvas.name));
        }
        AddContext(std::move(plan));
        AddScreen(kContext, kContext);
        Boot(kContext);
        PaletteBytes palette{};
        const platform::DevicePalette colours = EaselTestPalette();
        for (int i = 0; i < kPaletteEntries; ++i) {
            palette[3 * i] = colours[i].red;
            palette[3 * i + 1] = colours[i].green;
            palette[3 * i + 2] = colours[i].blue;
        }
        display.SetNow(palette, 0, kPaletteEntries);
        Refresh();
    }

    uint16_t CanvasId(std::string_view name) const { return static_cast<uint16_t>(ids_.at(std::string(name))); }
    CanvasActor& Canvas(std::string_view name) {
        return *dynamic_cast<CanvasActor*>(dictionary.GetActor(CanvasId(name)));
    }
    StageActor& Stage() { return *dynamic_cast<StageActor*>(dictionary.GetActor(kStage)); }
    RootStage& Root() { return router->Root(); }

    // One pass of the loop: the stage redraws what is dirty and the screen
    // shows it. The last frame shown.
    const platform::RecordedFrame& Refresh() {
        Pass();
        return screen.Frames().back();
    }

    // ---- Calls of the easel's entry ----
    static ScriptValue Number(double value) { return ScriptValue::OfFloat(value); }
    static ScriptValue Flag(bool value) { return ScriptValue::OfBool(value ? 1 : 0); }
    static ScriptValue Text(const char* text) { return ScriptValue::OfString(String(text)); }
    ScriptValue CanvasValue(std::string_view name) const { return ScriptValue::OfActorId(CanvasId(name)); }
    // The call's result, which starts as the given value.
    static ScriptValue CallEasel(std::vector<ScriptValue> arguments, ScriptValue result = ScriptValue()) {
        const auto count = static_cast<uint16_t>(arguments.size());
        arguments.emplace_back();
        EaselDispatch(result, count, arguments.data());
        return result;
    }

private:
    std::map<std::string, int16_t> ids_;
};

// The pixels of a raw bitmap, padding left out.
inline std::vector<uint8_t> PixelsOf(const Bitmap& bitmap) {
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = bitmap.Pixels() + y * bitmap.Info().stride;
        pixels.insert(pixels.end(), row, row + bitmap.Width());
    }
    return pixels;
}

}  // namespace vardo::test_support
